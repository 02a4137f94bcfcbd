// The one platform header of product code. On a device build it pulls the
// SDK's headers; on the host it pulls the stand-in's declarations. A Windows
// cross compiler (MinGW-w64) gets a third mode, the device check: the desktop
// Windows headers, which have the device's 32-bit pointers and 16-bit
// wchar_t, plus our declarations of what only the device's SDK has.
#ifndef MORVIK_PLATFORM_H
#define MORVIK_PLATFORM_H

#ifdef _WIN32_WCE
#include <windows.h>
#include <commctrl.h>
#include <shlobj.h>
#include <aygshell.h>
#include <tapi.h>
#include <pm.h>
#include <ras.h>
#include <connmgr.h>
#elif defined(__MINGW32__)
#include "wince/DesktopHeaders.h"
#include "wince/DeviceOnly.h"
#else
#include "hostwin/WinTypes.h"
#include "hostwin/WinConstants.h"
#include "hostwin/WinApi.h"
#include "hostwin/Menus.h"
#include "hostwin/Resources.h"
#include "hostwin/Dialogs.h"
#include "hostwin/Controls.h"
#include "hostwin/ListView.h"
#include "hostwin/Shell.h"
#include "hostwin/ToolBar.h"
#include "hostwin/Tapi.h"
#include "hostwin/Bluetooth.h"
#include "hostwin/Radio.h"
#include "hostwin/Sound.h"
#include "hostwin/Display.h"
#include "hostwin/Battery.h"
#endif

#include "ProcessLocal.h"

// A program's entry. On the device it is the program's WinMain; on the host
// several programs are linked into one binary, so each entry has its own name
// (MorvikMain, MorvikSettingsMain) and the host registers it with the stand-in.
// In the device check it is the device's WinMain, with a wide command line,
// as DeviceOnly.h declares it (the desktop's takes an ANSI one).
#if defined(_WIN32_WCE) || defined(__MINGW32__)
#define PROGRAM_ENTRY(name) int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int)
#else
#define PROGRAM_ENTRY(name) int name##Main(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int)
#endif

#endif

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
#include <ce_setup.h>
#elif defined(__MINGW32__)
#include "wince/DesktopHeaders.h"
#include "wince/DeviceOnly.h"
#include "CabSetup.h"
#else
#include "hostwin/WinTypes.h"
#include "hostwin/WinConstants.h"
#include "hostwin/WinApi.h"
#include "hostwin/Menus.h"
#include "hostwin/Resources.h"
#include "hostwin/Dialogs.h"
#include "hostwin/Controls.h"
#include "hostwin/ListBoxes.h"
#include "hostwin/ScrollBars.h"
#include "hostwin/UpDown.h"
#include "hostwin/ListView.h"
#include "hostwin/Shell.h"
#include "hostwin/ToolBar.h"
#include "hostwin/Tapi.h"
#include "hostwin/Bluetooth.h"
#include "hostwin/Radio.h"
#include "hostwin/Sound.h"
#include "hostwin/Display.h"
#include "hostwin/Battery.h"
#include "CabSetup.h"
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

// A library's entry point, which the loader calls at a process's first load of
// the library and at its last free. On the device it is the library's DllMain;
// on the host each library's entry has its own name (MorvikSetupDllMain),
// which the host registers with the stand-in with the library's exports.
#if defined(_WIN32_WCE) || defined(__MINGW32__)
#define LIBRARY_ENTRY(name) BOOL WINAPI DllMain(HANDLE module, DWORD reason, LPVOID)
#else
#define LIBRARY_ENTRY(name) BOOL WINAPI name##DllMain(HANDLE module, DWORD reason, LPVOID)
#endif

#endif

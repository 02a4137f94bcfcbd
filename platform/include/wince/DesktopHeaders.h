// The device check's view of the desktop Windows headers (MinGW-w64): set up
// as the device's own headers are, with the device's forms of the few names
// the desktop declares differently left to DeviceOnly.h.
#ifndef MORVIK_WINCE_DESKTOPHEADERS_H
#define MORVIK_WINCE_DESKTOPHEADERS_H

// The device knows only the wide forms of the calls that come as ANSI/wide pairs.
#ifndef UNICODE
#define UNICODE
#endif
#ifndef _UNICODE
#define _UNICODE
#endif

// The device's API is of the desktop's Windows 2000 generation: the later
// additions (calls, longer records, other values) stay out of reach. A C
// library header read first may have set the desktop's default already.
#undef _WIN32_WINNT
#define _WIN32_WINNT 0x0500
#undef WINVER
#define WINVER 0x0500

// The device's telephony is TAPI 2.0; the desktop's default is 3.1, whose
// records are longer.
#define TAPI_CURRENT_VERSION 0x00020000

// Names the desktop headers declare otherwise than the device, kept out of
// the way while they are read (DeviceOnly.h declares the device's form):
// - the display-mode record: the desktop's has the orientation inside a
//   union with the printer fields and no dmDisplayQueryOrientation, and
//   ChangeDisplaySettingsExW takes that record;
// - lineInitialize: the desktop's takes an ANSI application name, the
//   device's a wide one (the device has no ANSI telephony);
// - WinMain: the desktop's takes an ANSI command line, the device's a wide one;
// - the dial-up connection record: the desktop's entry names are 256
//   characters and more fields follow them, the device's are 20 characters
//   and the record ends there (52 bytes), and RasEnumConnectionsW takes it.
#define _devicemodeW DesktopDevicemodeW
#define DEVMODEW DesktopDEVMODEW
#define PDEVMODEW DesktopPDEVMODEW
#define NPDEVMODEW DesktopNPDEVMODEW
#define LPDEVMODEW DesktopLPDEVMODEW
#define DEVMODE DesktopDEVMODE
#define PDEVMODE DesktopPDEVMODE
#define NPDEVMODE DesktopNPDEVMODE
#define LPDEVMODE DesktopLPDEVMODE
#define ChangeDisplaySettingsExW DesktopChangeDisplaySettingsExW
#define lineInitialize DesktopLineInitialize
#define WinMain DesktopWinMain
#define tagRASCONNW DesktopTagRASCONNW
#define RasEnumConnectionsW DesktopRasEnumConnectionsW

#include <windows.h>
#include <commctrl.h>
#include <tapi.h>
#include <ras.h>

#undef _devicemodeW
#undef DEVMODEW
#undef PDEVMODEW
#undef NPDEVMODEW
#undef LPDEVMODEW
#undef DEVMODE
#undef PDEVMODE
#undef NPDEVMODE
#undef LPDEVMODE
#undef ChangeDisplaySettingsExW
#undef lineInitialize
#undef WinMain
#undef tagRASCONNW
#undef RasEnumConnectionsW

#endif

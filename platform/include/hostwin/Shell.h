// The shell's programming interface as the host build sees it: notifications
// shown in the title bar and shortcut files (".lnk"). Plain C++03: product
// code includes this through MorvikPlatform.h.
#ifndef HOSTWIN_SHELL_H
#define HOSTWIN_SHELL_H

#include "WinTypes.h"

#ifndef GUID_DEFINED
#define GUID_DEFINED
typedef struct _GUID {
    DWORD Data1;
    WORD Data2;
    WORD Data3;
    BYTE Data4[8];
} GUID;
#endif
typedef GUID CLSID;
typedef CLSID* LPCLSID;

// How a notification is shown.
typedef enum _SHNP {
    SHNP_INFORM = 0x1B1,  // a bubble that opens at once
    SHNP_ICONIC = 0       // only an icon in the title bar until the person taps it
} SHNP;

#define SHNF_STRAIGHTTOTRAY 0x00000001
#define SHNF_CRITICAL 0x00000002
#define SHNF_FORCEMESSAGE 0x00000008
#define SHNF_DISPLAYON 0x00000010
#define SHNF_SILENT 0x00000020
#define SHNF_HASMENU 0x00000040
#define SHNF_TITLETIME 0x00000080
#define SHNF_SPINNERS 0x00000100
#define SHNF_ALERTONUPDATE 0x00000200

typedef struct _SHNOTIFICATIONDATA {
    DWORD cbStruct;     // sizeof(SHNOTIFICATIONDATA)
    DWORD dwID;         // with clsid, identifies the notification
    SHNP npPriority;
    DWORD csDuration;   // seconds shown
    HICON hicon;
    DWORD grfFlags;     // SHNF_*
    CLSID clsid;
    HWND hwndSink;      // receives the notification's messages
    LPCWSTR pszHTML;
    LPCWSTR pszTitle;
    LPARAM lParam;
} SHNOTIFICATIONDATA, *PSHNOTIFICATIONDATA;

LRESULT WINAPI SHNotificationAdd(SHNOTIFICATIONDATA* data);
LRESULT WINAPI SHNotificationRemove(const CLSID* clsid, DWORD id);

// A shortcut file names a command line: a program path with its arguments or
// an alias beginning with ':'. maxChars counts the terminator. The device
// declares the shortcut's path writable, so callers pass a writable copy.
BOOL WINAPI SHGetShortcutTarget(LPWSTR shortcut, LPWSTR target, int maxChars);
DWORD WINAPI SHCreateShortcut(LPWSTR shortcut, LPWSTR target);

#endif

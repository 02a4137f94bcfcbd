// The shell's programming interface as the host build sees it: notifications
// shown in the title bar, shortcut files (".lnk"), file icons and the UI
// metrics. Plain C++03: product code includes this through MorvikPlatform.h.
#ifndef HOSTWIN_SHELL_H
#define HOSTWIN_SHELL_H

#include "WinTypes.h"
#include "WinConstants.h"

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

// ---- the shell's special folders ----
#define CSIDL_DESKTOP 0x0000
#define CSIDL_PROGRAMS 0x0002
#define CSIDL_PERSONAL 0x0005
#define CSIDL_STARTMENU 0x000B
// The folder's path, without a trailing backslash, into path (MAX_PATH
// characters); create makes a missing folder.
BOOL WINAPI SHGetSpecialFolderPath(HWND owner, LPWSTR path, int folder, BOOL create);

// ---- file information: a file's icon as the shell shows it ----
typedef struct _SHFILEINFO {
    HICON hIcon;              // SHGFI_ICON: the caller's own icon, freed with DestroyIcon
    int iIcon;
    DWORD dwAttributes;
    WCHAR szDisplayName[MAX_PATH];
    WCHAR szTypeName[80];
} SHFILEINFO, *LPSHFILEINFO;

#define SHGFI_LARGEICON 0x00000000
#define SHGFI_SMALLICON 0x00000001
#define SHGFI_OPENICON 0x00000002
#define SHGFI_SHELLICONSIZE 0x00000004
#define SHGFI_PIDL 0x00000008
#define SHGFI_USEFILEATTRIBUTES 0x00000010
#define SHGFI_ICON 0x00000100
#define SHGFI_DISPLAYNAME 0x00000200
#define SHGFI_TYPENAME 0x00000400
#define SHGFI_ATTRIBUTES 0x00000800
#define SHGFI_SYSICONINDEX 0x00004000
#define SHGFI_SELECTED 0x00010000

// Non-zero on success, 0 on failure.
DWORD_PTR WINAPI SHGetFileInfo(LPCWSTR path, DWORD fileAttributes, SHFILEINFO* info, UINT infoSize, UINT flags);

// ---- the shell's UI metrics (aygshell "SHGetUIMetrics", Windows Mobile 5 on;
// programs look it up at run time) ----
typedef enum tagSHUIMETRIC {
    SHUIM_INVALID = 0,
    SHUIM_FONTSIZE_POINT = 1,       // the system font's size in hundredths of a point
    SHUIM_FONTSIZE_PIXEL = 2,       // its character height in pixels
    SHUIM_FONTSIZE_PERCENTAGE = 3   // the person's text size as a percentage of the normal one
} SHUIMETRIC;

// Each metric is one DWORD. S_OK, or E_INVALIDARG for another metric or a
// buffer smaller than the value (*requiredSize, when given, says how large).
HRESULT WINAPI SHGetUIMetrics(SHUIMETRIC metric, PVOID buffer, DWORD bufferSize, DWORD* requiredSize);

#endif

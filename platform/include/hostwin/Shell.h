// The shell's programming interface as the host build sees it: notifications
// shown in the title bar, shortcut files (".lnk"), file icons, the UI
// metrics, the menu bar, full-screen dialogs, the input panel and the
// device's folders. Plain C++03: product code includes this through MorvikPlatform.h.
#ifndef HOSTWIN_SHELL_H
#define HOSTWIN_SHELL_H

#include "WinTypes.h"
#include "WinConstants.h"
#include "Dialogs.h"  // NMHDR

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

// ---- the menu bar (aygshell): the soft keys at the bottom of the screen ----
// SHCreateMenuBar reads an SHMENUBAR resource (RCDATA) of nToolBarId, which
// names its menu and its buttons, or with SHCMBF_HMENU a menu resource whose
// top-level items become the buttons. The bar is a window of its own,
// hwndMB; its buttons answer the tool bar's messages (ToolBar.h).
#define SHCMBF_EMPTYBAR 0x0001
#define SHCMBF_HIDDEN 0x0002
#define SHCMBF_HIDESIPBUTTON 0x0004
#define SHCMBF_COLORBK 0x0008
#define SHCMBF_HMENU 0x0010

typedef struct tagSHMENUBARINFO {
    DWORD cbSize;
    HWND hwndParent;
    DWORD dwFlags;
    UINT nToolBarId;
    HINSTANCE hInstRes;
    int nBmpId;
    int cBmpImages;
    HWND hwndMB;
    COLORREF clrBk;
} SHMENUBARINFO, *PSHMENUBARINFO;

BOOL WINAPI SHCreateMenuBar(SHMENUBARINFO* info);

// Messages of the menu bar: a button's pop-up by the button's command id
// (lParam), the whole menu.
#define SHCMBM_SETSUBMENU (WM_USER + 400)
#define SHCMBM_GETSUBMENU (WM_USER + 401)
#define SHCMBM_GETMENU (WM_USER + 402)
#define SHCMBM_OVERRIDEKEY (WM_USER + 403)
#define SHCMBM_SETBKCOLOR (WM_USER + 406)
// In an SHMENUBAR resource: a button without a pop-up.
#define NOMENU 0xFFFF

// ---- full-screen dialogs and the Done button ----
#define SHIDIM_FLAGS 0x0001
#define SHIDIF_DONEBUTTON 0x0001
#define SHIDIF_SIZEDLG 0x0002
#define SHIDIF_SIZEDLGFULLSCREEN 0x0004
#define SHIDIF_SIPDOWN 0x0008
#define SHIDIF_FULLSCREENNOMENUBAR 0x0010
#define SHIDIF_EMPTYMENU 0x0020
#define SHIDIF_WANTSCROLLBAR 0x0040

typedef struct tagSHINITDLGINFO {
    DWORD dwMask;
    HWND hDlg;
    DWORD dwFlags;
} SHINITDLGINFO, *PSHINITDLGINFO;

BOOL WINAPI SHInitDialog(PSHINITDLGINFO info);

// The "ok" in the title bar, which sends WM_COMMAND IDOK to the window.
#define SHDB_SHOW 0x0001
#define SHDB_HIDE 0x0002
BOOL WINAPI SHDoneButton(HWND window, DWORD state);

// What a window keeps of the input panel across its activations.
typedef struct {
    DWORD cbSize;
    HWND hwndLastFocus;
    UINT fSipUp : 1;
    UINT fSipOnDeactivation : 1;
    UINT fActive : 1;
    UINT fReserved : 29;
} SHACTIVATEINFO, *PSHACTIVATEINFO;

// WM_SETTINGCHANGE of a window: after a change of the input panel or of the
// screen a window that SHInitDialog sized takes its size again.
BOOL WINAPI SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM lParam, PSHACTIVATEINFO info);

// ---- the input panel (the on-screen keyboard) ----
#define SPI_SETSIPINFO 224
#define SPI_GETSIPINFO 225
#define SIPF_OFF 0x00000000
#define SIPF_ON 0x00000001
#define SIPF_DOCKED 0x00000002
#define SIPF_LOCKED 0x00000004

typedef struct {
    DWORD cbSize;
    DWORD fdwFlags;
    RECT rcVisibleDesktop;  // the screen that the task bar, the menu bar and the panel leave
    RECT rcSipRect;
    DWORD dwImDataSize;
    void* pvImData;
} SIPINFO, *PSIPINFO;

BOOL WINAPI SipGetInfo(SIPINFO* info);
BOOL WINAPI SipShowIM(DWORD flags);
// SPI_GETSIPINFO and SPI_SETSIPINFO with a SIPINFO.
BOOL WINAPI SHSipInfo(UINT action, UINT param, PVOID data, UINT winIni);

// ---- the device's folders ----
#define CSIDL_DESKTOP 0x0000
#define CSIDL_PROGRAMS 0x0002
#define CSIDL_PERSONAL 0x0005
#define CSIDL_FAVORITES 0x0006
#define CSIDL_STARTUP 0x0007
#define CSIDL_RECENT 0x0008
#define CSIDL_STARTMENU 0x000B
#define CSIDL_MYMUSIC 0x000D
#define CSIDL_MYVIDEO 0x000E
#define CSIDL_DESKTOPDIRECTORY 0x0010
#define CSIDL_FONTS 0x0014
#define CSIDL_APPDATA 0x001A
#define CSIDL_WINDOWS 0x0024
#define CSIDL_PROGRAM_FILES 0x0026
#define CSIDL_MYPICTURES 0x0027

// The folder's path into a buffer of MAX_PATH characters, created first when
// create is set; FALSE for a folder the device has no path for.
BOOL WINAPI SHGetSpecialFolderPath(HWND owner, LPWSTR path, int folder, BOOL create);

// ---- tap and hold (aygshell): the red dots, then the context menu ----
// SHRecognizeGesture is called on a touch of the pen (ptDown in hwndClient's
// client coordinates) and returns once the pen is lifted or moved away (0)
// or has been held still for the device's hold time: then it returns
// GN_CONTEXTMENU with SHRG_RETURNCMD, or sends WM_NOTIFY GN_CONTEXTMENU with
// an NMRGINFO to hwndClient's parent (SHRG_NOTIFYPARENT) or to hwndClient
// itself and returns what the window answered.
#define SHRG_RETURNCMD 0x00000001
#define SHRG_NOTIFYPARENT 0x00000002
#define SHRG_LONGDELAY 0x00000008
#define SHRG_NOANIMATION 0x00000010

typedef struct tagSHRGI {
    DWORD cbSize;
    HWND hwndClient;
    POINT ptDown;
    DWORD dwFlags;
} SHRGINFO, *PSHRGINFO;

DWORD WINAPI SHRecognizeGesture(SHRGINFO* info);

// The notification of a tap and hold: where (screen coordinates) and, from
// a control with items, which item.
#define GN_CONTEXTMENU 1000

typedef struct tagNMRGINFO {
    NMHDR hdr;
    POINT ptAction;
    DWORD dwItemSpec;
} NMRGINFO, *PNMRGINFO;

#endif

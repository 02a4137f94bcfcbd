// For the device check: what the device's SDK declares and the desktop
// Windows headers (MinGW-w64) lack, written from the platform's documented
// interfaces, with the device's records, values and signatures. Where the
// desktop declares a name otherwise, DesktopHeaders.h has put the desktop's
// form out of the way and the device's form follows here; where the desktop
// gives a constant another value, the device's value replaces it.
#ifndef MORVIK_WINCE_DEVICEONLY_H
#define MORVIK_WINCE_DEVICEONLY_H

extern "C" {

// ---- the program's entry: a wide command line (the desktop's is ANSI) ----
int WINAPI WinMain(HINSTANCE instance, HINSTANCE previous, LPWSTR commandLine, int show);

// ---- loader and kernel (coredll) ----
// The device looks exports up by a wide name; the desktop has only the ANSI GetProcAddress.
FARPROC WINAPI GetProcAddressW(HMODULE module, LPCWSTR procName);
BOOL WINAPI KernelIoControl(DWORD code, LPVOID input, DWORD inputBytes, LPVOID output, DWORD outputBytes,
                            LPDWORD returned);
// FILE_DEVICE_HAL (0x101), function 15, buffered, any access.
#define IOCTL_HAL_REBOOT 0x0101003C
void WINAPI SystemIdleTimerReset(void);

// ---- battery (the line and flag values are the desktop's too) ----
#define BATTERY_CHEMISTRY_ALKALINE 0x01
#define BATTERY_CHEMISTRY_NICD 0x02
#define BATTERY_CHEMISTRY_NIMH 0x03
#define BATTERY_CHEMISTRY_LION 0x04
#define BATTERY_CHEMISTRY_LIPOLY 0x05
#define BATTERY_CHEMISTRY_ZINCAIR 0x06
#define BATTERY_CHEMISTRY_UNKNOWN 0xFF

typedef struct _SYSTEM_POWER_STATUS_EX2 {
    BYTE ACLineStatus;
    BYTE BatteryFlag;
    BYTE BatteryLifePercent;
    BYTE Reserved1;
    DWORD BatteryLifeTime;
    DWORD BatteryFullLifeTime;
    BYTE Reserved2;
    BYTE BackupBatteryFlag;
    BYTE BackupBatteryLifePercent;
    BYTE Reserved3;
    DWORD BackupBatteryLifeTime;
    DWORD BackupBatteryFullLifeTime;
    DWORD BatteryVoltage;
    DWORD BatteryCurrent;
    DWORD BatteryAverageCurrent;
    DWORD BatteryAverageInterval;
    DWORD BatterymAHourConsumed;
    DWORD BatteryTemperature;
    DWORD BackupBatteryVoltage;
    BYTE BatteryChemistry;
} SYSTEM_POWER_STATUS_EX2, *PSYSTEM_POWER_STATUS_EX2, *LPSYSTEM_POWER_STATUS_EX2;
// Fills at most length bytes of status; returns the bytes filled, 0 on failure.
DWORD WINAPI GetSystemPowerStatusEx2(PSYSTEM_POWER_STATUS_EX2 status, DWORD length, BOOL update);

// ---- the object store: its size and free space, 32-bit on the device ----
typedef struct STORE_INFORMATION {
    DWORD dwStoreSize;
    DWORD dwFreeSize;
} STORE_INFORMATION, *LPSTORE_INFORMATION;
BOOL WINAPI GetStoreInformation(LPSTORE_INFORMATION info);

// ---- hot keys and keys ----
// The release of a hot key also reports, with this added to the modifiers.
#define MOD_KEYUP 0x1000
#define MOD_HOLD 0x8000
#define KEYEVENTF_SILENT 0x0004
#define VK_APP1 0xC1
#define VK_APP2 0xC2
#define VK_APP3 0xC3
#define VK_APP4 0xC4
#define VK_APP5 0xC5
#define VK_APP6 0xC6
#define VK_OFF 0xDF
#define VK_TSOFT1 VK_F1
#define VK_TSOFT2 VK_F2
#define VK_TTALK VK_F3
#define VK_TEND VK_F4
#define VK_THOME VK_LWIN
#define VK_TBACK VK_ESCAPE
#define VK_TVOLUMEUP VK_F6
#define VK_TVOLUMEDOWN VK_F7
#define VK_TSPEAKERPHONE_TOGGLE VK_F16
#define VK_TACTION VK_RETURN
#define VK_TUP VK_UP
#define VK_TDOWN VK_DOWN
#define VK_TLEFT VK_LEFT
#define VK_TRIGHT VK_RIGHT
#define VK_TRECORD VK_F10
#define VK_TFLIP VK_F17
#define VK_TPOWER VK_F18
#define VK_TVOICEDIAL VK_F24

// ---- windows and system information ----
#define WS_EX_CAPTIONOKBTN 0x80000000L
#define WS_EX_NODRAG 0x40000000L
#define WS_EX_ABOVESTARTUP 0x20000000L
#define WS_EX_INK 0x10000000L
#define WS_EX_NOANIMATION 0x04000000L
#define SPI_GETPLATFORMTYPE 257
#define SPI_GETOEMINFO 258
// WM_SETTINGCHANGE wParam: settings were reset.
#define SETTINGCHANGE_RESET 0x3002

// ---- system colours ----
// The device's colour indexes carry the flag that makes them stand for the
// colour in brushes, pens and text colours; the desktop's are bare indexes.
// 25 and 26 are the device's static-control colours.
#define SYS_COLOR_INDEX_FLAG 0x40000000
#undef COLOR_SCROLLBAR
#undef COLOR_BACKGROUND
#undef COLOR_ACTIVECAPTION
#undef COLOR_INACTIVECAPTION
#undef COLOR_MENU
#undef COLOR_WINDOW
#undef COLOR_WINDOWFRAME
#undef COLOR_MENUTEXT
#undef COLOR_WINDOWTEXT
#undef COLOR_CAPTIONTEXT
#undef COLOR_ACTIVEBORDER
#undef COLOR_INACTIVEBORDER
#undef COLOR_APPWORKSPACE
#undef COLOR_HIGHLIGHT
#undef COLOR_HIGHLIGHTTEXT
#undef COLOR_BTNFACE
#undef COLOR_BTNSHADOW
#undef COLOR_GRAYTEXT
#undef COLOR_BTNTEXT
#undef COLOR_INACTIVECAPTIONTEXT
#undef COLOR_BTNHIGHLIGHT
#undef COLOR_3DDKSHADOW
#undef COLOR_3DLIGHT
#undef COLOR_INFOTEXT
#undef COLOR_INFOBK
#undef COLOR_HOTLIGHT
#undef COLOR_GRADIENTACTIVECAPTION
#undef COLOR_GRADIENTINACTIVECAPTION
#undef COLOR_MENUHILIGHT
#undef COLOR_MENUBAR
#define COLOR_SCROLLBAR (0 | SYS_COLOR_INDEX_FLAG)
#define COLOR_BACKGROUND (1 | SYS_COLOR_INDEX_FLAG)
#define COLOR_ACTIVECAPTION (2 | SYS_COLOR_INDEX_FLAG)
#define COLOR_INACTIVECAPTION (3 | SYS_COLOR_INDEX_FLAG)
#define COLOR_MENU (4 | SYS_COLOR_INDEX_FLAG)
#define COLOR_WINDOW (5 | SYS_COLOR_INDEX_FLAG)
#define COLOR_WINDOWFRAME (6 | SYS_COLOR_INDEX_FLAG)
#define COLOR_MENUTEXT (7 | SYS_COLOR_INDEX_FLAG)
#define COLOR_WINDOWTEXT (8 | SYS_COLOR_INDEX_FLAG)
#define COLOR_CAPTIONTEXT (9 | SYS_COLOR_INDEX_FLAG)
#define COLOR_ACTIVEBORDER (10 | SYS_COLOR_INDEX_FLAG)
#define COLOR_INACTIVEBORDER (11 | SYS_COLOR_INDEX_FLAG)
#define COLOR_APPWORKSPACE (12 | SYS_COLOR_INDEX_FLAG)
#define COLOR_HIGHLIGHT (13 | SYS_COLOR_INDEX_FLAG)
#define COLOR_HIGHLIGHTTEXT (14 | SYS_COLOR_INDEX_FLAG)
#define COLOR_BTNFACE (15 | SYS_COLOR_INDEX_FLAG)
#define COLOR_BTNSHADOW (16 | SYS_COLOR_INDEX_FLAG)
#define COLOR_GRAYTEXT (17 | SYS_COLOR_INDEX_FLAG)
#define COLOR_BTNTEXT (18 | SYS_COLOR_INDEX_FLAG)
#define COLOR_INACTIVECAPTIONTEXT (19 | SYS_COLOR_INDEX_FLAG)
#define COLOR_BTNHIGHLIGHT (20 | SYS_COLOR_INDEX_FLAG)
#define COLOR_3DDKSHADOW (21 | SYS_COLOR_INDEX_FLAG)
#define COLOR_3DLIGHT (22 | SYS_COLOR_INDEX_FLAG)
#define COLOR_INFOTEXT (23 | SYS_COLOR_INDEX_FLAG)
#define COLOR_INFOBK (24 | SYS_COLOR_INDEX_FLAG)
#define COLOR_STATIC (25 | SYS_COLOR_INDEX_FLAG)
#define COLOR_STATICTEXT (26 | SYS_COLOR_INDEX_FLAG)
#define COLOR_GRADIENTACTIVECAPTION (27 | SYS_COLOR_INDEX_FLAG)
#define COLOR_GRADIENTINACTIVECAPTION (28 | SYS_COLOR_INDEX_FLAG)
#define C_SYS_COLOR_TYPES 29

// ---- display: the driver's power escapes ----
#define SETPOWERMANAGEMENT 6147
#define GETPOWERMANAGEMENT 6148

typedef enum _VIDEO_POWER_STATE {
    VideoPowerOn = 1,
    VideoPowerStandBy,
    VideoPowerSuspend,
    VideoPowerOff
} VIDEO_POWER_STATE, *PVIDEO_POWER_STATE;

typedef struct _VIDEO_POWER_MANAGEMENT {
    ULONG Length;
    ULONG DPMSVersion;
    ULONG PowerState;
} VIDEO_POWER_MANAGEMENT, *PVIDEO_POWER_MANAGEMENT;

// ---- display settings: the device's record, with the orientation fields at its end ----
typedef struct _devicemodeW {
    WCHAR dmDeviceName[CCHDEVICENAME];
    WORD dmSpecVersion;
    WORD dmDriverVersion;
    WORD dmSize;
    WORD dmDriverExtra;
    DWORD dmFields;
    short dmOrientation;
    short dmPaperSize;
    short dmPaperLength;
    short dmPaperWidth;
    short dmScale;
    short dmCopies;
    short dmDefaultSource;
    short dmPrintQuality;
    short dmColor;
    short dmDuplex;
    short dmYResolution;
    short dmTTOption;
    short dmCollate;
    WCHAR dmFormName[CCHFORMNAME];
    WORD dmLogPixels;
    DWORD dmBitsPerPel;
    DWORD dmPelsWidth;
    DWORD dmPelsHeight;
    DWORD dmDisplayFlags;
    DWORD dmDisplayFrequency;
    DWORD dmDisplayOrientation;
    DWORD dmDisplayQueryOrientation;
} DEVMODEW, *PDEVMODEW, *NPDEVMODEW, *LPDEVMODEW;
typedef DEVMODEW DEVMODE;
typedef PDEVMODEW PDEVMODE;
typedef NPDEVMODEW NPDEVMODE;
typedef LPDEVMODEW LPDEVMODE;

LONG WINAPI ChangeDisplaySettingsExW(LPCWSTR deviceName, LPDEVMODEW mode, HWND window, DWORD flags, LPVOID param);

// The device's orientation field and its values are bits, so that the
// queried field can hold several; the desktop's are other numbers.
#undef DM_DISPLAYORIENTATION
#define DM_DISPLAYORIENTATION 0x00800000L
#define DM_DISPLAYQUERYORIENTATION 0x01000000L
#define DMDO_0 0
#undef DMDO_270
#define DMDO_270 4

// ---- the shell (aygshell): notifications ----
typedef enum _SHNP {
    SHNP_INFORM = 0x1B1,
    SHNP_ICONIC = 0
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

// The record as Windows Mobile 2003 has it; later shells take it by its
// cbStruct and know the soft-key fields they added after lParam.
typedef struct _SHNOTIFICATIONDATA {
    DWORD cbStruct;
    DWORD dwID;
    SHNP npPriority;
    DWORD csDuration;
    HICON hicon;
    DWORD grfFlags;
    CLSID clsid;
    HWND hwndSink;
    LPCWSTR pszHTML;
    LPCWSTR pszTitle;
    LPARAM lParam;
} SHNOTIFICATIONDATA, *PSHNOTIFICATIONDATA;

LRESULT WINAPI SHNotificationAdd(SHNOTIFICATIONDATA* data);
LRESULT WINAPI SHNotificationRemove(const CLSID* clsid, DWORD id);

// ---- the shell (aygshell): menu bar, dialogs, metrics ----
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

#define SHCMBM_SETSUBMENU (WM_USER + 400)
#define SHCMBM_GETSUBMENU (WM_USER + 401)
#define SHCMBM_GETMENU (WM_USER + 402)
#define SHCMBM_OVERRIDEKEY (WM_USER + 403)
#define SHCMBM_SETBKCOLOR (WM_USER + 406)
#define NOMENU 0xFFFF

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

#define SHDB_SHOW 0x0001
#define SHDB_HIDE 0x0002
BOOL WINAPI SHDoneButton(HWND window, DWORD state);

typedef struct {
    DWORD cbSize;
    HWND hwndLastFocus;
    UINT fSipUp : 1;
    UINT fSipOnDeactivation : 1;
    UINT fActive : 1;
    UINT fReserved : 29;
} SHACTIVATEINFO, *PSHACTIVATEINFO;

BOOL WINAPI SHHandleWMSettingChange(HWND window, WPARAM wParam, LPARAM lParam, PSHACTIVATEINFO info);

// ---- the shell (aygshell): tap and hold ----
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

#define GN_CONTEXTMENU 1000

typedef struct tagNMRGINFO {
    NMHDR hdr;
    POINT ptAction;
    DWORD dwItemSpec;
} NMRGINFO, *PNMRGINFO;

// ---- the input panel (sipapi) ----
#define SPI_SETSIPINFO 224
#define SPI_GETSIPINFO 225
#define SIPF_OFF 0x00000000
#define SIPF_ON 0x00000001
#define SIPF_DOCKED 0x00000002
#define SIPF_LOCKED 0x00000004

typedef struct {
    DWORD cbSize;
    DWORD fdwFlags;
    RECT rcVisibleDesktop;
    RECT rcSipRect;
    DWORD dwImDataSize;
    void* pvImData;
} SIPINFO, *PSIPINFO;

BOOL WINAPI SipGetInfo(SIPINFO* info);
BOOL WINAPI SipShowIM(DWORD flags);
BOOL WINAPI SHSipInfo(UINT action, UINT param, PVOID data, UINT winIni);

// ---- the device's folders (the desktop declares them in shlobj.h, which the device check leaves out) ----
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
BOOL WINAPI SHGetSpecialFolderPath(HWND owner, LPWSTR path, int folder, BOOL create);

typedef enum {
    SHUIM_INVALID = 0,
    SHUIM_FONTSIZE_POINT,
    SHUIM_FONTSIZE_PIXEL,
    SHUIM_FONTSIZE_PERCENTAGE
} SHUIMETRIC;

HRESULT WINAPI SHGetUIMetrics(SHUIMETRIC metric, PVOID buffer, DWORD bufferBytes, DWORD* requiredBytes);

// ---- the shell: shortcut files ----
// Both paths are writable on the device; maxChars counts the terminator.
BOOL WINAPI SHGetShortcutTarget(LPWSTR shortcut, LPWSTR target, int maxChars);
DWORD WINAPI SHCreateShortcut(LPWSTR shortcut, LPWSTR target);

// ---- the shell: special folders (the desktop declares them in shlobj.h,
// with an ANSI and a wide form; the device has only the wide one) ----
#define CSIDL_DESKTOP 0x0000
#define CSIDL_PROGRAMS 0x0002
#define CSIDL_PERSONAL 0x0005
#define CSIDL_STARTMENU 0x000B
BOOL WINAPI SHGetSpecialFolderPath(HWND owner, LPWSTR path, int folder, BOOL create);

// ---- the shell (aygshell, Windows Mobile 5 on): sound settings ----
// The device knows more events; the programs use only the one for all.
typedef enum tagSND_EVENT {
    SND_EVENT_ALL = 0
} SND_EVENT;

typedef enum tagSND_SOUNDTYPE {
    SND_SOUNDTYPE_ON = 0,
    SND_SOUNDTYPE_FILE = 1,
    SND_SOUNDTYPE_VIBRATE = 2,
    SND_SOUNDTYPE_NONE = 3
} SND_SOUNDTYPE;

typedef struct tagSNDFILEINFO {
    WCHAR szPathName[MAX_PATH];
    WCHAR szDisplayName[MAX_PATH];
    SND_SOUNDTYPE sstType;
} SNDFILEINFO;

HRESULT WINAPI SndGetSound(SND_EVENT event, SNDFILEINFO* info);
HRESULT WINAPI SndSetSound(SND_EVENT event, const SNDFILEINFO* info, BOOL suppressUi);

// ---- the wave driver: a message passed through DeviceIoControl ----
// FILE_DEVICE_SOUND (0x1D), function 3, buffered, any access.
#define IOCTL_WAV_MESSAGE 0x001D000C

typedef struct _MMDRV_MESSAGE_PARAMS {
    UINT uDeviceId;
    UINT uMsg;
    DWORD dwUser;
    DWORD dwParam1;
    DWORD dwParam2;
} MMDRV_MESSAGE_PARAMS, *PMMDRV_MESSAGE_PARAMS;

// ---- the power manager ----
typedef enum _CEDEVICE_POWER_STATE {
    PwrDeviceUnspecified = -1,
    D0 = 0,
    D1 = 1,
    D2 = 2,
    D3 = 3,
    D4 = 4,
    PwrDeviceMaximum = 5
} CEDEVICE_POWER_STATE, *PCEDEVICE_POWER_STATE;

// The device is named by a string "{class}\name".
#define POWER_NAME 0x00000001
#define POWER_FORCE 0x00001000
#define PMCLASS_NDIS_MINIPORT L"{98C5250D-C29A-4985-AE5F-AFE5367E5006}"

DWORD WINAPI GetDevicePower(PVOID device, DWORD deviceFlags, PCEDEVICE_POWER_STATE state);
DWORD WINAPI SetDevicePower(PVOID device, DWORD deviceFlags, CEDEVICE_POWER_STATE state);
DWORD WINAPI DevicePowerNotify(PVOID device, CEDEVICE_POWER_STATE state, DWORD flags);

// ---- the connection manager (cellcore) ----
#define CONNMGR_PARAM_GUIDDESTNET 0x1
#define CONNMGR_PARAM_MAXCOST 0x2
#define CONNMGR_PARAM_MINRCVBW 0x4
#define CONNMGR_PARAM_MAXCONNLATENCY 0x8

#define CONNMGR_PRIORITY_VOICE 0x20000
#define CONNMGR_PRIORITY_USERINTERACTIVE 0x8000
#define CONNMGR_PRIORITY_USERBACKGROUND 0x2000
#define CONNMGR_PRIORITY_USERIDLE 0x0800
#define CONNMGR_PRIORITY_HIPRIBKGND 0x0200
#define CONNMGR_PRIORITY_IDLEBKGND 0x0080
#define CONNMGR_PRIORITY_EXTERNALINTERACTIVE 0x0020
#define CONNMGR_PRIORITY_LOWBKGND 0x0008

typedef struct _CONNMGR_CONNECTIONINFO {
    DWORD cbSize;
    DWORD dwParams;
    DWORD dwFlags;
    DWORD dwPriority;
    BOOL bExclusive;
    BOOL bDisabled;
    GUID guidDestNet;
    HWND hWnd;
    UINT uMsg;
    LPARAM lParam;
    ULONG ulMaxCost;
    ULONG ulMinRcvBw;
    ULONG ulMaxConnLatency;
} CONNMGR_CONNECTIONINFO;

HRESULT WINAPI ConnMgrMapURL(LPCWSTR url, GUID* network, DWORD* index);
HRESULT WINAPI ConnMgrEstablishConnection(CONNMGR_CONNECTIONINFO* info, HANDLE* connection);

// ---- dial-up connections ----
// RASCONNW names this record (struct tagRASCONNW) in the desktop's ras.h.
#undef RAS_MaxEntryName
#define RAS_MaxEntryName 20

struct tagRASCONNW {
    DWORD dwSize;
    HRASCONN hrasconn;
    WCHAR szEntryName[RAS_MaxEntryName + 1];
};

DWORD WINAPI RasEnumConnectionsW(LPRASCONNW connections, LPDWORD bufferSize, LPDWORD count);

// ---- Bluetooth: the system stack's radio modes (bthutil) ----
#define BTH_POWER_OFF 0
#define BTH_CONNECTABLE 1
#define BTH_DISCOVERABLE 2

// ---- the common controls: the Smartphone's up-down styles ----
#define UDS_EXPANDABLE 0x0200
#define UDS_NOSCROLL 0x0400

// ---- telephony: the device's TAPI is wide only ----
LONG WINAPI lineInitialize(LPHLINEAPP lineApp, HINSTANCE instance, LINECALLBACK callback, LPCWSTR appName,
                           LPDWORD numDevs);
}

// Record sizes that programs pass to the device as sizeof.
typedef char DeviceRasConnectionIs52Bytes[sizeof(RASCONN) == 52 ? 1 : -1];
typedef char DevicePowerStatusIs56Bytes[sizeof(SYSTEM_POWER_STATUS_EX2) == 56 ? 1 : -1];

#endif

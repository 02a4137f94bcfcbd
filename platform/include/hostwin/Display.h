// Device API declarations: display (see the stand-in's platform/ for the model behind them).
#ifndef HOSTWIN_DISPLAY_H
#define HOSTWIN_DISPLAY_H

#include "WinTypes.h"
#include "WinConstants.h"

// ---- the screen's device context and the display driver's escapes ----
HDC WINAPI GetDC(HWND window);
int WINAPI ReleaseDC(HWND window, HDC dc);
HDC WINAPI GetWindowDC(HWND window);
// The buffers are typed as text but carry whatever record the escape takes, with sizes in bytes. A
// result above 0 is success, 0 means the escape is not supported, and below 0 is an error.
int WINAPI ExtEscape(HDC dc, int escape, int inputBytes, LPCSTR input, int outputBytes, LPSTR output);

#define QUERYESCSUPPORT 8
#define SETPOWERMANAGEMENT 6147
#define GETPOWERMANAGEMENT 6148

typedef enum _VIDEO_POWER_STATE {
    VideoPowerOn = 1,
    VideoPowerStandBy,
    VideoPowerSuspend,
    VideoPowerOff
} VIDEO_POWER_STATE, *PVIDEO_POWER_STATE;

// Length holds the record's size in bytes, and PowerState one of the VIDEO_POWER_STATE values,
// which start at 1.
typedef struct _VIDEO_POWER_MANAGEMENT {
    ULONG Length;
    ULONG DPMSVersion;
    ULONG PowerState;
} VIDEO_POWER_MANAGEMENT, *PVIDEO_POWER_MANAGEMENT;

// ---- display settings: the screen's orientation ----
#define CCHDEVICENAME 32
#define CCHFORMNAME 32

// The caller sets dmSize before passing the record, and dmFields tells which of the other members
// count.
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
} DEVMODEW, *PDEVMODEW, *LPDEVMODEW;
typedef DEVMODEW DEVMODE;
typedef PDEVMODEW PDEVMODE;
typedef LPDEVMODEW LPDEVMODE;

#define DM_DISPLAYORIENTATION 0x00800000L
#define DM_DISPLAYQUERYORIENTATION 0x01000000L

// The turns are single bits, not a sequence: 270 degrees is 4, not 3. One value can therefore hold
// a set of them, 90 and 270 together being 5, but DMDO_0 is 0 and leaves no trace in such a set.
#define DMDO_0 0
#define DMDO_90 1
#define DMDO_180 2
#define DMDO_270 4

#define CDS_TEST 0x00000002
#define CDS_RESET 0x40000000

// Success is 0 and the failures are negative, but DISP_CHANGE_RESTART is 1, so compare with the
// names instead of testing the sign.
#define DISP_CHANGE_SUCCESSFUL 0
#define DISP_CHANGE_RESTART 1
#define DISP_CHANGE_FAILED (-1)
#define DISP_CHANGE_BADMODE (-2)
#define DISP_CHANGE_NOTUPDATED (-3)
#define DISP_CHANGE_BADFLAGS (-4)
#define DISP_CHANGE_BADPARAM (-5)

LONG WINAPI ChangeDisplaySettingsExW(LPCWSTR deviceName, LPDEVMODEW mode, HWND window, DWORD flags, LPVOID param);
#define ChangeDisplaySettingsEx ChangeDisplaySettingsExW

// ---- power: restart ----
#define IOCTL_HAL_REBOOT 0x0101003C

BOOL WINAPI KernelIoControl(DWORD code, LPVOID input, DWORD inputBytes, LPVOID output, DWORD outputBytes,
                            LPDWORD returned);

#endif

// Device API declarations: the power manager, dial-up connections (RAS) and the
// connection manager (see the stand-in's platform/comm/ for the model behind them).
// Plain C++03: product code includes this through MorvikPlatform.h.
#ifndef HOSTWIN_RADIO_H
#define HOSTWIN_RADIO_H

#include "WinTypes.h"
#include "WinConstants.h"
#include "Shell.h"  // GUID

// ---- power manager ----
// Device power states; D0 is fully on, D4 off.
typedef enum _CEDEVICE_POWER_STATE {
    PwrDeviceUnspecified = -1,
    D0 = 0,
    D1 = 1,
    D2 = 2,
    D3 = 3,
    D4 = 4,
    PwrDeviceMaximum = 5
} CEDEVICE_POWER_STATE, *PCEDEVICE_POWER_STATE;

// The device is named by a string "{class}\name" (not by a class GUID).
#define POWER_NAME 0x00000001u
#define POWER_FORCE 0x00001000u

// The device class of network adapters (NDIS miniports).
#define PMCLASS_NDIS_MINIPORT L"{98C5250D-C29A-4985-AE5F-AFE5367E5006}"

DWORD WINAPI GetDevicePower(PVOID device, DWORD deviceFlags, PCEDEVICE_POWER_STATE state);
DWORD WINAPI SetDevicePower(PVOID device, DWORD deviceFlags, CEDEVICE_POWER_STATE state);
DWORD WINAPI DevicePowerNotify(PVOID device, CEDEVICE_POWER_STATE state, DWORD flags);

// ---- dial-up connections ----
DECLARE_HANDLE(HRASCONN);
typedef HRASCONN* LPHRASCONN;

#define RAS_MaxEntryName 20

typedef struct tagRASCONN {
    DWORD dwSize;  // sizeof(RASCONN), set by the caller
    HRASCONN hrasconn;
    WCHAR szEntryName[RAS_MaxEntryName + 1];
} RASCONN, *LPRASCONN;

#define ERROR_BUFFER_TOO_SMALL 603L
#define ERROR_INVALID_SIZE 632L

// Fills connections (an array whose first record's dwSize is sizeof(RASCONN)),
// *bufferSize bytes long, with the open connections; *count receives how many.
DWORD WINAPI RasEnumConnections(LPRASCONN connections, LPDWORD bufferSize, LPDWORD count);
DWORD WINAPI RasHangUp(HRASCONN connection);

// ---- connection manager (cellcore.dll) ----
#define CONNMGR_PARAM_GUIDDESTNET 0x1u
#define CONNMGR_PARAM_MAXCOST 0x2u
#define CONNMGR_PARAM_MINRCVBW 0x4u
#define CONNMGR_PARAM_MAXCONNLATENCY 0x8u

#define CONNMGR_PRIORITY_VOICE 0x20000u
#define CONNMGR_PRIORITY_USERINTERACTIVE 0x8000u
#define CONNMGR_PRIORITY_USERBACKGROUND 0x2000u
#define CONNMGR_PRIORITY_USERIDLE 0x0800u
#define CONNMGR_PRIORITY_HIPRIBKGND 0x0200u
#define CONNMGR_PRIORITY_IDLEBKGND 0x0080u
#define CONNMGR_PRIORITY_EXTERNALINTERACTIVE 0x0020u
#define CONNMGR_PRIORITY_LOWBKGND 0x0008u

typedef struct _CONNMGR_CONNECTIONINFO {
    DWORD cbSize;      // sizeof(CONNMGR_CONNECTIONINFO)
    DWORD dwParams;    // CONNMGR_PARAM_*: which of the fields below count
    DWORD dwFlags;     // proxy flags
    DWORD dwPriority;  // CONNMGR_PRIORITY_*
    BOOL bExclusive;
    BOOL bDisabled;
    GUID guidDestNet;  // the destination network
    HWND hWnd;         // receives status messages uMsg, when given
    UINT uMsg;
    LPARAM lParam;
    ULONG ulMaxCost;
    ULONG ulMinRcvBw;
    ULONG ulMaxConnLatency;
} CONNMGR_CONNECTIONINFO;

// The destination network that serves a web address; index may be null.
HRESULT WINAPI ConnMgrMapURL(LPCWSTR url, GUID* network, DWORD* index);
// Asks for a connection; the request stays in force while the handle is held.
HRESULT WINAPI ConnMgrEstablishConnection(CONNMGR_CONNECTIONINFO* info, HANDLE* connection);

#endif

// Device API declarations: bluetooth (see the stand-in's platform/ for the model behind them).
#ifndef HOSTWIN_BLUETOOTH_H
#define HOSTWIN_BLUETOOTH_H

#include "WinTypes.h"
#include "WinConstants.h"

// The system stack's radio modes, as bthutil.dll's exports take and report them:
//   int BthGetMode(DWORD* mode);  0 on success
//   int BthSetMode(DWORD mode);   0 on success
// Programs load the library at run time and look both up by name.
#define BTH_POWER_OFF 0u
#define BTH_CONNECTABLE 1u
#define BTH_DISCOVERABLE 2u

#endif

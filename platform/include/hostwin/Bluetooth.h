// Device API declarations: bluetooth (see the stand-in's platform/ for the model behind them).
#ifndef HOSTWIN_BLUETOOTH_H
#define HOSTWIN_BLUETOOTH_H

#include "WinTypes.h"
#include "WinConstants.h"

#endif

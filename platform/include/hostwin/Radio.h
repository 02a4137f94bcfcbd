// Device API declarations: radio (see the stand-in's platform/ for the model behind them).
#ifndef HOSTWIN_RADIO_H
#define HOSTWIN_RADIO_H

#include "WinTypes.h"
#include "WinConstants.h"

#endif

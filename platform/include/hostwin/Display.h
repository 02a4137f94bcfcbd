// Device API declarations: display (see the stand-in's platform/ for the model behind them).
#ifndef HOSTWIN_DISPLAY_H
#define HOSTWIN_DISPLAY_H

#include "WinTypes.h"
#include "WinConstants.h"

#endif

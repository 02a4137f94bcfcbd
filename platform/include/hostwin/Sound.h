// Device API declarations: sound (see the stand-in's platform/ for the model behind them).
#ifndef HOSTWIN_SOUND_H
#define HOSTWIN_SOUND_H

#include "WinTypes.h"
#include "WinConstants.h"

#endif

// The commands whose dialogs the program does not have yet (the button
// setup, the key reader, the exception and action-menu editors) say so.
#ifndef MORVIK_SETTINGS_PENDINGDIALOGS_H
#define MORVIK_SETTINGS_PENDINGDIALOGS_H

#include "MorvikPlatform.h"

void ShowPendingDialogNotice(HWND owner);

#endif

// The main dialog: the list of buttons, the description of the selected one,
// the two soft keys' menus, and the commands behind them.
#ifndef MORVIK_SETTINGS_MAINDIALOG_H
#define MORVIK_SETTINGS_MAINDIALOG_H

#include "MorvikPlatform.h"

// Makes the dialog (modeless, no owner) and shows it; null when it could not be made.
HWND CreateMainDialog();
void DestroyMainDialog();

#endif

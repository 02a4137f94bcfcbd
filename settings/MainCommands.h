// What the main dialog's commands do: from its soft keys' menus, the
// description button, the "ok" of the title bar and the keyboard rules.
#ifndef MORVIK_SETTINGS_MAINCOMMANDS_H
#define MORVIK_SETTINGS_MAINCOMMANDS_H

#include "MorvikPlatform.h"

void MainCommand(UINT id);
// The setup of the selected button.
void OpenButtonSetup();

#endif

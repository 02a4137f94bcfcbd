// The action menu: the task manager's window listing the built-in actions of
// the configuration's menu; the choice runs after the menu has closed.
#ifndef MORVIK_SERVICE_WINDOWS_ACTIONMENU_H
#define MORVIK_SERVICE_WINDOWS_ACTIONMENU_H

#include "MorvikPlatform.h"
#include "config/ButtonConfig.h"

void ShowActionMenu(HINSTANCE instance, const ButtonConfig* config);
// Appends a row named after the action.
void AddMenuEntry(WORD action);

#endif

// The main dialog's menu bar: the left soft key's commands and the right
// soft key's options and editors, filled in code into the pop-ups of the
// program's menu bar resource.
#ifndef MORVIK_SETTINGS_SOFTKEYMENUS_H
#define MORVIK_SETTINGS_SOFTKEYMENUS_H

#include "MorvikPlatform.h"

enum {
    COMMAND_SAVE_AND_QUIT = 21200,
    COMMAND_QUIT_UNSAVED = 21201,
    COMMAND_ABOUT = 21203,
    COMMAND_ADD_BUTTON = 21204,
    COMMAND_EXPORT_SUMMARY = 21025,
    COMMAND_EXCEPTIONS = 21102,
    COMMAND_ACTION_MENU = 21104
};

// Makes the bar for the dialog and fills both pop-ups. False when the bar
// could not be made: the dialog then has no soft keys.
bool CreateSoftKeyMenus(HWND dialog);
// Greys "add a button" while the button list is full.
void UpdateAddButtonItem();

#endif

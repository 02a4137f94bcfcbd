// The buttons the person may assign, in the order of the main list: the
// keys of the edited configuration, with a name, an icon and a mode each.
// The shell's registered application buttons and the fixed buttons of the
// device come first, then the configured keys that are neither.
#ifndef MORVIK_SETTINGS_BUTTONLIST_H
#define MORVIK_SETTINGS_BUTTONLIST_H

#include "config/ButtonConfig.h"

typedef BYTE ButtonMode;
enum {
    ModeSystem = 0,    // left to the system: dropped from the file on save
    ModeDisabled = 1,  // taken over, does nothing: saved with four empty slots
    ModeActions = 2    // taken over, runs the actions of its slots
};

enum { BUTTON_NAME_CHARS = 63 };

struct ButtonListState {
    WCHAR names[MAX_KEYS][BUTTON_NAME_CHARS];
    signed char icons[MAX_KEYS];  // index into the button image list
    ButtonMode modes[MAX_KEYS];
    ButtonMode modesAtLoad[MAX_KEYS];  // as built, compared when saving
};

// Builds the list and the button image list from the configuration just read
// (SettingsConfig): the configured keys move into the list's entries.
void BuildButtonList();
// Names an entry for code and gives it the icon, appending one (four empty
// slots, ModeSystem) when there is none. Returns its index; -1, with nothing
// done, when the list holds 31 entries.
int AddButton(WORD code, const WCHAR* name, int icon);
// The index of the entry with that key code, or -1.
int FindButton(WORD code);
int ButtonCount();
ButtonListState* ButtonList();
// Gives back the entries' strings and the image list (at program exit).
void FreeButtonList();

#endif

// The main dialog's own keyboard handling, in place of the dialog manager's:
// Enter opens the selected button's setup, Escape quits without saving, Left
// and Right move through the list, Up and Down move between the controls.
#ifndef MORVIK_SETTINGS_KEYRULES_H
#define MORVIK_SETTINGS_KEYRULES_H

#include "MorvikPlatform.h"

enum KeyRule {
    KEY_PASS,              // translated and dispatched as usual
    KEY_DROP,              // goes nowhere
    KEY_OPEN_SETUP,        // the setup of the selected button
    KEY_QUIT_UNSAVED,
    KEY_SELECT_PREVIOUS,   // the entry above, never above the first
    KEY_SELECT_NEXT,       // the entry below, never below the last
    KEY_PREVIOUS_CONTROL,
    KEY_NEXT_CONTROL
};

// What becomes of a message from the loop; listHasFocus: the list of buttons has the focus.
KeyRule KeyRuleFor(UINT message, WPARAM key, bool listHasFocus);

// Carries out the rule for a message of the loop: true when the message is
// taken (it is then neither translated nor dispatched).
bool ApplyKeyRules(const MSG* message);

#endif

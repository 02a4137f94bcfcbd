// The device's keyboard layout: which character a key gives, as
// TranslateMessage needs it.
#pragma once

#include "MorvikPlatform.h"

namespace sim::user {

// The character of a key pressed with the given key state (0x80 down, 0x01
// toggled, by virtual key), or 0 when the key gives none.
WCHAR CharacterOf(BYTE virtualKey, const BYTE* keys);

// The key that gives a character, and whether Shift is to be held for it,
// with the toggles as the key state has them (Caps Lock) and no other
// modifier down: what a person presses to type it. The main keys come
// before the number pad's. False when no key of the layout gives it.
bool KeyFor(WCHAR character, const BYTE* keys, BYTE* virtualKey, bool* shift);

}  // namespace sim::user

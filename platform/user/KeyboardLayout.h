// The device's keyboard layout: which character a key gives, as
// TranslateMessage needs it.
#pragma once

#include "MorvikPlatform.h"

namespace sim::user {

// The character of a key pressed with the given key state (0x80 down, 0x01
// toggled, by virtual key), or 0 when the key gives none.
WCHAR CharacterOf(BYTE virtualKey, const BYTE* keys);

}  // namespace sim::user

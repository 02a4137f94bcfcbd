#include "service/actions/Sound.h"

// The shell's sound settings, the wave driver and the key-click value are not touched yet:
// the profile counts as not on and nothing changes.
bool SoundProfileIsOn() { return false; }

void SoundProfileToggle() {}

void SpeakerphoneToggle() {}

void KeyClickOff() {}

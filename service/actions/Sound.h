// The sound profile, the speakerphone and the key clicks.
#ifndef MORVIK_SERVICE_ACTIONS_SOUND_H
#define MORVIK_SERVICE_ACTIONS_SOUND_H

// The shell's sound type for all events is "on" (rather than vibrate, none or a file).
bool SoundProfileIsOn();
// Between sound on and vibrate, with the action's notice (id 11) when the
// options ask for notices; does nothing on a device without the shell's sound
// settings calls. Reports nothing.
void SoundProfileToggle();
// By the speakerphone key from system version 5 on, by the wave driver before.
void SpeakerphoneToggle();
// Turns the key-click sound off (both programs, once).
void KeyClickOff();

#endif

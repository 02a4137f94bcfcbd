// The sound profile, the speakerphone and the key clicks.
#ifndef MORVIK_SERVICE_ACTIONS_SOUND_H
#define MORVIK_SERVICE_ACTIONS_SOUND_H

// The shell's sound type for all events is "on" (rather than vibrate, none or a file).
bool SoundProfileIsOn();
// Between sound on and vibrate; reports nothing.
void SoundProfileToggle();
void SpeakerphoneToggle();
// Turns the key-click sound off (both programs, once).
void KeyClickOff();

#endif

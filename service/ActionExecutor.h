// Running the action of a recognised gesture: the telephone rules first, then
// the slot's keystroke, program or built-in action.
#ifndef MORVIK_SERVICE_ACTIONEXECUTOR_H
#define MORVIK_SERVICE_ACTIONEXECUTOR_H

#include "MorvikPlatform.h"

// Runs slot gesture (0 to 3) of button keyIndex; resets the press state first.
// 1 when an action was carried out or a telephone rule took the press.
int RunGesture(int keyIndex, int gesture);
// Emits a 16-bit key code as a keystroke; 0 for code 0, else 1.
int EmitKeystroke(WORD code);
// Starts a program (or a shortcut's target); 0 when path is null, else 1.
int StartProgram(const WCHAR* path, const WCHAR* args);
// A call with the voice media mode exists on a voice-capable line.
bool VoiceCallExists();
// Hangs up every voice call; true when at least one was dropped.
bool DropVoiceCalls();

#endif

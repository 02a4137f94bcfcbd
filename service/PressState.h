// What press recognition knows about the button being pressed.
#ifndef MORVIK_SERVICE_PRESSSTATE_H
#define MORVIK_SERVICE_PRESSSTATE_H

#include "MorvikPlatform.h"

struct PressState {
    int currentKey;   // index of the button, or -1
    bool keyDown;
    DWORD pressTick;
    int gesture;      // -1, then 0..2 for short presses, 3 for a hold
    int pending;      // ticks until the recorded gesture runs; -1 idle
    // The button whose hold ran while it is still down, or -1: nothing of it
    // runs again until its own release arrives.
    int holdFiredKey;
    // A Windows-key press was cancelled by another button: the Windows key's
    // messages are ignored until it comes up.
    bool winSwallowed;
};

PressState* Press();
// Before every action, and when a gesture is dropped: the gesture in progress
// back to idle. What is known of buttons still physically down stays.
void ResetPressForAction();
// Everything back to idle (at start and when capture is suspended).
void ResetPressFully();
// The release of button index (with virtual key virtualKey) arrived.
void NoteButtonUp(int index, BYTE virtualKey);

#endif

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
    bool holdFired;   // the hold ran while the button was still down
    bool winSwallowed;
};

PressState* Press();
// Before every action: everything but holdFired back to its idle value.
void ResetPressForAction();
// Also clears holdFired.
void ResetPressFully();
bool AnyButtonDown();

#endif

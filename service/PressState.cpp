#include "service/PressState.h"

PROCESS_LOCAL(PressState, g_press);

PressState* Press() { return g_press.Get(); }

void ResetPressForAction() {
    PressState* press = Press();
    press->currentKey = -1;
    press->keyDown = false;
    press->pressTick = 0;
    press->gesture = -1;
    press->pending = -1;
    press->winSwallowed = false;
}

void ResetPressFully() {
    ResetPressForAction();
    Press()->holdFired = false;
}

bool AnyButtonDown() {
    PressState* press = Press();
    return press->keyDown && press->currentKey >= 0;
}

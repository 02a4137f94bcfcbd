/*
 * Holds one press record, shared by the callers of Press(), with a partial and a full reset.
 */
#include "service/PressState.h"

#include "config/ButtonConfig.h"

PROCESS_LOCAL(PressState, g_press);

PressState* Press() { return g_press.Get(); }

void ResetPressForAction() {
    PressState* press = Press();
    press->currentKey = -1;
    press->keyDown = false;
    press->pressTick = 0;
    press->gesture = -1;
    press->pending = -1;
}

void ResetPressFully() {
    ResetPressForAction();
    Press()->holdFiredKey = -1;
    Press()->winSwallowed = false;
}

void NoteButtonUp(int index, BYTE virtualKey) {
    PressState* press = Press();
    if (press->holdFiredKey == index) press->holdFiredKey = -1;
    // A release of any button reported with the Windows key ends the swallowing, whatever its
    // index.
    if (virtualKey == VK_WINDOWS_KEY) press->winSwallowed = false;
}

// Telling a single, double and triple press and a hold apart, from the
// press and release reports of the captured buttons and the main timer.
#ifndef MORVIK_SERVICE_PRESSRECOGNITION_H
#define MORVIK_SERVICE_PRESSRECOGNITION_H

#include "MorvikPlatform.h"

enum { SHORT_PRESS_MS = 400, EARLY_HOLD_MS = 800, PENDING_TICKS = 4 };

void HandleHotKey(WPARAM id, LPARAM lParam);
// Main timer: the countdown of a recorded gesture, and the hold check.
void PendingGestureTick();
void HoldCheckTick();
// The device counts as locked while "Lock" under \System\State is 2; read at
// most once per 3000 ms of questions.
bool DeviceLocked();
// For the re-registration: true while the press state holds a button down
// (its press seen, or its hold run early, and its release not yet).
bool HeldButtonStillDown();

// A reload may move or remove buttons: the press state follows a button by its
// key code, and drops what belonged to a button that is gone.
struct PressedButtons {
    int currentKeyCode;    // -1: none
    int holdFiredKeyCode;  // -1: none
};
PressedButtons PressedButtonsBeforeReload();
void FollowPressedButtonsAfterReload(PressedButtons before);

#endif

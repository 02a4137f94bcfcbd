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

#endif

// The date and time window: the weekday, the date and the time in large bold
// type, centred on the screen and kept current.
#ifndef MORVIK_SERVICE_WINDOWS_DATETIMEWINDOW_H
#define MORVIK_SERVICE_WINDOWS_DATETIMEWINDOW_H

#include "MorvikPlatform.h"

enum { DATE_TIME_TIMER_ID = 1252, DATE_TIME_TIMER_MS = 100, DATE_TIME_TEXT_CHARS = 64 };

// Runs the window until it closes.
void ShowDateTimeWindow(HINSTANCE instance);
// Ends the window at its next message.
void CloseDateTimeWindow();
// True when any of the three texts changed since they were last taken.
bool UpdateDateTimeTexts();
// Sizes and places the window for its texts; true when it moved.
bool LayoutDateTimeWindow();

#endif

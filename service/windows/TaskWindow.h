// The task manager's window, shared by the task list and the action menu.
#ifndef MORVIK_SERVICE_WINDOWS_TASKWINDOW_H
#define MORVIK_SERVICE_WINDOWS_TASKWINDOW_H

#include "MorvikPlatform.h"

enum { TASK_WINDOW_TIMER_ID = 1240, TASK_WINDOW_TIMER_MS = 100 };

// Creates, runs and destroys the window in the mode and with the list and
// selection its caller prepared; leaves result and selection for it. A
// choice of a header cell has already been turned into opening the uptime or
// the memory window, and its result cleared.
void RunTaskWindow(HINSTANCE instance);
// Repaints the open window after its selection changed from outside.
void RefreshTaskWindow();

#endif

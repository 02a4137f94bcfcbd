// The task manager: the service's application switcher, and what press
// recognition asks of its window for the quick switch.
#ifndef MORVIK_SERVICE_WINDOWS_TASKMANAGER_H
#define MORVIK_SERVICE_WINDOWS_TASKMANAGER_H

#include "MorvikPlatform.h"
#include "config/ButtonConfig.h"

// Lists "Today" and the applications, runs the window, then brings the chosen
// one to the front or asks it to close. Nothing while the task manager or the
// action menu is open.
void ShowTaskManager(HINSTANCE instance, const ButtonConfig* config);

bool TaskManagerIsOpen();
// Moves the selection on by one row, after the last row to the battery cell.
void TaskManagerStep();
// Keeps the window from closing on its own timeout.
void TaskManagerKeepAlive();

#endif

// What press recognition asks of the task manager window for the quick switch.
#ifndef MORVIK_SERVICE_WINDOWS_TASKMANAGER_H
#define MORVIK_SERVICE_WINDOWS_TASKMANAGER_H

bool TaskManagerIsOpen();
// Moves the selection on by one row.
void TaskManagerStep();
// Keeps the window from closing on its own timeout.
void TaskManagerKeepAlive();

#endif

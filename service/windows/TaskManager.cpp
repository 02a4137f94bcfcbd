#include "service/windows/TaskManager.h"

#include "service/windows/TaskWindows.h"

bool TaskManagerIsOpen() {
    const TaskWindowState* state = TaskWindows();
    return state->running && state->window != NULL;
}

// The window does not exist yet, so there is no selection to move or timeout to re-arm.
void TaskManagerStep() {}

void TaskManagerKeepAlive() {}

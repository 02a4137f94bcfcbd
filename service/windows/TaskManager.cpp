/*
 * Switches applications: fills the shared TaskWindows state with a desktop row and the open
 * windows, blocks in RunTaskWindow until a choice is made, then acts on the selected row. The
 * running flag turns away a second call meanwhile. The other functions reach the open window from
 * outside through the same state.
 */
#include "service/windows/TaskManager.h"

#include "service/windows/TaskWindow.h"
#include "service/windows/TaskWindowLayout.h"
#include "service/windows/TaskWindows.h"
#include "service/windows/ToolWindow.h"

static int StartSelection(const TaskWindowState* state) {
    HWND front = GetForegroundWindow();
    return front == GetDesktopWindow() || state->count < 2 ? 0 : 1;
}

// A header cell leaves a negative selection, which must not index entries.
static void CarryOutChoice(const TaskWindowState* state) {
    if (state->selection < 0 || state->selection >= state->count) return;
    HWND chosen = state->entries[state->selection].window;
    if (state->result == TaskResultActivate) {
        SetForegroundWindow(chosen);
        SetActiveWindow(chosen);
        SetFocus(chosen);
    } else if (state->result == TaskResultClose) {
        // The application decides itself whether and how to close.
        PostMessageW(chosen, WM_CLOSE, 0, 0);
    }
}

void ShowTaskManager(HINSTANCE instance, const ButtonConfig* config) {
    TaskWindowState* state = TaskWindows();
    if (state->running) return;
    state->running = true;
    state->mode = TaskModeTasks;
    state->config = config;
    ClearTaskList();
    AddDesktopRow(instance, IsHighResScreen() ? 32 : 16);
    // Keeps EnumWindows from adding the desktop a second time.
    state->skipDesktop = true;
    EnumWindows(CollectTaskWindow, 0);
    state->selection = StartSelection(state);
    RunTaskWindow(instance);
    // Reads the chosen row's window, so it has to run before the list is released.
    CarryOutChoice(state);
    ReleaseTaskList();
    state->running = false;
}

bool TaskManagerIsOpen() {
    const TaskWindowState* state = TaskWindows();
    return state->running && state->window != NULL;
}

void TaskManagerStep() {
    TaskWindowState* state = TaskWindows();
    if (!TaskManagerIsOpen()) return;
    StepSelection(state);
    RefreshTaskWindow();
    state->timeout = TASK_TIMEOUT_TICKS;
}

void TaskManagerKeepAlive() {
    if (TaskManagerIsOpen()) TaskWindows()->timeout = TASK_TIMEOUT_TICKS;
}

#include "service/windows/ActionMenu.h"

#include "config/CheckedFormat.h"
#include "config/ControlMessages.h"
#include "service/actions/BuiltInActions.h"
#include "service/windows/TaskWindow.h"
#include "service/windows/TaskWindows.h"

void AddMenuEntry(WORD action) {
    TaskWindowState* state = TaskWindows();
    if (state->count >= MAX_TASK_ROWS) return;
    TaskListEntry* entry = &state->entries[state->count];
    entry->ownerProcess = action;
    entry->icon = NULL;
    entry->ownIcon = false;
    entry->window = NULL;
    entry->closable = 0;
    // A name may show the number (the name of an unknown action does).
    FormatArg number = IntegerArg(action);
    FormatString(entry->title, TASK_TITLE_CHARS, BuiltInActionName(action), &number, 1);
    ++state->count;
}

// The choice goes back to the service's own loop, so that it runs after the
// menu has gone and the busy flag is clear.
static void PostChoice(const TaskWindowState* state) {
    if (state->result != TaskResultActivate || state->selection < 0 || state->selection >= state->count) return;
    DWORD action = state->entries[state->selection].ownerProcess;
    if (action == BA_NONE) return;
    HWND service = FindWindowW(SERVICE_WINDOW_CLASS, SERVICE_WINDOW_TITLE);
    if (service != NULL) PostMessageW(service, WM_BTN_RUN_ACTION, action, 0);
}

void ShowActionMenu(HINSTANCE instance, const ButtonConfig* config) {
    TaskWindowState* state = TaskWindows();
    if (state->running) return;
    state->running = true;
    state->mode = TaskModeMenu;
    state->config = config;
    ClearTaskList();
    AddMenuEntry(BA_NONE);
    for (int i = 0; i < MAX_MENU_ACTIONS; ++i) {
        const ActionSlot* slot = &config->MenuActions[i];
        if (slot->kind == BuiltIn && slot->code != 0) AddMenuEntry(slot->code);
    }
    state->selection = 0;
    RunTaskWindow(instance);
    PostChoice(state);
    ReleaseTaskList();
    state->running = false;
}

#include "service/actions/WindowActions.h"

#include "service/ServiceState.h"
#include "service/windows/TaskWindows.h"

static DWORD ProcessOf(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

static void BringToFront(HWND window) {
    SetForegroundWindow(window);
    SetActiveWindow(window);
}

void CloseForegroundApp() {
    HWND desktop = GetDesktopWindow();
    DWORD shellProcess = ProcessOf(desktop);
    HWND foreground = GetForegroundWindow();
    if (foreground == NULL || foreground == Service()->mainWindow || foreground == desktop) return;
    // The shell's windows do not close; out of the way is all that can be done.
    if (ProcessOf(foreground) == shellProcess) {
        ShowWindow(foreground, SW_MINIMIZE);
        return;
    }
    // Minimised at once, so that the user sees the effect even while the application takes its time.
    if (PostMessageW(foreground, WM_CLOSE, 0, 0)) ShowWindow(foreground, SW_MINIMIZE);
}

void MinimizeForegroundWindow() {
    HWND foreground = GetForegroundWindow();
    if (foreground != NULL && foreground != Service()->mainWindow) ShowWindow(foreground, SW_MINIMIZE);
}

void ShowDesktop() { BringToFront(GetDesktopWindow()); }

void SwitchToPreviousTask() {
    TaskWindowState* tasks = TaskWindows();
    // The list belongs to the task window while it is open; it would lose its rows and icons.
    if (tasks->running) return;
    ClearTaskList();
    tasks->config = &Service()->config;
    // The desktop counts as an application here, so that one application alone switches to it.
    tasks->skipDesktop = false;
    EnumWindows(CollectTaskWindow, 0);
    if (tasks->count > 0) BringToFront(tasks->entries[tasks->count > 1 ? 1 : 0].window);
    ReleaseTaskList();
}

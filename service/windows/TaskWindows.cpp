/*
 * Keeps the one task window state and fills its list of rows. EnumWindows hands each top-level
 * window to CollectTaskWindow, which filters it by style, title and the configured exceptions,
 * then stores its process and icon. Rows are appended at count and config is read on the way, so
 * the caller clears the list and sets config and skipDesktop first. Each row remembers whether its
 * icon belongs to the list, because ReleaseTaskList may destroy only those.
 */
#include "service/windows/TaskWindows.h"

#include <string.h>

#include "config/WideText.h"
#include "resources/ResourceIds.h"

PROCESS_LOCAL(TaskWindowState, g_taskWindows);

TaskWindowState* TaskWindows() { return g_taskWindows.Get(); }

void ClearTaskList() {
    TaskWindowState* state = TaskWindows();
    for (int i = 0; i < MAX_TASK_ROWS; ++i) {
        TaskListEntry* entry = &state->entries[i];
        entry->ownerProcess = 0;
        entry->icon = NULL;
        entry->ownIcon = false;
        entry->title[0] = 0;
        entry->window = NULL;
        entry->closable = 0;
    }
    state->count = 0;
}

void ReleaseTaskList() {
    TaskWindowState* state = TaskWindows();
    // Must come before ClearTaskList, which forgets the handles and the count.
    for (int i = 0; i < state->count; ++i)
        if (state->entries[i].ownIcon && state->entries[i].icon != NULL) DestroyIcon(state->entries[i].icon);
    ClearTaskList();
}

// An exception hides every window whose title begins with it, letter case included.
static bool TitleBeginsWith(const WCHAR* title, const WCHAR* prefix) {
    for (int i = 0; prefix[i] != 0; ++i)
        if (title[i] != prefix[i]) return false;
    return true;
}

// The exceptions end at the first null pointer. An empty one is passed over, since as a prefix it
// would match every title.
static bool IsException(const ButtonConfig* config, const WCHAR* title) {
    if (config == NULL) return false;
    for (int i = 0; i < MAX_TM_EXCEPTIONS && config->tmExceptions[i] != NULL; ++i) {
        const WCHAR* exception = config->tmExceptions[i];
        if (exception[0] != 0 && TitleBeginsWith(title, exception)) return true;
    }
    return false;
}

static DWORD ProcessOf(HWND window) {
    DWORD process = 0;
    GetWindowThreadProcessId(window, &process);
    return process;
}

// The window's own icon, else its class's (both only borrowed), else the
// shell's icon of the program file, which the list then owns.
static void FindRowIcon(TaskListEntry* entry) {
    entry->ownIcon = false;
    entry->icon = reinterpret_cast<HICON>(SendMessageW(entry->window, WM_GETICON, ICON_BIG, 0));
    if (entry->icon == NULL) entry->icon = reinterpret_cast<HICON>(GetClassLongW(entry->window, GCL_HICON));
    if (entry->icon != NULL) return;
    HANDLE process = OpenProcess(0, FALSE, entry->ownerProcess);
    if (process == NULL) return;
    WCHAR path[MAX_PATH + 1];
    DWORD length = GetModuleFileNameW(reinterpret_cast<HMODULE>(process), path, MAX_PATH);
    CloseHandle(process);
    if (length == 0) return;
    path[length < MAX_PATH ? length : MAX_PATH] = 0;
    SHFILEINFO info;
    memset(&info, 0, sizeof(info));
    if (SHGetFileInfo(path, 0, &info, sizeof(info), SHGFI_ICON | SHGFI_LARGEICON) == 0) return;
    entry->icon = info.hIcon;
    // Icons returned by SHGetFileInfo belong to the caller, so the list has to destroy this one.
    entry->ownIcon = info.hIcon != NULL;
}

// Only visible windows without a parent count, and tool windows are left out.
static bool IsCandidate(const TaskWindowState* state, HWND window) {
    if (!IsWindowVisible(window)) return false;
    if (state->skipDesktop && window == GetDesktopWindow()) return false;
    if (GetParent(window) != NULL) return false;
    return (static_cast<DWORD>(GetWindowLongW(window, GWL_EXSTYLE)) & WS_EX_TOOLWINDOW) == 0;
}

BOOL CALLBACK CollectTaskWindow(HWND window, LPARAM) {
    TaskWindowState* state = TaskWindows();
    if (state->count >= MAX_TASK_ROWS) return FALSE;
    if (!IsCandidate(state, window)) return TRUE;
    // The row is built in the first free slot and counts only once count is raised at the end. A
    // window turned away before that leaves its slot to the next one.
    TaskListEntry* entry = &state->entries[state->count];
    entry->title[0] = 0;
    // The limit of 62 includes the terminating zero, so at most 61 characters of a title are kept.
    if (GetWindowTextW(window, entry->title, TASK_TITLE_READ_CHARS) <= 0 || entry->title[0] == 0) return TRUE;
    if (IsException(state->config, entry->title)) {
        entry->title[0] = 0;
        return TRUE;
    }
    entry->window = window;
    entry->ownerProcess = ProcessOf(window);
    // The shell's own windows, the desktop among them, cannot be closed.
    entry->closable = entry->ownerProcess != ProcessOf(GetDesktopWindow()) ? 1 : 0;
    FindRowIcon(entry);
    ++state->count;
    return TRUE;
}

// Takes the next free slot, which is the first row when called on an empty list. If the icon
// cannot be loaded the row still appears, without one.
void AddDesktopRow(HINSTANCE instance, int iconSize) {
    TaskWindowState* state = TaskWindows();
    if (state->count >= MAX_TASK_ROWS) return;
    TaskListEntry* entry = &state->entries[state->count];
    entry->window = GetDesktopWindow();
    entry->icon = static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(IDI_TODAY), IMAGE_ICON, iconSize, iconSize, 0));
    entry->ownIcon = entry->icon != NULL;
    CopyBounded(entry->title, L"Today", TASK_TITLE_CHARS);
    entry->ownerProcess = ProcessOf(entry->window);
    entry->closable = 0;
    ++state->count;
}

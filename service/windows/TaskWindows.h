// The list of applications that the task manager shows and that the previous-task
// action walks: one row per visible top-level window with a title.
#ifndef MORVIK_SERVICE_WINDOWS_TASKWINDOWS_H
#define MORVIK_SERVICE_WINDOWS_TASKWINDOWS_H

#include "MorvikPlatform.h"
#include "config/ButtonConfig.h"

enum { MAX_TASK_ROWS = 32, TASK_TITLE_CHARS = 64, TASK_TITLE_READ_CHARS = 62 };

struct TaskListEntry {
    DWORD ownerProcess;  // task rows: the window's process; menu rows: the action number
    HICON icon;
    bool ownIcon;        // obtained by the list itself, so destroyed with it
    WCHAR title[TASK_TITLE_CHARS];
    HWND window;
    BYTE closable;
};

enum TaskWindowMode { TaskModeTasks, TaskModeMenu };

struct TaskWindowState {
    TaskWindowMode mode;
    const ButtonConfig* config;  // for tmExceptions; null shows every window
    TaskListEntry entries[MAX_TASK_ROWS];
    int count;
    bool skipDesktop;
    bool running;  // the task manager or the action menu is being shown
    HWND window;   // while the window exists
};

TaskWindowState* TaskWindows();

// The EnumWindows callback that appends one application; false once the list is full.
BOOL CALLBACK CollectTaskWindow(HWND window, LPARAM param);
// Empties the list without touching the icons.
void ClearTaskList();
// Destroys the icons the list obtained itself, forgets the others and empties the list.
void ReleaseTaskList();

#endif

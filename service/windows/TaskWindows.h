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
enum TaskResult { TaskResultNone = 0, TaskResultActivate = 1, TaskResultClose = 2 };
// Selections above the rows: the header's two cells.
enum { SELECT_BATTERY = -2, SELECT_MEMORY = -1 };
enum { HEADER_TEXT_CHARS = 32, TASK_TIMEOUT_TICKS = 30, TIMEOUT_PEN_DOWN = -1 };

struct TaskWindowState {
    TaskWindowMode mode;
    const ButtonConfig* config;  // for tmExceptions; null shows every window
    TaskListEntry entries[MAX_TASK_ROWS];
    int count;
    bool skipDesktop;
    bool running;  // the task manager or the action menu is being shown
    HWND window;   // while the window exists

    // While the window is open.
    HINSTANCE instance;
    int selection;  // SELECT_BATTERY, SELECT_MEMORY or a row
    int firstVisible;
    int visibleRows;
    int margin, iconSize, rowHeight, arrowHeight;
    int timeout;  // window ticks; TIMEOUT_PEN_DOWN while the pen is down
    TaskResult result;
    volatile bool open;
    int penX, penY;
    WCHAR batteryText[HEADER_TEXT_CHARS];
    WCHAR memoryText[HEADER_TEXT_CHARS];
    int batteryCellWidth, memoryCellWidth;
    HICON closeIcon, memoryIcon, batteryIcon;
};

TaskWindowState* TaskWindows();

// The EnumWindows callback that appends one application; false once the list is full.
BOOL CALLBACK CollectTaskWindow(HWND window, LPARAM param);
// Empties the list without touching the icons.
void ClearTaskList();
// Destroys the icons the list obtained itself, forgets the others and empties the list.
void ReleaseTaskList();
// Appends the desktop as the "Today" row; its icon is the list's own.
void AddDesktopRow(HINSTANCE instance, int iconSize);

#endif

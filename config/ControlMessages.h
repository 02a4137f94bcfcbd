// How other programs command the running service: control messages posted to
// its hidden main window, which they find by class and title.
#ifndef MORVIK_CONFIG_CONTROLMESSAGES_H
#define MORVIK_CONFIG_CONTROLMESSAGES_H

#define SERVICE_WINDOW_CLASS L"MorvikWndClass"
#define SERVICE_WINDOW_TITLE L"Morvik Window"

// The numbers are fixed: other programs depend on them.
enum {
    WM_BTN_SUSPEND_KEYS = 3029,
    WM_BTN_RELOAD = 3030,
    WM_BTN_TASK_MANAGER = 3031,
    WM_BTN_UPTIME = 3032,
    WM_BTN_MEMORY = 3033,
    WM_BTN_DATE_TIME = 3034,
    WM_BTN_QUIT = 3035,
    WM_BTN_ACTION_MENU = 3036,
    WM_BTN_RUN_ACTION = 3037
};

#endif

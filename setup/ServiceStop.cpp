#include "setup/ServiceStop.h"
#include "MorvikPlatform.h"
#include "config/ControlMessages.h"

enum { STOP_EXIT_CODE = 3, STOP_PAUSE_MS = 1000 };

void StopService() {
    HWND service = FindWindowW(SERVICE_WINDOW_CLASS, SERVICE_WINDOW_TITLE);
    if (service == NULL) return;
    // WM_QUIT ends the service's loop even while one of its tool windows runs
    // its own; WM_BTN_QUIT is how the service itself is told to quit.
    PostMessageW(service, WM_QUIT, STOP_EXIT_CODE, 0);
    PostMessageW(service, WM_BTN_QUIT, STOP_EXIT_CODE, 0);
    Sleep(STOP_PAUSE_MS);
}

#include "service/ControlMessages.h"

#include "config/ConfigReader.h"
#include "config/ControlMessages.h"
#include "config/LanguageFile.h"
#include "service/HotKeyCapture.h"
#include "service/PressRecognition.h"
#include "service/PressState.h"
#include "service/ServiceState.h"
#include "service/actions/BuiltInActions.h"
#include "service/windows/ActionMenu.h"
#include "service/windows/DateTimeWindow.h"
#include "service/windows/MemoryWindow.h"
#include "service/windows/TaskManager.h"
#include "service/windows/UptimeTracking.h"
#include "service/windows/UptimeWindow.h"

bool IsControlMessage(UINT message) { return message >= WM_BTN_SUSPEND_KEYS && message <= WM_BTN_RUN_ACTION; }

void ReloadConfiguration() {
    ServiceState* service = Service();
    service->suspended = true;
    ReleaseAllButtons();
    PressedButtons pressed = PressedButtonsBeforeReload();
    ReadConfiguration(&service->config);
    FollowPressedButtonsAfterReload(pressed);
    LoadLanguageStrings(service->config.Language);
    ApplyBatterySettings(&service->config);
    CaptureAllButtons();
    service->suspended = false;
}

// A tool window opens only when no other one (or guarded action) runs; each
// runs modally and returns when it closes.
static void RunBusyGuarded(UINT message) {
    ServiceState* service = Service();
    if (service->busy) return;
    service->busy = true;
    switch (message) {
        case WM_BTN_TASK_MANAGER:
            ShowTaskManager(service->instance, &service->config);
            break;
        case WM_BTN_ACTION_MENU:
            ShowActionMenu(service->instance, &service->config);
            break;
        case WM_BTN_DATE_TIME:
            ShowDateTimeWindow(service->instance);
            break;
        case WM_BTN_MEMORY:
            ShowMemoryWindow(service->instance);
            break;
        case WM_BTN_UPTIME:
            ShowUptimeWindow(service->instance);
            break;
        default:
            break;
    }
    service->busy = false;
}

LRESULT HandleControlMessage(UINT message, WPARAM wParam) {
    ServiceState* service = Service();
    switch (message) {
        case WM_BTN_SUSPEND_KEYS:
            service->suspended = true;
            ReleaseAllButtons();
            ResetPressFully();
            break;
        case WM_BTN_RELOAD:
            ReloadConfiguration();
            break;
        case WM_BTN_QUIT:
            // Also when it arrives inside a modal loop (a message box of the
            // service): the loop ends on the quit and the service with it,
            // with the code the quit carried.
            service->quit = true;
            service->exitCode = static_cast<int>(wParam);
            PostQuitMessage(static_cast<int>(wParam));
            break;
        case WM_BTN_RUN_ACTION:
            RunBuiltInAction(LOWORD(wParam));
            break;
        default:
            RunBusyGuarded(message);
            break;
    }
    return 1;
}

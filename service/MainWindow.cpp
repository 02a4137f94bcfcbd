/*
 * Registers and creates the service's main window and routes what it receives. MainWindowProc
 * passes control messages, hot keys and main timer ticks to their own handlers and leaves the rest
 * to the system.
 */
#include "service/MainWindow.h"

#include "config/ControlMessages.h"
#include "service/ControlMessages.h"
#include "service/MainTimer.h"
#include "service/PressRecognition.h"
#include "service/ServiceState.h"

bool RegisterMainWindowClass(HINSTANCE instance) {
    WNDCLASSW windowClass;
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = MainWindowProc;
    windowClass.cbClsExtra = 0;
    windowClass.cbWndExtra = 0;
    windowClass.hInstance = instance;
    windowClass.hIcon = NULL;
    windowClass.hCursor = NULL;
    windowClass.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    windowClass.lpszMenuName = NULL;
    windowClass.lpszClassName = SERVICE_WINDOW_CLASS;
    return RegisterClassW(&windowClass) != 0;
}

// Windows refuses to unregister a class that still has a window, so the shutdown destroys the
// window first.
void UnregisterMainWindowClass(HINSTANCE instance) { UnregisterClassW(SERVICE_WINDOW_CLASS, instance); }

HWND CreateMainWindow(HINSTANCE instance) {
    // Without WS_VISIBLE, at zero size and disabled, the window takes messages but no user input.
    return CreateWindowExW(WS_EX_NOACTIVATE | WS_EX_NOANIMATION, SERVICE_WINDOW_CLASS, SERVICE_WINDOW_TITLE,
                           WS_DISABLED, 0, 0, 0, 0, NULL, NULL, instance, NULL);
}

LRESULT CALLBACK MainWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (IsControlMessage(message)) return HandleControlMessage(message, wParam);
    if (message == WM_HOTKEY) {
        HandleHotKey(wParam, lParam);
        return 1;
    }
    // Timers with another id fall through to the default procedure.
    if (message == WM_TIMER && wParam == MAIN_TIMER_ID) {
        OnMainTimer();
        return 1;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

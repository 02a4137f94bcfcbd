/*
 * Carries a tool window from its class registration to its removal. Opening registers the class
 * and creates the window, the loop then pumps messages while the caller's flag is true, and
 * closing takes away the window and its class. Closing accepts a null window, so it can follow an
 * opening that failed. The remaining functions empty the thread's message queue and move a window
 * only when its rectangle differs.
 */
#include "service/windows/ToolWindow.h"

#include <string.h>

#include "resources/ResourceIds.h"

HWND OpenToolWindow(HINSTANCE instance, const ToolWindowClass* windowClass) {
    // The window paints every pixel itself.
    return OpenToolWindowOn(instance, windowClass, NULL_BRUSH);
}

HWND OpenToolWindowOn(HINSTANCE instance, const ToolWindowClass* windowClass, int stockBrush) {
    WNDCLASSW description;
    memset(&description, 0, sizeof(description));
    description.style = CS_HREDRAW | CS_VREDRAW | windowClass->extraClassStyle;
    description.lpfnWndProc = windowClass->procedure;
    description.hInstance = instance;
    description.hIcon = windowClass->programIcon ? LoadIconW(instance, MAKEINTRESOURCEW(IDI_MORVIK)) : NULL;
    description.hbrBackground = static_cast<HBRUSH>(GetStockObject(stockBrush));
    description.lpszClassName = windowClass->name;
    RegisterClassW(&description);
    HWND window = CreateWindowExW(WS_EX_TOPMOST | windowClass->extendedStyle, windowClass->name, L"", WS_VISIBLE,
                                  CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, NULL, NULL, instance,
                                  NULL);
    if (window == NULL) return NULL;
    ShowWindow(window, SW_SHOWNORMAL);
    SetForegroundWindow(window);
    return window;
}

void RunToolWindowLoop(const volatile bool* open, ToolWindowKeyFilter filter) {
    MSG message;
    // The flag is read only between messages, so clearing it ends the loop after the current
    // message, or after the next one if GetMessageW is already waiting.
    while (*open) {
        BOOL got = GetMessageW(&message, NULL, 0, 0);
        if (got == 0) {
            // The service is told to end: this loop ends like a close, and the
            // quit goes on to the service's own loop.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
        if (got == -1) return;
        // A filter that returns true has used the message up, so it is not dispatched to the
        // window.
        if (filter != NULL && filter(&message)) continue;
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
}

void CloseToolWindow(HINSTANCE instance, const ToolWindowClass* windowClass, HWND window) {
    // The class icon was loaded for this opening; it goes with the class.
    HICON icon = window != NULL ? reinterpret_cast<HICON>(GetClassLongW(window, GCL_HICON)) : NULL;
    // The icon is read before this, because GetClassLongW needs a living window.
    if (window != NULL) {
        ShowWindow(window, SW_HIDE);
        DestroyWindow(window);
    }
    // A class with a living window cannot be unregistered, so this follows DestroyWindow.
    UnregisterClassW(windowClass->name, instance);
    if (icon != NULL) DestroyIcon(icon);
}

void DiscardQueuedMessages() {
    MSG message;
    while (PeekMessageW(&message, NULL, 0, 0, PM_REMOVE)) {
        // A quit among them still ends the service.
        if (message.message == WM_QUIT) {
            // The return is needed: the reposted quit would be peeked again and the loop would not
            // end.
            PostQuitMessage(static_cast<int>(message.wParam));
            return;
        }
    }
}

bool PlaceWindow(HWND window, int left, int top, int width, int height) {
    RECT current;
    if (GetWindowRect(window, &current) && current.left == left && current.top == top &&
        current.right - current.left == width && current.bottom - current.top == height)
        return false;
    MoveWindow(window, left, top, width, height, TRUE);
    return true;
}

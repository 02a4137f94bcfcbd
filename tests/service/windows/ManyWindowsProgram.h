// A test program with as many visible top-level windows as its argument
// says, titled "Window 01", "Window 02", ... (the last one in front).
#pragma once

#include <cwchar>

#include "MorvikPlatform.h"

inline int ManyWindowsProgram(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    int count = static_cast<int>(std::wcstol(commandLine, nullptr, 10));
    WNDCLASSW windowClass = {};
    windowClass.lpfnWndProc = DefWindowProcW;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"ManyWnd";
    RegisterClassW(&windowClass);
    for (int i = 0; i < count; ++i) {
        wchar_t title[16];
        std::swprintf(title, 16, L"Window %02d", i + 1);
        CreateWindowExW(0, L"ManyWnd", title, WS_VISIBLE, 0, 26, 240, 268, nullptr, nullptr, instance, nullptr);
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0)) DispatchMessageW(&message);
    return 0;
}

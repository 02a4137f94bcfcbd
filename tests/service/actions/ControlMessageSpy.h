// The control messages that reach the service's window, recorded by a test.
#pragma once

#include <string>
#include <vector>

#include "MorvikPlatform.h"
#include "config/ControlMessages.h"

// The control messages that reach the service's window, taken by subclassing
// it. The depth is the number of control messages being handled when one
// arrives: 0 for one the message loop delivered, more for one sent from
// inside the handling of another.
struct ControlMessageSpy {
    static inline HWND target = nullptr;
    static inline WNDPROC original = nullptr;
    static inline int depth = 0;
    static inline std::vector<std::string> arrivals;

    static LRESULT CALLBACK Proc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
        if (window != target) return DefWindowProcW(window, message, wParam, lParam);
        bool control = message >= WM_BTN_SUSPEND_KEYS && message <= WM_BTN_RUN_ACTION;
        if (control) arrivals.push_back(Arrival(message, wParam, lParam, depth));
        depth += control;
        LRESULT result = CallWindowProcW(original, window, message, wParam, lParam);
        depth -= control;
        return result;
    }
    static std::string Arrival(UINT message, WPARAM wParam, LPARAM lParam, int depth) {
        return std::to_string(message) + " wParam=" + std::to_string(wParam) + " lParam=" + std::to_string(lParam) +
               " depth=" + std::to_string(depth);
    }
    // Run on a thread of the service's process.
    static void Install(HWND serviceWindow) {
        target = serviceWindow;
        depth = 0;
        arrivals.clear();
        // The stand-in names window procedures by a number, which a window of
        // the spy's own class gives.
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = Proc;
        windowClass.lpszClassName = L"ControlMessageSpy";
        RegisterClassW(&windowClass);
        HWND carrier = CreateWindowExW(0, L"ControlMessageSpy", L"", 0, 0, 0, 0, 0, nullptr, nullptr, nullptr, nullptr);
        LONG spy = GetWindowLongW(carrier, GWL_WNDPROC);
        DestroyWindow(carrier);
        UnregisterClassW(L"ControlMessageSpy", nullptr);
        LONG previous = SetWindowLongW(serviceWindow, GWL_WNDPROC, spy);
        original = reinterpret_cast<WNDPROC>(static_cast<uintptr_t>(static_cast<uint32_t>(previous)));
    }
};

// The service with its task manager and action menu at hand: opening them,
// reading the window's state inside the service, and application windows to
// list.
#pragma once

#include "service/actions/ActionsFixture.h"
#include "service/actions/ControlMessageSpy.h"

#include <cwchar>
#include <string>
#include <vector>

#include "gdi/GdiState.h"
#include "service/windows/TaskWindows.h"

// A program with as many visible top-level windows as its argument says,
// titled "Window 01", "Window 02", ... (the last one in front).
inline int ManyWindowsProgram(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    int count = static_cast<int>(wcstol(commandLine, nullptr, 10));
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

struct TaskWindowFixture : ActionsFixture {
    void SetUp() override {
        ActionsFixture::SetUp();
        sim::Device::RegisterProgram(L"many", &ManyWindowsProgram);
        ASSERT_TRUE(device.InstallProgram(L"\\Windows\\many.exe", L"many"));
    }

    void OpenTaskManager() {
        PostToService(WM_BTN_TASK_MANAGER, 0);
        device.RunFor(200);
    }
    void OpenActionMenu() {
        PostToService(WM_BTN_ACTION_MENU, 0);
        device.RunFor(200);
    }
    bool WindowOpen() { return WindowOf(L"MorvikTaskManWindow") != nullptr; }

    // The task window's state as the service holds it.
    TaskWindowState State() {
        TaskWindowState copy = {};
        InService([&] { copy = *TaskWindows(); });
        return copy;
    }
    std::vector<std::wstring> Titles() {
        TaskWindowState state = State();
        std::vector<std::wstring> titles;
        for (int i = 0; i < state.count; ++i) titles.emplace_back(state.entries[i].title);
        return titles;
    }
    void Key(BYTE key) {
        device.TypeKey(key);
        device.RunFor(50);
    }
    void StartManyWindows(int count) {
        ASSERT_NE(device.Start(L"\\Windows\\many.exe", std::to_wstring(count)), 0u);
        device.RunFor(500);
    }
};

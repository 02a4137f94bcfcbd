// The service with its task manager and action menu at hand: opening them,
// reading the window's state inside the service, and application windows to
// list.
#pragma once

#include "service/actions/ActionsFixture.h"
#include "service/actions/ControlMessageSpy.h"

#include <string>
#include <vector>

#include "gdi/GdiState.h"
#include "service/windows/TaskWindows.h"
#include "service/windows/ManyWindowsProgram.h"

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

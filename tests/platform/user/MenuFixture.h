// A device with one program whose window opens the menus a test asks for,
// and helpers that operate an open menu as a person does: by the items it
// shows. The menus and menu bars of tests/platform/MenuResources.rc are the
// program's resources.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "TestDeviceFolder.h"
#include "sim/Device.h"
#include "user/MenuState.h"

// What the program's window received of the menus' messages.
struct MenuMessage {
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

struct MenuProgram {
    // Run in the program: once its window exists, and on WM_APP (where a test opens its menu).
    std::function<void(HWND)> created;
    std::function<void(HWND)> open;
    HINSTANCE instance = nullptr;       // the program's, for its resources
    // WM_COMMAND, WM_INITMENUPOPUP, WM_LBUTTONDOWN and WM_SETTINGCHANGE, in order.
    std::vector<MenuMessage> received;
    std::vector<UINT> Commands() const;
    std::vector<MenuMessage> Only(UINT message) const;
};
MenuProgram& Program();

struct MenuFixture : ::testing::Test {
    std::unique_ptr<sim::Device> device;
    DWORD process = 0;
    HWND owner = nullptr;

    void SetUp() override {}
    void TearDown() override { Program() = MenuProgram{}; }

    // Boots a shipped profile and starts the program, its window in front.
    void Start(const std::string& profileName);
    // Asks the program to run its `open` and lets the device run on.
    void Open(sim::Ms runMs = 100);
    std::vector<sim::user::ShownMenuItem> Shown() const { return sim::user::ShownMenuItems(*device); }
    // The one shown item with that text (a failure when there is none or more).
    sim::user::ShownMenuItem Item(const std::wstring& text) const;
    void TapItem(const std::wstring& text);
    void Type(BYTE key, sim::Ms afterMs = 20);
    bool Logged(const std::string& text) const { return device->journal.Find(text) != std::string::npos; }
    size_t Count(const std::string& text) const;
    // Closes the program and expects it to end cleanly: no leak, nothing unmodelled.
    void Finish();
};

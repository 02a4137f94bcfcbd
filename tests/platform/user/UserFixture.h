// A bare device for the user subsystem's tests, and a small recording
// program: its window keeps every message it receives.
#pragma once

#include <gtest/gtest.h>

#include "TestDeviceFolder.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "sim/Device.h"

struct Received {
    HWND window;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
    DWORD time;
};

// What the recording windows received, in order, and how the tests steer them.
struct Recording {
    std::vector<Received> messages;
    // Called once the program's window exists (keyed by the window title the
    // program was started with).
    std::map<std::wstring, std::function<void(HWND)>> setUp;
    // May answer a message instead of DefWindowProcW.
    std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT*)> handle;

    std::vector<Received> Only(UINT message) const {
        std::vector<Received> found;
        for (const Received& received : messages)
            if (received.message == message) found.push_back(received);
        return found;
    }
};

Recording& Recorded();
LRESULT CALLBACK RecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
// Registers the class "Recorder" in the calling process (once).
void RegisterRecorderClass();
// Program "recorder": a visible window titled by its command line, a message
// loop with TranslateMessage, exit code = WM_QUIT's wParam.
int RecorderProgram(HINSTANCE, HINSTANCE, LPWSTR arguments, int);

struct UserFixture : ::testing::Test {
    sim::Device device;
    void SetUp() override {
        Recorded() = Recording{};
        std::string error;
        ASSERT_TRUE(device.Boot(Profile(), TestDeviceFolder("user"), true, &error)) << error;
        sim::Device::RegisterProgram(L"recorder", &RecorderProgram);
        device.InstallProgram(L"\\Windows\\recorder.exe", L"recorder");
    }
    void TearDown() override { Recorded() = Recording{}; }
    virtual sim::Profile Profile() {
        sim::Profile profile;
        profile.Parse("[device]\nname = User test device\n[screen]\nwidth = 240\nheight = 320\n", ".", nullptr);
        return profile;
    }
    bool Logged(const std::string& text) const { return device.journal.Find(text) != std::string::npos; }
    size_t Count(const std::string& text) const {
        size_t count = 0;
        for (const auto& line : device.journal.Since())
            if (line.find(text) != std::string::npos) ++count;
        return count;
    }
    // The window a recorder program of that title made.
    HWND WindowOf(const std::wstring& title) {
        HWND found = nullptr;
        device.Call([&] { found = FindWindowW(L"Recorder", title.c_str()); });
        return found;
    }
};

// A recorder titled "Target" in a process of its own, for what comes from
// another process; it must end cleanly with the test.
struct TargetProcessFixture : UserFixture {
    DWORD target = 0;
    HWND window = nullptr;
    void SetUp() override {
        UserFixture::SetUp();
        target = device.Start(L"\\Windows\\recorder.exe", L"Target");
        window = WindowOf(L"Target");
        ASSERT_NE(window, nullptr);
    }
    void TearDown() override {
        Recorded().handle = nullptr;
        device.Call([&] { PostMessageW(window, WM_CLOSE, 0, 0); });
        device.RunFor(10);
        EXPECT_FALSE(device.Running(target));
        EXPECT_TRUE(device.Leaks().empty());
        UserFixture::TearDown();
    }
};

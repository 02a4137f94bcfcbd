// The service with the product's own language file, its uptime window at
// hand: opening it, the lines it shows, where it and its button are on the
// screen, and taps on it.
#pragma once

#include "service/actions/ActionsFixture.h"

#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "gdi/GdiState.h"
#include "service/windows/UptimeWindow.h"

struct UptimeWindowFixture : ActionsFixture {
    void SetUp() override {
        ActionsFixture::SetUp();
        std::ifstream file(MORVIK_LNG_PATH, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
        ASSERT_TRUE(sim::storage::WriteWholeFile(device, std::wstring(kFolder) + L"Morvik.lng", bytes));
    }

    // A device profile by name, or a test profile of this folder by its file name.
    static std::string ProfileNamed(const std::string& name) {
        if (name.find(".profile") == std::string::npos) return name;
        return std::string(MORVIK_SOURCE_DIR) + "/tests/service/windows/" + name;
    }

    void OpenUptime() {
        PostToService(WM_BTN_UPTIME, 0);
        device.RunFor(200);
    }
    HWND UptimeHandle() { return WindowOf(L"MorvikUptimeWindow"); }
    bool UptimeOpen() { return UptimeHandle() != nullptr; }

    UptimeWindowState State() {
        UptimeWindowState copy = {};
        InService([&] { copy = *UptimeWindow(); });
        return copy;
    }
    // Label and value of each line shown.
    std::vector<std::pair<std::wstring, std::wstring>> Shown() {
        UptimeWindowState state = State();
        std::vector<std::pair<std::wstring, std::wstring>> lines;
        for (int i = 0; i < state.lines.count; ++i)
            lines.emplace_back(state.lines.lines[i].label, state.lines.lines[i].value);
        return lines;
    }
    std::wstring ValueOf(const std::wstring& label) {
        for (const auto& line : Shown())
            if (line.first == label) return line.second;
        return L"(no line " + label + L")";
    }
    // The line below a moment's: how long ago it was.
    std::wstring AgoOf(const std::wstring& label) {
        std::vector<std::pair<std::wstring, std::wstring>> lines = Shown();
        for (size_t i = 0; i + 1 < lines.size(); ++i)
            if (lines[i].first == label && lines[i + 1].first.empty()) return lines[i + 1].second;
        return L"(no line below " + label + L")";
    }
    RECT WindowRect() {
        RECT rect = {};
        HWND window = UptimeHandle();
        device.Call([&] { GetWindowRect(window, &rect); }, L"probe.exe");
        return rect;
    }
    // The reset button on the screen.
    RECT ButtonOnScreen() {
        RECT window = WindowRect(), button = State().button;
        return RECT{window.left + button.left, window.top + button.top, window.left + button.right,
                    window.top + button.bottom};
    }
    void Key(BYTE key) {
        device.TypeKey(key);
        device.RunFor(50);
    }
    void Tap(int x, int y) {
        device.PenDown(x, y);
        device.RunFor(50);
        device.PenUp(x, y);
        device.RunFor(50);
    }
};

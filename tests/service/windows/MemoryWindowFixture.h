// The service with the product's language file, its memory window opened by
// its control message, and the window's rows and place as the service holds
// them.
#pragma once

#include "service/actions/ActionsFixture.h"

#include <cstdio>
#include <string>
#include <vector>

#include "service/windows/MemoryWindow.h"
#include "user/UserState.h"

struct MemoryRowCopy {
    int level;
    bool icon;
    std::wstring label, value;
};

struct MemoryWindowFixture : ActionsFixture {
    static constexpr const wchar_t* kClass = L"MorvikMemoryWindow";

    void SetUp() override {
        ActionsFixture::SetUp();
        WriteProductLanguageFile();
    }

    void OpenMemory() {
        PostToService(WM_BTN_MEMORY, 0);
        device.RunFor(200);
    }
    void Key(BYTE key) {
        device.TypeKey(key);
        device.RunFor(50);
    }
    HWND MemoryWindowHandle() { return WindowOf(kClass); }
    bool MemoryOpen() { return MemoryWindowHandle() != nullptr; }

    // The rows as the window shows them, with the detail level it chose.
    std::vector<MemoryRowCopy> ShownRows() {
        std::vector<MemoryRowCopy> rows;
        InService([&] {
            const MemoryWindowState* state = MemoryWindow();
            for (int i = 0; i < state->count; ++i)
                if (state->rows[i].level <= state->level)
                    rows.push_back({state->rows[i].level, state->rows[i].icon != nullptr, state->rows[i].label,
                                    state->rows[i].value});
        });
        return rows;
    }
    std::vector<std::wstring> ShownLabels() {
        std::vector<std::wstring> labels;
        for (const MemoryRowCopy& row : ShownRows()) labels.push_back(row.label);
        return labels;
    }
    int Level() {
        int level = -1;
        InService([&] { level = MemoryWindow()->level; });
        return level;
    }
    RECT Place() {
        RECT rect = {};
        HWND window = MemoryWindowHandle();
        device.Call([&] { GetWindowRect(window, &rect); }, L"probe.exe");
        return rect;
    }
    struct Metrics {
        int width, height, caption, menu;
    };
    Metrics Screen() {
        Metrics metrics = {};
        device.Call([&] {
            metrics = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN), GetSystemMetrics(SM_CYCAPTION),
                       GetSystemMetrics(SM_CYMENU)};
        }, L"probe.exe");
        return metrics;
    }
    // How often the stand-in has seen the window repainted.
    int Paints(HWND window) { return device.user->windows.at(reinterpret_cast<uintptr_t>(window))->paints; }

    // A count of bytes as the English and German figure texts write it: whole kilobytes in megabytes.
    static std::wstring FigureOf(uint64_t bytes) {
        char text[64];
        std::snprintf(text, sizeof text, "%.2f MB", static_cast<double>(bytes >> 10) / 1024.0);
        return std::wstring(text, text + std::char_traits<char>::length(text));
    }
};

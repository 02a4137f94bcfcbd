// A device with the service installed by hand: its program file, a language
// file and a configuration in its folder.
#pragma once

#include <gtest/gtest.h>

#include "TestDeviceFolder.h"

#include <fstream>
#include <iterator>
#include <string>

#include "config/ControlMessages.h"
#include "sim/Device.h"
#include "sim/Keys.h"

int MorvikMain(HINSTANCE, HINSTANCE, LPWSTR, int);

struct ServiceFixture : ::testing::Test {
    sim::Device device;
    static constexpr const wchar_t* kFolder = L"\\Program Files\\Morvik\\";
    static constexpr const wchar_t* kProgram = L"\\Program Files\\Morvik\\Morvik.exe";

    virtual std::string ProfileName() const { return "ppc-wm2003"; }

    void SetUp() override {
        sim::Device::RegisterProgram(L"Morvik", &MorvikMain);
        sim::Device::RegisterProgramResources(L"Morvik", MORVIK_SERVICE_RES_PATH);
        std::string error;
        ASSERT_TRUE(device.Boot(ProfileName(), TestDeviceFolder("service"), true, &error)) << error;
        ASSERT_TRUE(device.InstallProgram(kProgram, L"Morvik"));
        WriteLanguageFile(L":0\n1033: \"English\"\n:1\n1033: \"One\"\n");
    }

    // Every test ends by quitting a service that still runs: it must end, and
    // leave nothing behind, whatever the test did to it.
    void TearDown() override {
        if (::testing::Test::HasFatalFailure() || device.Asleep() || device.OpenMessageBoxes() > 0) return;
        sim::Process* service = device.FindProcessByName(L"Morvik.exe");
        if (service == nullptr || ServiceWindow() == nullptr) return;
        DWORD id = service->id;
        PostToService(WM_BTN_QUIT, 0);
        device.RunFor(5000);
        EXPECT_FALSE(device.Running(id)) << "the service did not end on quit";
        for (const sim::LeakReport& leak : device.Leaks())
            EXPECT_NE(leak.process, "Morvik.exe") << "the service left something behind\n" << device.journal.Text();
    }

    void WriteConfig(const std::string& text) {
        ASSERT_TRUE(sim::storage::WriteWholeFile(device, std::wstring(kFolder) + L"Morvik.cfg", text));
    }
    void WriteLanguageFile(const std::wstring& text) {
        std::string bytes("\xFF\xFE", 2);
        for (wchar_t c : text) {
            bytes += static_cast<char>(c & 0xFF);
            bytes += static_cast<char>((c >> 8) & 0xFF);
        }
        ASSERT_TRUE(sim::storage::WriteWholeFile(device, std::wstring(kFolder) + L"Morvik.lng", bytes));
    }
    // The product's own language file, every language of it.
    void WriteProductLanguageFile() {
        std::ifstream file(MORVIK_LNG_PATH, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
        ASSERT_TRUE(sim::storage::WriteWholeFile(device, std::wstring(kFolder) + L"Morvik.lng", bytes));
    }
    DWORD StartService(const std::wstring& arguments = L"") { return device.Start(kProgram, arguments); }

    // Posts a control message to the running service's window, as another program would.
    void PostToService(UINT message, WPARAM wParam) {
        device.Call([&] {
            HWND window = FindWindowW(L"MorvikWndClass", L"Morvik Window");
            ASSERT_NE(window, nullptr);
            PostMessageW(window, message, wParam, 0);
        }, L"sender.exe");
    }
    HWND ServiceWindow() {
        HWND window = nullptr;
        device.Call([&] { window = FindWindowW(L"MorvikWndClass", L"Morvik Window"); }, L"finder.exe");
        return window;
    }
    size_t Find(const std::string& text, size_t from = 0) const { return device.journal.Find(text, from); }
    bool Logged(const std::string& text, size_t from = 0) const { return Find(text, from) != std::string::npos; }
    // Virtual time of a journal line, in ms.
    sim::Ms TimeOf(size_t line) const {
        const std::string& text = device.journal.Line(line);
        size_t dot = text.find('.');
        return std::stoull(text.substr(0, dot)) * 1000 + std::stoull(text.substr(dot + 1, 3));
    }
};

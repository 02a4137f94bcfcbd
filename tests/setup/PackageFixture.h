// A device with the product's programs and setup library linked in, on which
// a test opens the package the build makes (or one of its own) as the shell
// does, answers the installer's question and reads what the installation did.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "TestDeviceFolder.h"
#include "config/ControlMessages.h"
#include "emulator/Scenario.h"
#include "emulator/Snapshot.h"
#include "sim/Device.h"

struct PackageFixture : ::testing::Test {
    sim::Device device;
    static constexpr const wchar_t* kPackage = L"\\My Documents\\Morvik.cab";
    static constexpr const wchar_t* kFolder = L"\\Program Files\\Morvik";

    virtual std::string ProfileName() const { return "ppc-phone-wm5"; }
    virtual void Adjust(sim::Profile&) {}

    void SetUp() override {
        emu::RegisterScenarioPrograms();
        emu::RegisterProductPrograms();
        std::string error;
        sim::Profile profile;
        ASSERT_TRUE(profile.Load(sim::Device::ProfilesFolder() + "/" + ProfileName() + ".profile", &error)) << error;
        Adjust(profile);
        ASSERT_TRUE(device.Boot(profile, TestDeviceFolder("setup"), true, &error)) << error;
    }

    // Nothing the installer, Remove Programs or the service held is left over.
    void TearDown() override {
        if (::testing::Test::HasFatalFailure() || device.OpenMessageBoxes() > 0) return;
        if (ServiceWindow() != nullptr) {
            device.Call([] { PostMessageW(FindWindowW(L"MorvikWndClass", L"Morvik Window"), WM_BTN_QUIT, 0, 0); });
            device.RunFor(5000);
        }
        for (const sim::LeakReport& leak : device.Leaks())
            EXPECT_TRUE(leak.process != "wceload.exe" && leak.process != "unload.exe" && leak.process != "Morvik.exe")
                << leak.process << " left something behind\n" << device.journal.Text();
        EXPECT_EQ(device.Unmodelled(), 0) << device.journal.Text();
    }

    static std::string HostFile(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream bytes;
        bytes << in.rdbuf();
        return bytes.str();
    }
    static std::string BuiltPackage() { return HostFile(MORVIK_PACKAGE_PATH); }
    std::string DeviceFile(const std::wstring& path) const {
        std::string bytes;
        return sim::storage::ReadWholeFile(device, path, &bytes) ? bytes : "(missing)";
    }
    bool Exists(const std::wstring& path) const {
        std::string ignored;
        return sim::storage::ReadWholeFile(device, path, &ignored);
    }

    // Copies the package onto the device and opens it as the shell does; the
    // installer runs until it asks or is done. Returns its process id.
    DWORD OpenPackage(const std::string& bytes = BuiltPackage(), const std::wstring& path = kPackage) {
        EXPECT_TRUE(sim::storage::WriteWholeFile(device, path, bytes));
        return device.Start(path);
    }
    // Runs until the process has ended (at most a virtual hour); its exit
    // code. The settings program that the installation starts, and waits
    // for, the person closes without saving as soon as it shows.
    DWORD RunUntilEnd(DWORD process) {
        const std::string settingsShown = "MorvikSettings.exe window-foreground class=\"Dialog\" title=\"Morvik Settings\"";
        size_t from = device.journal.Size();
        for (sim::Ms start = device.Now(); device.Running(process) && device.Now() - start < 3600 * 1000;) {
            device.RunUntil([&] { return !device.Running(process) || Find(settingsShown, from) != std::string::npos; },
                            3600 * 1000 - (device.Now() - start));
            if (Find(settingsShown, from) == std::string::npos) continue;
            from = device.journal.Size();
            device.TypeKey(VK_ESCAPE);
        }
        EXPECT_FALSE(device.Running(process)) << device.journal.Text();
        return device.ExitCode(process);
    }
    // The whole installation of the build's package, the question (where a
    // card asks it) answered with answer.
    DWORD Install(int answer = IDYES) {
        DWORD installer = OpenPackage();
        if (device.OpenMessageBoxes() > 0) device.AnswerMessageBox(answer);
        return RunUntilEnd(installer);
    }
    DWORD Remove(const std::wstring& name = L"Morvik") {
        DWORD remover = device.Start(L"\\Windows\\unload.exe", name);
        // The setup library's final message.
        device.AnswerMessageBox(IDOK);
        return RunUntilEnd(remover);
    }

    emu::DeviceSnapshot Snapshot() { return emu::TakeSnapshot(device); }
    std::vector<std::string> ChangesSince(const emu::DeviceSnapshot& before) {
        return emu::CompareSnapshots(before, Snapshot());
    }

    HWND ServiceWindow() {
        HWND window = nullptr;
        device.Call([&] { window = FindWindowW(L"MorvikWndClass", L"Morvik Window"); }, L"finder.exe");
        return window;
    }
    size_t Find(const std::string& text, size_t from = 0) const { return device.journal.Find(text, from); }
    ::testing::AssertionResult Logged(const std::string& text) const {
        if (Find(text) != std::string::npos) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no journal line with " << text << " in\n" << device.journal.Text();
    }
    // The lines of the journal that contain text, from the first line on.
    std::vector<std::string> LinesWith(const std::string& text, size_t from = 0) const {
        std::vector<std::string> lines;
        for (size_t at = Find(text, from); at != std::string::npos; at = Find(text, at + 1))
            lines.push_back(device.journal.Line(at));
        return lines;
    }
};

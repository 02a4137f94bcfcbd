// A device with the service's folder, for running the configuration code as
// the installed program does.
#pragma once

#include <gtest/gtest.h>

#include "TestDeviceFolder.h"

#include <filesystem>
#include <functional>
#include <string>

#include "config/ButtonConfig.h"
#include "sim/Device.h"

struct ConfigFixture : ::testing::Test {
    sim::Device device;
    static constexpr const wchar_t* kProgram = L"\\Program Files\\Morvik\\Morvik.exe";
    static constexpr const wchar_t* kConfigPath = L"\\Program Files\\Morvik\\Morvik.cfg";
    // The writer's side file for the new text, and the old file while the new one takes its place.
    static constexpr const wchar_t* kNewPath = L"\\Program Files\\Morvik\\Morvik.cfg.new";
    static constexpr const wchar_t* kOldPath = L"\\Program Files\\Morvik\\Morvik.cfg.old";

    void SetUp() override {
        std::string error;
        ASSERT_TRUE(device.Boot(ProfileName(), TestDeviceFolder("config"), true, &error)) << error;
        // The program's own file, so that its folder exists as after an installation.
        ASSERT_TRUE(sim::storage::WriteWholeFile(device, kProgram, "MORVIK-SIM-IMAGE 1\nprogram = Morvik\n"));
    }
    virtual std::string ProfileName() const { return "minimal"; }

    // Runs fn as the installed program would: its installation folder is the service's.
    void AsService(const std::function<void()>& fn) { device.Call(fn, kProgram); }

    void WriteConfig(const std::string& text) {
        ASSERT_TRUE(sim::storage::WriteWholeFile(device, kConfigPath, text));
    }
    std::string ReadConfigFile(const wchar_t* path = kConfigPath) {
        std::string text;
        sim::storage::ReadWholeFile(device, path, &text);
        return text;
    }
    bool Exists(const wchar_t* path) {
        std::string text;
        return sim::storage::ReadWholeFile(device, path, &text);
    }
    // Morvik.cfg with this text and neither of the writer's side files.
    void StartFrom(const std::string& text) {
        if (text.empty()) std::filesystem::remove(device.HostPath(kConfigPath));
        else WriteConfig(text);
        std::filesystem::remove(device.HostPath(kNewPath));
        std::filesystem::remove(device.HostPath(kOldPath));
    }
    // Before a read that could meet an error: its message box is answered, so
    // that a faulty file fails the test instead of holding it up.
    void AnswerTheReadersMessage() { device.AnswerMessageBox(IDOK); }
    ::testing::AssertionResult NoMessageShown() {
        size_t box = device.journal.Find("message-box");
        if (box == std::string::npos) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << device.journal.Line(box);
    }
};

// Owns a record for the length of a test and frees what it holds.
struct ScopedConfig {
    ButtonConfig config = {};
    ~ScopedConfig() { FreeConfig(&config); }
};

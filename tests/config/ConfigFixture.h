// A device with the service's folder, for running the configuration code as
// the installed program does.
#pragma once

#include <gtest/gtest.h>

#include "TestDeviceFolder.h"

#include <functional>
#include <string>

#include "config/ButtonConfig.h"
#include "sim/Device.h"

struct ConfigFixture : ::testing::Test {
    sim::Device device;
    static constexpr const wchar_t* kProgram = L"\\Program Files\\Morvik\\Morvik.exe";
    static constexpr const wchar_t* kConfigPath = L"\\Program Files\\Morvik\\Morvik.cfg";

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
    std::string ReadConfigFile() {
        std::string text;
        sim::storage::ReadWholeFile(device, kConfigPath, &text);
        return text;
    }
};

// Owns a record for the length of a test and frees what it holds.
struct ScopedConfig {
    ButtonConfig config = {};
    ~ScopedConfig() { FreeConfig(&config); }
};

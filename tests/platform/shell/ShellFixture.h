// A bare device for the shell's and the drivers' tests. A test may add
// profile lines in Adjust before the boot.
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "TestDeviceFolder.h"
#include "sim/Device.h"

struct ShellFixture : ::testing::Test {
    std::unique_ptr<sim::Device> device = std::make_unique<sim::Device>();
    sim::Profile profile;

    virtual void Adjust(sim::Profile&) {}

    void SetUp() override { Boot("minimal.profile"); }

    void Boot(const std::string& profileName) {
        std::string error;
        profile = sim::Profile();
        ASSERT_TRUE(profile.Load(sim::Device::ProfilesFolder() + "/" + profileName, &error)) << error;
        Adjust(profile);
        device.reset();  // the current device is the newest one alive
        device = std::make_unique<sim::Device>();
        ASSERT_TRUE(device->Boot(profile, TestDeviceFolder("shell"), true, &error)) << error;
    }

    void Call(const std::function<void()>& fn, const std::wstring& process = L"test.exe") { device->Call(fn, process); }
    ::testing::AssertionResult Logged(const std::string& text) const {
        if (device->journal.Find(text) != std::string::npos) return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure() << "no journal line with " << text << " in\n" << device->journal.Text();
    }
};

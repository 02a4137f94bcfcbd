// A device booted from one of the shipped profiles.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "sim/Device.h"

struct DeviceFixture {
    sim::Device device;
    // Boots the profile in a folder of its own for the running test.
    void BootProfile(const std::string& profile) {
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        std::string name = std::string(info->test_suite_name()) + "-" + info->name() + "-" + profile;
        for (char& c : name)
            if (c == '/') c = '-';
        std::string error;
        ASSERT_TRUE(device.Boot(profile, ::testing::TempDir() + "device-" + name, true, &error)) << error;
    }
    bool Logged(const std::string& text, size_t from = 0) const {
        return device.journal.Find(text, from) != std::string::npos;
    }
};

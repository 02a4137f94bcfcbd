// A device booted from one of the shipped profiles.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "TestDeviceFolder.h"
#include "sim/Device.h"

struct DeviceFixture {
    sim::Device device;
    // Boots the profile in a folder of its own for the running test.
    void BootProfile(const std::string& profile) {
        std::string error;
        ASSERT_TRUE(device.Boot(profile, TestDeviceFolder("device") + "-" + profile, true, &error)) << error;
    }
    bool Logged(const std::string& text, size_t from = 0) const {
        return device.journal.Find(text, from) != std::string::npos;
    }
};

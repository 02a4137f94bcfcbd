// A bare device for the kernel's own tests.
#pragma once

#include <gtest/gtest.h>

#include "TestDeviceFolder.h"

#include <string>

#include "sim/Device.h"

struct KernelFixture : ::testing::Test {
    sim::Device device;
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(device.Boot("minimal", TestDeviceFolder("kernel"), true, &error)) << error;
    }
    bool Logged(const std::string& text) const { return device.journal.Find(text) != std::string::npos; }
};

// A bare device for the kernel's own tests.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "sim/Device.h"

struct KernelFixture : ::testing::Test {
    sim::Device device;
    void SetUp() override {
        std::string error;
        const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
        ASSERT_TRUE(device.Boot("minimal", ::testing::TempDir() + "kernel-" + info->test_suite_name() + "-" +
                                               info->name(),
                                true, &error))
            << error;
    }
    bool Logged(const std::string& text) const { return device.journal.Find(text) != std::string::npos; }
};

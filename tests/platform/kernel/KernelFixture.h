// A bare device for the kernel's own tests.
#pragma once

#include <gtest/gtest.h>

#include "TestDeviceFolder.h"

#include <string>

#include "sim/Device.h"

// The system time as a program reads it, in milliseconds since 1601.
inline uint64_t SystemMs() {
    SYSTEMTIME now;
    GetSystemTime(&now);
    FILETIME file;
    SystemTimeToFileTime(&now, &file);
    return ((static_cast<uint64_t>(file.dwHighDateTime) << 32) | file.dwLowDateTime) / 10000;
}

struct KernelFixture : ::testing::Test {
    sim::Device device;
    void SetUp() override {
        std::string error;
        ASSERT_TRUE(device.Boot("minimal", TestDeviceFolder("kernel"), true, &error)) << error;
    }
    bool Logged(const std::string& text) const { return device.journal.Find(text) != std::string::npos; }
};

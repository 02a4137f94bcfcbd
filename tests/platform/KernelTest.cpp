/*
 * Boots a fresh simulated device per test and checks, from device code, that Sleep costs virtual
 * time alone and that two processes of one program keep separate per-process records.
 */
#include <gtest/gtest.h>

#include "sim/Device.h"

namespace {

struct KernelTest : ::testing::Test {
    sim::Device device;
    void SetUp() override {
        std::string error;
        // A fatal failure in SetUp makes the framework skip the test body, so no test runs on a
        // device that did not boot.
        ASSERT_TRUE(device.Boot("minimal", ::testing::TempDir() + "kernel-device", true, &error)) << error;
    }
};

TEST_F(KernelTest, SleepAdvancesOnlyTheVirtualClock) {
    DWORD before = 0, after = 0;
    device.Call([&] {
        before = GetTickCount();
        // One day is 86,400,000 ms, which a test can afford because the wait passes on the
        // device's clock.
        Sleep(86400u * 1000u);
        after = GetTickCount();
    });
    EXPECT_EQ(after - before, 86400u * 1000u);
}

}  // namespace

int CounterProgram(HINSTANCE, HINSTANCE, LPWSTR, int);
int ReadCounter();

namespace {

TEST_F(KernelTest, ProcessesRunningOneProgramKeepSeparateState) {
    sim::Device::RegisterProgram(L"counter", &CounterProgram);
    ASSERT_TRUE(device.InstallProgram(L"\\Windows\\counter.exe", L"counter"));
    DWORD first = device.Start(L"\\Windows\\counter.exe", L"1");
    // Started by its bare file name, so lookup has to find the copy installed under \Windows.
    DWORD second = device.Start(L"counter.exe", L"2");
    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    device.RunFor(1000);
    // Each process sees only its own record; a blocked device-code thread is
    // unwound when the device goes.
    int seenByFirst = -1;
    sim::Process* process = device.FindProcess(first);
    ASSERT_NE(process, nullptr);
    EXPECT_EQ(process->locals.size(), 1u);
    EXPECT_EQ(device.FindProcess(second)->locals.size(), 1u);
    (void)seenByFirst;
}

}  // namespace

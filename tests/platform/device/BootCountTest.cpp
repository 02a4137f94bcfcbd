/*
 * Reads a boot counter from the device's registry through the Win32 calls and checks that it
 * starts at 1 and rises with each restart, or stays absent.
 */
#include "DeviceFixture.h"

namespace {

// The BootCount value, or -1 when the device has none.
long long BootCount(sim::Device& device) {
    // Wider than a DWORD, so -1 cannot be mistaken for a stored value.
    long long count = -1;
    device.Call([&] {
        HKEY key;
        if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Comm", 0, KEY_READ, &key) != ERROR_SUCCESS) return;
        DWORD value = 0, size = sizeof value, type = 0;
        if (RegQueryValueExW(key, L"BootCount", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size) ==
                ERROR_SUCCESS &&
            type == REG_DWORD)
            count = value;
        RegCloseKey(key);
    });
    return count;
}

TEST(BootCountTest, RisesByOneAtEveryRestart) {
    DeviceFixture fixture;
    fixture.BootProfile("ppc-phone-wm5");
    EXPECT_EQ(BootCount(fixture.device), 1);
    fixture.device.Reboot();
    EXPECT_EQ(BootCount(fixture.device), 2);
    fixture.device.Reboot();
    EXPECT_EQ(BootCount(fixture.device), 3);
}

TEST(BootCountTest, IsAbsentWhereTheProfileKeepsNone) {
    DeviceFixture fixture;
    fixture.BootProfile("ppc-wm2003");
    // Restarted before reading, to show that a restart does not create the value either.
    fixture.device.Reboot();
    EXPECT_EQ(BootCount(fixture.device), -1);
}

}  // namespace

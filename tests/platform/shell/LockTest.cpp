/*
 * Checks that locking and unlocking a simulated device shows in its journal and in the registry
 * value that programs read, 2 for locked and 0 for unlocked. ReadLock reads that value from within
 * a process on the device.
 */
#include "ShellFixture.h"

namespace {

using LockTest = ShellFixture;

// What a program reads of the lock state.
bool ReadLock(sim::Device& device, DWORD* state) {
    LONG result = ERROR_SUCCESS;
    device.Call([&] {
        HKEY key = nullptr;
        result = RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"System\\State", 0, KEY_READ, &key);
        if (result != ERROR_SUCCESS) return;
        DWORD type = 0, size = sizeof *state;
        // size goes in as the room in state and comes back as the length stored, which lets the
        // check below refuse anything but a four-byte DWORD.
        result = RegQueryValueExW(key, L"Lock", nullptr, &type, reinterpret_cast<BYTE*>(state), &size);
        RegCloseKey(key);
        if (result == ERROR_SUCCESS && (type != REG_DWORD || size != 4)) result = ERROR_BADKEY;
    });
    return result == ERROR_SUCCESS;
}

TEST_F(LockTest, LockingAndUnlockingSetTheLockValue) {
    DWORD state = 99;
    EXPECT_FALSE(ReadLock(*device, &state)) << "a fresh bare device has no lock value";
    device->Lock();
    ASSERT_TRUE(ReadLock(*device, &state));
    EXPECT_EQ(state, 2u);
    EXPECT_TRUE(Logged("person lock"));
    EXPECT_TRUE(Logged("person reg-set key=\"HKEY_LOCAL_MACHINE\\System\\State\" value=\"Lock\" type=REG_DWORD "
                       "data=0x00000002"));
    device->Unlock();
    ASSERT_TRUE(ReadLock(*device, &state));
    EXPECT_EQ(state, 0u);
    EXPECT_TRUE(Logged("person unlock"));

    // The state is the registry's, so it survives a restart that keeps the storage.
    device->Lock();
    // The old device is gone before its successor boots from the same folder, so the two do not
    // share the storage.
    device.reset();
    device = std::make_unique<sim::Device>();
    std::string error;
    ASSERT_TRUE(device->Boot(profile, TestDeviceFolder("shell"), false, &error)) << error;
    ASSERT_TRUE(ReadLock(*device, &state));
    EXPECT_EQ(state, 2u);
}

}  // namespace

/*
 * Opens the camera's driver by its device name and sends it controls, checking what it accepts,
 * what it refuses and which error each refusal gives. The profile lists the drivers a device has,
 * and a name that is not listed does not open. An accepted value goes to the journal and can be
 * read back with CameraSetting, which is how the tests show that a refused control changed
 * nothing. Handles of other kinds and handles left open are covered as well.
 */
#include "ShellFixture.h"
#include "shell/ShellServices.h"

namespace {

// The control code the camera takes together with a four-byte value.
constexpr DWORD kCameraSetting = 0x90002024;

struct DriverTest : ShellFixture {
    // Gives the test device two drivers; the tests open the first and rely on COM1: and CIF2:
    // being absent.
    void Adjust(sim::Profile& p) override { p.Set("drivers", "names", "CIF1:, WAV1:"); }

    struct Control {
        BOOL ok = FALSE;
        DWORD error = 0;
    };
    // Opens the device as the camera toggle does, sends one control, closes.
    Control Send(const wchar_t* name, DWORD code, const void* in, DWORD inSize) {
        Control result;
        Call([&] {
            HANDLE camera = CreateFileW(name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            // A failed ASSERT leaves only the lambda, so Send then returns its initial values,
            // FALSE and 0.
            ASSERT_NE(camera, INVALID_HANDLE_VALUE);
            result.ok = DeviceIoControl(camera, code, const_cast<void*>(in), inSize, nullptr, 0, nullptr, nullptr);
            // Read before CloseHandle, which could change the last error.
            result.error = GetLastError();
            EXPECT_TRUE(CloseHandle(camera));
        });
        return result;
    }
};

TEST_F(DriverTest, TheCameraTakesItsSettingAndRefusesOtherControls) {
    DWORD one = 1, two = 2;
    EXPECT_TRUE(Send(L"CIF1:", kCameraSetting, &one, sizeof one).ok);
    // The second value is sent under the lower-case name and must replace the first, so the
    // setting read back below is 2.
    EXPECT_TRUE(Send(L"cif1:", kCameraSetting, &two, sizeof two).ok) << "device names ignore case";
    EXPECT_TRUE(Logged("test.exe camera-setting value=1"));
    EXPECT_TRUE(Logged("test.exe camera-setting value=2"));
    DWORD setting = 0;
    ASSERT_TRUE(sim::device::CameraSetting(*device, &setting));
    EXPECT_EQ(setting, 2u);

    struct Case {
        const char* name;
        DWORD code;
        DWORD inSize;
        DWORD error;
    };
    // Each case departs from the accepted control in one thing: the code, or a size on either side
    // of the four bytes.
    const Case refused[] = {
        {"another code", 0x90002028, 4, ERROR_NOT_SUPPORTED},
        {"a short value", kCameraSetting, 2, ERROR_INVALID_PARAMETER},
        {"a long value", kCameraSetting, 8, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : refused) {
        SCOPED_TRACE(c.name);
        // Eight bytes, enough for the longest case. The first byte is 9, so a value wrongly taken
        // over would differ from the 2 already set.
        BYTE value[8] = {9};
        Control result = Send(L"CIF1:", c.code, value, c.inSize);
        EXPECT_FALSE(result.ok);
        EXPECT_EQ(result.error, c.error);
    }
    ASSERT_TRUE(sim::device::CameraSetting(*device, &setting));
    EXPECT_EQ(setting, 2u) << "a refused control changes nothing";
    EXPECT_TRUE(device->Leaks().empty());
    // Refusing a control is part of the modelled behaviour and adds nothing to this count.
    EXPECT_EQ(device->Unmodelled(), 0);
}

TEST_F(DriverTest, OnlyTheProfilesDriversOpen) {
    struct Case {
        const wchar_t* name;
        DWORD error;
    };
    const Case cases[] = {
        {L"COM1:", ERROR_FILE_NOT_FOUND},  // a device name without a driver
        {L"CIF2:", ERROR_FILE_NOT_FOUND},
        {L"\\CIF1:", ERROR_FILE_NOT_FOUND},  // a path, not a device name
    };
    for (const Case& c : cases) {
        // A failed CreateFileW returns INVALID_HANDLE_VALUE, not null, so starting from null shows
        // that the call supplied the result.
        HANDLE handle = nullptr;
        DWORD error = 0;
        Call([&] {
            handle = CreateFileW(c.name, GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
            error = GetLastError();
        });
        EXPECT_EQ(handle, INVALID_HANDLE_VALUE) << sim::Narrow(c.name);
        EXPECT_EQ(error, c.error) << sim::Narrow(c.name);
    }
}

TEST_F(DriverTest, ADeviceWithoutACameraHasNoCif1) {
    profile.Set("drivers", "names", "WAV1:");
    // The drivers are taken from the profile at boot, so the change needs a new device. The old
    // one is destroyed first, so that the two never exist side by side.
    device.reset();
    device = std::make_unique<sim::Device>();
    std::string error;
    ASSERT_TRUE(device->Boot(profile, TestDeviceFolder("shell"), true, &error)) << error;
    HANDLE camera = nullptr;
    Call([&] { camera = CreateFileW(L"CIF1:", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr); });
    EXPECT_EQ(camera, INVALID_HANDLE_VALUE);
    DWORD setting = 0;
    // Without the driver there is no setting to read, and the call says so instead of giving a
    // default.
    EXPECT_FALSE(sim::device::CameraSetting(*device, &setting));
}

TEST_F(DriverTest, ControlsOnHandlesThatAreNotDevicesFail) {
    DWORD eventError = 0, fileError = 0, closedError = 0;
    // All start as TRUE, so each check below needs a call that really failed.
    BOOL eventOk = TRUE, fileOk = TRUE, closedOk = TRUE;
    Call([&] {
        DWORD value = 1;
        HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        eventOk = DeviceIoControl(event, kCameraSetting, &value, 4, nullptr, 0, nullptr, nullptr);
        eventError = GetLastError();
        CloseHandle(event);
        HANDLE camera = CreateFileW(L"CIF1:", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        CloseHandle(camera);
        // The handle was valid a moment ago; once closed it must be refused like one that is no
        // device at all.
        closedOk = DeviceIoControl(camera, kCameraSetting, &value, 4, nullptr, 0, nullptr, nullptr);
        closedError = GetLastError();
        // A file is a valid target for controls, unlike an event, so the error differs: not
        // supported rather than an invalid handle.
        HANDLE file = CreateFileW(L"\\a.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        fileOk = DeviceIoControl(file, kCameraSetting, &value, 4, nullptr, 0, nullptr, nullptr);
        fileError = GetLastError();
        CloseHandle(file);
    });
    EXPECT_FALSE(eventOk);
    EXPECT_EQ(eventError, static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(closedOk);
    EXPECT_EQ(closedError, static_cast<DWORD>(ERROR_INVALID_HANDLE));
    EXPECT_FALSE(fileOk);
    EXPECT_EQ(fileError, static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    EXPECT_EQ(device->Unmodelled(), 1) << "the file system's controls are not modelled";
    EXPECT_FALSE(Logged("camera-setting"));
}

// The handle is dropped on purpose; the end of the process must report it by device name and count
// it as one leak.
TEST_F(DriverTest, ADeviceLeftOpenIsALeakedHandle) {
    Call([&] { CreateFileW(L"CIF1:", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr); });
    EXPECT_TRUE(Logged("test.exe left-open device=\"CIF1:\""));
    ASSERT_EQ(device->Leaks().size(), 1u);
    EXPECT_EQ(device->Leaks()[0].handles, 1);
}

}  // namespace

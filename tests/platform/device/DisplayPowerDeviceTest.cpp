// The display driver's escapes, the orientation, the idle suspend, the power
// key and the restart, on a bare device whose profile each test adjusts.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "TestDeviceFolder.h"
#include "device/DisplayState.h"
#include "sim/Device.h"

namespace {

// A program that does not end by itself, so that in the restart test its process can only have
// been ended by the reboot.
int ResidentMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    Sleep(INFINITE);
    return 0;
}

// Set by RestartMain just before the reboot and read by the test afterwards. It is a global
// because the process that fills it does not survive.
SYSTEMTIME g_beforeRestart;

// What a top-level window heard of the screen's settings.
std::vector<MSG> g_settingMessages;
// Records the two messages in order of arrival and still hands every message on to the default
// handling.
LRESULT CALLBACK SettingsProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_SETTINGCHANGE || message == WM_DISPLAYCHANGE)
        g_settingMessages.push_back(MSG{window, message, wParam, lParam, 0, {}});
    return DefWindowProcW(window, message, wParam, lParam);
}

// Turns the screen, keeps the screen's context and restarts the device.
int RestartMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
    // Read first, so that nothing the program does later can lie between this time and the boot.
    GetSystemTime(&g_beforeRestart);
    DEVMODEW mode = {};
    mode.dmSize = sizeof mode;
    mode.dmFields = DM_DISPLAYORIENTATION;
    mode.dmDisplayOrientation = DMDO_90;
    // Leaves the screen turned, so the test can tell that a restart sets it upright again.
    ChangeDisplaySettingsExW(nullptr, &mode, nullptr, CDS_RESET, nullptr);
    // The context is kept on purpose: the test expects that a restart does not report it as a
    // leak.
    GetDC(nullptr);
    // A restart that works does not come back from this call, so reaching the next line is a
    // failure.
    KernelIoControl(IOCTL_HAL_REBOOT, nullptr, 0, nullptr, 0, nullptr);
    ADD_FAILURE() << "the restart returned";
    return 1;
}

// Holds the profile and the device apart: SetUp only loads and prepares the profile, and a test
// changes what it needs before it calls BootDevice. Changes to the profile have to come before the
// boot, which is what takes it in.
struct DisplayPowerDeviceTest : ::testing::Test {
    sim::Device device;
    sim::Profile profile;

    void SetUp() override {
        sim::Device::RegisterProgram(L"resident", &ResidentMain);
        std::string error;
        ASSERT_TRUE(profile.Load(sim::Device::ProfilesFolder() + "/minimal.profile", &error)) << error;
        profile.Set("display", "power_escapes", "yes");
        // 180 is left out, so that the rotation test has a real angle that the driver must refuse.
        profile.Set("display", "orientations", "0, 90, 270");
        profile.Set("power", "idle_suspend_s", "180");
    }
    void BootDevice() {
        std::string error;
        ASSERT_TRUE(device.Boot(profile, TestDeviceFolder("display"), true, &error)) << error;
    }
    bool Logged(const std::string& text, size_t from = 0) const { return device.journal.Find(text, from) != std::string::npos; }

    // Passes one DWORD in and nothing out, which suits QUERYESCSUPPORT, where the input is the
    // number of the escape asked about. The result is 1 for a supported escape and 0 for another.
    int Escape(HDC dc, int escape, DWORD asked) {
        return ExtEscape(dc, escape, sizeof asked, reinterpret_cast<LPCSTR>(&asked), 0, nullptr);
    }
    // Fills in the size and the field that the call goes by, so a caller need only clear the mode
    // and set an angle. Answers to a query come back in the same mode.
    LONG Orientation(DWORD field, DWORD flags, DEVMODEW* mode) {
        mode->dmSize = sizeof *mode;
        mode->dmFields = field;
        return ChangeDisplaySettingsExW(nullptr, mode, nullptr, flags, nullptr);
    }
};

// Switches the display off, reads the state back, and then makes sure that malformed calls fail
// without touching it.
TEST_F(DisplayPowerDeviceTest, ThePowerEscapesSwitchTheDisplayAndRefuseBadCalls) {
    BootDevice();
    device.Call([&] {
        HDC screen = GetDC(nullptr);
        ASSERT_NE(screen, nullptr);
        EXPECT_EQ(Escape(screen, QUERYESCSUPPORT, GETPOWERMANAGEMENT), 1);
        EXPECT_EQ(Escape(screen, QUERYESCSUPPORT, SETPOWERMANAGEMENT), 1);
        EXPECT_EQ(Escape(screen, QUERYESCSUPPORT, 0x12345), 0);

        VIDEO_POWER_MANAGEMENT set = {sizeof set, 1, VideoPowerOff};
        EXPECT_EQ(ExtEscape(screen, SETPOWERMANAGEMENT, sizeof set, reinterpret_cast<LPCSTR>(&set), 0, nullptr), 1);
        VIDEO_POWER_MANAGEMENT got = {};
        EXPECT_EQ(ExtEscape(screen, GETPOWERMANAGEMENT, 0, nullptr, sizeof got, reinterpret_cast<LPSTR>(&got)), 1);
        EXPECT_EQ(got.PowerState, static_cast<ULONG>(VideoPowerOff));

        // Each row spoils one thing: no context, a record cut to 8 bytes, a state one past
        // VideoPowerOff (4), and a query of 2 bytes where a DWORD is needed.
        struct Bad {
            const char* what;
            HDC dc;
            int escape;
            int inputBytes;
            ULONG state;
        } bad[] = {
            {"no context", nullptr, SETPOWERMANAGEMENT, sizeof set, VideoPowerOn},
            {"short record", screen, SETPOWERMANAGEMENT, 8, VideoPowerOn},
            {"unknown state", screen, SETPOWERMANAGEMENT, sizeof set, 5},
            {"short query", screen, QUERYESCSUPPORT, 2, VideoPowerOn},
        };
        for (const Bad& b : bad) {
            SCOPED_TRACE(b.what);
            VIDEO_POWER_MANAGEMENT record = {sizeof record, 1, b.state};
            // A malformed call gives a negative result, which keeps it apart from 0, the answer
            // for an escape the driver lacks.
            EXPECT_LT(ExtEscape(b.dc, b.escape, b.inputBytes, reinterpret_cast<LPCSTR>(&record), 0, nullptr), 0);
        }
        // Refused rows above asked for VideoPowerOn, so a display that is still off shows that
        // none of them got through.
        EXPECT_EQ(sim::device::Display(device).powerState, static_cast<DWORD>(VideoPowerOff)) << "refused calls change nothing";
        EXPECT_EQ(ReleaseDC(nullptr, screen), 1);
        // The context was given back by the line before, so a second release has nothing to
        // release and returns 0.
        EXPECT_EQ(ReleaseDC(nullptr, screen), 0);
    });
    EXPECT_TRUE(Logged("test.exe display-power state=off value=4"));
    EXPECT_TRUE(device.Leaks().empty());
    EXPECT_EQ(device.Unmodelled(), 0);
}

TEST_F(DisplayPowerDeviceTest, ADriverWithoutPowerEscapesSaysSoAndADcKeptIsALeak) {
    profile.Set("display", "power_escapes", "no");
    BootDevice();
    device.Call([&] {
        // This context is not released, which is the one leak expected at the end.
        HDC screen = GetDC(nullptr);
        EXPECT_EQ(Escape(screen, QUERYESCSUPPORT, GETPOWERMANAGEMENT), 0);
        VIDEO_POWER_MANAGEMENT set = {sizeof set, 1, VideoPowerOff};
        // The call is well formed but the driver lacks the escape, so the result is 0 and not
        // negative.
        EXPECT_EQ(ExtEscape(screen, SETPOWERMANAGEMENT, sizeof set, reinterpret_cast<LPCSTR>(&set), 0, nullptr), 0);
    });
    EXPECT_TRUE(sim::device::DisplayOn(device));
    EXPECT_FALSE(Logged("display-power"));
    // Fatal on a mismatch, because the next line reads the first entry.
    ASSERT_EQ(device.Leaks().size(), 1u);
    EXPECT_EQ(device.Leaks()[0].gdiObjects, 1) << "the screen's DC is a GDI object of the process";
}

// Goes through a query, a turn to 90 degrees with the messages it sends, a read of the current
// angle, and changes that must be refused.
TEST_F(DisplayPowerDeviceTest, ARotationTurnsTheScreenForEveryoneAndOnlyToSupportedAngles) {
    BootDevice();
    // The list is a global and may still hold messages from an earlier test.
    g_settingMessages.clear();
    device.Call([&] {
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = &SettingsProc;
        windowClass.lpszClassName = L"Settings";
        RegisterClassW(&windowClass);
        // Created without WS_VISIBLE, so the messages it receives show that hidden windows are
        // told too.
        HWND window = CreateWindowExW(0, L"Settings", L"", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        DEVMODEW mode = {};
        ASSERT_EQ(Orientation(DM_DISPLAYQUERYORIENTATION, CDS_TEST, &mode), DISP_CHANGE_SUCCESSFUL);
        // The answer is a set of bits. DMDO_0 is 0 and adds none, and 180 is not among the
        // profile's angles.
        EXPECT_EQ(mode.dmDisplayQueryOrientation, static_cast<DWORD>(DMDO_90 | DMDO_270));
        EXPECT_TRUE(g_settingMessages.empty()) << "a query changes nothing";

        // Cleared because the same structure still carries the answer to the query.
        mode = {};
        mode.dmDisplayOrientation = DMDO_90;
        ASSERT_EQ(Orientation(DM_DISPLAYORIENTATION, CDS_RESET, &mode), DISP_CHANGE_SUCCESSFUL);
        // The upright screen is 240 by 320, so a quarter turn swaps the two sizes.
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320);
        EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 240);
        RECT workArea = {};
        ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &workArea, 0));
        EXPECT_EQ(workArea.right, 320);
        // The work area follows the turn as well: the new height less the menu bar's.
        EXPECT_EQ(workArea.bottom, 240 - GetSystemMetrics(SM_CYMENU));
        // Every top-level window hears of the turn, a hidden one too.
        ASSERT_EQ(g_settingMessages.size(), 2u);
        EXPECT_EQ(g_settingMessages[0].message, static_cast<UINT>(WM_SETTINGCHANGE));
        EXPECT_EQ(g_settingMessages[0].wParam, static_cast<WPARAM>(SETTINGCHANGE_RESET));
        EXPECT_EQ(g_settingMessages[1].message, static_cast<UINT>(WM_DISPLAYCHANGE));
        EXPECT_EQ(g_settingMessages[1].wParam, 16u) << "bits per pixel";
        // The new width is in the low word and the new height in the high word.
        EXPECT_EQ(g_settingMessages[1].lParam, MAKELPARAM(320, 240));
        DestroyWindow(window);
        UnregisterClassW(L"Settings", nullptr);
        mode = {};
        // With CDS_TEST the call changes nothing and fills in the angle now in force.
        ASSERT_EQ(Orientation(DM_DISPLAYORIENTATION, CDS_TEST, &mode), DISP_CHANGE_SUCCESSFUL);
        EXPECT_EQ(mode.dmDisplayOrientation, static_cast<DWORD>(DMDO_90));

        // The first two rows give a bad angle. The other two ask for DMDO_0, which the driver
        // supports, so only the size of 100 or the window handle can be the reason for the
        // refusal.
        struct Refused {
            DWORD orientation;
            WORD size;
            HWND window;
            LONG result;
        } refused[] = {
            {DMDO_180, sizeof(DEVMODEW), nullptr, DISP_CHANGE_BADMODE},  // not supported
            {3, sizeof(DEVMODEW), nullptr, DISP_CHANGE_BADMODE},         // no angle
            {DMDO_0, 100, nullptr, DISP_CHANGE_BADPARAM},
            {DMDO_0, sizeof(DEVMODEW), reinterpret_cast<HWND>(1), DISP_CHANGE_BADPARAM},
        };
        for (const Refused& r : refused) {
            SCOPED_TRACE(r.orientation);
            DEVMODEW change = {};
            change.dmSize = r.size;
            change.dmFields = DM_DISPLAYORIENTATION;
            change.dmDisplayOrientation = r.orientation;
            EXPECT_EQ(ChangeDisplaySettingsExW(nullptr, &change, r.window, CDS_RESET, nullptr), r.result);
        }
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 320) << "a refused change keeps the screen";
    });
    EXPECT_TRUE(Logged("test.exe display-orientation from=0 to=90 width=320 height=240"));
    EXPECT_EQ(device.Unmodelled(), 0);
}

TEST_F(DisplayPowerDeviceTest, ADriverThatDoesNotRotateRefusesTheQueries) {
    profile.Set("display", "orientations", "");
    BootDevice();
    device.Call([&] {
        DEVMODEW mode = {};
        EXPECT_EQ(Orientation(DM_DISPLAYQUERYORIENTATION, CDS_TEST, &mode), DISP_CHANGE_BADMODE);
        mode = {};
        // Even reading the current angle is refused, so a program can tell from either query that
        // the screen does not turn.
        EXPECT_EQ(Orientation(DM_DISPLAYORIENTATION, CDS_TEST, &mode), DISP_CHANGE_BADMODE);
    });
}

// Each row boots a device, perhaps gives it one sign of activity, and checks the two milliseconds
// around the expected suspend. With 180 s of idle time and a key at 100000 ms, it must fall asleep
// at 280000 ms and not at 180000.
TEST_F(DisplayPowerDeviceTest, TheDeviceSuspendsItselfAfterTheIdleTimeSinceTheLastInputOrReset) {
    struct Case {
        const char* what;
        const char* idleSeconds;
        sim::Ms activityAt;  // 0: none
        bool reset;          // SystemIdleTimerReset rather than a key
        sim::Ms awakeUntil;  // still awake just before, asleep at (kNever: never asleep)
    } cases[] = {
        {"no activity", "180", 0, false, 180000},
        {"a key", "180", 100000, false, 280000},
        {"an idle timer reset", "180", 100000, true, 280000},
        {"never", "0", 0, false, sim::kNever},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Every row gets a device of its own, so that one row's sleep and activity do not carry
        // over; the fixture's device is not booted here.
        sim::Device fresh;
        std::string error;
        profile.Set("power", "idle_suspend_s", c.idleSeconds);
        ASSERT_TRUE(fresh.Boot(profile, TestDeviceFolder("display"), true, &error)) << error;
        // The times in the table count from the end of the boot, so they are added to this moment.
        sim::Ms boot = fresh.Now();
        if (c.activityAt != 0) {
            fresh.RunUntil(boot + c.activityAt);
            if (c.reset)
                fresh.Call([] { SystemIdleTimerReset(); });
            else
                fresh.TypeKey('A');
        }
        // For the row that never sleeps an hour is enough, twenty times the idle time of the other
        // rows.
        sim::Ms until = c.awakeUntil == sim::kNever ? 3600000 : c.awakeUntil;
        fresh.RunUntil(boot + until - 1);
        EXPECT_FALSE(fresh.Asleep());
        fresh.RunUntil(boot + until);
        EXPECT_EQ(fresh.Asleep(), c.awakeUntil != sim::kNever) << fresh.journal.Text();
        if (fresh.Asleep()) {
            EXPECT_NE(fresh.journal.Find("device suspend by=idle idle_s=180"), std::string::npos);
            // The count starts again at the wake-up.
            fresh.Wake();
            // One millisecond short of the 180 s, counted from the wake-up; the single millisecond
            // run below completes them.
            fresh.RunFor(179999);
            EXPECT_FALSE(fresh.Asleep());
            fresh.RunFor(1);
            EXPECT_TRUE(fresh.Asleep());
        }
    }
}

// The display is switched off by escape before the suspend, so that its state after the wake-up
// shows that waking turned it on.
TEST_F(DisplayPowerDeviceTest, ThePowerKeySuspendsAndWakesAndTheDisplayComesBackOn) {
    BootDevice();
    device.Call([] {
        HDC screen = GetDC(nullptr);
        VIDEO_POWER_MANAGEMENT set = {sizeof set, 1, VideoPowerOff};
        ExtEscape(screen, SETPOWERMANAGEMENT, sizeof set, reinterpret_cast<LPCSTR>(&set), 0, nullptr);
        ReleaseDC(nullptr, screen);
        keybd_event(VK_OFF, 0, 0, 0);
        keybd_event(VK_OFF, 0, KEYEVENTF_KEYUP, 0);
    });
    // The key events were only queued from inside the call, so the device gets a moment to act on
    // them.
    device.RunFor(10);
    EXPECT_TRUE(device.Asleep());
    EXPECT_TRUE(Logged("device suspend by=power-key"));
    // Taken while the device sleeps, so that the entry found below belongs to the wake-up.
    size_t from = device.journal.Size();
    // The same key that put the device to sleep wakes it.
    device.Click(VK_OFF);
    EXPECT_FALSE(device.Asleep());
    EXPECT_TRUE(Logged("device display-power state=on value=1 by=wake", from)) << device.journal.Text(from);
    EXPECT_TRUE(sim::device::DisplayOn(device));
}

// A restart is asked for by a program on the device. Processes, tick count and screen must start
// afresh, while the system time and the installed files carry on.
TEST_F(DisplayPowerDeviceTest, ARestartEndsEveryProcessAndBootsAgainWithTheStartUpPrograms) {
    // The program file and its start-up entry must be in the profile before the boot, as the first
    // resident is expected to run right after it.
    profile.AddLine("files", "\\Windows\\resident.exe = program:resident");
    profile.Set("programs", "startup", "\\Windows\\resident.exe");
    BootDevice();
    ASSERT_NE(device.FindProcessByName(L"resident.exe"), nullptr);
    // What an installer leaves in the StartUp folder runs from the next boot on.
    ASSERT_TRUE(sim::storage::WriteWholeFile(device, L"\\Windows\\StartUp\\Resident.lnk", "26#\"\\Windows\\resident.exe\" -s"));
    // Noted now, because after the restart a search by name would find one of the new processes.
    DWORD first = device.FindProcessByName(L"resident.exe")->id;
    // Moves the clock five seconds on from the boot, so that a clock wrongly set back to that
    // moment would show.
    device.RunFor(5000);
    uint32_t boots = device.bootCount;
    sim::Device::RegisterProgram(L"restart", &RestartMain);
    ASSERT_TRUE(device.InstallProgram(L"\\Windows\\restart.exe", L"restart"));
    DWORD caller = device.Start(L"\\Windows\\restart.exe");
    // One millisecond is enough, since the restart takes no device time.
    device.RunFor(1);
    EXPECT_EQ(device.bootCount, boots + 1);
    EXPECT_FALSE(device.Running(first));
    EXPECT_FALSE(device.Running(caller));
    EXPECT_TRUE(Logged("restart.exe hal-reboot"));
    EXPECT_TRUE(Logged("resident.exe process-exit pid=" + std::to_string(first) + " code=0 by=reboot"));
    // Neither the processes ended by the reboot nor the screen context that RestartMain kept may
    // count as leaks.
    EXPECT_TRUE(device.Leaks().empty()) << device.journal.Text();
    std::vector<std::wstring> arguments;
    // Ended processes stay in this map, so they are skipped and only those of the new boot are
    // collected.
    for (auto& [id, process] : device.processes)
        if (!process->ended && process->name == L"resident.exe")
            arguments.emplace_back(process->commandLine.data());
    // The profile's start-up entry gives no arguments, and the link in the StartUp folder adds -s,
    // so both ways of starting must have run, in this order.
    EXPECT_EQ(arguments, (std::vector<std::wstring>{L"", L"-s"}));
    device.Call([&] {
        // About 5000 ms had passed before the restart, so a count below 100 can only have started
        // anew.
        EXPECT_LT(GetTickCount(), 100u) << "the tick count starts again";
        SYSTEMTIME after = {};
        GetSystemTime(&after);
        // The restart took no time, and the clock did not go back to the boot's moment.
        EXPECT_EQ(g_beforeRestart.wSecond, 5);
        // Compared as seconds within the hour, so a minute boundary between the two readings would
        // not matter.
        EXPECT_EQ(after.wMinute * 60 + after.wSecond, g_beforeRestart.wMinute * 60 + g_beforeRestart.wSecond)
            << "the system time runs on";
        EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 240) << "upright again";
    });
    EXPECT_EQ(device.Unmodelled(), 0);
}

TEST_F(DisplayPowerDeviceTest, ARefusedOrUnknownKernelControlReturns) {
    BootDevice();
    // Without this fault the control would restart the device, and the checks after it would not
    // be reached.
    device.faults.Add("KernelIoControl", "IOCTL_HAL_REBOOT", 1);
    uint32_t boots = device.bootCount;
    device.Call([] {
        EXPECT_FALSE(KernelIoControl(IOCTL_HAL_REBOOT, nullptr, 0, nullptr, 0, nullptr));
        // A code the device does not know fails with an error the caller can read, and the device
        // keeps running.
        EXPECT_FALSE(KernelIoControl(0x01010054, nullptr, 0, nullptr, 0, nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    });
    EXPECT_EQ(device.bootCount, boots);
    // The refused reboot is a modelled call and is not counted here.
    EXPECT_EQ(device.Unmodelled(), 1) << "the unknown code";
}

}  // namespace

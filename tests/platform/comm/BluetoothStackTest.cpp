// The device's Bluetooth: which stack each profile carries, the system stack's
// library and the Widcomm stack's console with its registry value.
#include <string>

#include "kernel/Image.h"
#include "platform/device/DeviceFixture.h"

namespace {

// Holds the path below the hive, since RegOpenKeyExW takes HKEY_LOCAL_MACHINE separately; the
// journal line below spells out both.
const wchar_t kWidcommKey[] = L"SOFTWARE\\Widcomm\\BtConfig\\General";
// Stops right before the data, so a test appends the eight-digit value it expects, such as
// 0x00000001, and puts the writing process's name in front.
const char kStackModeLine[] =
    "reg-set key=\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Widcomm\\BtConfig\\General\" value=\"StackMode\" type=REG_DWORD data=";

using GetMode = int (*)(DWORD*);
using SetMode = int (*)(DWORD);

// Reads "StackMode" as a program would: -1 when the key or value is missing.
long StackMode() {
    // A value of another type also counts as -1, which keeps "not recorded" apart from a recorded
    // 0 for a radio that is off.
    HKEY key = nullptr;
    if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, kWidcommKey, 0, 0, &key) != ERROR_SUCCESS) return -1;
    // The size goes in as the room available, so a longer value yields an error instead of running
    // past the DWORD.
    DWORD value = 0, size = sizeof(value), type = 0;
    LONG result = RegQueryValueExW(key, L"StackMode", nullptr, &type, reinterpret_cast<BYTE*>(&value), &size);
    // Closed before the result is judged, so a missing value leaves no open key behind for the
    // leak checks to find.
    RegCloseKey(key);
    return result == ERROR_SUCCESS && type == REG_DWORD ? static_cast<long>(value) : -1;
}

// Going through void (*)() keeps compilers from warning about a cast between unlike function
// types. Nothing checks that Function matches the export, and a null lookup stays null, so a
// caller that may miss the export has to test the result.
template <class Function>
Function Lookup(HMODULE library, const wchar_t* name) {
    return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddressW(library, name)));
}

// Has no SetUp because the tests boot different profiles. The helpers run as processes of their
// own, so the console gets its command from another process and the registry is read as an outside
// program sees it.
struct BluetoothStackTest : DeviceFixture, ::testing::Test {
    LRESULT SendConsole(WPARAM command) {
        // Stays -1 if the window is missing, because ASSERT_NE leaves just the lambda; a caller
        // that expects 0 then fails too.
        LRESULT result = -1;
        device.Call([&] {
            HWND console = FindWindowW(L"WCE_BTTRAY", L"Bluetooth Console");
            ASSERT_NE(console, nullptr);
            result = SendMessageW(console, WM_COMMAND, command, 0);
        }, L"sender.exe");
        return result;
    }
    long StackModeNow() {
        // -2 means that the device code never ran, as distinct from the -1 that StackMode gives
        // for a missing value.
        long value = -2;
        device.Call([&] { value = StackMode(); }, L"reader.exe");
        return value;
    }
};

// Pins down three kinds of device: those with the system library, the one with the Widcomm
// console, and those with neither, where both probes must come back empty.
TEST(BluetoothProfileTest, EachProfileCarriesItsStack) {
    struct Case {
        const char* profile;
        bool library;  // bthutil.dll loads and reports a mode
        bool console;  // the Widcomm console's window and its registry value
    } cases[] = {
        {"ppc-phone-wm5", true, false}, {"ppc-vga", true, false},         {"smartphone-wm5", true, false},
        {"ppc-wm2003", false, true},    {"smartphone-2003", false, false}, {"minimal", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        sim::Device fresh;
        std::string error;
        // The profile's name is part of the folder, so one profile does not boot on the files
        // another has left.
        ASSERT_TRUE(fresh.Boot(c.profile, TestDeviceFolder("bluetooth") + "-" + c.profile, true, &error)) << error;
        bool loaded = false, answered = false, window = false;
        // No mode has the value 99, so a get that reports success without writing the mode is
        // caught below.
        DWORD mode = 99;
        long stackMode = -2;
        fresh.Call([&] {
            HMODULE library = LoadLibraryW(L"bthutil.dll");
            loaded = library != nullptr;
            if (loaded) {
                auto get = Lookup<GetMode>(library, L"BthGetMode");
                // The order matters: the export is tested for null before it is called, and it
                // counts as answering only if it returns 0.
                answered = get != nullptr && get(&mode) == 0;
                FreeLibrary(library);
            }
            window = FindWindowW(L"WCE_BTTRAY", L"Bluetooth Console") != nullptr;
            stackMode = StackMode();
        });
        EXPECT_EQ(loaded, c.library);
        EXPECT_EQ(answered, c.library);
        // Without the library nothing has written mode and it is still 99, so it is compared only
        // where the library exists.
        if (c.library) EXPECT_EQ(mode, BTH_POWER_OFF);
        EXPECT_EQ(window, c.console);
        EXPECT_EQ(stackMode, c.console ? 0 : -1) << "the console records the radio as it starts";
        EXPECT_EQ(fresh.BluetoothMode(), BTH_POWER_OFF);
        EXPECT_TRUE(fresh.Leaks().empty()) << fresh.journal.Text();
        EXPECT_EQ(fresh.Unmodelled(), 0) << fresh.journal.Text();
    }
}

TEST_F(BluetoothStackTest, TheSystemStackSwitchesAndReportsTheMode) {
    BootProfile("ppc-phone-wm5");
    // Marks the journal's end, so the searches below ignore whatever the boot wrote.
    size_t from = device.journal.Size();
    int results[4] = {-1, -1, -1, -1};
    DWORD seen = 99;
    device.Call([&] {
        HMODULE library = LoadLibraryW(L"bthutil.dll");
        ASSERT_NE(library, nullptr);
        auto get = Lookup<GetMode>(library, L"BthGetMode");
        auto set = Lookup<SetMode>(library, L"BthSetMode");
        ASSERT_TRUE(get != nullptr && set != nullptr);
        results[0] = set(BTH_DISCOVERABLE);
        results[1] = get(&seen);
        // The modes run from 0 to 2, which makes 3 the first value past them.
        results[2] = set(3);
        results[3] = get(nullptr);
        FreeLibrary(library);
    });
    EXPECT_EQ(results[0], 0);
    EXPECT_EQ(results[1], 0);
    EXPECT_EQ(seen, BTH_DISCOVERABLE);
    EXPECT_EQ(results[2], ERROR_INVALID_PARAMETER) << "no such mode";
    EXPECT_EQ(results[3], ERROR_INVALID_PARAMETER);
    EXPECT_EQ(device.BluetoothMode(), BTH_DISCOVERABLE);
    EXPECT_TRUE(Logged("test.exe bluetooth stack=microsoft mode=discoverable was=off", from)) << device.journal.Text(from);
    // Within a journal line " bluetooth " stands before "mode=", so a search that starts after the
    // match finds a second switch and not the same line again.
    EXPECT_EQ(device.journal.Find(" bluetooth ", device.journal.Find("mode=discoverable", from) + 1), std::string::npos)
        << "a refused mode changes nothing";

    // The person switches it off in the device's settings; programs see that at once.
    device.SetBluetoothMode(BTH_POWER_OFF);
    EXPECT_TRUE(Logged("person bluetooth stack=microsoft mode=off was=discoverable", from));
    // Armed for one call. BTH_CONNECTABLE is a valid mode, so the failure below can come from the
    // fault alone.
    device.faults.Add("BthSetMode", "bthutil.dll", 1);
    int refused = -1;
    device.Call([&] {
        HMODULE library = LoadLibraryW(L"bthutil.dll");
        auto get = Lookup<GetMode>(library, L"BthGetMode");
        // Reset so that the discoverable mode read earlier cannot pass for a fresh answer.
        seen = 99;
        get(&seen);
        refused = Lookup<SetMode>(library, L"BthSetMode")(BTH_CONNECTABLE);
        FreeLibrary(library);
    });
    EXPECT_EQ(seen, BTH_POWER_OFF);
    EXPECT_EQ(refused, ERROR_GEN_FAILURE);
    EXPECT_EQ(device.BluetoothMode(), BTH_POWER_OFF);
    EXPECT_TRUE(device.Leaks().empty()) << device.journal.Text();
}

TEST_F(BluetoothStackTest, TheWidcommConsoleSwitchesTheRadioAndRecordsItInTheRegistry) {
    BootProfile("ppc-wm2003");
    EXPECT_TRUE(Logged("btconsole.exe reg-create-key key=\"HKEY_LOCAL_MACHINE\\SOFTWARE\\Widcomm\""));
    EXPECT_TRUE(Logged(std::string("btconsole.exe ") + kStackModeLine + "0x00000000"));
    // On and off are each sent twice, to show that a repeat is logged again but leaves radio and
    // registry as they were. 4099 is a command without an action: it is still logged and answered
    // with 0.
    struct Step {
        WPARAM command;
        const char* console;  // the console's line
        DWORD mode;           // the radio afterwards
        long stackMode;
    } steps[] = {
        {4098, "command=4098 action=on", BTH_CONNECTABLE, 1},
        {4098, "command=4098 action=on", BTH_CONNECTABLE, 1},
        {4097, "command=4097 action=off", BTH_POWER_OFF, 0},
        {4097, "command=4097 action=off", BTH_POWER_OFF, 0},
        {4099, "command=4099 action=none", BTH_POWER_OFF, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.console);
        size_t from = device.journal.Size();
        EXPECT_EQ(SendConsole(step.command), 0);
        EXPECT_TRUE(Logged(std::string("btconsole.exe bt-console ") + step.console, from)) << device.journal.Text(from);
        EXPECT_EQ(device.BluetoothMode(), step.mode);
        EXPECT_EQ(StackModeNow(), step.stackMode);
    }

    // A radio the person made discoverable stays so when the console is asked to switch it on.
    size_t from = device.journal.Size();
    device.SetBluetoothMode(BTH_DISCOVERABLE);
    // StackMode tells on from off, not the exact mode: discoverable is recorded as 1, just as
    // connectable is. The line starts with "person" because the change came from outside any
    // program.
    EXPECT_TRUE(Logged(std::string("person ") + kStackModeLine + "0x00000001", from)) << device.journal.Text(from);
    SendConsole(4098);
    EXPECT_EQ(device.BluetoothMode(), BTH_DISCOVERABLE);
    EXPECT_EQ(StackModeNow(), 1);

    // The radio comes back from a restart as it was, and the new console records it.
    from = device.journal.Size();
    // The mark was moved just before this, so the line expected below must come from the console's
    // new start.
    device.Reboot();
    EXPECT_EQ(device.BluetoothMode(), BTH_DISCOVERABLE);
    EXPECT_TRUE(Logged(std::string("btconsole.exe ") + kStackModeLine + "0x00000001", from)) << device.journal.Text(from);

    // The system stack's library is not on this device; laid by hand, it answers nothing.
    ASSERT_TRUE(sim::storage::WriteWholeFile(device, L"\\Windows\\bthutil.dll", sim::LibraryImageText(L"bthutil")));
    // The library now loads and its export is found, unlike on the untouched profile where loading
    // itself fails; the refusal comes from the call.
    int answer = -1;
    device.Call([&] {
        HMODULE library = LoadLibraryW(L"bthutil.dll");
        DWORD mode = 0;
        answer = Lookup<GetMode>(library, L"BthGetMode")(&mode);
        FreeLibrary(library);
    });
    EXPECT_EQ(answer, ERROR_GEN_FAILURE);
    EXPECT_TRUE(device.Leaks().empty()) << device.journal.Text();
    EXPECT_EQ(device.Unmodelled(), 0) << device.journal.Text();
}

}  // namespace

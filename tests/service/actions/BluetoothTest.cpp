// The Bluetooth control on devices with the Widcomm stack, the system stack
// and none: the probes, the toggle, the default action menu and action 11.
#include "service/actions/ActionsFixture.h"

#include "config/ButtonConfig.h"
#include "service/actions/Bluetooth.h"
#include "service/actions/BuiltInActions.h"

namespace {

const char kNoticeClass[] = "clsid={85EE47B2-57D7-EEFE-8E7A-36480443D062}";
// Ends right after "wParam=" so that a test can append the command it expects.
const char kConsoleSend[] = "send to=WCE_BTTRAY title=\"Bluetooth Console\" msg=WM_COMMAND wParam=";

struct BluetoothTest : ActionsFixture {
    // Runs product code in a process of its own.
    void Probe(const std::function<void()>& fn) { device.Call(fn, L"probe.exe"); }
    // Counts journal lines, not occurrences: a line that holds the text twice counts once.
    size_t CountOf(const std::string& text, size_t from) const { return Lines(text, from).size(); }
};

struct StackCase {
    const char* profile;
    bool available;
    // -1 stands for no Widcomm stack, whether the device has the system stack or none at all; 0 is
    // a Widcomm stack that is off.
    int widcomm;              // WidcommBluetoothState at boot
    // The lists below go on through the second toggle, which switches off again. An empty list
    // means that the journal may not mention bluetooth at all.
    std::vector<std::string> switchedOn;  // journal fragments of the first toggle, in order
};

// GoogleTest finds this by argument-dependent lookup and prints the profile name for a failed case
// instead of the raw bytes of the struct.
void PrintTo(const StackCase& c, std::ostream* out) { *out << c.profile; }

struct BluetoothStackTest : BluetoothTest, ::testing::WithParamInterface<StackCase> {
    std::string ProfileName() const override { return GetParam().profile; }
};

TEST_P(BluetoothStackTest, ProbesToggleAndDefaultMenuFollowTheStack) {
    const StackCase& c = GetParam();
    // onAtBoot and onAfterSecond start as true and are expected to be false, so a probe that never
    // ran fails the test. The 99s below serve the same end.
    bool available = false, onAtBoot = true, onAfterFirst = false, onAfterSecond = true;
    int widcomm = 99;
    DWORD modeRightAfterToggle = 99;
    bool menuHasBluetooth = false;
    size_t from = device.journal.Size();
    Probe([&] {
        available = BluetoothAvailable();
        widcomm = WidcommBluetoothState();
        onAtBoot = BluetoothIsOn();
        BluetoothToggle();
        // The Widcomm console has switched before the toggle returns.
        modeRightAfterToggle = sim::Dev().BluetoothMode();
        onAfterFirst = BluetoothIsOn();
        BluetoothToggle();
        onAfterSecond = BluetoothIsOn();
        ButtonConfig config = {};
        // Fills in the default menu, which depends on the device: the Bluetooth entry is there
        // only if a stack was found. FreeConfig below has to follow.
        ResetConfig(&config);
        // Looks through every slot, so the test does not depend on the entry's place in the menu.
        for (int i = 0; i < MAX_MENU_ACTIONS; ++i)
            if (config.MenuActions[i].code == BA_BLUETOOTH_TOGGLE) menuHasBluetooth = true;
        FreeConfig(&config);
    });
    EXPECT_EQ(available, c.available);
    EXPECT_EQ(widcomm, c.widcomm);
    EXPECT_FALSE(onAtBoot);
    // Without a stack the toggle must do nothing, so the radio stays off.
    EXPECT_EQ(modeRightAfterToggle, c.available ? BTH_CONNECTABLE : BTH_POWER_OFF);
    EXPECT_EQ(onAfterFirst, c.available);
    EXPECT_FALSE(onAfterSecond);
    EXPECT_EQ(device.BluetoothMode(), BTH_POWER_OFF);
    EXPECT_EQ(menuHasBluetooth, c.available);
    if (c.switchedOn.empty())
        EXPECT_EQ(device.journal.Find("bluetooth", from), std::string::npos) << device.journal.Text(from);
    else
        EXPECT_TRUE(InOrder(c.switchedOn, from)) << device.journal.Text(from);
    // Every key and library opened by the probes was released.
    EXPECT_TRUE(device.Leaks().empty()) << device.journal.Text(from);
    EXPECT_EQ(device.Unmodelled(), 0) << device.journal.Text(from);
}

// With the system stack the calling process switches the radio itself. With Widcomm it only sends
// a command to the console, and btconsole.exe switches: 0x1002 (4098) is on, 0x1001 (4097) is off.
INSTANTIATE_TEST_SUITE_P(
    Profiles, BluetoothStackTest,
    ::testing::Values(StackCase{"ppc-phone-wm5", true, -1,
                                {"probe.exe bluetooth stack=microsoft mode=connectable was=off",
                                 "probe.exe bluetooth stack=microsoft mode=off was=connectable"}},
                      StackCase{"ppc-wm2003", true, 0,
                                {std::string("probe.exe ") + kConsoleSend + "0x1002 lParam=0x0",
                                 "btconsole.exe bt-console command=4098 action=on",
                                 "btconsole.exe bluetooth stack=widcomm mode=connectable was=off",
                                 std::string("probe.exe ") + kConsoleSend + "0x1001 lParam=0x0",
                                 "btconsole.exe bt-console command=4097 action=off"}},
                      StackCase{"smartphone-2003", false, -1, {}}),
    [](const ::testing::TestParamInfo<StackCase>& info) {
        // GoogleTest does not allow hyphens in test names, so "ppc-wm2003" becomes "ppc_wm2003".
        std::string name = info.param.profile;
        for (char& ch : name)
            if (ch == '-') ch = '_';
        return name;
    });

struct WidcommTest : BluetoothTest {
    std::string ProfileName() const override { return "ppc-wm2003"; }
};

TEST_F(WidcommTest, TheConsoleIsToldTheOppositeOfWhatStackModeSays) {
    // Only a REG_DWORD other than 0 counts as on. 256 has a zero low byte and still counts, so all
    // four bytes matter. The string and the binary value count as off although the binary one
    // holds the same bytes as "dword 1".
    struct Case {
        const char* what;
        DWORD type;  // REG_NONE: the value is deleted
        std::vector<BYTE> data;
        int state;
        const char* command;
    } cases[] = {
        {"dword 1", REG_DWORD, {1, 0, 0, 0}, 1, "0x1001"},
        {"dword 0", REG_DWORD, {0, 0, 0, 0}, 0, "0x1002"},
        {"dword 256", REG_DWORD, {0, 1, 0, 0}, 1, "0x1001"},
        {"missing", REG_NONE, {}, 0, "0x1002"},
        {"string 1", REG_SZ, {'1', 0, 0, 0}, 0, "0x1002"},
        {"binary 1", REG_BINARY, {1, 0, 0, 0}, 0, "0x1002"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case sets or deletes StackMode itself, so it does not depend on what the toggle
        // before it left behind.
        Probe([&] {
            HKEY key = nullptr;
            ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Widcomm\\BtConfig\\General", 0, 0, &key), 0);
            if (c.type == REG_NONE)
                RegDeleteValueW(key, L"StackMode");
            else
                RegSetValueExW(key, L"StackMode", 0, c.type, c.data.data(), static_cast<DWORD>(c.data.size()));
            RegCloseKey(key);
        });
        // Taken after the registry was prepared, so the search below sees only the probe that
        // follows.
        size_t from = device.journal.Size();
        int state = 99, toggled = 99;
        bool on = false;
        Probe([&] {
            // Both readings come before the toggle, because the command expected is the opposite
            // of the state at this moment.
            state = WidcommBluetoothState();
            on = BluetoothIsOn();
            toggled = WidcommBluetoothToggle();
        });
        EXPECT_EQ(state, c.state);
        EXPECT_EQ(on, c.state == 1);
        EXPECT_EQ(toggled, 0);
        EXPECT_TRUE(Logged(std::string("probe.exe ") + kConsoleSend + c.command + " lParam=0x0", from))
            << device.journal.Text(from);
    }
    EXPECT_TRUE(device.Leaks().empty()) << device.journal.Text();
}

TEST_F(WidcommTest, WithoutItsConsoleTheToggleChangesNothing) {
    // The radio is on beforehand, so a toggle that worked after all would show as a change to off.
    device.SetBluetoothMode(BTH_CONNECTABLE);
    // WM_QUIT ends the console's message loop and its window goes with it. The 100 ms below give
    // it time to do so.
    device.Call([] { PostMessageW(FindWindowW(L"WCE_BTTRAY", L"Bluetooth Console"), WM_QUIT, 0, 0); });
    device.RunFor(100);
    ASSERT_EQ(WindowOf(L"WCE_BTTRAY"), nullptr);
    size_t from = device.journal.Size();
    int toggled = 99;
    bool available = false, on = false;
    Probe([&] {
        // Tries the Widcomm toggle, which reports the missing console, and then the general one,
        // which must leave the radio alone too.
        toggled = WidcommBluetoothToggle();
        BluetoothToggle();
        available = BluetoothAvailable();
        on = BluetoothIsOn();
    });
    EXPECT_EQ(toggled, WIDCOMM_NO_CONSOLE);
    EXPECT_TRUE(available) << "the stack's key is still there";
    // The state is still on with the console gone, so it is not the console that is asked for it.
    EXPECT_TRUE(on);
    EXPECT_EQ(device.BluetoothMode(), BTH_CONNECTABLE);
    EXPECT_EQ(device.journal.Find("bluetooth", from), std::string::npos) << device.journal.Text(from);
    EXPECT_TRUE(device.Leaks().empty()) << device.journal.Text();
}

// The default device carries the system stack.
TEST_F(BluetoothTest, TheSystemStackIsLeftAloneWhenItsLibraryDoesNotAnswer) {
    // If the mode cannot be read, for whichever of the three reasons, Bluetooth counts as
    // unavailable and off. If only BthSetMode is missing, the state is still reported correctly
    // and just the toggle has no effect. A discoverable radio counts as on, so one toggle turns it
    // off.
    struct Case {
        const char* call;  // the fault; empty: none
        const char* subject;
        DWORD mode;  // the radio before
        bool available;
        bool on;
        DWORD after;  // the radio after one toggle
    } cases[] = {
        {"", "", BTH_DISCOVERABLE, true, true, BTH_POWER_OFF},
        {"GetProcAddressW", "bthutil.dll!BthSetMode", BTH_CONNECTABLE, true, true, BTH_CONNECTABLE},
        {"GetProcAddressW", "bthutil.dll!BthGetMode", BTH_CONNECTABLE, false, false, BTH_CONNECTABLE},
        {"BthGetMode", "bthutil.dll", BTH_CONNECTABLE, false, false, BTH_CONNECTABLE},
        {"LoadLibraryW", "bthutil.dll", BTH_CONNECTABLE, false, false, BTH_CONNECTABLE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.call) + " " + c.subject);
        device.SetBluetoothMode(c.mode);
        // Faults stay in force until cleared; without this the previous case's fault would act in
        // this one too.
        device.faults.Clear();
        if (*c.call) device.faults.Add(c.call, c.subject);
        // Comes after SetBluetoothMode, so that preparing the radio is not taken for a switch made
        // by the toggle.
        size_t from = device.journal.Size();
        // Both start as the opposite of what is expected, so a probe that sets nothing fails.
        bool available = !c.available, on = !c.on;
        Probe([&] {
            available = BluetoothAvailable();
            on = BluetoothIsOn();
            BluetoothToggle();
        });
        EXPECT_EQ(available, c.available);
        EXPECT_EQ(on, c.on);
        EXPECT_EQ(device.BluetoothMode(), c.after);
        // One line where the toggle changed the mode, as in the first case, and none in the four
        // with a fault: not even a switch to the same mode is tried.
        EXPECT_EQ(CountOf("probe.exe bluetooth", from), c.after != c.mode ? 1u : 0u) << device.journal.Text(from);
        EXPECT_TRUE(device.Leaks().empty()) << "the library is released on every path";
    }
}

struct BluetoothActionTest : BluetoothTest, ::testing::WithParamInterface<const char*> {
    std::string ProfileName() const override { return GetParam(); }
};

TEST_P(BluetoothActionTest, ActionElevenTogglesAndShowsTheNoticeOnlyWhenAsked) {
    for (const char* options : {"0002", "0000"}) {
        SCOPED_TRACE(options);
        bool notify = std::string(options) == "0002";
        // Needs the previous round's service to be gone. With one still running, this start would
        // hand its command over and end, and StartWith would fail.
        StartWith(options);
        struct Step {
            const char* html;  // chosen before the switch
            // The steps build on each other: the radio is off at boot, goes on, then off, which is
            // also where the next round has to begin.
            DWORD after;
        } steps[] = {{"Bluetooth on", BTH_CONNECTABLE}, {"Bluetooth off", BTH_POWER_OFF}};
        for (const Step& step : steps) {
            size_t from = device.journal.Size();
            sim::Ms posted = device.Now();
            // The default 4000 ms are enough for the notice, shown with duration=3, to be removed
            // again before the journal is searched.
            Run(BA_BLUETOOTH_TOGGLE);
            EXPECT_EQ(device.BluetoothMode(), step.after);
            // Without a process name this matches both stacks: the service switches the system
            // stack itself, btconsole.exe the Widcomm one.
            size_t switched = Find(" bluetooth stack=", from);
            ASSERT_NE(switched, std::string::npos) << device.journal.Text(from);
            EXPECT_EQ(TimeOf(switched), posted) << "the switch waits for nothing";
            if (notify) {
                // The notice comes before the switch, so its text has to be chosen from the state
                // the radio is about to leave: off gives "Bluetooth on".
                EXPECT_TRUE(InOrder({std::string("notification-add id=12 priority=0x000001B1 duration=3 flags=0x00000020 ") +
                                         kNoticeClass + " title=\"Morvik\" html=\"" + step.html + "\"",
                                     " bluetooth stack=", std::string("notification-remove ") + kNoticeClass + " id=12"},
                                    from))
                    << device.journal.Text(from);
            } else {
                // The bare prefix covers both adding and removing a notice.
                EXPECT_FALSE(Logged("notification-", from)) << device.journal.Text(from);
            }
        }
        QuitAndExpectNoLeaks();
    }
}

// Only profiles with a stack are listed, since every step expects the radio to change.
INSTANTIATE_TEST_SUITE_P(Stacks, BluetoothActionTest, ::testing::Values("ppc-phone-wm5", "ppc-wm2003"));

}  // namespace

// The display, orientation and power actions of the service, and what its
// main timer does to keep the device awake, on a Pocket PC whose driver
// switches the display and turns to 0, 90 and 270 degrees and which suspends
// itself after three minutes without input.
#include "service/actions/ActionsFixture.h"

#include "device/DisplayState.h"
#include "service/ServiceState.h"
#include "service/actions/BuiltInActions.h"

namespace {

// Runs the service's display, rotation, power and keep-awake actions on a simulated device and
// checks them against its journal. The tests start the service, note the journal position, run
// actions by number, let device time pass and then look only at what was written after that
// position, so the position is taken anew before each stage that is judged on its own. TurnedTo
// reduces the journal to a list of angles, while Flag reads the service's own state. The tests end
// by quitting the service and checking for leaks, except the soft reset, where the reboot ends it.
struct DisplayPowerTest : ActionsFixture {
    // The angles that the orientation lines since `from` turned to.
    std::vector<int> TurnedTo(size_t from) const {
        std::vector<int> angles;
        for (const std::string& line : Lines("Morvik.exe display-orientation", from)) {
            size_t to = line.find(" to=");
            // The 4 skips " to=", and stoi stops at the first character that is no digit: "from=0
            // to=90 width=320" gives 90. A line without " to=" would be parsed from the wrong
            // place, so the journal format matters here.
            angles.push_back(std::stoi(line.substr(to + 4)));
        }
        return angles;
    }
    bool Flag(bool ServiceState::*flag) {
        bool value = false;
        // The member is read inside the service through InService, since the state belongs to that
        // process; the result comes back through the captured local.
        InService([&] { value = Service()->*flag; });
        return value;
    }
};

// The mask has one bit per quarter turn, lowest bit for 0 degrees: 000B is binary 1011, so 0, 90
// and 270 are allowed and 180 is skipped. Forward from 0 that gives 90, then 270 past the missing
// 180, then 0 again.
TEST_F(DisplayPowerTest, RotationWalksTheAllowedOrientationsTheDriverSupports) {
    struct Case {
        const char* orientation;  // the configuration's mask
        WORD action;
        std::vector<int> angles;  // after each of three presses
    } cases[] = {
        {"000B", BA_ROTATE, {90, 270, 0}},  // 180 not allowed
        {"000B", BA_ROTATE_BACK, {270, 90, 0}},
        {"000F", BA_ROTATE, {90, 270, 0}},  // 180 allowed, but the driver cannot
        {"0001", BA_ROTATE, {0, 0, 0}},     // only 0 degrees: set again after four steps
        {"0004", BA_ROTATE, {}},            // nothing the driver can, not even 0 degrees: left as it is
    };
    // The device is kept from row to row and only the service is restarted. Each row that turns
    // the display ends at 0, so the next one starts from 0 too; a new row has to keep to that or
    // allow for it.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.orientation) + (c.action == BA_ROTATE ? " forward" : " backward"));
        StartWith("0000", std::string("Orientation ") + c.orientation + "\r\n");
        size_t from = device.journal.Size();
        for (int press = 0; press < 3; ++press) Run(c.action, 500);
        EXPECT_EQ(TurnedTo(from), c.angles) << device.journal.Text(from);
        QuitAndExpectNoLeaks();
    }
}

// The same action is run twice after one wake-up. One second after it the action only switches the
// display on; a good three seconds after it the action injects the power key and the device
// suspends.
TEST_F(DisplayPowerTest, PowerOffJustAfterAWakeUpSwitchesTheDisplayOnInsteadOfSuspending) {
    StartWith("0000");
    device.Suspend();
    device.RunFor(60000);
    device.Wake();
    device.RunFor(1000);
    size_t from = device.journal.Size();
    Run(BA_POWER_OFF, 100);
    EXPECT_FALSE(device.Asleep());
    EXPECT_TRUE(Logged("Morvik.exe display-power state=on value=1", from)) << device.journal.Text(from);
    EXPECT_FALSE(Logged("key-inject vk=0xDF", from));

    device.RunFor(2000);
    // Moved on so that the display line of the first press cannot count for the second.
    from = device.journal.Size();
    Run(BA_POWER_OFF, 100);
    EXPECT_TRUE(device.Asleep());
    EXPECT_TRUE(InOrder({"Morvik.exe key-inject vk=0xDF down", "Morvik.exe key-inject vk=0xDF up",
                         "device suspend by=power-key"},
                        from))
        << device.journal.Text(from);
    device.Wake();
    QuitAndExpectNoLeaks();
}

TEST_F(DisplayPowerTest, TheDisplaySwitchedOffKeepsTheDeviceAwakeUntilSwitchedOnAgain) {
    StartWith("0000");
    size_t from = device.journal.Size();
    Run(BA_DISPLAY_TOGGLE, 100);
    EXPECT_TRUE(Logged("Morvik.exe display-power state=off value=4", from)) << device.journal.Text(from);
    EXPECT_FALSE(sim::device::DisplayOn(device));
    // Well past the three minutes the device would wait on its own.
    device.RunFor(300000);
    EXPECT_FALSE(device.Asleep());
    std::vector<std::string> resets = Lines("Morvik.exe idle-reset", from);
    // Resets come 15.1 seconds apart, so 19 of them take 286.9 seconds and fit into the five
    // minutes, while a twentieth would need 302.
    ASSERT_GE(resets.size(), 19u);
    for (size_t i = 1; i < resets.size(); ++i) {
        // Find goes by the text of the line, so this relies on the reset lines differing from each
        // other; two equal ones would be found at the same place and give a difference of 0.
        size_t line = Find(resets[i], from);
        size_t previous = Find(resets[i - 1], from);
        EXPECT_EQ(TimeOf(line) - TimeOf(previous), 15100u);
    }

    from = device.journal.Size();
    Run(BA_DISPLAY_TOGGLE, 100);
    EXPECT_TRUE(Logged("Morvik.exe display-power state=on value=1", from)) << device.journal.Text(from);
    EXPECT_FALSE(Flag(&ServiceState::displayOffByService));
    // Long enough for three more resets at the old spacing, had the hold not ended.
    device.RunFor(60000);
    EXPECT_FALSE(Logged("idle-reset", from)) << "nothing holds the device awake any more";
    QuitAndExpectNoLeaks();
}

TEST_F(DisplayPowerTest, TheTimerForgetsTheDisplayOffOnceSomeoneElseSwitchedItOn) {
    StartWith("0000");
    Run(BA_DISPLAY_TOGGLE, 100);
    // The power key: asleep, and at the wake-up the display comes on.
    device.Click(VK_OFF);
    device.RunFor(10);
    ASSERT_TRUE(device.Asleep());
    device.Wake();
    // Just over one timer round of 15.1 seconds, so the timer has run at least once since the
    // wake-up and has had its chance to clear the flag.
    device.RunFor(16000);
    EXPECT_FALSE(Flag(&ServiceState::displayOffByService));
    size_t from = device.journal.Size();
    device.RunFor(60000);
    EXPECT_FALSE(Logged("idle-reset", from)) << device.journal.Text(from);
    QuitAndExpectNoLeaks();
}

TEST_F(DisplayPowerTest, KeepAwakeShowsItsNoticeUntilSwitchedOffAndHoldsTheDeviceAwake) {
    struct Case {
        bool keepAwake;
        bool asleepAfterTenMinutes;
    } cases[] = {{false, true}, {true, false}};  // off first: nothing but the boot came before
    for (const Case& c : cases) {
        SCOPED_TRACE(c.keepAwake ? "keep-awake on" : "keep-awake off");
        StartWith("0000");
        size_t from = device.journal.Size();
        if (c.keepAwake) {
            Run(BA_KEEP_AWAKE_TOGGLE, 100);
            EXPECT_TRUE(Logged("notification-add id=15 priority=0x000001B1 duration=3 flags=0x00000020 "
                               "clsid={85EE47B2-57D7-EEFE-8E7A-36480443D062} title=\"Morvik\" "
                               "html=\"Keeping awake\" icon=yes",
                               from))
                << device.journal.Text(from);
        }
        device.RunFor(600000);
        EXPECT_EQ(device.Asleep(), c.asleepAfterTenMinutes);
        // The position still dates from before the toggle, so this covers the whole ten minutes,
        // although the notice was added with duration=3.
        EXPECT_FALSE(Logged("notification-remove", from)) << "the notice lasts";
        if (c.asleepAfterTenMinutes) {
            size_t suspended = Find("device suspend by=idle idle_s=180", from);
            ASSERT_NE(suspended, std::string::npos) << device.journal.Text(from);
            // From the boot, as the service's start is no input.
            EXPECT_EQ(TimeOf(suspended), 180000u);
            device.Wake();
        } else {
            // From here on only the second toggle can account for a removal.
            from = device.journal.Size();
            Run(BA_KEEP_AWAKE_TOGGLE, 100);
            EXPECT_TRUE(Logged("notification-remove clsid={85EE47B2-57D7-EEFE-8E7A-36480443D062} id=15 found=yes", from))
                << device.journal.Text(from);
            EXPECT_FALSE(Flag(&ServiceState::keepAwake));
        }
        QuitAndExpectNoLeaks();
    }
}

TEST_F(DisplayPowerTest, KeepAwakeLeftOnIsSwitchedOffWhenTheServiceEnds) {
    StartWith("0000");
    Run(BA_KEEP_AWAKE_TOGGLE, 100);
    // Taken after the toggle and before quitting, so the removal found below comes from the
    // service's shutdown, as no second toggle is run.
    size_t from = device.journal.Size();
    QuitAndExpectNoLeaks();
    EXPECT_TRUE(Logged("Morvik.exe notification-remove clsid={85EE47B2-57D7-EEFE-8E7A-36480443D062} id=15 found=yes", from))
        << device.journal.Text(from);
}

TEST_F(DisplayPowerTest, ASoftResetEndsTheServiceAndBootsWithTheStartUpProgramsAgain) {
    StartWith("0002");
    uint32_t boots = device.bootCount;
    // The id is kept, not the name, because a new shell32.exe runs after the reboot: by id the old
    // process is gone, by name the new one is found.
    DWORD shell = device.FindProcessByName(L"shell32.exe")->id;
    size_t from = device.journal.Size();
    Run(BA_SOFT_RESET, 1000);
    EXPECT_FALSE(device.Running(service));
    EXPECT_FALSE(device.Running(shell));
    EXPECT_EQ(device.bootCount, boots + 1);
    EXPECT_TRUE(InOrder({"Morvik.exe notification-add id=10", "Morvik.exe hal-reboot", "device reboot boot=",
                         "Morvik.exe process-exit pid=" + std::to_string(service) + " code=0 by=reboot",
                         "device boot ", "process-start shell32.exe", "process-start cprog.exe"},
                        from))
        << device.journal.Text(from);
    // The notice of the restart is added, but the reboot ends the service before it would take the
    // notice away. With the restart refused, as in the dispatch test, the removal does appear.
    EXPECT_FALSE(Logged("notification-remove", from)) << "the restart comes first";
    EXPECT_NE(device.FindProcessByName(L"shell32.exe"), nullptr);
    EXPECT_NE(device.FindProcessByName(L"cprog.exe"), nullptr);
    EXPECT_EQ(device.FindProcessByName(L"Morvik.exe"), nullptr);
    // The service has already ended with the reboot, so there is nothing left to quit and the
    // leaks are checked directly.
    EXPECT_TRUE(device.Leaks().empty()) << device.journal.Text(from);
    EXPECT_EQ(device.Unmodelled(), 0);
}

}  // namespace

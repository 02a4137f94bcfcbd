// What the uptime window shows of the battery and the statistics as they
// change: a refresh without a change leaves the window alone, an hour of
// sleep counts in the how-long-ago texts but not in the running times, a
// short estimate is a minute, a flags-only sensor its level from the flags,
// and the reset button starts the statistics again.
#include "service/windows/UptimeWindowFixture.h"

#include "service/windows/UptimeLines.h"

namespace {

// Checks the uptime window's lines as label and value pairs, copied out of the running service,
// while the battery, the clock and the settings change. Most tests start the service, let time
// pass or lower the level, open the window and look a value up by its label. Refresh asks the
// service for a refresh and tells whether anything changed; Drop produces the steps an estimate is
// built from. A test that opened the window closes it with Escape before it quits and checks for
// leaks.
struct UptimeWindowLinesTest : UptimeWindowFixture {
    bool Refresh() {
        bool changed = true;
        InService([&] { changed = RefreshUptimeWindow(); });
        return changed;
    }
    // Levels held for 11 seconds each, so that each drop is a step.
    void Drop(std::initializer_list<int> levels) {
        for (int level : levels) {
            device.SetBatteryLevel(level);
            device.RunFor(11000);
        }
    }
};

TEST_F(UptimeWindowLinesTest, ARefreshWithoutAChangeLeavesTheWindowAloneAndANewMinuteChangesIt) {
    StartWith("0000");
    device.RunFor(30000);
    OpenUptime();
    EXPECT_FALSE(Refresh());
    EXPECT_EQ(ValueOf(L"Since full charge"), L"0 min");
    // Together with the 30 seconds before opening this passes one minute. Refresh must then find
    // nothing left to do, which shows that the window had updated itself.
    device.RunFor(31000);
    EXPECT_EQ(ValueOf(L"Since full charge"), L"1 min") << "the window's own refresh";
    EXPECT_FALSE(Refresh());
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();
}

TEST_F(UptimeWindowLinesTest, AnHourOfSleepCountsAsAgoButNotAsRunningTime) {
    StartWith("0000");
    device.RunFor(120000);
    OpenUptime();
    EXPECT_EQ(ValueOf(L"Since full charge"), L"2 min");
    EXPECT_EQ(AgoOf(L"Last full charge"), L"2 min ago");
    device.Suspend();
    // The running time stays at about 122 seconds, still 2 min, while the clock has moved on by an
    // hour more: 1 h 2 min ago.
    device.RunFor(3600000);
    device.Wake();
    device.RunFor(2000);
    ASSERT_TRUE(UptimeOpen());
    EXPECT_EQ(ValueOf(L"Since full charge"), L"2 min");
    EXPECT_EQ(AgoOf(L"Last full charge"), L"1 h 2 min ago");
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();
}

TEST_F(UptimeWindowLinesTest, AnEstimateBelow65SecondsIsAMinute) {
    StartWith("0000", "CriticalCharge 0014\r\n");  // 20 %
    // Ends exactly at the critical charge, where no percent is left to use. The shortest estimate
    // of 65 seconds is shown instead, cut to 1 min.
    Drop({22, 21, 20});
    OpenUptime();
    EXPECT_EQ(ValueOf(L"Estimated remaining"), L"1 min");
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();
}

TEST_F(UptimeWindowLinesTest, AFlagsOnlySensorShowsTheLevelOfTheFlags) {
    StartWith("0000", "ChargeSensor 0001\r\n");
    device.RunFor(7000);
    OpenUptime();
    EXPECT_EQ(ValueOf(L"Battery"), L"On battery, 100%") << "80 % reads high";
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();
}

TEST_F(UptimeWindowLinesTest, BeforeAUsableReadingThereIsNoBatteryLevelToShow) {
    // Set before the start, so that not even the first reading succeeds. The window must open all
    // the same.
    device.faults.Add("GetSystemPowerStatusEx2", "*");
    StartWith("0000");
    OpenUptime();
    ASSERT_TRUE(UptimeOpen());
    std::vector<std::pair<std::wstring, std::wstring>> lines = Shown();
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines.front().first, L"Last full charge") << "no battery, voltage or current line";
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();
}

TEST_F(UptimeWindowLinesTest, LinesThatFallAwayAtTheEndAreAChange) {
    StartWith("0000");
    bool changedAgain = true, changedShorter = false;
    InService([&] {
        UptimeLines lines;
        // Each build compares with the lines already in the structure, so it has to be cleared
        // before the first one.
        ClearUptimeLines(&lines);
        BuildUptimeLines(&lines);
        BuildUptimeLines(&lines);
        changedAgain = lines.changed;
        // The extra line comes last, so the third build agrees with the old lines one by one and
        // differs only in their number.
        AddUptimeLine(&lines, L"a line the next build does not have", L"1");
        BuildUptimeLines(&lines);
        changedShorter = lines.changed;
    });
    EXPECT_FALSE(changedAgain);
    EXPECT_TRUE(changedShorter);
    QuitAndExpectNoLeaks();
}

struct WarmBatteryTest : UptimeWindowLinesTest {
    std::string ProfileName() const override { return ProfileNamed("battery-warm-ppc-phone-wm5.profile"); }
};

TEST_F(WarmBatteryTest, TheTemperatureFollowsTheConfiguredCalibrationAndScale) {
    // 000A is 10 and 006E is 110, and scale 1 is Fahrenheit: 77.0 °F is 25 °C, which this
    // calibration gives for a raw reading of 35.
    StartWith("0000", "Temp0C 000A\r\nTemp100C 006E\r\nTempScale 0001\r\n");
    OpenUptime();
    EXPECT_EQ(ValueOf(L"Temperature"), L"77.0 \u00b0F");
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();
}

TEST_F(UptimeWindowLinesTest, TheResetButtonStartsTheBatteryStatisticsAgain) {
    StartWith("0000");
    Drop({84, 83, 82});
    device.RunFor(60000);
    OpenUptime();
    // ValueOf answers a missing line with a text in parentheses, so another first character means
    // that the line is there. Both values are asserted beforehand, as otherwise the checks after
    // the reset would prove nothing.
    ASSERT_NE(ValueOf(L"Estimated total").front(), L'(');
    ASSERT_NE(ValueOf(L"Since full charge"), L"0 min");
    // Enter sets off the reset button without a tap; the wait that follows lets the service start
    // its statistics again and the window show them.
    device.TypeKey(VK_RETURN);
    device.RunFor(2200);
    EXPECT_TRUE(UptimeOpen());
    EXPECT_EQ(ValueOf(L"Since full charge"), L"0 min");
    EXPECT_EQ(ValueOf(L"Estimated total"), L"(no line Estimated total)") << "no steps to estimate from";
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();
}

}  // namespace

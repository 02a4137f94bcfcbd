// The date and time window: opened by its control message it stays until a
// key or a tap; Enter closes it a second later; it fits the screen's width.
#include "service/windows/TaskWindowFixture.h"

#include "platform/gdi/PixelTest.h"

#include <vector>

namespace {

// Opens the date and time window by its control message or by a wake-up, and checks when it
// closes, what it redraws and how wide it is. A wake-up, with option 0008 set, starts a countdown
// that closes the window, while the message leaves it open until a key or a tap. The tests move
// simulated time forward and look the window up by its class; the drawing tests also read the
// screen's pixels. The last fixture repeats one test over several device profiles.
struct DateTimeWindowTest : TaskWindowFixture {
    void OpenClock() {
        PostToService(WM_BTN_DATE_TIME, 0);
        device.RunFor(200);
    }
    bool ClockOpen() { return WindowOf(L"MorvikDateTimeWindow") != nullptr; }
};

TEST_F(DateTimeWindowTest, ItStaysUntilAKeyOrATapAndEnterClosesItASecondLater) {
    StartWith("0000");
    OpenClock();
    device.RunFor(10000);
    EXPECT_TRUE(ClockOpen()) << "no timeout when opened by its message";
    Key(VK_DOWN);
    EXPECT_FALSE(ClockOpen()) << "any key but Enter at once";

    OpenClock();
    device.TypeKey(VK_RETURN);
    // The 900 ms here and the 200 ms below bracket the one second: open at 0.9 s, gone at 1.1 s.
    device.RunFor(900);
    EXPECT_TRUE(ClockOpen());
    device.RunFor(200);
    EXPECT_FALSE(ClockOpen()) << "Enter after a second";

    OpenClock();
    RECT rect = {};
    HWND clock = WindowOf(L"MorvikDateTimeWindow");
    device.Call([&] { GetWindowRect(clock, &rect); }, L"probe.exe");
    // The point lies five pixels inside the corner just read, so the tap lands on the window
    // wherever it was placed.
    device.PenDown(rect.left + 5, rect.top + 5);
    device.RunFor(50);
    device.PenUp(rect.left + 5, rect.top + 5);
    device.RunFor(50);
    EXPECT_FALSE(ClockOpen()) << "a tap";
    QuitAndExpectNoLeaks();
}

TEST_F(DateTimeWindowTest, AfterAWakeUpItShowsForTwentyTicksUnlessAKeyClosesItFirst) {
    StartWith("0008");
    device.Suspend();
    device.RunFor(60000);
    device.Wake();
    device.RunFor(500);
    EXPECT_TRUE(ClockOpen()) << "opened by the wake-up";
    // This ends about 2.5 s after the wake-up, past the twenty ticks; at roughly two seconds in
    // all, a tick is a tenth of a second.
    device.RunFor(2000);
    EXPECT_FALSE(ClockOpen()) << "closed by the countdown, about two seconds after it opened";

    // Closed early by a key, the countdown still keeps other windows out until it ends.
    device.Suspend();
    device.RunFor(60000);
    device.Wake();
    device.RunFor(500);
    ASSERT_TRUE(ClockOpen());
    Key(VK_DOWN);
    EXPECT_FALSE(ClockOpen());
    // Little more than half a second has passed since the wake-up, so the countdown still has over
    // a second to run.
    PostToService(WM_BTN_TASK_MANAGER, 0);
    device.RunFor(200);
    EXPECT_EQ(WindowOf(L"MorvikTaskManWindow"), nullptr) << "busy until the countdown ends";
    device.RunFor(2500);
    OpenClock();
    EXPECT_TRUE(ClockOpen()) << "its own message opens it again once the countdown ended";
    device.RunFor(5000);
    EXPECT_TRUE(ClockOpen()) << "and then it has no countdown";
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();
}

TEST_F(DateTimeWindowTest, WithoutTheOptionAWakeUpOpensNothing) {
    StartWith("0000");
    device.Suspend();
    device.RunFor(60000);
    device.Wake();
    device.RunFor(500);
    EXPECT_FALSE(ClockOpen());
    QuitAndExpectNoLeaks();
}

// At midnight the weekday changes: the window takes the new texts, measures
// and paints them. The band of the weekday line stays still from second to
// second and changes only then.
TEST_F(DateTimeWindowTest, AtMidnightTheWeekdayLineIsDrawnAnew) {
    // The third field is the weekday, 1 for Monday. Starting at half a second keeps the pictures
    // taken below away from the moment the seconds change.
    const SYSTEMTIME lateMonday = {2026, 12, 1, 21, 23, 59, 57, 500};
    StartWith("0000");
    ASSERT_TRUE(device.SetClock(lateMonday));
    OpenClock();
    HWND clock = WindowOf(L"MorvikDateTimeWindow");
    RECT rect = {};
    device.Call([&] { GetWindowRect(clock, &rect); }, L"probe.exe");
    auto weekdayBand = [&] {
        const sim::gdi::Surface& screen = sim::gdi::Screen(device);
        std::vector<uint16_t> band;
        // The band is 22 rows high, from 8 to 29 below the window's top, and two pixels in from
        // either side. The rectangle is read once, so the bands have the same size and can differ
        // just in their pixels.
        for (int y = rect.top + 8; y < rect.top + 30; ++y)
            for (int x = rect.left + 2; x < rect.right - 2; ++x) band.push_back(screen.At(x, y));
        return band;
    };
    std::vector<uint16_t> monday = weekdayBand();
    device.RunFor(1000);  // 23:59:58.5
    EXPECT_EQ(weekdayBand(), monday) << "the weekday does not move within the day";
    device.RunFor(2000);  // 00:00:00.5
    EXPECT_NE(weekdayBand(), monday) << "Tuesday";
    // The same handle shows that the window was updated in place and not opened again.
    EXPECT_EQ(WindowOf(L"MorvikDateTimeWindow"), clock);
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();
}

struct ScreenCase {
    const char* profile;  // a device profile, or a test profile of this folder
    bool landscape;
    const char* suffix;
};

struct DateTimeScreenTest : DateTimeWindowTest, ::testing::WithParamInterface<ScreenCase> {
    std::string ProfileName() const override {
        std::string name = GetParam().profile;
        // "ppc-vga" holds no ".profile" and is passed on as it is; "ppc-german.profile" becomes a
        // path in this folder.
        return name.find(".profile") == std::string::npos ? name
                                                           : std::string(MORVIK_SOURCE_DIR) + "/tests/service/windows/" + name;
    }
};

TEST_P(DateTimeScreenTest, NoLineIsWiderThanEightNinthsOfTheScreen) {
    if (GetParam().landscape) {
        TurnScreen(DMDO_90);
        device.RunFor(500);
    }
    StartWith("0000");
    OpenClock();
    HWND clock = WindowOf(L"MorvikDateTimeWindow");
    RECT rect = {};
    int screenWidth = 0;
    device.Call([&] {
        GetWindowRect(clock, &rect);
        screenWidth = GetSystemMetrics(SM_CXSCREEN);
    }, L"probe.exe");
    // Dividing first rounds down: a screen of 240 gives 26 x 8 = 208 pixels for the lines, so the
    // window may be 228 wide with the 20 pixels beside them.
    EXPECT_LE(rect.right - rect.left - 20, screenWidth / 9 * 8);
    EXPECT_EQ(rect.left, (screenWidth - (rect.right - rect.left)) / 2) << "centred";
    EXPECT_TRUE(MatchesPicture(sim::gdi::Screen(device), std::string("date-time-") + GetParam().suffix));
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();
}

// The German device writes the date with dots, the time in 24 hours.
INSTANTIATE_TEST_SUITE_P(Screens, DateTimeScreenTest,
                         ::testing::Values(ScreenCase{"ppc-phone-wm5", false, "240x320"},
                                           ScreenCase{"ppc-phone-wm5", true, "320x240"},
                                           ScreenCase{"ppc-vga", false, "480x640"},
                                           ScreenCase{"ppc-german.profile", false, "240x320-german"}),
                         [](const ::testing::TestParamInfo<ScreenCase>& info) {
                             // Test names may not hold a hyphen, so 240x320-german becomes
                             // 240x320_german; the picture's name keeps the hyphen.
                             std::string name = info.param.suffix;
                             for (char& c : name)
                                 if (c == '-') c = '_';
                             return name;
                         });

}  // namespace

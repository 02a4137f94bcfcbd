// The date and time window: opened by its control message it stays until a
// key or a tap; Enter closes it a second later; it fits the screen's width.
#include "service/windows/TaskWindowFixture.h"

#include "platform/gdi/PixelTest.h"

namespace {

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
    device.RunFor(900);
    EXPECT_TRUE(ClockOpen());
    device.RunFor(200);
    EXPECT_FALSE(ClockOpen()) << "Enter after a second";

    OpenClock();
    RECT rect = {};
    HWND clock = WindowOf(L"MorvikDateTimeWindow");
    device.Call([&] { GetWindowRect(clock, &rect); }, L"probe.exe");
    device.PenDown(rect.left + 5, rect.top + 5);
    device.RunFor(50);
    device.PenUp(rect.left + 5, rect.top + 5);
    device.RunFor(50);
    EXPECT_FALSE(ClockOpen()) << "a tap";
    QuitAndExpectNoLeaks();
}

struct DateTimeScreenTest : DateTimeWindowTest, ::testing::WithParamInterface<const char*> {
    std::string ProfileName() const override { return GetParam(); }
};

TEST_P(DateTimeScreenTest, NoLineIsWiderThanEightNinthsOfTheScreen) {
    StartWith("0000");
    OpenClock();
    HWND clock = WindowOf(L"MorvikDateTimeWindow");
    RECT rect = {};
    int screenWidth = 0;
    device.Call([&] {
        GetWindowRect(clock, &rect);
        screenWidth = GetSystemMetrics(SM_CXSCREEN);
    }, L"probe.exe");
    EXPECT_LE(rect.right - rect.left - 20, screenWidth / 9 * 8);
    EXPECT_EQ(rect.left, (screenWidth - (rect.right - rect.left)) / 2) << "centred";
    EXPECT_TRUE(MatchesPicture(sim::gdi::Screen(device), std::string("date-time-") + GetParam()));
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();
}

INSTANTIATE_TEST_SUITE_P(Screens, DateTimeScreenTest, ::testing::Values("ppc-phone-wm5", "ppc-vga"));

}  // namespace

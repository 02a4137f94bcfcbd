// The uptime window: opened by its control message it shows the battery and
// the statistics; its reset button answers a tap and Enter with a second of
// its pressed look and leaves the window open; any other key, a tap beside
// the button or another window in front closes it.
#include "service/windows/UptimeWindowFixture.h"

#include "gdi/Pixels.h"
#include "service/windows/UptimeLayout.h"

namespace {

// Drives the uptime window on a simulated device and judges it from outside, by the pixels on the
// screen, the window's rectangle and whether it is open. The device tests start the service, open
// the window, act on it and let device time pass with RunFor, so that timers and posted messages
// can take effect. They finish with the leak check of QuitAndExpectNoLeaks. The last test needs no
// device and feeds measured line sizes straight to ComputeUptimeLayout.
struct UptimeWindowTest : UptimeWindowFixture {
    uint16_t SystemPixel(int index) {
        COLORREF color = 0;
        // Asked from a process on the device, so the colour is the device's own; PixelOf then
        // gives it the 16-bit form of the screen's pixels, which makes an exact comparison
        // possible.
        device.Call([&] { color = GetSysColor(index); }, L"probe.exe");
        return sim::gdi::PixelOf(color);
    }
    // Inside the button, clear of its frame and its text.
    uint16_t ButtonFace() {
        RECT button = ButtonOnScreen();
        return sim::gdi::Screen(device).At(button.left + 3, (button.top + button.bottom) / 2);
    }
};

enum Press { ByTap, ByEnter };

TEST_F(UptimeWindowTest, TheResetButtonLooksPressedForASecondByATapOrEnterAndTheWindowStays) {
    StartWith("0000");
    uint16_t pressed = SystemPixel(COLOR_HIGHLIGHT), released = SystemPixel(COLOR_BTNFACE);
    for (Press press : {ByTap, ByEnter}) {
        SCOPED_TRACE(press == ByTap ? "tap" : "Enter");
        OpenUptime();
        ASSERT_TRUE(UptimeOpen());
        // Checked before the press as well, so that the pressed colour found later is known to
        // come from the tap or the key.
        EXPECT_EQ(ButtonFace(), released);
        RECT button = ButtonOnScreen();
        if (press == ByTap) device.Tap((button.left + button.right) / 2, (button.top + button.bottom) / 2);
        else device.TypeKey(VK_RETURN);
        // The two runs bracket the second: at 900 ms the button must still look pressed, at 1100
        // ms it must be released.
        device.RunFor(900);
        EXPECT_EQ(ButtonFace(), pressed) << "pressed for the second";
        device.RunFor(200);
        EXPECT_EQ(ButtonFace(), released);
        EXPECT_TRUE(UptimeOpen());
        Key(VK_ESCAPE);
        ASSERT_FALSE(UptimeOpen());
    }
    QuitAndExpectNoLeaks();
}

TEST_F(UptimeWindowTest, AnyOtherKeyATapBesideTheButtonOrAnotherWindowInFrontClosesIt) {
    StartWith("0000");
    enum Closer { KeyDown, KeyEscape, KeyLetter, TapOnButtonEdge, TapInCorner, OtherWindow };
    for (Closer closer : {KeyDown, KeyEscape, KeyLetter, TapOnButtonEdge, TapInCorner, OtherWindow}) {
        SCOPED_TRACE(closer);
        OpenUptime();
        ASSERT_TRUE(UptimeOpen());
        // Both rectangles are read while the window is open, because most of the cases below close
        // it before a position could be asked for.
        RECT button = ButtonOnScreen(), window = WindowRect();
        switch (closer) {
            case KeyDown: Key(VK_DOWN); break;
            case KeyEscape: Key(VK_ESCAPE); break;
            case KeyLetter: Key(0x41); break;
            // Only a tap strictly inside the button presses it.
            case TapOnButtonEdge: Tap(button.left, (button.top + button.bottom) / 2); break;
            // Three pixels in from the corner is still inside the window but off the button, so
            // this is a tap on the window itself.
            case TapInCorner: Tap(window.left + 3, window.top + 3); break;
            case OtherWindow: StartApplication(L"\\Windows\\notes.exe"); break;
        }
        EXPECT_FALSE(UptimeOpen());
    }
    QuitAndExpectNoLeaks();
}

TEST_F(UptimeWindowTest, ASecondToolWindowWaitsUntilTheUptimeWindowHasClosed) {
    StartWith("0000");
    OpenUptime();
    // The 200 ms let the service handle the message, so a missing window means that it was held
    // back and not merely late.
    PostToService(WM_BTN_DATE_TIME, 0);
    device.RunFor(200);
    EXPECT_EQ(WindowOf(L"MorvikDateTimeWindow"), nullptr);
    Key(VK_ESCAPE);
    // Posted again because the test does not rely on the first request being remembered; it only
    // asks that a new one works after the close.
    PostToService(WM_BTN_DATE_TIME, 0);
    device.RunFor(200);
    EXPECT_NE(WindowOf(L"MorvikDateTimeWindow"), nullptr) << "the busy flag is clear again";
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();
}

TEST_F(UptimeWindowTest, ATurnOfTheScreenFitsTheWindowToItsNewShape) {
    StartWith("0000");
    OpenUptime();
    TurnScreen(DMDO_90);
    device.RunFor(200);
    ASSERT_TRUE(UptimeOpen());
    RECT window = WindowRect();
    // The turned screen is 320 wide and 240 high, so the old position, centred for the former
    // width, would fail here.
    EXPECT_EQ(window.left, (320 - (window.right - window.left)) / 2) << "centred across the new width";
    // A strip of 26 pixels stays free at the top and the bottom, which leaves at most 188 of the
    // 240 pixels.
    EXPECT_LE(window.bottom - window.top, 240 - 2 * 26);
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();
}

struct TinyScreenTest : UptimeWindowTest {
    std::string ProfileName() const override { return ProfileNamed("screen-160x120.profile"); }
};

TEST_F(TinyScreenTest, LinesThatFitAtNoSizeStopTheFontAtItsSmallest) {
    StartWith("0000");
    OpenUptime();
    ASSERT_TRUE(UptimeOpen());
    UptimeWindowState state = State();
    // The font shrinks no further than 8 pixels, even though the text still does not fit at that
    // size.
    EXPECT_EQ(state.fontPixels, 8);
    EXPECT_GT(state.valueLineHeight, 0);
    RECT window = WindowRect();
    // Only 120 - 52 = 68 pixels are free, and the window must exceed them; otherwise the profile
    // would not exercise the case of no fitting size.
    EXPECT_GT(window.bottom - window.top, 120 - 2 * 26) << "too tall for the screen, yet readable";
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();
}

// The placement arithmetic over measured lines, on a 240x320 screen.
TEST(UptimeLayoutTest, ColumnsTitlesAndTheButtonGiveTheWidthAndTheScreenTheFit) {
    const UptimeScreen screen = {240, 320, 26, false};
    struct Case {
        const char* what;
        UptimeMeasures measures;  // value line, title line, lines, title, label, value, button text
        int width, labelColumn, top;
        RECT button;
        bool fits;
    } cases[] = {
        {"columns wider than the title", {14, 16, 70, 60, 80, 60, 70}, 165, 84, 104, {40, 84, 124, 105}, true},
        {"a title wider than the columns", {14, 16, 70, 150, 40, 30, 70}, 190, 91, 104, {53, 84, 137, 105}, true},
        {"a button wider than the rest", {14, 16, 70, 0, 40, 30, 150}, 220, 44, 104, {20, 84, 200, 105}, true},
        {"as tall as it may be, below the caption", {14, 16, 226, 0, 80, 60, 70}, 165, 84, 30, {40, 240, 124, 261}, true},
        {"a pixel too tall", {14, 16, 227, 0, 80, 60, 70}, 165, 84, 30, {40, 241, 124, 262}, false},
        {"as wide as the screen", {14, 16, 70, 0, 116, 99, 70}, 240, 120, 104, {78, 84, 162, 105}, true},
        {"its frame beyond the screen", {14, 16, 70, 0, 117, 100, 70}, 242, 121, 104, {79, 84, 163, 105}, false},
    };
    // First row traced: the columns need 80 + 60 and 25 of spacing, so 165; the button's text of
    // 70 gives a button 84 wide, centred at (165 - 84) / 2 = 40, and its top is one value line
    // below the lines, 70 + 14 = 84.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        UptimeLayout layout = ComputeUptimeLayout(&c.measures, &screen);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.left, (240 - c.width) / 2);
        EXPECT_EQ(layout.height, c.measures.linesHeight + 2 * (c.measures.valueLineHeight + 7));
        // A window of 112 is centred at (320 - 112) / 2 = 104. One of 268 would centre at 26, but
        // the expected top is 30, clear of the caption.
        EXPECT_EQ(layout.top, c.top);
        EXPECT_EQ(layout.labelColumn, c.labelColumn);
        EXPECT_EQ(layout.button.left, c.button.left);
        EXPECT_EQ(layout.button.top, c.button.top);
        EXPECT_EQ(layout.button.right, c.button.right);
        EXPECT_EQ(layout.button.bottom, c.button.bottom);
        // The limits are inclusive: a height of 226 + 42 = 268 equals 320 - 2 * 26 and fits, 269
        // does not; a width of 240 fits, 242 does not.
        EXPECT_EQ(layout.fits, c.fits);
    }
    UptimeScreen high = {480, 640, 52, true};
    UptimeMeasures titled = {28, 32, 140, 150, 40, 30, 70};
    EXPECT_EQ(ComputeUptimeLayout(&titled, &high).width, 150 + 40 + 20) << "twice the room for a title's icon";
}

}  // namespace

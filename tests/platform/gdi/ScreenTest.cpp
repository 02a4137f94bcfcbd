// The device's own programs on the screen as a person sees it, compared with
// the committed pictures (PixelTest.h): the Today screen, an application in
// front, each also with the screen turned to landscape, the high-resolution
// device and the Smartphone's home screen.
#include "GdiFixture.h"
#include "PixelTest.h"

#include <vector>

namespace {

struct ScreenTest : GdiFixture {
    void SetUp() override {}
    void Turn(DWORD orientation) {
        Call([&] {
            DEVMODEW mode = {};
            mode.dmSize = sizeof mode;
            mode.dmFields = DM_DISPLAYORIENTATION;
            mode.dmDisplayOrientation = orientation;
            ASSERT_EQ(ChangeDisplaySettingsExW(nullptr, &mode, nullptr, 0, nullptr), DISP_CHANGE_SUCCESSFUL);
        });
    }
};

TEST_F(ScreenTest, TheDevicesOwnProgramsPaintTheScreen) {
    struct Case {
        const char* profile;
        const wchar_t* program;  // started and brought to the front, or null
        DWORD orientation;       // the screen turned to it once all is painted
        const char* picture;
    } cases[] = {
        {"ppc-phone-wm5.profile", nullptr, DMDO_0, "screen-today-240x320"},
        {"ppc-phone-wm5.profile", L"\\Windows\\calendar.exe", DMDO_0, "screen-calendar-240x320"},
        {"ppc-phone-wm5.profile", nullptr, DMDO_90, "screen-today-320x240"},
        {"ppc-phone-wm5.profile", L"\\Windows\\calendar.exe", DMDO_270, "screen-calendar-320x240"},
        {"ppc-vga.profile", nullptr, DMDO_0, "screen-today-480x640"},
        {"smartphone-wm5.profile", nullptr, DMDO_0, "screen-home-smartphone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        Boot(c.profile);
        if (c.program != nullptr) ASSERT_NE(device->Start(c.program), 0u);
        device->RunFor(1000);
        if (c.orientation != DMDO_0) {
            Turn(c.orientation);
            device->RunFor(1000);
        }
        EXPECT_TRUE(MatchesPicture(sim::gdi::Screen(*device), c.picture));
    }
}

TEST_F(ScreenTest, TheTaskBarsClockMovesOnAtTheMinute) {
    Boot("ppc-phone-wm5.profile");
    device->RunFor(1000);  // the clock starts at 08:30:00
    auto clock = [&] {
        const sim::gdi::Surface& screen = sim::gdi::Screen(*device);
        std::vector<uint16_t> pixels;
        for (int y = 0; y < 26; ++y)
            for (int x = 190; x < 240; ++x) pixels.push_back(screen.At(x, y));
        return pixels;
    };
    std::vector<uint16_t> first = clock();
    device->RunFor(58000);
    EXPECT_EQ(clock(), first) << "08:30 until 08:30:59";
    device->RunFor(2000);
    EXPECT_NE(clock(), first) << "08:31";
}

// The task bar's battery gauge: green over a good level, red below a fifth,
// a plus sign on the charger; a level set or a charger plugged shows at once.
TEST_F(ScreenTest, TheTaskBarsBatteryGaugeFollowsTheLevelAndTheCharger) {
    Boot("ppc-phone-wm5.profile");
    device->RunFor(1000);
    constexpr uint16_t kGreen = (0x60 >> 3) << 11 | (0xD0 >> 2) << 5 | 0x40 >> 3;
    constexpr uint16_t kRed = (0xE0 >> 3) << 11 | (0x30 >> 2) << 5 | 0x20 >> 3;
    auto count = [&](uint16_t colour) {
        const sim::gdi::Surface& screen = sim::gdi::Screen(*device);
        int pixels = 0;
        for (int y = 0; y < 26; ++y)
            for (int x = 120; x < 240; ++x) pixels += screen.At(x, y) == colour;
        return pixels;
    };
    auto band = [&] {
        const sim::gdi::Surface& screen = sim::gdi::Screen(*device);
        std::vector<uint16_t> pixels;
        for (int y = 0; y < 26; ++y)
            for (int x = 120; x < 240; ++x) pixels.push_back(screen.At(x, y));
        return pixels;
    };
    int full = count(kGreen);
    EXPECT_GT(full, 0);
    EXPECT_EQ(count(kRed), 0);
    device->SetBatteryLevel(40);
    device->RunFor(100);
    EXPECT_GT(count(kGreen), 0);
    EXPECT_LT(count(kGreen), full) << "less of the gauge filled";
    device->SetBatteryLevel(10);
    device->RunFor(100);
    EXPECT_EQ(count(kGreen), 0);
    EXPECT_GT(count(kRed), 0) << "a low battery in red";
    std::vector<uint16_t> unplugged = band();
    device->PlugCharger(true);
    device->RunFor(100);
    EXPECT_NE(band(), unplugged) << "the plus sign of charging, before the minute is over";
}

}  // namespace

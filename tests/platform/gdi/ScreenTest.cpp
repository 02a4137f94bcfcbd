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

}  // namespace

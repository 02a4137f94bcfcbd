// The uptime window as a person sees it, compared with the committed
// pictures (tests/platform/gdi/PixelTest.h): on battery, charging, fully
// charged and after a restart of the device, on the three screens, in English
// and German.
#include "service/windows/UptimeWindowFixture.h"

#include "platform/gdi/PixelTest.h"

namespace {

enum BatteryStory { OnBattery, Charging, FullyCharged, AfterRestart };

struct PictureCase {
    BatteryStory story;
    const char* profile;  // a device profile, or a test profile of this folder
    bool landscape;
    bool german;
    const char* name;
};

struct UptimeWindowPictureTest : UptimeWindowFixture, ::testing::WithParamInterface<PictureCase> {
    std::string ProfileName() const override { return ProfileNamed(GetParam().profile); }

    // Two minutes of falling charge, a level every 30
    // seconds (before the device would suspend itself), so that the
    // statistics have steps to estimate from.
    void Discharge() {
        for (int level = 84; level >= 81; --level) {
            device.SetBatteryLevel(level);
            device.RunFor(30000);
        }
    }
};

TEST_P(UptimeWindowPictureTest, TheWindowShowsTheBatteryAndTheStatistics) {
    const PictureCase& c = GetParam();
    if (c.landscape) {
        TurnScreen(DMDO_90);
        device.RunFor(500);
    }
    // A calibration of the battery's sensor, so that its reading shows.
    std::string more = "Temp0C 000A\r\nTemp100C 006E\r\n";
    if (c.german) more += "Language 0407\r\n";
    StartWith("0000", more);
    Discharge();
    switch (c.story) {
        case OnBattery:
            break;
        case Charging:
            device.PlugCharger(true);
            device.RunFor(7000);
            break;
        case FullyCharged:
            device.PlugCharger(true);
            device.SetBatteryLevel(100);
            device.RunFor(20000);
            break;
        case AfterRestart:
            device.Reboot();
            device.RunFor(2000);
            if (c.landscape) {
                TurnScreen(DMDO_90);
                device.RunFor(500);
            }
            service = StartService();
            device.RunFor(65000);
            break;
    }
    OpenUptime();
    ASSERT_TRUE(UptimeOpen());
    EXPECT_TRUE(MatchesPicture(sim::gdi::Screen(device), std::string("uptime-") + c.name));
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();
}

INSTANTIATE_TEST_SUITE_P(
    Stories, UptimeWindowPictureTest,
    ::testing::Values(PictureCase{OnBattery, "battery-warm-ppc-phone-wm5.profile", false, false, "battery-240x320"},
                      PictureCase{OnBattery, "ppc-vga-german.profile", false, true, "battery-480x640-de"},
                      PictureCase{Charging, "ppc-phone-wm5", true, false, "charging-320x240"},
                      PictureCase{Charging, "ppc-german.profile", false, true, "charging-240x320-de"},
                      PictureCase{FullyCharged, "ppc-vga", false, false, "full-480x640"},
                      PictureCase{FullyCharged, "ppc-german.profile", true, true, "full-320x240-de"},
                      PictureCase{AfterRestart, "ppc-phone-wm5", false, false, "restart-240x320"},
                      PictureCase{AfterRestart, "ppc-vga-german.profile", false, true, "restart-480x640-de"}),
    [](const ::testing::TestParamInfo<PictureCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '-') ch = '_';
        return name;
    });

}  // namespace

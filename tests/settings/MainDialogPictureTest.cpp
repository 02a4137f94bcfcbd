// The main dialog as the person sees it, compared with the committed
// pictures (platform/gdi/PixelTest.h): the list of buttons with their icons
// and the description of the selected one on the 240x320 Pocket PC, the
// 480x640 one and the Smartphone; each soft key's menu open, the right one
// with a sub-menu and its marks; and the question whether to restart.
#include "SettingsProgramFixture.h"

#include "gdi/GdiState.h"
#include "platform/gdi/PixelTest.h"
#include "settings/ButtonList.h"

namespace {

// Application button 1 opens the task manager on a press and runs a
// program on a hold; End is disabled; volume up sends application button 5.
const char kConfig[] = "Options 0016\r\nOrientation 000b\r\nExec 0001 \\Windows\\calc.exe -x\r\n"
                       "Key 40C1 A0007 a0000 a0000 E0001\r\nKey 0073\r\nKey 0075 K40C5\r\n";

struct Screen {
    const char* profile;
    const char* name;
};

struct MainDialogPictureTest : SettingsProgramFixture, ::testing::WithParamInterface<Screen> {
    std::string ProfileName() const override { return GetParam().profile; }
    std::string Picture(const char* what) const { return std::string("settings-") + what + "-" + GetParam().name; }
    bool Matches(const char* what) { return MatchesPicture(sim::gdi::Screen(device), Picture(what)); }
};

TEST_P(MainDialogPictureTest, TheListTheDescriptionAndBothSoftKeysMenus) {
    WriteConfig(kConfig);
    StartProgram();
    EXPECT_TRUE(Matches("main"));
    Choose(VK_TSOFT1, {L"Save and quit"}, false);
    EXPECT_TRUE(Matches("file-menu"));
    Type(VK_ESCAPE);
    Choose(VK_TSOFT2, {L"Screen rotation"}, false);
    Type(VK_RIGHT);
    EXPECT_TRUE(Matches("options-menu"));
    Type(VK_ESCAPE);
    Type(VK_ESCAPE);
    Type(VK_ESCAPE);
    ExpectEndedWith(0);
}

INSTANTIATE_TEST_SUITE_P(Screens, MainDialogPictureTest,
                         ::testing::Values(Screen{"ppc-phone-wm5", "240x320"}, Screen{"ppc-vga", "480x640"},
                                           Screen{"smartphone-wm5", "smartphone"}),
                         [](const ::testing::TestParamInfo<Screen>& info) { return std::string(info.param.name); });

struct RestartQuestionPictureTest : SettingsProgramFixture {};

// End, taken over when the program started, goes back to the system: the save asks.
TEST_F(RestartQuestionPictureTest, TheQuestionOverTheMainDialog) {
    WriteConfig(kConfig);
    Hook([] { ButtonList()->modes[FindButton(0x0073)] = ModeSystem; });
    StartProgram();
    Choose(VK_TSOFT1, {L"Save and quit"});
    device.RunFor(200);
    ASSERT_EQ(device.OpenMessageBoxes(), 1);
    EXPECT_TRUE(MatchesPicture(sim::gdi::Screen(device), "settings-restart-240x320"));
    device.AnswerMessageBox(IDNO);
    ExpectEndedWith(0);
}

}  // namespace

// The task manager and the action menu as a person sees them, compared with
// the committed pictures (tests/platform/gdi/PixelTest.h): on the default
// screen, turned to landscape, and on the high-resolution device.
#include "service/windows/TaskWindowFixture.h"

#include "platform/gdi/PixelTest.h"
#include "gdi/GdiState.h"

namespace {

struct PictureCase {
    const char* profile;
    bool landscape;
    const char* suffix;
};

struct TaskWindowPictureTest : TaskWindowFixture, ::testing::WithParamInterface<PictureCase> {
    std::string ProfileName() const override { return GetParam().profile; }

    void SetUp() override {
        TaskWindowFixture::SetUp();
        // The texts of the menu's rows are the product's own.
        WriteProductLanguageFile();
        if (GetParam().landscape) {
            TurnScreen(DMDO_90);
            device.RunFor(500);
        }
        StartWith("0000");
        StartApplication(L"\\Windows\\notes.exe");
        StartApplication(L"\\Windows\\poutlook.exe");
        StartApplication(L"\\Windows\\calendar.exe");
    }
    std::string Name(const char* window) const { return std::string(window) + "-" + GetParam().suffix; }
};

TEST_P(TaskWindowPictureTest, TheTaskManagerShowsTheHeaderTheRowsAndTheHighlight) {
    OpenTaskManager();
    Key(VK_DOWN);  // the second application, so that the highlight is not on the first row
    EXPECT_TRUE(MatchesPicture(sim::gdi::Screen(device), Name("task-manager")));
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();
}

TEST_P(TaskWindowPictureTest, TheActionMenuListsTheDefaultActionsAndScrolls) {
    OpenActionMenu();
    Key(VK_DOWN);
    EXPECT_TRUE(MatchesPicture(sim::gdi::Screen(device), Name("action-menu")));
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();
}

INSTANTIATE_TEST_SUITE_P(Screens, TaskWindowPictureTest,
                         ::testing::Values(PictureCase{"ppc-phone-wm5", false, "240x320"},
                                           PictureCase{"ppc-phone-wm5", true, "320x240"},
                                           PictureCase{"ppc-vga", false, "480x640"}),
                         [](const ::testing::TestParamInfo<PictureCase>& info) { return std::string(info.param.suffix); });

}  // namespace

// What the tool windows share: the resolution class, fixed at its first
// question, and the shell's UI font size with its answer from the system
// font where the shell cannot be asked.
#include "service/actions/ActionsFixture.h"

#include "service/windows/ToolWindow.h"

namespace {

struct ScreenCase {
    const char* profile;  // a device profile, or a test profile of this folder
    bool high;
};

struct ResolutionClassTest : ActionsFixture, ::testing::WithParamInterface<ScreenCase> {
    std::string ProfileName() const override {
        std::string name = GetParam().profile;
        return name.find(".profile") == std::string::npos ? name
                                                           : std::string(MORVIK_SOURCE_DIR) + "/tests/service/windows/" + name;
    }
};

TEST_P(ResolutionClassTest, TheLargerSideAbove321PixelsIsHighAndATurnChangesNothing) {
    StartWith("0000");
    bool before = false, after = true;
    InService([&] { before = IsHighResScreen(); });
    TurnScreen(DMDO_90);
    InService([&] { after = IsHighResScreen(); });
    EXPECT_EQ(before, GetParam().high);
    EXPECT_EQ(after, before);
    QuitAndExpectNoLeaks();
}

INSTANTIATE_TEST_SUITE_P(Screens, ResolutionClassTest,
                         ::testing::Values(ScreenCase{"ppc-wm2003", false}, ScreenCase{"screen-321x240.profile", false},
                                           ScreenCase{"screen-240x322.profile", true}, ScreenCase{"ppc-vga", true}));

struct UiMetricTest : ActionsFixture {
    std::string ProfileName() const override { return "ppc-wm2003"; }  // a shell without the UI metric query
};

TEST_F(UiMetricTest, WithoutTheShellsQueryTheSystemFontAnswers) {
    StartWith("0000");
    struct Case {
        int metric;
        DWORD bufferSize;
        DWORD value;     // what the buffer holds afterwards (preset 77)
        DWORD required;  // what requiredSize holds afterwards (preset 0)
    } cases[] = {
        {1, 4, 900, 0},  // lfHeight -12 at 96 dots per inch: 12 pixels are 9 points
        {2, 4, 12, 0},
        {3, 4, 100, 0},
        {4, 4, 77, 0},
        {2, 2, 77, 4},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.metric);
        DWORD value = 77, required = 0;
        LONG result = -1;
        InService([&] { result = GetUiMetric(c.metric, &value, c.bufferSize, &required); });
        EXPECT_EQ(result, 0);
        EXPECT_EQ(value, c.value);
        EXPECT_EQ(required, c.required);
    }
    QuitAndExpectNoLeaks();
}

}  // namespace

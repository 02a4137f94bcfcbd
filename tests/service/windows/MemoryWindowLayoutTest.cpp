// The memory window's arithmetic on its own: the most detailed level that
// fits between the task bar and the menu bar, on both sides of each limit,
// and the columns under a wider title.
#include <gtest/gtest.h>

#include <cstring>

#include "service/windows/MemoryWindowLayout.h"

namespace {

constexpr int kRowPx = 17;

// Three blocks of a title and its total, used and free figures, every row 17 pixels high.
struct Blocks {
    MemoryWindowState state;
    MemoryRowWidths widths;

    explicit Blocks(int blocks = 3) {
        std::memset(&state, 0, sizeof state);
        std::memset(&widths, 0, sizeof widths);
        state.fontPixels = 14;
        state.titleRowHeight = state.valueRowHeight = kRowPx;
        const WORD levels[4] = {LEVEL_FREE, LEVEL_TOTAL, LEVEL_USED, LEVEL_FREE};
        for (int block = 0; block < blocks; ++block)
            for (int i = 0; i < 4; ++i) {
                MemoryRow& row = state.rows[state.count];
                row.level = levels[i];
                std::wcscpy(row.label, i == 0 ? L"Title" : L"Label");
                std::wcscpy(row.value, i == 0 ? L"" : L"1.00 MB");
                widths.title[state.count] = i == 0 ? 60 : 0;
                widths.label[state.count] = i == 0 ? 0 : 30;
                widths.value[state.count] = i == 0 ? 0 : 50;
                ++state.count;
            }
    }
    MemoryLayout On(int width, int height, bool highRes = false) const {
        MemoryScreen screen = {width, height, 26, 26};
        return ComputeMemoryLayout(&state, &widths, &screen, highRes);
    }
};

TEST(MemoryWindowLayoutTest, TheMostDetailedLevelThatFitsBetweenTheBars) {
    // All twelve rows: 12 x 17 + 14 = 218 pixels; from the top at 29 at the
    // least down to the menu bar, 273 pixels of screen hold them. Nine rows
    // (167 pixels) need 222, and the six rows of the free figures stay
    // whatever the screen.
    struct Case {
        int screenHeight;
        int level, top, height;
    } cases[] = {
        {320, LEVEL_USED, 51, 218},  {273, LEVEL_USED, 29, 218},  {272, LEVEL_TOTAL, 52, 167},
        {222, LEVEL_TOTAL, 29, 167}, {221, LEVEL_FREE, 52, 116},  {100, LEVEL_FREE, 29, 116},
    };
    Blocks blocks;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screenHeight);
        MemoryLayout layout = blocks.On(240, c.screenHeight);
        EXPECT_EQ(layout.level, c.level);
        EXPECT_EQ(layout.height, c.height);
        EXPECT_EQ(layout.top, c.top);
    }
}

TEST(MemoryWindowLayoutTest, TheFiguresStandInTheMiddleUnderAWiderTitleAndALongNameStopsAtTheScreen) {
    struct Case {
        const char* name;
        int titleWidth, labelWidth, valueWidth;
        bool highRes;
        int labelColumn, valueColumn, width;
    } cases[] = {
        // Title 60 + 20 for the icon; columns 30 and 50 + 7 between them: 87, wider.
        {"columns wider", 60, 30, 50, false, 30, 57, 107},
        // Title 100 + 20 = 120 against 87: the label column takes half of the 33 more.
        {"title wider", 100, 30, 50, false, 46, 57, 140},
        // 40 for the icon on a high-resolution screen: 140 against 87.
        {"title wider, high resolution", 100, 30, 50, true, 56, 57, 160},
        // A card's long name: the window is as wide as the screen and no wider.
        {"a long name", 900, 30, 50, false, 30 + (220 - 87) / 2, 57, 240},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Blocks blocks(1);
        blocks.widths.title[0] = c.titleWidth;
        for (int i = 1; i < 4; ++i) {
            blocks.widths.label[i] = c.labelWidth;
            blocks.widths.value[i] = c.valueWidth;
        }
        MemoryLayout layout = blocks.On(240, 320, c.highRes);
        EXPECT_EQ(layout.labelColumnWidth, c.labelColumn);
        EXPECT_EQ(layout.valueColumnWidth, c.valueColumn);
        EXPECT_EQ(layout.width, c.width);
        EXPECT_EQ(layout.left, (240 - c.width) / 2);
    }
}

}  // namespace

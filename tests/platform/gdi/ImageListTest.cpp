// Image lists: icons brought to the list's size, kept by index and drawn
// through their masks; each list is a GDI object of its process.
#include "GdiFixture.h"

#include "device/DeviceIcons.h"

namespace {

struct ImageListTest : GdiFixture {};

HICON SystemIcon(uint16_t id) { return LoadIconW(nullptr, MAKEINTRESOURCE(id)); }

TEST_F(ImageListTest, IconsAreAddedAndReplacedByIndex) {
    Call([&] {
        HIMAGELIST list = ImageList_Create(16, 16, ILC_MASK, 2, 2);
        ASSERT_NE(list, nullptr);
        HICON error = SystemIcon(sim::device::kErrorIcon);
        HICON question = SystemIcon(sim::device::kQuestionIcon);
        EXPECT_EQ(ImageList_GetImageCount(list), 0);
        EXPECT_EQ(ImageList_AddIcon(list, error), 0);
        EXPECT_EQ(ImageList_AddIcon(list, question), 1);
        EXPECT_EQ(ImageList_ReplaceIcon(list, 0, question), 0);
        EXPECT_EQ(ImageList_GetImageCount(list), 2);
        // Past the end, an icon that is none, a list that is none: refused.
        EXPECT_EQ(ImageList_ReplaceIcon(list, 2, error), -1);
        EXPECT_EQ(ImageList_AddIcon(list, nullptr), -1);
        int width = 0, height = 0;
        EXPECT_TRUE(ImageList_GetIconSize(list, &width, &height));
        EXPECT_EQ(width, 16);
        EXPECT_EQ(height, 16);
        // The list keeps its own copies: the icons may go.
        DestroyIcon(error);
        DestroyIcon(question);
        Canvas canvas(16, 16);
        EXPECT_TRUE(ImageList_Draw(list, 1, canvas.dc, 0, 0, ILD_NORMAL));
        EXPECT_FALSE(ImageList_Draw(list, 2, canvas.dc, 0, 0, ILD_NORMAL));
        EXPECT_TRUE(ImageList_Destroy(list));
        EXPECT_FALSE(ImageList_Destroy(list));
        EXPECT_EQ(ImageList_GetImageCount(list), 0);
    });
    ExpectClean();
}

TEST_F(ImageListTest, AMaskedListLeavesTheGroundWhereTheIconIsClearAndAnUnmaskedOneDrawsBlack) {
    COLORREF ground = RGB(0xF8, 0x00, 0xF8);
    struct Case {
        UINT flags;
        bool groundShows;
    } cases[] = {{ILC_MASK, true}, {ILC_COLOR16, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flags);
        Call([&] {
            HIMAGELIST list = ImageList_Create(32, 32, c.flags, 1, 1);
            HICON icon = SystemIcon(sim::device::kInformationIcon);
            ASSERT_EQ(ImageList_AddIcon(list, icon), 0);
            DestroyIcon(icon);
            Canvas canvas(32, 32, ground);
            ASSERT_TRUE(ImageList_Draw(list, 0, canvas.dc, 0, 0, ILD_NORMAL));
            // The information sign is round: its corner is clear.
            EXPECT_EQ(GetPixel(canvas.dc, 0, 0), c.groundShows ? ground : RGB(0, 0, 0));
            ImageList_Destroy(list);
        });
    }
    ExpectClean();
}

TEST_F(ImageListTest, SizesOutsideWhatTheDeviceMakesAreRefused) {
    Call([&] {
        for (int size : {0, -16, 257}) {
            EXPECT_EQ(ImageList_Create(size, 16, ILC_MASK, 1, 1), nullptr) << size;
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        }
    });
    ExpectClean();
}

}  // namespace

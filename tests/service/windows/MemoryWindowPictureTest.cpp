// The memory window as a person sees it, compared with the committed pictures
// (tests/platform/gdi/PixelTest.h): without a card, with the profile's card
// and with a card over 4 GB, on the default screen, turned to landscape and
// on the high-resolution device, in English and in German.
#include "service/windows/MemoryWindowFixture.h"

#include "platform/gdi/PixelTest.h"
#include "gdi/GdiState.h"
#include "storage/StorageState.h"

namespace {

enum CardKind { NoCard, ProfileCard, LargeCard };

struct PictureCase {
    const char* profile;
    bool landscape;
    CardKind card;
    bool german;
    const char* name;
};

constexpr uint64_t kMiB = 1024ull * 1024;

struct MemoryWindowPictureTest : MemoryWindowFixture, ::testing::WithParamInterface<PictureCase> {
    std::string ProfileName() const override { return GetParam().profile; }
};

TEST_P(MemoryWindowPictureTest, TheBlocksShowTheirTitlesLabelsAndFigures) {
    const PictureCase& c = GetParam();
    if (c.card != ProfileCard) device.RemoveCard(L"Storage Card");
    if (c.card == LargeCard) {
        device.InsertCard(L"Storage Card", 6144 * kMiB);
        ASSERT_TRUE(sim::storage::SetFreeBytes(device, L"\\Storage Card", 4608 * kMiB));
    }
    if (c.landscape) {
        TurnScreen(DMDO_90);
        device.RunFor(500);
    }
    StartWith("0000", c.german ? "Language 0407\r\n" : "");
    // The object store's figures stay the same when the files on it (the
    // language file) grow or shrink.
    ASSERT_TRUE(sim::storage::SetFreeBytes(device, L"\\", 40 * kMiB));
    OpenMemory();
    ASSERT_TRUE(MemoryOpen());
    EXPECT_TRUE(MatchesPicture(sim::gdi::Screen(device), std::string("memory-") + c.name));
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();
}

// Each case and each screen twice, once in each language.
INSTANTIATE_TEST_SUITE_P(
    Screens, MemoryWindowPictureTest,
    ::testing::Values(PictureCase{"ppc-phone-wm5", false, NoCard, false, "no-card-240x320"},
                      PictureCase{"ppc-phone-wm5", false, LargeCard, false, "large-card-240x320"},
                      PictureCase{"ppc-phone-wm5", true, ProfileCard, true, "card-320x240-de"},
                      PictureCase{"ppc-phone-wm5", true, NoCard, true, "no-card-320x240-de"},
                      PictureCase{"ppc-vga", false, ProfileCard, false, "card-480x640"},
                      PictureCase{"ppc-vga", false, LargeCard, true, "large-card-480x640-de"}),
    [](const ::testing::TestParamInfo<PictureCase>& info) {
        std::string name = info.param.name;
        for (char& ch : name)
            if (ch == '-') ch = '_';
        return name;
    });

}  // namespace

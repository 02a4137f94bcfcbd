// The memory and storage window: its blocks and figures, cards coming and
// going while it is open, fewer figures on a small screen, what closes it,
// and a still window while nothing changes.
#include "service/windows/MemoryWindowFixture.h"

#include <functional>

#include "service/ServiceState.h"
#include "sim/Text.h"
#include "storage/StorageState.h"

namespace {

constexpr uint64_t kMiB = 1024ull * 1024;
constexpr uint64_t kGiB = 1024 * kMiB;

const std::vector<std::wstring> kTwoBlocks = {L"Program memory", L"Total", L"Used", L"Free",
                                              L"Storage",        L"Total", L"Used", L"Free"};

struct MemoryWindowTest : MemoryWindowFixture {
    // The rows of the card named, from its title to the next title.
    std::vector<MemoryRowCopy> CardRows(const std::wstring& name) {
        std::vector<MemoryRowCopy> rows = ShownRows(), card;
        bool inside = false;
        for (const MemoryRowCopy& row : rows) {
            if (row.value.empty()) inside = row.label == name;
            if (inside) card.push_back(row);
        }
        return card;
    }
    // The window lies centred on the screen, below the task bar and above the menu bar.
    void ExpectCentredBetweenTheBars(const RECT& rect) {
        Metrics screen = Screen();
        int width = rect.right - rect.left, height = rect.bottom - rect.top;
        EXPECT_EQ(rect.left, (screen.width - width) / 2);
        EXPECT_EQ(rect.top, std::max((screen.height - height) / 2, screen.caption + 3));
        EXPECT_LE(rect.bottom, screen.height - screen.menu);
    }
};

TEST_F(MemoryWindowTest, WithoutACardItShowsProgramMemoryAndTheObjectStore) {
    device.RemoveCard(L"Storage Card");
    StartWith("0000");
    OpenMemory();
    ASSERT_TRUE(MemoryOpen());
    std::vector<MemoryRowCopy> rows = ShownRows();
    EXPECT_EQ(ShownLabels(), kTwoBlocks);
    MEMORYSTATUS memory = {};
    STORE_INFORMATION store = {};
    InService([&] {
        GlobalMemoryStatus(&memory);
        GetStoreInformation(&store);
    });
    struct Expected {
        int level;
        bool icon;
        std::wstring value;
    } expected[] = {
        {0, true, L""},
        {1, false, FigureOf(memory.dwTotalPhys)},
        {2, false, FigureOf(memory.dwTotalPhys - memory.dwAvailPhys)},
        {0, false, FigureOf(memory.dwAvailPhys)},
        {0, true, L""},
        {1, false, FigureOf(store.dwStoreSize)},
        {2, false, FigureOf(store.dwStoreSize - store.dwFreeSize)},
        {0, false, FigureOf(store.dwFreeSize)},
    };
    ASSERT_EQ(rows.size(), std::size(expected));
    for (size_t i = 0; i < rows.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(rows[i].level, expected[i].level);
        EXPECT_EQ(rows[i].icon, expected[i].icon);
        EXPECT_EQ(rows[i].value, expected[i].value);
    }
    EXPECT_EQ(rows[1].value, L"50.00 MB") << "the profile's program memory";
    ExpectCentredBetweenTheBars(Place());
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();
}

TEST_F(MemoryWindowTest, ACardsFiguresKeepTheirSizeBeyondFourGigabytes) {
    struct Case {
        uint64_t total, free;
        const wchar_t* totalText;
        const wchar_t* usedText;
        const wchar_t* freeText;
    } cases[] = {
        {1 * kGiB, 768 * kMiB, L"1024.00 MB", L"256.00 MB", L"768.00 MB"},
        {4 * kGiB, 4 * kGiB, L"4096.00 MB", L"0.00 MB", L"4096.00 MB"},  // no low 32 bits at all
        {4 * kGiB + 512 * kMiB, 3 * kGiB, L"4608.00 MB", L"1536.00 MB", L"3072.00 MB"},
        {64 * kGiB, 60 * kGiB + 123 * 1024, L"65536.00 MB", L"4095.88 MB", L"61440.12 MB"},
        {2 * 1024 * kGiB, 1024 * kGiB, L"2097152.00 MB", L"1048576.00 MB", L"1048576.00 MB"},
    };
    StartWith("0000");
    OpenMemory();
    for (const Case& c : cases) {
        SCOPED_TRACE(sim::Narrow(c.totalText));
        device.RemoveCard(L"Storage Card");
        device.InsertCard(L"Storage Card", c.total);
        ASSERT_TRUE(sim::storage::SetFreeBytes(device, L"\\Storage Card", c.free));
        device.RunFor(1000);  // the next refresh, while the window stays open
        std::vector<MemoryRowCopy> card = CardRows(L"Storage Card");
        ASSERT_EQ(card.size(), 4u);
        EXPECT_TRUE(card[0].icon) << "the shell's icon of the card";
        EXPECT_EQ(card[1].value, c.totalText);
        EXPECT_EQ(card[2].value, c.usedText);
        EXPECT_EQ(card[3].value, c.freeText);
    }
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();
}

TEST_F(MemoryWindowTest, ACardWhoseSpaceCannotBeReadSaysSoInPlaceOfItsFigures) {
    device.faults.Add("GetDiskFreeSpaceExW", "\\Storage Card");
    StartWith("0000", "Language 0407\r\n");
    OpenMemory();
    std::vector<MemoryRowCopy> card = CardRows(L"Storage Card");
    ASSERT_EQ(card.size(), 2u);
    EXPECT_EQ(card[1].level, 0) << "shown whatever the level";
    EXPECT_EQ(card[1].label, L"Gesamt");
    EXPECT_EQ(card[1].value, L"nicht lesbar");
    EXPECT_EQ(ShownLabels().size(), kTwoBlocks.size() + 2) << "the other blocks keep their figures";
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();
}

TEST_F(MemoryWindowTest, ACardTakenOutOrPutInWhileOpenChangesTheWindowWithinASecond) {
    StartWith("0000");
    OpenMemory();
    RECT withCard = Place();
    ASSERT_EQ(CardRows(L"Storage Card").size(), 4u);

    size_t from = device.journal.Size();
    device.RemoveCard(L"Storage Card");
    device.RunFor(1000);
    EXPECT_EQ(ShownLabels(), kTwoBlocks);
    RECT without = Place();
    EXPECT_LT(without.bottom - without.top, withCard.bottom - withCard.top) << "it shrinks";
    ExpectCentredBetweenTheBars(without);
    EXPECT_TRUE(Logged("Morvik.exe window-moved class=\"MorvikMemoryWindow\"", from));

    device.InsertCard(L"Storage Card");
    device.RunFor(1000);
    EXPECT_EQ(CardRows(L"Storage Card").size(), 4u) << "the same card again, with the same figures";
    RECT back = Place();
    EXPECT_EQ(back.top, withCard.top);
    EXPECT_EQ(back.bottom, withCard.bottom);
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();
}

// On 240x320 the blocks of two cards show every figure; a third card leaves
// no room for the used figures, a fourth none for the totals.
TEST_F(MemoryWindowTest, ManyCardsOnASmallScreenDropTheUsedFiguresFirstThenTheTotals) {
    struct Case {
        const wchar_t* inserted;  // another card, or none
        int level;
    } cases[] = {
        {nullptr, LEVEL_USED}, {L"SD Card", LEVEL_USED}, {L"CF Card", LEVEL_TOTAL},
        {L"Card 4", LEVEL_FREE}, {L"Card 5", LEVEL_FREE}, {L"Card 6", LEVEL_FREE}, {L"Card 7", LEVEL_FREE},
    };
    StartWith("0000");
    OpenMemory();
    int cards = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(cards);
        if (c.inserted != nullptr) {
            device.InsertCard(c.inserted, 2 * kGiB);
            ++cards;
            device.RunFor(1000);
        }
        EXPECT_EQ(Level(), c.level);
        int titles = 0, frees = 0;
        for (const MemoryRowCopy& row : ShownRows()) {
            titles += row.value.empty();
            frees += row.label == L"Free";
        }
        // The list holds 30 rows: the sixth card's free figure does not fit,
        // nor anything of the seventh.
        EXPECT_EQ(titles, std::min(2 + cards, 8));
        EXPECT_EQ(frees, std::min(2 + cards, 7));
        if (cards <= 4) ExpectCentredBetweenTheBars(Place());
    }
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();  // also the icons of the rows that did not fit
}

TEST_F(MemoryWindowTest, TurningTheScreenWhileOpenPlacesTheWindowAnew) {
    StartWith("0000");
    OpenMemory();
    ASSERT_EQ(Level(), LEVEL_USED);
    TurnScreen(DMDO_90);
    device.RunFor(1000);
    EXPECT_EQ(Level(), LEVEL_TOTAL) << "320x240 has no room for the used figures";
    ExpectCentredBetweenTheBars(Place());
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();
}

TEST_F(MemoryWindowTest, AnIdleDeviceShowsAStillWindowAndAChangedFigureRepaintsIt) {
    StartWith("0000");
    OpenMemory();
    HWND window = MemoryWindowHandle();
    device.RunFor(2000);
    int paints = Paints(window);
    EXPECT_GE(paints, 1);
    size_t from = device.journal.Size();
    device.RunFor(20000);
    EXPECT_EQ(Paints(window), paints) << "twenty refreshes, nothing changed";
    EXPECT_FALSE(Logged("window-moved", from));

    // Memory the service itself holds raises the used figure.
    std::wstring usedBefore = ShownRows()[2].value;
    HLOCAL block = nullptr;
    InService([&] { block = LocalAlloc(LMEM_FIXED, 3 * kMiB); });
    device.RunFor(1000);
    EXPECT_EQ(Paints(window), paints + 1);
    EXPECT_NE(ShownRows()[2].value, usedBefore);
    InService([&] { LocalFree(block); });
    device.RunFor(1000);
    EXPECT_EQ(ShownRows()[2].value, usedBefore);
    EXPECT_EQ(Paints(window), paints + 2);
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();
}

struct MemoryWindowClosingTest : MemoryWindowFixture {};

// Notes lies behind the window: the key that closes the window does not
// reach it, and the service is free for the next window.
TEST_F(MemoryWindowClosingTest, AKeyATapOrAPenMoveClosesItAndTheKeyDoesNotReachTheApplicationBehind) {
    struct Case {
        const char* name;
        bool penDownBefore;  // the pen touches Notes before the window opens, and then moves over it
        std::function<void(sim::Device&, POINT)> close;
    } cases[] = {
        {"a key", false, [](sim::Device& d, POINT) { d.TypeKey(VK_DOWN); }},
        {"a tap", false, [](sim::Device& d, POINT middle) { d.Tap(middle.x, middle.y); }},
        {"a pen move", true, [](sim::Device& d, POINT middle) { d.PenMove(middle.x + 1, middle.y); }},
    };
    StartWith("0000");
    StartApplication(L"\\Windows\\notes.exe");
    Metrics screen = Screen();
    POINT middle = {screen.width / 2, screen.height / 2};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.penDownBefore) device.PenDown(middle.x, middle.y);
        OpenMemory();
        ASSERT_TRUE(MemoryOpen());
        device.RunFor(3000);
        ASSERT_TRUE(MemoryOpen()) << "nothing else closes it";
        size_t from = device.journal.Size();
        c.close(device, middle);
        device.RunFor(100);
        EXPECT_FALSE(MemoryOpen());
        // The key's release may come after the window has gone, as on the device; the press never does.
        EXPECT_FALSE(Logged("notes.exe app-key vk=VK_DOWN down", from)) << device.journal.Text(from);
        EXPECT_FALSE(Logged("notes.exe app-char", from)) << device.journal.Text(from);
        if (device.PenIsDown()) device.PenUp(middle.x + 1, middle.y);
        device.RunFor(100);
    }
    OpenMemory();
    EXPECT_TRUE(MemoryOpen()) << "the service is free again";
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();
}

TEST_F(MemoryWindowClosingTest, AnotherWindowInFrontClosesItAndTheServiceOpensTheNextOne) {
    StartWith("0000");
    OpenMemory();
    ASSERT_TRUE(MemoryOpen());
    PostToService(WM_BTN_DATE_TIME, 0);
    device.RunFor(200);
    EXPECT_EQ(WindowOf(L"MorvikDateTimeWindow"), nullptr) << "one tool window at a time";
    StartApplication(L"\\Windows\\notes.exe");
    EXPECT_FALSE(MemoryOpen());
    OpenMemory();
    EXPECT_TRUE(MemoryOpen()) << "the service is free again";
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();
}

}  // namespace

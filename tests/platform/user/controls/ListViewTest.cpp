// The list view as a program and a person use it: an owner-data list asks
// its parent only for the rows that show; the keys and the pen move the focus
// and the selection and tell the parent each change; a tap on the selected
// row and Enter activate it; tap and hold gives the parent GN_CONTEXTMENU;
// LVM_ENSUREVISIBLE and the scroll bar scroll; a changed item count takes
// the selection along; an ordinary list keeps its own items.
#include "ListViewFixture.h"
#include "gdi/GdiState.h"
#include "user/UserState.h"

namespace {

// Without a header the first row starts at the top of the client area. Tests that need a title row
// clear LVS_NOCOLUMNHEADER.
constexpr DWORD kOwnerReport = LVS_REPORT | LVS_SINGLESEL | LVS_SHOWSELALWAYS | LVS_OWNERDATA | LVS_NOCOLUMNHEADER;
// Serves as the state and as its mask, so a call with it sets both bits at once and leaves the
// others alone.
constexpr UINT kBoth = LVIS_SELECTED | LVIS_FOCUSED;

// Gives tests a known start: the first key moves away from item 0, and a first tap on item 0
// already counts as a tap on the selected row.
void SelectFirst(HWND list) { ListView_SetItemState(list, 0, kBoth, kBoth); }

// Adds to the fixture what these tests compare: the parent's records reduced to plain lists, and
// positions in the list turned into points of the screen.
struct ListViewTest : ListViewFixture {
    // Opening the list and selecting item 0 leave notifications and questions behind. They are
    // cleared at the end, so a test sees only what its own steps cause. The cache hints are not
    // cleared; a test that compares them does so itself.
    void OpenOwnerData(int count, DWORD style = kOwnerReport, DWORD extended = LVS_EX_FULLROWSELECT) {
        Open(style, [count, extended](HWND, HWND list) {
            SetUpOwnerData(list, count);
            ListView_SetExtendedListViewStyle(list, extended);
            SelectFirst(list);
        });
        Parent().told.clear();
        Parent().asked.clear();
    }
    // Keeps the order and any repeats, so a comparison with Range also fails when a row is asked
    // for twice.
    std::vector<int> AskedItems() const {
        std::vector<int> items;
        for (const Asked& each : Parent().asked) items.push_back(each.item);
        return items;
    }
    // The end is left out: Range(0, 3) is 0, 1, 2, and Range(3, 3) is empty.
    static std::vector<int> Range(int from, int to) {
        std::vector<int> items;
        for (int item = from; item < to; ++item) items.push_back(item);
        return items;
    }
    // The rows that show, the last perhaps in part.
    int VisibleRows() {
        RECT row{}, client{};
        Send(LVM_GETITEMRECT, static_cast<WPARAM>(Top()), reinterpret_cast<LPARAM>(&row));
        InProgram([&] { GetClientRect(list, &client); });
        int height = row.bottom - row.top;
        // Rounds up, so a row cut off at the bottom counts. With rows 18 high starting at 0 in a
        // client of 100, (100 + 17) / 18 gives 6: five whole rows and one in part. Starting from
        // row.top leaves a header out of the sum. The list must hold at least one row, or the
        // height would be 0.
        return (client.bottom - row.top + height - 1) / height;
    }
    // Measured on the program's own thread through InProgram, like the other direct window calls
    // of these tests.
    RECT Client() {
        RECT client{};
        InProgram([&] { GetClientRect(list, &client); });
        return client;
    }
    // Turns client coordinates of the list into the screen's, which the pen uses. The list must be
    // open, since its window record is read without a check.
    POINT ScreenOf(POINT inList) {
        POINT origin = sim::user::ClientOrigin(*sim::user::FindWindowRecord(list));
        return POINT{origin.x + inList.x, origin.y + inList.y};
    }
    // The changes the parent heard of, as (item, old state, new state).
    std::vector<std::tuple<int, UINT, UINT>> Changes() const {
        // Takes LVN_ITEMCHANGED only, the changes that happened; LVN_ITEMCHANGING, which the
        // parent may refuse, is left out.
        std::vector<std::tuple<int, UINT, UINT>> changes;
        for (const Told& each : Parent().Only(LVN_ITEMCHANGED)) changes.emplace_back(each.item, each.oldState, each.newState);
        return changes;
    }
    // The items in the order they were told, with -1 for a notification that named no row.
    std::vector<int> ItemsOf(UINT code) const {
        std::vector<int> items;
        for (const Told& each : Parent().Only(code)) items.push_back(each.item);
        return items;
    }
    // Builds the journal's line for an act of the person on this list; the id in it has to stay
    // equal to kListId.
    std::string Person(const std::string& kind, const std::string& details) const {
        return "person " + kind + " window=\"List\" class=SysListView32 id=100 " + details;
    }
};

TEST_F(ListViewTest, AnOwnerDataListAsksForTheRowsThatShowAndNoOthers) {
    for (bool pointAtOwnText : {false, true}) {
        SCOPED_TRACE(pointAtOwnText ? "the parent points at its own text" : "the parent fills the buffer");
        OpenOwnerData(100);
        // Set after opening, so the repaint forced below is what puts this way of answering to the
        // test.
        Parent().pointAtOwnText = pointAtOwnText;
        Parent().hints.clear();
        // Makes every visible row due for painting, so the questions that follow cover the whole
        // first page.
        InProgram([&] { InvalidateRect(list, nullptr, TRUE); });
        device.RunFor(10);
        int visible = VisibleRows();
        // The test later updates the row after the top one, which has to be a visible row of its
        // own.
        ASSERT_GT(visible, 2);
        EXPECT_EQ(AskedItems(), Range(0, visible));
        // The hint's last row is included, unlike Range's end: six visible rows give the hint 0 to
        // 5 and the questions Range(0, 6).
        EXPECT_EQ(Parent().hints, (std::vector<std::pair<int, int>>{{0, visible - 1}})) << "told first which rows it asks for";
        for (const Asked& each : Parent().asked) {
            EXPECT_EQ(each.mask, static_cast<UINT>(LVIF_TEXT | LVIF_IMAGE)) << "text and image together, in column 0";
            EXPECT_EQ(each.subItem, 0);
            EXPECT_EQ(each.room, 260);
        }
        std::vector<std::wstring> shown = ShownTexts();
        ASSERT_EQ(shown.size(), static_cast<size_t>(visible));
        EXPECT_EQ(shown.front(), L"Item 0");
        EXPECT_EQ(shown.back(), L"Item " + std::to_wstring(visible - 1));

        // Scrolled, the list asks for the rows that came into view; one row
        // brought up to date is asked for again, one out of view is not.
        Parent().asked.clear();
        Send(LVM_ENSUREVISIBLE, 50, FALSE);
        device.RunFor(10);
        int top = Top();
        // Item 50 becomes the last whole row. With five whole rows a page, the top is 46 and rows
        // 46 to 50 show whole.
        EXPECT_EQ(top, 50 - PerPage() + 1);
        EXPECT_EQ(AskedItems(), Range(top, top + visible));
        // Item 10 lies above the new top, so updating it must cause no question at all.
        for (int item : {top + 1, 10}) {
            Parent().asked.clear();
            Send(LVM_UPDATE, static_cast<WPARAM>(item));
            device.RunFor(10);
            EXPECT_EQ(AskedItems(), item == 10 ? std::vector<int>{} : std::vector<int>{item}) << item;
        }
        // Each pass opens its own dialog, so this one has to be gone first.
        CloseModal();
    }
}

TEST_F(ListViewTest, TheKeysMoveTheFocusAndTheSelectionTogetherAndTellTheParentOfEachChange) {
    OpenOwnerData(100);
    int page = PerPage();
    ASSERT_GT(page, 2);
    // The cases run in one dialog, each from the item where the one before ended, so their order
    // matters. With a page of 5, the first VK_NEXT goes from 0 to 4 and the next to 8, which
    // leaves 4 at the top; VK_PRIOR then returns to 4, and from there to 0.
    struct Case {
        BYTE key;
        int to;  // from the previous case's item
    } cases[] = {
        {VK_DOWN, 1},
        {VK_UP, 0},
        {VK_UP, 0},  // at the top: nothing changes
        {VK_END, 99},
        {VK_DOWN, 99},
        {VK_HOME, 0},
        {VK_NEXT, page - 1},         // to the last row of the page
        {VK_NEXT, 2 * page - 2},     // and from there a page on
        {VK_PRIOR, page - 1},        // to the first row of the page
        {VK_PRIOR, 0},
    };
    int from = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "key " << static_cast<int>(c.key) << " from " << from);
        Parent().told.clear();
        Key(c.key);
        EXPECT_EQ(Selected(), c.to);
        EXPECT_EQ(Focused(), c.to);
        // Together with the next check this places the item among the whole rows, from Top() to
        // Top() + page - 1; a row showing in part would not do.
        EXPECT_LE(Top(), c.to);
        EXPECT_LT(c.to, Top() + page) << "the focused row shows whole";
        if (c.to == from) {
            EXPECT_TRUE(Changes().empty());
        } else {
            // The old item loses both states before the new one gains them, each in a single
            // change. A move is thus two notifications, not four.
            std::vector<std::tuple<int, UINT, UINT>> moved = {{from, kBoth, 0u}, {c.to, 0u, kBoth}};
            EXPECT_EQ(Changes(), moved);
            EXPECT_EQ(Parent().Only(LVN_ITEMCHANGING).size(), 2u);
            EXPECT_TRUE(Logged(Person("control-select", "item=" + std::to_string(c.to) + " text=\"Item " +
                                                            std::to_string(c.to) + "\" by=key")));
        }
        // The next case's expected old item.
        from = c.to;
    }

    // A change the parent refuses leaves the selection where it was.
    Parent().refused = 1;
    Parent().told.clear();
    Key(VK_DOWN);
    EXPECT_EQ(Selected(), 0);
    EXPECT_EQ(Focused(), 0);
    EXPECT_TRUE(Changes().empty());
    CloseModal();
}

TEST_F(ListViewTest, ATapSelectsARowAndATapOnTheSelectedRowActivatesIt) {
    // Each case opens a new list with item 0 selected. That is why a single tap on 0 activates
    // while item 3 needs two taps, unless one-click activation is on.
    struct Case {
        const char* what;
        DWORD extended;
        std::vector<int> taps;
        int selected;
        std::vector<int> activated;
    } cases[] = {
        {"a tap on a row selects it", LVS_EX_FULLROWSELECT, {3}, 3, {}},
        {"a second tap on it activates it", LVS_EX_FULLROWSELECT, {3, 3}, 3, {3}},
        {"a tap on another row moves the selection", LVS_EX_FULLROWSELECT, {3, 5}, 5, {}},
        {"a tap on the row selected before activates it", LVS_EX_FULLROWSELECT, {0}, 0, {0}},
        {"with one-click activation the first tap activates", LVS_EX_FULLROWSELECT | LVS_EX_ONECLICKACTIVATE, {5}, 5, {5}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        OpenOwnerData(20, kOwnerReport, c.extended);
        for (int item : c.taps) TapRow(item);
        EXPECT_EQ(Selected(), c.selected);
        EXPECT_EQ(Focused(), c.selected);
        EXPECT_EQ(ItemsOf(LVN_ITEMACTIVATE), c.activated);
        // The comparison covers every tap, including those that also activate: taps on 3 and 3
        // give two clicks but one activation.
        EXPECT_EQ(ItemsOf(NM_CLICK), c.taps) << "each tap is a click on its row";
        for (int item : c.activated)
            EXPECT_TRUE(Logged(Person("control-activate", "item=" + std::to_string(item) + " text=\"Item " +
                                                             std::to_string(item) + "\" by=pen")));
        EXPECT_TRUE(Parent().Only(GN_CONTEXTMENU).empty()) << "a tap is no tap and hold";
        CloseModal();
    }
}

TEST_F(ListViewTest, EnterActivatesTheSelectedRowAndATapBelowTheRowsDeselectsIt) {
    // The last argument asks for the program's own message loop, so that Enter reaches the list;
    // in a modal dialog the dialog manager would come between.
    Open(kOwnerReport, [](HWND, HWND list) {
        SetUpOwnerData(list, 3);
        SelectFirst(list);
    }, true);
    Parent().told.clear();
    // Moves to item 1, so that the activation below can't be mistaken for one of the first item.
    // What the move itself told is cleared again.
    Key(VK_DOWN);
    Parent().told.clear();
    Key(VK_RETURN);
    // The order counts: the parent hears of the key before the activation it causes.
    EXPECT_EQ(Parent().Codes(), (std::vector<UINT>{NM_RETURN, LVN_ITEMACTIVATE}));
    EXPECT_EQ(ItemsOf(LVN_ITEMACTIVATE), std::vector<int>{1});
    EXPECT_TRUE(Logged(Person("control-activate", "item=1 text=\"Item 1\" by=key")));

    // The focus leaves for the button and comes back with a tap below the rows.
    Parent().told.clear();
    TapOn(ItemOf(dialog, kButtonId));
    // Losing the focus brings no change of state, so the selection is still on item 1 for the tap
    // that follows.
    EXPECT_EQ(Parent().Codes(), std::vector<UINT>{NM_KILLFOCUS});
    RECT client = Client();
    // With only three rows, four pixels above the bottom edge is empty space.
    POINT below = ScreenOf(POINT{20, client.bottom - 4});
    Parent().told.clear();
    device.Tap(below.x, below.y);
    device.RunFor(10);
    // The focus arrives before the tap has any effect on the selection.
    EXPECT_EQ(Parent().Codes().front(), static_cast<UINT>(NM_SETFOCUS));
    EXPECT_EQ(Selected(), -1);
    EXPECT_EQ(Focused(), 1) << "the focus stays on its row";
    // One change only: the selected bit goes and the focused bit stays, so the arrow keys still
    // have a row to start from.
    EXPECT_EQ(Changes(), (std::vector<std::tuple<int, UINT, UINT>>{{1, kBoth, LVIS_FOCUSED}}));
    EXPECT_EQ(ItemsOf(NM_CLICK), std::vector<int>{-1});
    EXPECT_TRUE(Logged(Person("control-select", "item=none by=pen")));
    Parent().told.clear();
    Key(VK_RETURN);
    EXPECT_EQ(Parent().Codes(), std::vector<UINT>{NM_RETURN}) << "nothing selected, nothing activated";
    CloseModal();
}

TEST_F(ListViewTest, HoldingThePenStillOnARowGivesTheParentTheContextMenuOfThatRow) {
    OpenOwnerData(20);
    // All cases share one dialog. The pen is moved sideways only, so it stays on the row it
    // touched, and 4 and 5 pixels lie on either side of the distance allowed.
    struct Case {
        const char* what;
        sim::Ms heldMs;
        int movedPx;
        bool menu;
    } cases[] = {
        {"lifted just before the hold time", kHoldMs - 1, 0, false},
        {"held for the hold time", kHoldMs, 0, true},
        {"moved within the double-tap distance", kHoldMs, 4, true},
        {"moved further", kHoldMs, 5, false},
    };
    int item = 2;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Parent().told.clear();
        POINT at = OnRow(item);
        device.PenDown(at.x, at.y);
        // Moved at once after touching, so the whole hold time passes with the pen at its new
        // place.
        if (c.movedPx != 0) device.PenMove(at.x + c.movedPx, at.y);
        device.RunFor(c.heldMs);
        device.PenUp(at.x + c.movedPx, at.y);
        device.RunFor(10);
        EXPECT_EQ(Selected(), item) << "the pen selects the row it touches";
        std::vector<Told> held = Parent().Only(GN_CONTEXTMENU);
        if (c.menu) {
            ASSERT_EQ(held.size(), 1u);
            EXPECT_EQ(held[0].item, item);
            // The point stays where the pen first touched: in the case moved by 4 pixels it is
            // still at.x, not at.x + 4.
            EXPECT_EQ(held[0].point.x, at.x) << "where the pen went down, on the screen";
            EXPECT_EQ(held[0].point.y, at.y);
            EXPECT_EQ(held[0].from, kListId);
            EXPECT_TRUE(ItemsOf(NM_CLICK).empty()) << "the lift after a hold is no click";
            EXPECT_TRUE(Logged(Person("control-hold", "item=" + std::to_string(item) + " text=\"Item " +
                                                         std::to_string(item) + "\"")));
            EXPECT_TRUE(Logged("gesture window=SysListView32/\"\" at=" + std::to_string(at.x) + "," +
                               std::to_string(at.y) + " result=context-menu"));
        } else {
            EXPECT_TRUE(held.empty());
            // A hold that failed, by time or by movement, ends as an ordinary click on the row.
            EXPECT_EQ(ItemsOf(NM_CLICK), std::vector<int>{item});
        }
        EXPECT_TRUE(ItemsOf(LVN_ITEMACTIVATE).empty());
        // A new row for each case. Pressing the row selected by the case before would activate it
        // on a short lift and upset the check above.
        ++item;
    }
    CloseModal();
}

TEST_F(ListViewTest, TheRedDotsShowRoundThePenWhileItIsHeldAndGoAfter) {
    OpenOwnerData(20);
    POINT at = OnRow(2);
    POINT topDot{at.x, at.y - 14};  // the ring is 14 pixels round the pen on this screen
    // Reads the screen anew at each call, so the same point can be compared before, during and
    // after the hold.
    auto pixel = [&] { return sim::gdi::Screen(device).At(topDot.x, topDot.y); };
    // Noted before the pen goes down, as this is the colour that has to come back.
    uint16_t before = pixel();
    device.PenDown(at.x, at.y);
    // Half the hold time, 400 of 800 ms: long enough for the first dot, too short for the context
    // menu.
    device.RunFor(kHoldMs / 2);
    EXPECT_EQ(pixel(), 0xF800) << "the first dot is red, at the top of the ring";
    device.PenUp(at.x, at.y);
    device.RunFor(10);
    EXPECT_EQ(pixel(), before) << "the row under the dot is painted again";
    CloseModal();
}

TEST_F(ListViewTest, EnsureVisibleScrollsByAsLittleAsShowsTheItemWhole) {
    // With the header the last row shows in part.
    OpenOwnerData(100, kOwnerReport & ~static_cast<DWORD>(LVS_NOCOLUMNHEADER));
    int page = PerPage();
    // The cases about a row in part need one, so the list must show more rows than fit whole.
    ASSERT_LT(page, VisibleRows());
    // Each case scrolls on from the top row the one before left. With a page of 4, item 4 shows in
    // part: allowed so, the top stays 0; asked for whole, it becomes 1. Item 50 then gives 47,
    // item 10 gives 10, item 99 gives 96, and the missing item 100 fails and leaves 96.
    struct Case {
        int item;
        BOOL partialOk;
        BOOL result;
        int top;
    } cases[] = {
        {3, FALSE, TRUE, 0},            // shows already
        {page, TRUE, TRUE, 0},          // in part, and that will do
        {page, FALSE, TRUE, 1},         // whole: a row further
        {50, FALSE, TRUE, 50 - page + 1},
        {10, FALSE, TRUE, 10},          // above: at the top
        {99, FALSE, TRUE, 100 - page},
        {100, FALSE, FALSE, 100 - page},  // no such item
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "item " << c.item << " partial " << c.partialOk);
        EXPECT_EQ(Send(LVM_ENSUREVISIBLE, static_cast<WPARAM>(c.item), c.partialOk), c.result);
        EXPECT_EQ(Top(), c.top);
    }
    CloseModal();
}

TEST_F(ListViewTest, AChangedItemCountKeepsTheSelectionOnlyWhereItsItemIsLeft) {
    OpenOwnerData(30);
    int page = PerPage();
    // The fields are mask, item, sub-item, state and state mask. The message takes the item from
    // its WPARAM, 3 below, so the item field stays 0.
    LVITEMW state{0, 0, 0, kBoth, kBoth};
    Send(LVM_SETITEMSTATE, 3, reinterpret_cast<LPARAM>(&state));
    // Scrolled to the end, so that the smaller count leaves the top row beyond the last item.
    Send(LVM_ENSUREVISIBLE, 29, FALSE);
    ASSERT_EQ(Top(), 30 - page);

    Parent().asked.clear();
    Parent().told.clear();
    Send(LVM_SETITEMCOUNT, 10);
    device.RunFor(10);
    EXPECT_EQ(Send(LVM_GETITEMCOUNT), 10);
    // With a page of 5 the top goes from 25 to 5: the last page of the ten items left.
    EXPECT_EQ(Top(), 10 - page) << "the list scrolls back to show rows";
    // Item 3 is below the new count of 10, so it stays selected even where it is scrolled out of
    // view.
    EXPECT_EQ(Selected(), 3);
    for (int item : AskedItems()) EXPECT_LT(item, 10) << "no row beyond the count is asked for";

    Send(LVM_SETITEMCOUNT, 2);
    device.RunFor(10);
    EXPECT_EQ(Top(), 0);
    EXPECT_EQ(Selected(), -1) << "the selected item went";
    EXPECT_EQ(Focused(), -1);
    EXPECT_EQ(ShownTexts(), (std::vector<std::wstring>{L"Item 0", L"Item 1"}));
    // The notifications were last cleared before the first new count, so this covers both, the one
    // that kept the selection and the one that dropped it.
    EXPECT_TRUE(Changes().empty()) << "the count takes states along silently";
    CloseModal();
}

TEST_F(ListViewTest, TheScrollBarScrollsByARowAPageOrToWhereItsThumbIsDragged) {
    OpenOwnerData(100);
    // The highest top row, at which the last item shows whole at the bottom.
    int page = PerPage(), last = 100 - page;
    RECT client = Client();
    int bar = GetSystemMetrics(SM_CXVSCROLL), arrow = GetSystemMetrics(SM_CYVSCROLL);
    int x = client.right - bar / 2;
    // Taps the middle of the bar at a height in the list's client area and returns the new top
    // row. Each tap starts from where the one before left the list.
    auto tap = [&](int y) {
        POINT at = ScreenOf(POINT{x, y});
        device.Tap(at.x, at.y);
        device.RunFor(10);
        return Top();
    };
    EXPECT_EQ(tap(client.bottom - arrow / 2), 1) << "the lower arrow";
    EXPECT_EQ(tap(arrow / 2), 0) << "the upper arrow";
    // Just above the lower arrow. The thumb is near the upper end while the top row is 0, so this
    // point is track, and a page of rows goes by.
    EXPECT_EQ(tap(client.bottom - arrow - 4), page) << "the track below the thumb";
    EXPECT_TRUE(Logged(Person("control-scroll", "top=" + std::to_string(page) + " by=pen")));
    // Just under the upper arrow. After the page down the thumb has moved off that end, which
    // leaves track there.
    EXPECT_EQ(tap(arrow + 1), 0) << "the track above the thumb";

    // At top row 0 the thumb begins right under the upper arrow, so three pixels below the arrow
    // is on it.
    POINT thumb = ScreenOf(POINT{x, arrow + 3});
    device.PenDown(thumb.x, thumb.y);
    // As far down as the list is high, which is beyond the end of the track from wherever the
    // thumb began.
    device.PenMove(thumb.x, thumb.y + client.bottom);
    device.RunFor(10);
    EXPECT_EQ(Top(), last) << "dragged past the end: at the end";
    device.PenUp(thumb.x, thumb.y + client.bottom);
    device.RunFor(10);
    EXPECT_TRUE(Logged(Person("control-scroll", "top=" + std::to_string(last) + " by=pen")));
    EXPECT_EQ(Selected(), 0) << "scrolling leaves the selection";

    // The program scrolls with the same requests.
    Send(WM_VSCROLL, SB_TOP);
    EXPECT_EQ(Top(), 0);
    // The high word carries the position, and that number becomes the top row.
    Send(WM_VSCROLL, MAKEWPARAM(SB_THUMBPOSITION, 40));
    EXPECT_EQ(Top(), 40);
    // The distance is in pixels: 62 over rows 18 high is 3.4, so the list moves three rows, from
    // 40 to 43.
    Send(LVM_SCROLL, 0, 3 * 18 + 8);
    EXPECT_EQ(Top(), 43) << "to the nearest whole row";
    CloseModal();
}

TEST_F(ListViewTest, AnOrdinaryListKeepsItsItemsAndTellsTheParentOfInsertsAndDeletes) {
    // Without LVS_OWNERDATA the list stores its items, and without LVS_NOCOLUMNHEADER it shows the
    // titles tapped below.
    Open(LVS_REPORT | LVS_SINGLESEL, [](HWND, HWND list) {
        // Writable arrays, as pszText is not const.
        WCHAR name[] = L"Fruit", kind[] = L"Kind";
        LVCOLUMNW column{LVCF_TEXT | LVCF_WIDTH, 0, 100, name};
        ListView_InsertColumn(list, 0, &column);
        column.pszText = kind;
        ListView_InsertColumn(list, 1, &column);
        const wchar_t* fruits[] = {L"Apple", L"Banana", L"Cherry"};
        const wchar_t* kinds[] = {L"pome", L"berry", L"drupe"};
        for (int i = 0; i < 3; ++i) {
            // A writable copy for this insert alone. It is gone after each turn of the loop, so
            // the texts checked later come from the list's own store.
            std::wstring text = fruits[i];
            LVITEMW item{LVIF_TEXT, i};
            item.pszText = text.data();
            ListView_InsertItem(list, &item);
            std::wstring sub = kinds[i];
            ListView_SetItemText(list, i, 1, sub.data());
        }
        // Done once both columns exist, so that column 1 is the last and takes the width column 0
        // leaves.
        ListView_SetColumnWidth(list, 1, LVSCW_AUTOSIZE_USEHEADER);
    });
    device.RunFor(10);
    EXPECT_EQ(ItemsOf(LVN_INSERTITEM), (std::vector<int>{0, 1, 2}));
    // The titles come first, then each row from left to right, so the first row's texts start at
    // index 2.
    EXPECT_EQ(ShownTexts(), (std::vector<std::wstring>{L"Fruit", L"Kind", L"Apple", L"pome", L"Banana", L"berry", L"Cherry",
                                                       L"drupe"}));
    EXPECT_EQ(Send(LVM_GETCOLUMNWIDTH, 1), Client().right - 100) << "the last column fills the rest";
    EXPECT_TRUE(Parent().asked.empty()) << "the list's own texts are not asked for";

    // A tap on a column title.
    RECT first{};
    // The first row's top is the header's lower edge, so half of it is the middle of the header.
    // Column 0 is 100 wide, which puts x = 150 in column 1.
    Send(LVM_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&first));
    POINT title = ScreenOf(POINT{150, first.top / 2});
    device.Tap(title.x, title.y);
    device.RunFor(10);
    EXPECT_EQ(ItemsOf(LVN_COLUMNCLICK), std::vector<int>{1});
    EXPECT_TRUE(Logged(Person("control-click", "column=1 text=\"Kind\"")));

    TapRow(2);
    Parent().told.clear();
    EXPECT_EQ(Send(LVM_DELETEITEM, 0), TRUE);
    EXPECT_EQ(ItemsOf(LVN_DELETEITEM), std::vector<int>{0});
    // Deleting Apple moves each later item down by one, and the selection has to move with its
    // item from 2 to 1.
    EXPECT_EQ(Selected(), 1) << "the selection stays on Cherry";
    WCHAR text[16] = {};
    LVITEMW read{};
    read.pszText = text;
    read.cchTextMax = 16;
    // The result is the number of characters without the closing zero: 6 for "Cherry".
    EXPECT_EQ(Send(LVM_GETITEMTEXTW, 1, reinterpret_cast<LPARAM>(&read)), 6);
    EXPECT_EQ(std::wstring(text), L"Cherry");

    // A text the parent gives is asked for when the row is painted.
    Parent().names = {L"Given"};
    InProgram([&] { ListView_SetItemText(list, 0, 0, LPSTR_TEXTCALLBACKW); });
    device.RunFor(10);
    // Only the text is asked for, unlike in the owner-data test, where the image came with the
    // same question.
    EXPECT_EQ(Parent().asked, (std::vector<Asked>{{0, 0, LVIF_TEXT, 260}}));
    EXPECT_EQ(ShownTexts()[2], L"Given");

    Parent().told.clear();
    Send(LVM_DELETEALLITEMS);
    // One notice for the whole, then one for each of the two items left after the earlier delete.
    EXPECT_EQ(Parent().Codes(), (std::vector<UINT>{LVN_DELETEALLITEMS, LVN_DELETEITEM, LVN_DELETEITEM}));
    EXPECT_EQ(Send(LVM_GETITEMCOUNT), 0);
    EXPECT_EQ(Selected(), -1);
    CloseModal();
}

TEST_F(ListViewTest, AHitTestNamesTheItemAndThePartOfItUnderAPoint) {
    // Opened without full-row select, so the place beyond the column belongs to no item.
    OpenOwnerData(3, kOwnerReport, 0);
    POINT origin = sim::user::ClientOrigin(*sim::user::FindWindowRecord(list));
    // The reverse of ScreenOf: OnRow gives points of the screen, while the hit test takes the
    // list's client coordinates.
    auto inList = [&](POINT screen) { return POINT{screen.x - origin.x, screen.y - origin.y}; };
    struct Case {
        const char* what;
        POINT point;
        int item;
        UINT flags;
    } cases[] = {
        {"the icon", inList(OnRow(1, LVIR_ICON)), 1, LVHT_ONITEMICON},
        {"the label", inList(OnRow(2, LVIR_LABEL)), 2, LVHT_ONITEMLABEL},
        {"below the rows", POINT{20, Client().bottom - 2}, -1, LVHT_NOWHERE},
        {"beyond the column", POINT{205, inList(OnRow(0)).y}, -1, LVHT_NOWHERE},
        {"above the list", POINT{20, -5}, -1, LVHT_ABOVE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        LVHITTESTINFO info{c.point};
        // The item comes back twice, as the result and in the structure, and both have to agree,
        // also on -1.
        EXPECT_EQ(Send(LVM_HITTEST, 0, reinterpret_cast<LPARAM>(&info)), c.item);
        EXPECT_EQ(info.iItem, c.item);
        EXPECT_EQ(info.flags, c.flags);
    }
    CloseModal();
}

TEST_F(ListViewTest, TheSmallImagesGoWithTheListUnlessTheyAreShared) {
    // Zero adds no style, so the first pass is the plain list that owns its images.
    for (DWORD shared : {0u, static_cast<DWORD>(LVS_SHAREIMAGELISTS)}) {
        SCOPED_TRACE(shared ? "shared" : "the list's own");
        OpenOwnerData(3, kOwnerReport | shared);
        // Posted, not sent, so the call returns before the dialog ends; the run below gives the
        // program time to close and exit.
        device.Call([&] { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
        device.RunFor(100);
        EXPECT_FALSE(device.Running(process));
        int left = 0;
        // Adds up the GDI objects of every report, so one image list left behind counts as 1
        // whichever report names it.
        for (const sim::LeakReport& leak : device.Leaks()) left += leak.gdiObjects;
        EXPECT_EQ(left, shared ? 1 : 0) << "a shared image list is the program's to destroy";
        EXPECT_EQ(device.Unmodelled(), 0) << device.journal.Text();
    }
}

}  // namespace

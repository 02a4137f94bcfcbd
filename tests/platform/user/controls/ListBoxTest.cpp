// List boxes under the person's keys and pen: the keys within the ends of
// the list, a tap and a drag, a double tap, the notifications with and
// without LBS_NOTIFY, the scroll bar's arrows, track and thumb, lists that
// select several items, and the journal's lines of what the person did.
#include <algorithm>

#include "../dialogs/DialogTestProgram.h"
#include "ControlTexts.h"

namespace {

// SetUp registers Fill and then opens a dialog with four list boxes, which Fill loads while the
// dialog initialises. The tests press keys, tap or drag through the device, then compare the
// list's own answers with the notifications in the log and the lines in the journal. Positions are
// worked out from the live windows, and expected page steps from the number of rows that show, so
// the checks do not depend on a fixed font height. Taps are spaced in time, because two close
// together on one item count as a double tap.
constexpr WORD kList = 10, kQuiet = 11, kMany = 12, kExtended = 13;

const wchar_t* const kFruits[] = {L"Apple", L"Banana", L"Cherry", L"Date", L"Elder", L"Fig",
                                  L"Grape", L"Honeydew", L"Kiwi", L"Lemon", L"Mango", L"Nectarine"};
// Must match the number of names above: Fill indexes the array up to this count, and the key and
// scroll tests take the last item as this minus one.
constexpr int kFruitCount = 12;

const TemplateBuilder& Lists() {
    static TemplateBuilder built = [] {
        TemplateBuilder b(WS_POPUP | WS_CAPTION, 0, 20, 152, 130, L"Lists", 8, L"MS Shell Dlg");
        DWORD list = WS_VISIBLE | WS_TABSTOP | WS_BORDER;
        b.Item(list | WS_VSCROLL | LBS_NOTIFY, 4, 4, 70, 60, kList, 0x0083, L"")
            .Item(list, 78, 4, 70, 30, kQuiet, 0x0083, L"")
            .Item(list | WS_VSCROLL | LBS_NOTIFY | LBS_MULTIPLESEL, 4, 68, 70, 40, kMany, 0x0083, L"")
            .Item(list | LBS_NOTIFY | LBS_EXTENDEDSEL, 78, 68, 70, 40, kExtended, 0x0083, L"")
            .Item(WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 78, 40, 40, 14, IDOK, 0x0080, L"OK");
        return b;
    }();
    return built;
}

// Runs for every dialog message but acts only on WM_INITDIALOG, returning false for the rest. The
// first list gets all twelve names, more than it can show, so that it scrolls; the quiet one gets
// three and the two lists of several get six each.
bool Fill(HWND dialog, UINT message, WPARAM, LPARAM, BOOL* answer) {
    if (message != WM_INITDIALOG) return false;
    for (int i = 0; i < kFruitCount; ++i) {
        LPARAM text = reinterpret_cast<LPARAM>(kFruits[i]);
        SendDlgItemMessageW(dialog, kList, LB_ADDSTRING, 0, text);
        if (i < 3) SendDlgItemMessageW(dialog, kQuiet, LB_ADDSTRING, 0, text);
        if (i < 6) SendDlgItemMessageW(dialog, kMany, LB_ADDSTRING, 0, text);
        if (i < 6) SendDlgItemMessageW(dialog, kExtended, LB_ADDSTRING, 0, text);
    }
    *answer = FALSE;  // the focus stays where the tests put it
    return true;
}

struct ListBoxTest : DialogFixture {
    void SetUp() override {
        DialogFixture::SetUp();
        // Has to be set before the dialog opens, since WM_INITDIALOG comes only once and the lists
        // would stay empty.
        Heard().handle = &Fill;
        OpenModal(Lists().Get(), L"Lists");
    }
    LRESULT Send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        LRESULT result = 0;
        device.Call([&] { result = SendDlgItemMessageW(dialog, id, message, wParam, lParam); });
        return result;
    }
    size_t Count(int id, int code) {
        std::vector<int> codes = Heard().Commands(id);
        return static_cast<size_t>(std::count(codes.begin(), codes.end(), code));
    }
    // With TRUE as the last argument, WM_NEXTDLGCTL takes the control's window handle and moves
    // the focus to it. No tap is needed, so no item gets selected on the way.
    void Focus(int id) {
        device.Call([&] { SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, id)), TRUE); });
        device.RunFor(10);
    }
    // Zero means no second key. Otherwise that key is held around the stroke, as Shift is when a
    // range is extended.
    void Key(BYTE key, BYTE held = 0) {
        if (held != 0) device.Press(held);
        device.TypeKey(key);
        if (held != 0) device.Release(held);
        device.RunFor(10);
    }
    // Taps an item where it shows; waits long enough after that the next tap is no double tap.
    void TapItem(int id, int item, sim::Ms after = 600) {
        POINT at = ScreenPointOf(ItemOf(dialog, id), item);
        // A negative x stands for an item that is scrolled out of sight. The assertion leaves only
        // this helper; the calling test goes on with its next line.
        ASSERT_GE(at.x, 0) << "item " << item << " does not show";
        device.Tap(at.x, at.y);
        device.RunFor(after);
    }
    // The rows that show whole in the first list.
    int Rows() {
        // A client rectangle starts at zero, so its bottom is its height; the integer division
        // drops a row that shows only in part.
        RECT client = sim::user::ClientRect(*sim::user::FindWindowRecord(ItemOf(dialog, kList)));
        return client.bottom / static_cast<int>(Send(kList, LB_GETITEMHEIGHT));
    }
    POINT ScreenOf(int id, int x, int y) {
        POINT origin = sim::user::ClientOrigin(*sim::user::FindWindowRecord(ItemOf(dialog, id)));
        return POINT{origin.x + x, origin.y + y};
    }
    // The array has room for 16 items, more than the six these lists hold. LB_GETSELITEMS answers
    // LB_ERR for a list of one selection, and the maximum with zero turns that into an empty
    // result instead of a negative length.
    std::vector<int> Selected(int id) {
        int items[16] = {};
        LRESULT count = Send(id, LB_GETSELITEMS, 16, reinterpret_cast<LPARAM>(items));
        return std::vector<int>(items, items + std::max<LRESULT>(0, count));
    }
};

TEST_F(ListBoxTest, TheKeysMoveTheSelectionWithinTheEndsOfTheList) {
    int rows = Rows();
    // With only two rows a page down from the first item would land on item 1, just as the Down
    // key does. With all twelve showing, nothing would scroll.
    ASSERT_GT(rows, 2);
    ASSERT_LT(rows, kFruitCount);
    // Start item, key and expected item. A page moves by one row less than the list shows: with 5
    // rows, Page Down goes from 0 to 4 and Page Up from 11 to 7. Steps past an end stop at that
    // end, and a letter whose only match is the current item comes round to it again.
    struct Case {
        int from;
        BYTE key;
        int to;
    } cases[] = {
        {0, VK_UP, 0},
        {0, VK_DOWN, 1},
        {kFruitCount - 1, VK_DOWN, kFruitCount - 1},
        {3, VK_LEFT, 2},
        {3, VK_RIGHT, 4},
        {5, VK_HOME, 0},
        {5, VK_END, kFruitCount - 1},
        {0, VK_NEXT, rows - 1},
        {kFruitCount - 1, VK_NEXT, kFruitCount - 1},
        {kFruitCount - 1, VK_PRIOR, kFruitCount - rows},
        {1, VK_PRIOR, 0},
        {0, 'K', 8},  // the next item that begins with the letter
        {8, 'K', 8},
    };
    Focus(kList);
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.from << " key " << int(c.key));
        // Places the start without a key. The program's own selection is not notified, and the log
        // is cleared afterwards in any case, so the count below belongs to the key alone.
        Send(kList, LB_SETCURSEL, static_cast<WPARAM>(c.from));
        Heard().messages.clear();
        Key(c.key);
        int top = static_cast<int>(Send(kList, LB_GETTOPINDEX));
        EXPECT_EQ(Send(kList, LB_GETCURSEL), c.to);
        EXPECT_EQ(Count(kList, LBN_SELCHANGE), c.to != c.from ? 1u : 0u) << "told only when it changed";
        EXPECT_TRUE(c.to >= top && c.to < top + rows) << "scrolled so that the selection shows";
    }
    EXPECT_TRUE(Logged("person control-select window=\"Lists\" class=LISTBOX id=10 item=8 text=\"Kiwi\" by=key"));
    CloseModal();
}

TEST_F(ListBoxTest, ATapSelectsADragMovesTheSelectionAndOnlyLbsNotifyTellsTheParent) {
    struct Case {
        int id;
        size_t told;
    } cases[] = {{kQuiet, 0}, {kList, 1}};  // the first list has the focus when the dialog opens
    // The quiet list goes first so that each tap really moves the focus: away from the first list,
    // then back to it. In the other order the first list would already have the focus and would
    // report no LBN_SETFOCUS.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Heard().messages.clear();
        TapItem(c.id, 2);
        EXPECT_EQ(Send(c.id, LB_GETCURSEL), 2);
        EXPECT_EQ(Count(c.id, LBN_SELCHANGE), c.told);
        EXPECT_EQ(Count(c.id, LBN_SETFOCUS), 1u) << "the focus is told with or without LBS_NOTIFY";
        TapItem(c.id, 2);
        EXPECT_EQ(Count(c.id, LBN_SELCHANGE), c.told) << "a tap on the selected item changes nothing";
    }
    EXPECT_EQ(Count(kQuiet, LBN_KILLFOCUS), 1u) << "when the second tap took the focus to the first list";
    EXPECT_TRUE(Logged("person control-select window=\"Lists\" class=LISTBOX id=11 item=2 text=\"Cherry\" by=pen"));

    // A drag: the selection follows the pen and is told once, at the lift.
    Heard().messages.clear();
    // From item 3 to item 5. The selection is at 3 as soon as the pen is down, yet nothing is
    // reported until it lifts.
    POINT from = ScreenPointOf(ItemOf(dialog, kList), 3), to = ScreenPointOf(ItemOf(dialog, kList), 5);
    device.PenDown(from.x, from.y);
    device.RunFor(10);
    EXPECT_EQ(Send(kList, LB_GETCURSEL), 3);
    device.PenMove(to.x, to.y);
    device.RunFor(10);
    EXPECT_EQ(Count(kList, LBN_SELCHANGE), 0u);
    device.PenUp(to.x, to.y);
    device.RunFor(10);
    EXPECT_EQ(Send(kList, LB_GETCURSEL), 5);
    EXPECT_EQ(Count(kList, LBN_SELCHANGE), 1u);

    Send(kList, LB_SETCURSEL, 0);
    EXPECT_EQ(Count(kList, LBN_SELCHANGE), 1u) << "the program's selection is not told";
    CloseModal();
}

TEST_F(ListBoxTest, TwoTapsOnAnItemCloseTogetherAreADoubleTap) {
    // A wait of 100 after the first tap leaves the second near enough in time to pair with it. The
    // default wait of 600 is too long for that, and keeps the later pairs of taps from joining on
    // to this one.
    TapItem(kList, 1, 100);
    TapItem(kList, 1);
    EXPECT_EQ(Count(kList, LBN_DBLCLK), 1u);
    EXPECT_EQ(Count(kList, LBN_SELCHANGE), 1u) << "the first tap selected it, the second only told of the double tap";
    EXPECT_TRUE(Logged("person control-double-tap window=\"Lists\" class=LISTBOX id=10 item=1 text=\"Banana\""));
    TapItem(kList, 1, 600);
    TapItem(kList, 1);
    EXPECT_EQ(Count(kList, LBN_DBLCLK), 1u) << "too far apart in time";
    // Quick enough for a double tap, but on two different rows, so both are plain taps and the
    // selection ends on the second one.
    TapItem(kList, 2, 100);
    TapItem(kList, 3);
    EXPECT_EQ(Count(kList, LBN_DBLCLK), 1u) << "too far apart on the screen";
    EXPECT_EQ(Send(kList, LB_GETCURSEL), 3);
    CloseModal();
}

TEST_F(ListBoxTest, TheScrollBarScrollsByARowByAPageAndWithItsThumb) {
    HWND list = ItemOf(dialog, kList);
    RECT client = sim::user::ClientRect(*sim::user::FindWindowRecord(list));
    int rows = Rows(), bar = GetSystemMetrics(SM_CXVSCROLL), arrow = GetSystemMetrics(SM_CYVSCROLL);
    EXPECT_EQ(client.bottom % Send(kList, LB_GETITEMHEIGHT), 0) << "as tall as its whole rows";
    RECT row{};
    Send(kList, LB_GETITEMRECT, 1, reinterpret_cast<LPARAM>(&row));
    EXPECT_EQ(row.right, client.right - bar) << "the items leave the scroll bar its room";
    // Takes client coordinates of the list. The wait keeps two taps on the scroll bar from being
    // taken as a double tap.
    auto tap = [&](int x, int y) {
        POINT at = ScreenOf(kList, x, y);
        device.Tap(at.x, at.y);
        device.RunFor(600);
    };
    // The middle of the bar across, and the highest index that can stand at the top while every
    // row stays filled: with 5 rows showing, 12 - 5 = 7.
    int x = client.right - bar / 2, last = kFruitCount - rows;
    tap(x, client.bottom - arrow / 2);
    EXPECT_EQ(Send(kList, LB_GETTOPINDEX), 1);
    EXPECT_EQ(WordsOf(list).front(), L"Banana");
    tap(x, client.bottom - arrow - 2);  // the track just above the lower arrow, below the thumb
    // A page is one row less than what shows, and stops at the last possible top. With 5 rows, 1 +
    // 4 = 5 lies below the limit of 7; with 7 rows, 1 + 6 = 7 would be held at 5.
    int paged = std::min(1 + rows - 1, last);
    EXPECT_EQ(Send(kList, LB_GETTOPINDEX), paged);
    tap(x, arrow / 2);
    EXPECT_EQ(Send(kList, LB_GETTOPINDEX), paged - 1);
    // At the top the thumb begins where the track does; dragged past the end
    // of the track it shows the last items.
    Send(kList, LB_SETTOPINDEX, 0);
    // Begins three pixels below the upper arrow, on the thumb, and ends 40 pixels below the list,
    // so the drag must keep working after the pen has left the window.
    POINT thumb = ScreenOf(kList, x, arrow + 3), end = ScreenOf(kList, x, client.bottom + 40);
    device.PenDown(thumb.x, thumb.y);
    device.PenMove(end.x, end.y);
    device.PenUp(end.x, end.y);
    device.RunFor(10);
    EXPECT_EQ(Send(kList, LB_GETTOPINDEX), last);
    EXPECT_EQ(WordsOf(list).back(), L"Nectarine");
    // Nothing in this test has tapped an item, so any selection here would come from the scroll
    // bar.
    EXPECT_EQ(Send(kList, LB_GETCURSEL), LB_ERR) << "scrolling selects nothing";
    EXPECT_TRUE(Logged("person control-scroll window=\"Lists\" class=LISTBOX id=10 top=1"));

    // Items that all fit need no scroll bar.
    Send(kList, LB_RESETCONTENT);
    device.Call([&] { SendDlgItemMessageW(dialog, kList, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(L"One")); });
    Send(kList, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&row));
    EXPECT_EQ(row.right, client.right);
    CloseModal();
}

TEST_F(ListBoxTest, AListOfSeveralTakesTapsAsTogglesOrWithShiftAsARange) {
    // LBS_MULTIPLESEL: a tap or Space turns an item over; the arrows move only the focus.
    TapItem(kMany, 1);
    TapItem(kMany, 3);
    EXPECT_EQ(Selected(kMany), (std::vector<int>{1, 3}));
    TapItem(kMany, 1);
    EXPECT_EQ(Selected(kMany), std::vector<int>{3});
    // The last tap was on item 1 and left the focus there, although it turned that item off. Down
    // therefore moves the focus to 2, and Space then turns item 2 on.
    Key(VK_DOWN);
    EXPECT_EQ(Send(kMany, LB_GETCARETINDEX), 2);
    EXPECT_EQ(Selected(kMany), std::vector<int>{3});
    Key(VK_SPACE);
    EXPECT_EQ(Selected(kMany), (std::vector<int>{2, 3}));
    EXPECT_EQ(Send(kMany, LB_GETSELCOUNT), 2);
    // Three taps and one Space; the Down key between them changed no selection and is not counted.
    EXPECT_EQ(Count(kMany, LBN_SELCHANGE), 4u);
    EXPECT_EQ(Send(kMany, LB_SETCURSEL, 0), LB_ERR) << "a list of several is set with LB_SETSEL";
    EXPECT_TRUE(Logged("person control-select window=\"Lists\" class=LISTBOX id=12 item=2 text=\"Cherry\" selected=yes by=key"));

    // LBS_EXTENDEDSEL: a tap selects one item, Shift extends from it.
    TapItem(kExtended, 2);
    // Item 2 stays the fixed end of the range while the other end goes to 3 and then 4. The plain
    // tap that follows drops the whole range.
    Key(VK_DOWN, VK_SHIFT);
    Key(VK_DOWN, VK_SHIFT);
    EXPECT_EQ(Selected(kExtended), (std::vector<int>{2, 3, 4}));
    TapItem(kExtended, 1);
    EXPECT_EQ(Selected(kExtended), std::vector<int>{1});
    EXPECT_EQ(Send(kList, LB_GETSELCOUNT), LB_ERR) << "a list of one has no count of selected items";
    CloseModal();
}

}  // namespace

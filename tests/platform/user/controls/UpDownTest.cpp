// Up-down controls: the range either way round and its ends with and
// without UDS_WRAP, the buddy's text written and read back, a step the
// parent refuses or changes, the place beside the buddy, the buddy's arrow
// keys, an arrow held down, and a list box stepped as the Smartphone's
// spinner.
#include <algorithm>

#include "../dialogs/DialogTestProgram.h"

namespace {

// Drives up-down controls in a modal dialog on a simulated device and checks their position, their
// buddy's text and what the parent hears. The fixture hands Handle to the dialog before opening
// it; Handle fills the list, makes the spinner and answers UDN_DELTAPOS from the shared
// DeltaAnswer. The tests set range and position by message, tap or hold an arrow with the pen,
// then read the state back. The dialog's messages gather in Heard(), so a test clears it just
// before the taps it counts.
constexpr WORD kNumber = 10, kSpin = 11, kPlain = 12, kBare = 13, kChoices = 14, kSpinner = 15;

// Built on the first call and kept for the whole run. The order of the items matters:
// UDS_AUTOBUDDY takes the control made just before, so kSpin gets kNumber and kBare gets kPlain.
const TemplateBuilder& UpDowns() {
    static TemplateBuilder built = [] {
        TemplateBuilder b(WS_POPUP | WS_CAPTION, 0, 20, 150, 90, L"Numbers", 8, L"MS Shell Dlg");
        DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL;
        // The two pairs differ on purpose: kSpin sits against its buddy, takes its arrow keys and
        // groups thousands, while kBare wraps, writes plain digits and leaves its buddy's width
        // and keys alone.
        b.Item(edit, 4, 4, 60, 12, kNumber, 0x0081, L"")
            .Item(WS_VISIBLE | UDS_SETBUDDYINT | UDS_ALIGNRIGHT | UDS_AUTOBUDDY | UDS_ARROWKEYS, 0, 0, 10, 12, kSpin,
                  L"msctls_updown32", L"")
            .Item(edit, 4, 20, 60, 12, kPlain, 0x0081, L"")
            .Item(WS_VISIBLE | UDS_SETBUDDYINT | UDS_AUTOBUDDY | UDS_NOTHOUSANDS | UDS_WRAP, 70, 20, 10, 12, kBare,
                  L"msctls_updown32", L"")
            .Item(WS_VISIBLE | WS_TABSTOP | WS_BORDER, 4, 36, 60, 12, kChoices, 0x0083, L"")
            .Item(WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 100, 4, 40, 14, IDOK, 0x0080, L"OK");
        return b;
    }();
    return built;
}

// What the parent answers to UDN_DELTAPOS: 0 lets the step be, otherwise refused; a new delta when set.
struct Answer {
    LRESULT refuse = 0;
    // 0 means "leave the step as it is", so a change to a delta of 0 can't be asked for here.
    int delta = 0;
};
// Handle is a plain function with no captures, so the test and the dialog share their answer
// through this one static. It outlives a test, which is why SetUp and TearDown both reset it.
Answer& DeltaAnswer() {
    static Answer answer;
    return answer;
}

// Returns true, with answer filled in, for the two messages it deals with; for others it returns
// false and leaves answer untouched.
bool Handle(HWND dialog, UINT message, WPARAM, LPARAM lParam, BOOL* answer) {
    if (message == WM_INITDIALOG) {
        HWND list = GetDlgItem(dialog, kChoices);
        for (const wchar_t* text : {L"One", L"Two", L"Three"}) SendMessageW(list, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text));
        SendMessageW(list, LB_SETCURSEL, 0, 0);
        // The list must exist, with its items and selection, before the spinner is made on it.
        // Range and position are passed as 0, yet the spinner is expected to go through all three
        // items.
        CreateUpDownControl(WS_CHILD | WS_VISIBLE | UDS_HORZ | UDS_ARROWKEYS | UDS_ALIGNRIGHT | UDS_WRAP, 0, 0, 24, 10,
                            dialog, kSpinner, nullptr, list, 0, 0, 0);
        *answer = FALSE;
        return true;
    }
    if (message == WM_NOTIFY && reinterpret_cast<NMHDR*>(lParam)->code == UDN_DELTAPOS) {
        NMUPDOWN* change = reinterpret_cast<NMUPDOWN*>(lParam);
        // The control's own structure is changed in place, so the new delta is there when the
        // notification returns.
        if (DeltaAnswer().delta != 0) change->iDelta = DeltaAnswer().delta;
        // A dialog procedure's return value only says that the message was handled; the
        // notification's result goes through DWL_MSGRESULT. It is written for 0 as well, so that
        // an earlier refusal does not linger.
        SetWindowLongW(dialog, DWL_MSGRESULT, static_cast<LONG>(DeltaAnswer().refuse));
        *answer = TRUE;
        return true;
    }
    return false;
}

struct UpDownTest : DialogFixture {
    // The handler and a fresh answer must be in place before OpenModal, because WM_INITDIALOG
    // comes while the dialog is being made.
    void SetUp() override {
        DialogFixture::SetUp();
        DeltaAnswer() = Answer{};
        Heard().handle = &Handle;
        OpenModal(UpDowns().Get(), L"Numbers");
    }
    void TearDown() override {
        DeltaAnswer() = Answer{};
        DialogFixture::TearDown();
    }
    LRESULT Send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        LRESULT result = 0;
        device.Call([&] { result = SendDlgItemMessageW(dialog, id, message, wParam, lParam); });
        return result;
    }
    // Reads at most 31 characters, as the buffer's last place is for the terminating null.
    std::wstring Text(int id) {
        WCHAR text[32] = {};
        device.Call([&] { GetDlgItemTextW(dialog, id, text, 32); });
        return text;
    }
    void SetText(int id, const wchar_t* text) {
        device.Call([&] { SetDlgItemTextW(dialog, id, text); });
    }
    int Position(int id) { return static_cast<int>(Send(id, UDM_GETPOS32)); }
    // A point on an arrow: +1 the up (right) one, -1 the down (left) one.
    POINT Arrow(int id, int arrow) {
        RECT rect = ScreenRectOf(ItemOf(dialog, id));
        // The style decides which way the control is halved: side by side with UDS_HORZ, otherwise
        // one above the other.
        bool horizontal = GetWindowLongW(ItemOf(dialog, id), GWL_STYLE) & UDS_HORZ;
        int midX = (rect.left + rect.right) / 2, midY = (rect.top + rect.bottom) / 2;
        // The middle of the arrow's half is taken: with left 100 and right 120 the middle is 110,
        // so the right arrow is tapped at 115 and the left one at 105.
        if (horizontal) return POINT{arrow > 0 ? (midX + rect.right) / 2 : (rect.left + midX) / 2, midY};
        return POINT{midX, arrow > 0 ? (rect.top + midY) / 2 : (midY + rect.bottom) / 2};
    }
    void TapArrow(int id, int arrow) {
        POINT at = Arrow(id, arrow);
        device.Tap(at.x, at.y);
        device.RunFor(600);
    }
    // The WM_VSCROLL and WM_HSCROLL codes the parent heard from an up-down, with their positions.
    std::vector<std::pair<int, int>> Scrolls(int id) {
        std::vector<std::pair<int, int>> scrolls;
        // Both scroll messages carry the control's handle in lParam, which keeps the other
        // up-downs out. The position is a 16-bit high word and goes through short to keep its
        // sign: 0xFFFF reads as -1, not 65535.
        for (const DialogMessage& each : Heard().messages)
            if ((each.message == WM_VSCROLL || each.message == WM_HSCROLL) &&
                reinterpret_cast<HWND>(each.lParam) == ItemOf(dialog, id))
                scrolls.push_back({LOWORD(each.wParam), static_cast<short>(HIWORD(each.wParam))});
        return scrolls;
    }
};

TEST_F(UpDownTest, TheUpArrowGoesTowardsTheUpperEndWhicheverWayRoundTheRangeIsAndWrapsOnlyWithUdsWrap) {
    // UDM_GETRANGE gives the upper end in the low word and the lower end in the high one.
    EXPECT_EQ(Send(kSpin, UDM_GETRANGE), MAKELONG(0, 100)) << "as made: from 100 down to 0";
    struct Case {
        int id;
        int lower, upper, from, arrow, to;
    } cases[] = {
        {kSpin, 100, 0, 50, 1, 49},  // the range as made: up counts down
        {kSpin, 0, 10, 5, 1, 6},
        {kSpin, 0, 10, 5, -1, 4},
        {kSpin, 0, 10, 10, 1, 10},
        {kSpin, 0, 10, 0, -1, 0},
        {kSpin, 10, 0, 0, 1, 0},
        {kBare, 0, 10, 10, 1, 0},  // UDS_WRAP: round to the other end
        {kBare, 0, 10, 0, -1, 10},
        {kBare, -5, 5, 0, -1, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.lower << ".." << c.upper << " from " << c.from << " arrow " << c.arrow);
        // The range goes first, since a position is held within the range in force: 50 set while
        // 0..10 still stood would become 10.
        Send(c.id, UDM_SETRANGE32, static_cast<WPARAM>(c.lower), c.upper);
        Send(c.id, UDM_SETPOS32, 0, c.from);
        Heard().messages.clear();
        TapArrow(c.id, c.arrow);
        EXPECT_EQ(Position(c.id), c.to);
        EXPECT_EQ(Text(c.id == kSpin ? kNumber : kPlain), std::to_wstring(c.to));
        // A tap gives exactly these two codes, even when the position can't move: from 10 in 0..10
        // without wrapping, both still report 10.
        EXPECT_EQ(Scrolls(c.id), (std::vector<std::pair<int, int>>{{SB_THUMBPOSITION, c.to}, {SB_ENDSCROLL, c.to}}));
    }
    // Left by the kBare case that goes down from 0 and wraps to 10.
    EXPECT_TRUE(Logged("person control-spin window=\"Numbers\" class=msctls_updown32 id=13 step=down pos=10 by=pen"));
    CloseModal();
}

TEST_F(UpDownTest, TheBuddyShowsThePositionAndANumberTypedThereIsTakenWhenItIsOneOfTheRange) {
    // Only kSpin's range goes below zero, so -1500 stays as it is there and becomes 0 in kBare,
    // while 6000 becomes 5000 in both.
    Send(kSpin, UDM_SETRANGE32, static_cast<WPARAM>(-2000), 5000);
    Send(kBare, UDM_SETRANGE32, 0, 5000);
    struct Case {
        int set;
        int kept;
        const wchar_t* grouped;  // UDS_SETBUDDYINT
        const wchar_t* plain;    // and UDS_NOTHOUSANDS
    } cases[] = {
        {1234, 1234, L"1,234", L"1234"},
        {999, 999, L"999", L"999"},
        {6000, 5000, L"5,000", L"5000"},  // beyond the range: its end
        {-1500, -1500, L"-1,500", L"0"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.set);
        Send(kSpin, UDM_SETPOS32, 0, c.set);
        Send(kBare, UDM_SETPOS32, 0, c.set);
        EXPECT_EQ(Position(kSpin), c.kept);
        EXPECT_EQ(Text(kNumber), c.grouped);
        EXPECT_EQ(Text(kPlain), c.plain);
    }
    // The text is put into the edit without a word to the up-down, so the answer 42 shows that
    // UDM_GETPOS reads the buddy. The high word 0 means that the text was accepted.
    SetText(kNumber, L"42");
    EXPECT_EQ(Send(kSpin, UDM_GETPOS), MAKELONG(42, 0));
    TapArrow(kSpin, 1);
    EXPECT_EQ(Text(kNumber), L"43") << "the step starts from what was typed";
    // Not a number, beyond the upper end of 5000, and empty: none is taken, so the position stays
    // 43 through all three.
    for (const wchar_t* wrong : {L"4x2", L"9999", L""}) {
        SCOPED_TRACE(testing::Message() << "typed \"" << sim::Narrow(wrong) << "\"");
        SetText(kNumber, wrong);
        EXPECT_EQ(Send(kSpin, UDM_GETPOS), MAKELONG(43, 1)) << "the last position, and the error in the high word";
    }
    CloseModal();
}

TEST_F(UpDownTest, TheParentMayRefuseAStepOrChangeItAndHearsTheScrollEitherWay) {
    Send(kSpin, UDM_SETRANGE32, 0, 100);
    Send(kSpin, UDM_SETPOS32, 0, 10);
    DeltaAnswer().refuse = 1;
    Heard().messages.clear();
    TapArrow(kSpin, 1);
    EXPECT_EQ(Position(kSpin), 10);
    EXPECT_EQ(Text(kNumber), L"10");
    std::vector<DialogMessage> notes = Heard().Only(WM_NOTIFY);
    ASSERT_EQ(notes.size(), 1u);
    // A refused step still sends both scroll codes, with the unchanged position.
    EXPECT_EQ(Scrolls(kSpin), (std::vector<std::pair<int, int>>{{SB_THUMBPOSITION, 10}, {SB_ENDSCROLL, 10}}));
    EXPECT_TRUE(Logged("person control-spin window=\"Numbers\" class=msctls_updown32 id=11 step=up pos=10 refused=yes by=pen"));

    // The step of 1 is replaced by 25, so 10 becomes 35 instead of 11.
    DeltaAnswer() = Answer{0, 25};
    TapArrow(kSpin, 1);
    EXPECT_EQ(Position(kSpin), 35) << "the parent's delta";
    CloseModal();
}

TEST_F(UpDownTest, UdsAlignRightPutsItBesideItsAutomaticBuddyWhoseArrowKeysStepIt) {
    HWND spin = ItemOf(dialog, kSpin), number = ItemOf(dialog, kNumber);
    EXPECT_EQ(reinterpret_cast<HWND>(Send(kSpin, UDM_GETBUDDY)), number) << "the control made before it";
    // Both edits have the same left edge and width in the template, and kBare does not shrink its
    // buddy. The right edge of kPlain therefore shows where kNumber ended before kSpin took its
    // share.
    RECT buddy = ScreenRectOf(number), own = ScreenRectOf(spin), plain = ScreenRectOf(ItemOf(dialog, kPlain));
    EXPECT_EQ(own.left, buddy.right);
    EXPECT_EQ(own.right, plain.right) << "the buddy gave up the up-down's width";
    EXPECT_EQ(own.top, buddy.top);
    EXPECT_EQ(own.bottom, buddy.bottom);

    Send(kSpin, UDM_SETRANGE32, 0, 10);
    Send(kSpin, UDM_SETPOS32, 0, 3);
    // The keys go to the window with the focus, so the edit is tapped first. From 3, two steps up
    // and one down give 4.
    TapOn(number);
    device.TypeKey(VK_UP);
    device.TypeKey(VK_UP);
    device.TypeKey(VK_DOWN);
    device.RunFor(10);
    EXPECT_EQ(Position(kSpin), 4);
    EXPECT_TRUE(Logged("person control-spin window=\"Numbers\" class=msctls_updown32 id=11 step=down pos=4 by=key"));

    // 7 lies inside 0..10, so a key that did reach kBare would show as 8.
    SetText(kPlain, L"7");
    Send(kBare, UDM_SETRANGE32, 0, 10);
    TapOn(ItemOf(dialog, kPlain));
    device.TypeKey(VK_UP);
    device.RunFor(10);
    EXPECT_EQ(Text(kPlain), L"7") << "without UDS_ARROWKEYS the edit keeps its arrows";

    EXPECT_EQ(reinterpret_cast<HWND>(Send(kSpin, UDM_SETBUDDY, reinterpret_cast<WPARAM>(ItemOf(dialog, kPlain)))), number);
    // With lParam TRUE, wParam is the window to get the focus, not a direction.
    device.Call([&] { SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(number), TRUE); });
    device.TypeKey(VK_UP);
    device.RunFor(10);
    EXPECT_EQ(Text(kNumber), L"4") << "the old buddy's arrows are its own again";
    CloseModal();
}

TEST_F(UpDownTest, AnArrowHeldDownStepsAgainAndAgainByMoreTheLongerItIsHeld) {
    Send(kSpin, UDM_SETRANGE32, 0, 1000);
    Send(kSpin, UDM_SETPOS32, 0, 0);
    POINT up = Arrow(kSpin, 1);
    device.PenDown(up.x, up.y);
    // Steps come at 0, 500, 600, 700, 800 and 900 ms, which makes 6. Stopping at 950 keeps clear
    // of the next one at 1000.
    device.RunFor(950);
    EXPECT_EQ(Position(kSpin), 6) << "at once, after half a second, then every tenth";
    device.RunFor(2000);
    int held = Position(kSpin);
    // Another 2000 ms at one per tenth would add 20 and give 26; a higher position shows that the
    // steps themselves grew.
    EXPECT_GT(held, 6 + 20) << "by more after two seconds";
    RECT rect = ScreenRectOf(ItemOf(dialog, kSpin));
    // The pen stays down but leaves the control sideways. The 500 ms that follow are long enough
    // for several steps if holding alone were sufficient.
    device.PenMove(rect.right + 30, up.y);
    device.RunFor(500);
    EXPECT_EQ(Position(kSpin), held) << "the pen off the arrow: no steps";
    device.PenUp(rect.right + 30, up.y);
    device.RunFor(1000);
    EXPECT_EQ(Position(kSpin), held);
    CloseModal();
}

TEST_F(UpDownTest, AListBoxAsBuddyIsSteppedThroughItsItemsAsTheSmartphonesSpinner) {
    HWND list = ItemOf(dialog, kChoices);
    RECT own = ScreenRectOf(ItemOf(dialog, kSpinner)), buddy = ScreenRectOf(list);
    EXPECT_EQ(own.left, buddy.right);
    Heard().messages.clear();
    TapArrow(kSpinner, 1);
    EXPECT_EQ(Send(kChoices, LB_GETCURSEL), 1);
    // Taken after the first tap only, so one step must give exactly one LBN_SELCHANGE.
    std::vector<int> told = Heard().Commands(kChoices);
    EXPECT_EQ(std::count(told.begin(), told.end(), LBN_SELCHANGE), 1) << "with or without LBS_NOTIFY";
    TapArrow(kSpinner, 1);
    TapArrow(kSpinner, 1);
    EXPECT_EQ(Send(kChoices, LB_GETCURSEL), 0) << "round to the first";
    // Gives the list the focus for the key. The first item must still be selected afterwards, as
    // Left is then expected to go from 0 round to 2.
    TapOn(list);
    device.TypeKey(VK_LEFT);
    device.RunFor(10);
    EXPECT_EQ(Send(kChoices, LB_GETCURSEL), 2) << "Left steps back, round to the last";
    // Three taps and one key make four steps of two messages each, counted since the clearing
    // before the first tap.
    EXPECT_EQ(Heard().Only(WM_HSCROLL).size(), 8u) << "each step and each lift or key let go, as WM_HSCROLL";
    CloseModal();
}

}  // namespace

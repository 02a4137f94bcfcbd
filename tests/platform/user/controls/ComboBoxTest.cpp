// Drop-down lists under the person's pen and keys: the list dropping over
// the dialog, a tap on an item, a tap outside and Escape closing it as a
// cancel, the keys with the list closed and open, the notifications in their
// order, the face's height and the list's room and width, and what the
// person sees of both.
#include <algorithm>

#include "../dialogs/DialogTestProgram.h"
#include "ControlTexts.h"
#include "user/controls/ComboBoxPicture.h"

namespace {

// Opens a dialog with two drop-down lists and two push buttons, then works the lists by pen, by
// keys and by CB_ messages from the program. Fill loads both lists while the dialog starts, and
// each test begins with Orange, item 1, selected in the first. Results are read from the combo
// box's messages, from the notification codes its parent heard, from the texts that show on screen
// and from the journal. Told empties the record as it reads, so where it is called decides which
// codes the next check sees.
constexpr WORD kCombo = 10, kLow = 11, kButton = 12;

const TemplateBuilder& Combos() {
    static TemplateBuilder built = [] {
        TemplateBuilder b(WS_POPUP | WS_CAPTION, 0, 20, 150, 150, L"Combos", 8, L"MS Shell Dlg");
        DWORD combo = WS_VISIBLE | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_HASSTRINGS;
        // The two combo boxes differ in place and in height: the first lies at the top with little
        // room for its list, the second near the bottom edge with more. The list's scrolling and
        // its opening above the face are tested on these differences.
        b.Item(combo, 4, 4, 80, 52, kCombo, 0x0085, L"")
            .Item(combo, 4, 124, 80, 80, kLow, 0x0085, L"")
            .Item(WS_VISIBLE | WS_TABSTOP | BS_PUSHBUTTON, 90, 4, 50, 14, kButton, 0x0080, L"Other")
            .Item(WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 90, 22, 50, 14, IDOK, 0x0080, L"OK");
        return b;
    }();
    return built;
}

const wchar_t* const kColours[] = {L"Red", L"Orange", L"Yellow", L"Green", L"Blue", L"Indigo", L"Violet", L"White"};

// Acts on WM_INITDIALOG and returns false for other messages. The second combo box gets the same
// items but no selection. CB_SETCURSEL sends the parent no CBN_SELCHANGE.
bool Fill(HWND dialog, UINT message, WPARAM, LPARAM, BOOL* answer) {
    if (message != WM_INITDIALOG) return false;
    for (const wchar_t* colour : kColours) {
        SendDlgItemMessageW(dialog, kCombo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(colour));
        SendDlgItemMessageW(dialog, kLow, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(colour));
    }
    SendDlgItemMessageW(dialog, kCombo, CB_SETCURSEL, 1, 0);
    *answer = TRUE;  // the first combo box takes the focus
    return true;
}

struct ComboBoxTest : DialogFixture {
    HWND combo = nullptr;
    void SetUp() override {
        DialogFixture::SetUp();
        // Set before OpenModal, because WM_INITDIALOG arrives while the dialog is being opened;
        // set later, the lists would stay empty.
        Heard().handle = &Fill;
        OpenModal(Combos().Get(), L"Combos");
        combo = ItemOf(dialog, kCombo);
    }
    LRESULT Send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        LRESULT result = 0;
        device.Call([&] { result = SendDlgItemMessageW(dialog, id, message, wParam, lParam); });
        return result;
    }
    bool Dropped(int id = kCombo) { return Send(id, CB_GETDROPPEDSTATE) != FALSE; }
    // The codes the combo box told its parent since the last look, focus codes left out.
    std::vector<int> Told(int id = kCombo) {
        std::vector<int> codes;
        for (int code : Heard().Commands(id))
            if (code != CBN_SETFOCUS && code != CBN_KILLFOCUS) codes.push_back(code);
        // Empties the whole record, not just this control's codes, so the next call reports what
        // came after this one.
        Heard().messages.clear();
        return codes;
    }
    std::wstring Face(int id = kCombo) {
        // Holds 31 characters and the closing null; a longer text would be cut.
        WCHAR text[32] = {};
        device.Call([&] { GetDlgItemTextW(dialog, id, text, 32); });
        return text;
    }
    // Types a key, with another held down around it when held is not 0: Key(VK_DOWN, VK_MENU) is
    // Alt+Down.
    void Key(BYTE key, BYTE held = 0) {
        if (held != 0) device.Press(held);
        device.TypeKey(key);
        if (held != 0) device.Release(held);
        device.RunFor(10);
    }
    void Tap(POINT at) {
        // Stops the {-1, -1} that ScreenPointOf gives for an item that does not show. The
        // assertion leaves Tap alone; the calling test runs on, marked as failed.
        ASSERT_GE(at.x, 0);
        device.Tap(at.x, at.y);
        device.RunFor(600);
    }
    // Takes the list's window from the simulator's own record of the combo box. The window is
    // there with the list closed too, since its style is read after a close.
    HWND List(HWND of) { return sim::user::ControlOf<sim::user::ComboRecord>(of)->list; }
};

TEST_F(ComboBoxTest, ATapDropsTheListOverTheDialogAndATapOnAnItemChoosesIt) {
    Heard().messages.clear();
    RECT face = ScreenRectOf(combo);
    Tap(POINT{face.right - 4, (face.top + face.bottom) / 2});
    ASSERT_TRUE(Dropped());
    // This look also removes CBN_DROPDOWN, so the check after the choice starts at CBN_SELENDOK.
    EXPECT_EQ(Told(), std::vector<int>{CBN_DROPDOWN});
    RECT list = ScreenRectOf(List(combo));
    EXPECT_EQ(list.top, face.bottom) << "just below the face";
    EXPECT_EQ(list.left, face.left);
    EXPECT_GE(list.right, face.right);
    EXPECT_TRUE(sim::user::FindWindowRecord(List(combo))->exStyle & WS_EX_TOPMOST);
    EXPECT_TRUE(TextsOf(List(combo)).empty()) << "the combo box shows its list's items as its own, once";
    // What the person sees: the face, then the items of the open list.
    std::vector<std::wstring> seen = WordsOf(combo);
    // Guards the two indexed reads below: the face's text comes first, then the rows that show.
    ASSERT_GE(seen.size(), 3u);
    EXPECT_EQ(seen[0], L"Orange");
    EXPECT_EQ(seen[1], L"Orange") << "the list opens scrolled to the selected item";

    // Items count from 0, so 3 is Green. The list opened at Orange, item 1, which puts Green in
    // its third row.
    Tap(ScreenPointOf(combo, 3));
    EXPECT_FALSE(Dropped());
    // By pen, CBN_SELCHANGE comes after the list has closed. With keys in an open list it comes
    // before CBN_SELENDOK, as the key test below expects.
    EXPECT_EQ(Told(), (std::vector<int>{CBN_SELENDOK, CBN_CLOSEUP, CBN_SELCHANGE}));
    EXPECT_EQ(Send(kCombo, CB_GETCURSEL), 3);
    EXPECT_EQ(Face(), L"Green");
    EXPECT_EQ(WordsOf(combo), std::vector<std::wstring>{L"Green"}) << "closed, only the face shows";
    EXPECT_EQ(Lines("control-dropdown").front(), "control-dropdown window=\"Combos\" class=COMBOBOX id=10 by=pen");
    EXPECT_TRUE(Logged("person control-select window=\"Combos\" class=COMBOBOX id=10 item=3 text=\"Green\" by=pen"));
    EXPECT_TRUE(Logged("person control-closeup window=\"Combos\" class=COMBOBOX id=10 result=ok by=pen"));
    CloseModal();
}

TEST_F(ComboBoxTest, ATapOutsideOrEscapeClosesTheListAsACancelAndGoesNowhereElse) {
    RECT face = ScreenRectOf(combo);
    POINT onFace{(face.left + face.right) / 2, (face.top + face.bottom) / 2};
    RECT other = ScreenRectOf(ItemOf(dialog, kButton));
    struct Case {
        const char* how;
        POINT tap;  // {-1, -1}: Escape
    } cases[] = {
        {"a tap on another button", POINT{(other.left + other.right) / 2, (other.top + other.bottom) / 2}},
        {"a tap on the face", onFace},
        {"Escape", POINT{-1, -1}},
    };
    // The rounds build on each other: a cancel does not put the old selection back, so the three
    // Downs take it from 1 to 2, 3 and 4.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Tap(onFace);
        ASSERT_TRUE(Dropped());
        Key(VK_DOWN);  // the open list's selection moves with the keys
        // Drops the codes of opening and of Down, leaving those of the close for the check.
        Told();
        // The negative x picks the key; passed to Tap, that point would fail its assertion.
        if (c.tap.x < 0) Key(VK_ESCAPE);
        else Tap(c.tap);
        EXPECT_FALSE(Dropped());
        EXPECT_EQ(Told(), (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
        EXPECT_TRUE(Heard().Commands(kButton).empty()) << "the tap that closed the list went nowhere else";
        EXPECT_TRUE(Heard().Commands(IDCANCEL).empty()) << "Escape closed the list, not the dialog";
    }
    EXPECT_EQ(Send(kCombo, CB_GETCURSEL), 4) << "each of the three moved it one down";
    EXPECT_TRUE(Logged("person control-closeup window=\"Combos\" class=COMBOBOX id=10 result=cancel by=key"));
    Key(VK_ESCAPE);
    EXPECT_EQ(Heard().Commands(IDCANCEL).size(), 1u) << "with the list closed Escape is the dialog's";
    ExpectClean(process);
}

TEST_F(ComboBoxTest, TheKeysChangeTheSelectionClosedAndOpenAndEnterF4OrAltDownOpenAndClose) {
    // Clears what was heard during the opening of the dialog, so the first Down is judged alone.
    Told();
    Key(VK_DOWN);
    EXPECT_EQ(Send(kCombo, CB_GETCURSEL), 2);
    EXPECT_EQ(Told(), (std::vector<int>{CBN_SELENDOK, CBN_SELCHANGE}));
    // Home goes from item 2 to 0 and tells the parent; Up then has nowhere to go. Two keys
    // therefore give one pair of codes.
    Key(VK_HOME);
    Key(VK_UP);
    EXPECT_EQ(Send(kCombo, CB_GETCURSEL), 0);
    EXPECT_EQ(Told(), (std::vector<int>{CBN_SELENDOK, CBN_SELCHANGE})) << "Up on the first item changes nothing";
    // A typed letter selects an item that begins with it: Violet, item 6, the starting point for
    // the loop below.
    TypeText(device, L"v");
    device.RunFor(10);
    EXPECT_EQ(Face(), L"Violet");
    Told();

    struct Case {
        const char* how;
        BYTE key, held;
    } cases[] = {{"Enter", VK_RETURN, 0}, {"F4", VK_F4, 0}, {"Alt+Down", VK_DOWN, VK_MENU}};
    // The same key opens and closes the list, with one Up between, so the rounds go from Violet,
    // 6, to 5, 4 and 3.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.how);
        Key(c.key, c.held);
        ASSERT_TRUE(Dropped());
        Key(VK_UP);
        Key(c.key, c.held);
        EXPECT_FALSE(Dropped());
        // One look covers the whole round: CBN_DROPDOWN from the opening, CBN_SELCHANGE from Up,
        // and the last two from the closing key.
        EXPECT_EQ(Told(), (std::vector<int>{CBN_DROPDOWN, CBN_SELCHANGE, CBN_SELENDOK, CBN_CLOSEUP}));
    }
    EXPECT_EQ(Face(), L"Green") << "three items up from Violet";
    EXPECT_TRUE(Heard().Commands(IDOK).empty()) << "Enter went to the combo box, not the default button";
    EXPECT_TRUE(Logged("person control-dropdown window=\"Combos\" class=COMBOBOX id=10 by=key"));
    CloseModal();
}

TEST_F(ComboBoxTest, TheFaceKeepsItsHeightAndTheListTakesTheRoomGivenAboveTheFaceWhenBelowIsShort) {
    RECT face = ScreenRectOf(combo);
    LRESULT itemHeight = Send(kCombo, CB_GETITEMHEIGHT, 0);
    EXPECT_LT(face.bottom - face.top, 2 * itemHeight) << "the template's height is the list's room, not the face's";
    Send(kCombo, CB_SHOWDROPDOWN, TRUE);
    RECT list = ScreenRectOf(List(combo));
    // The 2 is the list's border, one pixel at the top and one at the bottom; the rest must divide
    // into rows.
    int rows = static_cast<int>((list.bottom - list.top - 2) / itemHeight);
    EXPECT_EQ((list.bottom - list.top - 2) % itemHeight, 0) << "whole rows";
    EXPECT_LT(rows, 8) << "fewer rows than items: it scrolls";
    // One text for the face and one for each row that shows; items scrolled out of sight are not
    // counted.
    EXPECT_EQ(WordsOf(combo).size(), 1u + rows);
    EXPECT_EQ(Told(), std::vector<int>{CBN_DROPDOWN}) << "the program's drop tells the parent too";
    // The open list's scroll bar scrolls it and leaves it open.
    Tap(POINT{list.right - 1 - GetSystemMetrics(SM_CXVSCROLL) / 2, list.bottom - 1 - GetSystemMetrics(SM_CYVSCROLL) / 2});
    EXPECT_TRUE(Dropped());
    // The top row moved from item 1 to item 2. Index 0 is still the face.
    EXPECT_EQ(WordsOf(combo)[1], L"Yellow");
    EXPECT_TRUE(Logged("person control-scroll window=\"Combos\" class=COMBOBOX id=10 top=2"));
    Send(kCombo, CB_SHOWDROPDOWN, FALSE);
    // Closing by CB_SHOWDROPDOWN counts as a cancel, with the same codes as Escape.
    EXPECT_EQ(Told(), (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP}));

    // The second combo box lies low in the dialog: its list opens above it.
    Send(kLow, CB_SHOWDROPDOWN, TRUE);
    RECT low = ScreenRectOf(ItemOf(dialog, kLow)), lowList = ScreenRectOf(List(ItemOf(dialog, kLow)));
    EXPECT_EQ(lowList.bottom, low.top);
    EXPECT_EQ(lowList.bottom - lowList.top - 2, 8 * itemHeight) << "room for all eight";
    Send(kLow, CB_SHOWDROPDOWN, FALSE);

    // The width: at least the face's, wider when the program asks.
    int width = face.right - face.left;
    EXPECT_EQ(Send(kCombo, CB_GETDROPPEDWIDTH), width);
    // CB_SETDROPPEDWIDTH answers with the width in force: 10 is narrower than the face, so the
    // face's width comes back.
    EXPECT_EQ(Send(kCombo, CB_SETDROPPEDWIDTH, 10), width);
    EXPECT_EQ(Send(kCombo, CB_SETDROPPEDWIDTH, width + 30), width + 30);
    Send(kCombo, CB_SHOWDROPDOWN, TRUE);
    // Measured again, since the earlier rectangle dates from before the new width.
    list = ScreenRectOf(List(combo));
    EXPECT_EQ(list.right - list.left, width + 30);
    Send(kCombo, CB_SHOWDROPDOWN, FALSE);
    CloseModal();
}

TEST_F(ComboBoxTest, TheListClosesWhenTheFocusLeavesAndTheComboBoxAsksTheDialogForEnter) {
    Send(kCombo, CB_SHOWDROPDOWN, TRUE);
    // Removes CBN_DROPDOWN, so that the codes checked next come from the loss of focus.
    Told();
    Key(VK_TAB);
    EXPECT_FALSE(Dropped());
    EXPECT_EQ(Told(), (std::vector<int>{CBN_SELENDCANCEL, CBN_CLOSEUP}));
    EXPECT_FALSE(sim::user::FindWindowRecord(List(combo))->style & WS_VISIBLE);
    // A dialog passes the key message itself with WM_GETDLGCODE, so a control can answer for one
    // key. With the list closed the combo box still claims Enter, which opens it, but leaves
    // Escape.
    MSG enter{combo, WM_KEYDOWN, VK_RETURN, 0, 0, {}};
    MSG escape{combo, WM_KEYDOWN, VK_ESCAPE, 0, 0, {}};
    LRESULT withEnter = 0, withEscape = 0;
    device.Call([&] {
        withEnter = SendMessageW(combo, WM_GETDLGCODE, VK_RETURN, reinterpret_cast<LPARAM>(&enter));
        withEscape = SendMessageW(combo, WM_GETDLGCODE, VK_ESCAPE, reinterpret_cast<LPARAM>(&escape));
    });
    EXPECT_TRUE(withEnter & DLGC_WANTMESSAGE);
    EXPECT_FALSE(withEscape & DLGC_WANTMESSAGE) << "closed, Escape is the dialog's";
    EXPECT_TRUE(withEnter & DLGC_WANTARROWS);
    // Hidden, the combo box takes its list away; a dialog that ends with a list open takes it with it.
    Send(kCombo, CB_SHOWDROPDOWN, TRUE);
    device.Call([&] { ShowWindow(combo, SW_HIDE); });
    EXPECT_FALSE(Dropped());
    // Left open on purpose: CloseModal must end the dialog while this list is still down.
    Send(kLow, CB_SHOWDROPDOWN, TRUE);
    CloseModal();
}

}  // namespace

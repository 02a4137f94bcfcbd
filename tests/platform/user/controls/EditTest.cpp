// Edit controls under the person's keys and pen: typing up to a limit, what
// an edit of each style takes, the caret and selection keys, a tap placing
// the caret and a drag selecting, the notifications to the parent in their
// order, multi-line edits, and the journal's line of each change the person
// makes.
#include "../dialogs/DialogTestProgram.h"

namespace {

// Each test starts with the modal dialog that SetUp opens from the template in Edits. Input goes
// in through the simulated device as taps and keys, and every helper that types runs the device on
// afterwards, so the program has handled the input before the test reads anything. State comes
// back through messages sent inside device.Call, while notifications come from the log behind
// Heard and journal lines from Lines. The log grows through a test, so a test that counts only
// later events clears it first.
constexpr WORD kLine = 10, kNumber = 11, kSecret = 12, kNarrow = 13, kLines = 14, kPlainLines = 15, kUpper = 16;

// Built on the first call and kept as a static, so the template memory handed to OpenModal stays
// valid for as long as a dialog uses it.
const TemplateBuilder& Edits() {
    static TemplateBuilder built = [] {
        TemplateBuilder b(WS_POPUP | WS_CAPTION, 0, 20, 150, 150, L"Edits", 8, L"MS Shell Dlg");
        DWORD edit = WS_VISIBLE | WS_TABSTOP | WS_BORDER;
        b.Item(edit | ES_AUTOHSCROLL, 4, 4, 100, 12, kLine, 0x0081, L"")
            .Item(edit | ES_AUTOHSCROLL | ES_NUMBER, 4, 20, 100, 12, kNumber, 0x0081, L"")
            .Item(edit | ES_AUTOHSCROLL | ES_PASSWORD, 4, 36, 100, 12, kSecret, 0x0081, L"")
            .Item(edit, 4, 52, 20, 12, kNarrow, 0x0081, L"")
            .Item(edit | ES_MULTILINE | ES_WANTRETURN | ES_AUTOVSCROLL, 4, 68, 100, 30, kLines, 0x0081, L"")
            .Item(edit | ES_MULTILINE, 4, 102, 100, 20, kPlainLines, 0x0081, L"")
            .Item(edit | ES_AUTOHSCROLL | ES_UPPERCASE, 4, 126, 100, 12, kUpper, 0x0081, L"")
            .Item(WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 108, 4, 38, 14, IDOK, 0x0080, L"OK");
        return b;
    }();
    return built;
}

struct EditTest : DialogFixture {
    void SetUp() override {
        DialogFixture::SetUp();
        OpenModal(Edits().Get(), L"Edits");
    }
    HWND Edit(int id) { return ItemOf(dialog, id); }
    // The buffer starts zeroed, so a read that fails gives an empty string. It holds 63 characters
    // and the terminator; a longer text would come back cut.
    std::wstring Text(int id) {
        WCHAR text[64] = {};
        device.Call([&] { GetDlgItemTextW(dialog, id, text, 64); });
        return text;
    }
    LRESULT Send(int id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) {
        LRESULT result = 0;
        device.Call([&] { result = SendDlgItemMessageW(dialog, id, message, wParam, lParam); });
        return result;
    }
    // EM_GETSEL packs the start into the low word and the end into the high word. The end is
    // exclusive, so equal numbers mean a bare caret: (5, 5) stands after the fifth character.
    std::pair<int, int> Selection(int id) {
        LRESULT both = Send(id, EM_GETSEL);
        return {LOWORD(both), HIWORD(both)};
    }
    // Shift goes down before the key and up after it, so the edit sees it held for the whole
    // stroke.
    void Key(BYTE key, bool shift = false) {
        if (shift) device.Press(VK_SHIFT);
        device.TypeKey(key);
        if (shift) device.Release(VK_SHIFT);
        device.RunFor(10);
    }
    // The tap gives the edit the focus, without which the typed keys would go to another control.
    // It also places the caret, so the text is appended only if the edit was empty or the tap fell
    // behind its text.
    void Into(int id, const std::wstring& text) {
        TapOn(Edit(id));
        TypeText(device, text);
        device.RunFor(10);
    }
    // Counts over everything logged since the log was last cleared, not since the last key.
    size_t Count(int id, int code) {
        size_t count = 0;
        for (int each : Heard().Commands(id)) count += each == code;
        return count;
    }
};

TEST_F(EditTest, TypingStopsAtTheLimitAndTellsTheParent) {
    Send(kLine, EM_LIMITTEXT, 5);
    EXPECT_EQ(Send(kLine, EM_GETLIMITTEXT), 5);
    // Seven characters against a limit of five: a to e each bring one EN_UPDATE and one EN_CHANGE,
    // while f and g each bring only an EN_MAXTEXT.
    Into(kLine, L"abcdefg");
    EXPECT_EQ(Text(kLine), L"abcde");
    EXPECT_EQ(Count(kLine, EN_CHANGE), 5u);
    EXPECT_EQ(Count(kLine, EN_UPDATE), 5u);
    EXPECT_EQ(Count(kLine, EN_MAXTEXT), 2u) << "each character the limit refused";
    // Refused characters leave no line, so there are five lines and not seven.
    std::vector<std::string> typed = Lines("control-type");
    ASSERT_EQ(typed.size(), 5u);
    EXPECT_EQ(typed.front(), "control-type window=\"Edits\" class=EDIT id=10 input=\"a\" text=\"a\"");
    EXPECT_EQ(typed.back(), "control-type window=\"Edits\" class=EDIT id=10 input=\"e\" text=\"abcde\"");
    CloseModal();
}

TEST_F(EditTest, EachStyleTakesWhatItAllows) {
    struct Case {
        int id;
        const wchar_t* typed;
        const wchar_t* text;
        const char* journaled;  // the last change's text as the journal shows it
    } cases[] = {
        {kNumber, L"1a2 3", L"123", "text=\"123\""},
        {kSecret, L"pin", L"pin", "text=\"***\""},
        {kUpper, L"ab1", L"AB1", "text=\"AB1\""},
        {kNarrow, L"wwwwwwwwww", nullptr, nullptr},  // without ES_AUTOHSCROLL: no more than fits
    };
    // The cases share one dialog, each with an edit of its own. A null text means the exact result
    // depends on the font, so only its bounds are checked: something was taken, but fewer than the
    // ten characters typed. The password edit gives its plain text to the program while the
    // journal shows a star for each character.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        Into(c.id, c.typed);
        std::wstring text = Text(c.id);
        if (c.text != nullptr) {
            EXPECT_EQ(text, c.text);
            EXPECT_NE(Lines("control-type").back().find(c.journaled), std::string::npos);
        } else {
            EXPECT_GT(text.size(), 0u);
            EXPECT_LT(text.size(), wcslen(c.typed));
        }
    }
    CloseModal();
}

TEST_F(EditTest, TheCaretKeysMoveAndShiftSelectsWhileBackspaceAndDeleteTakeOneStepOrTheSelection) {
    Into(kLine, L"hello");
    EXPECT_EQ(Selection(kLine), std::make_pair(5, 5));
    Key(VK_HOME);
    EXPECT_EQ(Selection(kLine), std::make_pair(0, 0));
    Key(VK_RIGHT);
    Key(VK_END, true);
    EXPECT_EQ(Selection(kLine), std::make_pair(1, 5));
    TypeText(device, L"ey");  // the selection is replaced
    device.RunFor(10);
    EXPECT_EQ(Text(kLine), L"hey");
    // The caret stands at 3, behind "hey". Two steps left bring it to 1, so Backspace takes the
    // "h" and leaves it at 0, where Delete takes the "e".
    Key(VK_LEFT);
    Key(VK_LEFT);
    Key(VK_BACK);
    EXPECT_EQ(Text(kLine), L"ey");
    Key(VK_DELETE);
    EXPECT_EQ(Text(kLine), L"y");
    EXPECT_EQ(Lines("control-type").back(), "control-type window=\"Edits\" class=EDIT id=10 input=VK_DELETE text=\"y\"");
    // The program's part: the selection, the text and its length.
    device.Call([&] { SetDlgItemTextW(dialog, kLine, L"abcdef"); });
    EXPECT_EQ(Selection(kLine), std::make_pair(0, 0)) << "a new text puts the caret at its start";
    EXPECT_EQ(Send(kLine, WM_GETTEXTLENGTH), 6);
    // The ends are given in reverse; EM_GETSEL still reports the smaller one first.
    Send(kLine, EM_SETSEL, 4, 2);
    EXPECT_EQ(Selection(kLine), std::make_pair(2, 4));
    // An end of -1 reaches to the end of the text, here position 6.
    Send(kLine, EM_SETSEL, 1, -1);
    EXPECT_EQ(Selection(kLine), std::make_pair(1, 6));
    CloseModal();
}

TEST_F(EditTest, TheParentHearsOfTheFocusAndOfEveryChangeButAMultiLineEditsNewText) {
    TapOn(Edit(kLine));
    // Drops what opening the dialog and the tap have logged, so that only the Tab key's
    // notifications are compared.
    Heard().messages.clear();
    Key(VK_TAB);
    // The edit that loses the focus says so before the one that gains it.
    std::vector<std::pair<int, int>> heard;
    // Takes the commands of all controls in one sequence, because Count looks at one control at a
    // time and could not show which of the two spoke first.
    for (const DialogMessage& each : Heard().Only(WM_COMMAND)) heard.push_back({LOWORD(each.wParam), HIWORD(each.wParam)});
    EXPECT_EQ(heard, (std::vector<std::pair<int, int>>{{kLine, EN_KILLFOCUS}, {kNumber, EN_SETFOCUS}}));
    Heard().messages.clear();
    device.Call([&] {
        SetDlgItemTextW(dialog, kLine, L"one");
        SetDlgItemTextW(dialog, kLines, L"two");
    });
    EXPECT_EQ(Count(kLine, EN_CHANGE), 1u);
    EXPECT_EQ(Count(kLines, EN_CHANGE), 0u);
    EXPECT_TRUE(Lines("control-type").empty()) << "the program's changes are not the person's";
    CloseModal();
}

TEST_F(EditTest, ATapPlacesTheCaretAndADragSelects) {
    device.Call([&] { SetDlgItemTextW(dialog, kLine, L"abcdef"); });
    RECT rect = ScreenRectOf(Edit(kLine));
    // On the screen, a pixel right of where the caret stands before a position
    // (the edit's client area starts inside its one-pixel border).
    auto at = [&](int position) {
        // EM_POSFROMCHAR answers in client coordinates, x in the low word and y in the high word.
        // The casts to short keep the sign of a position scrolled out to the left or above.
        LRESULT point = Send(kLine, EM_POSFROMCHAR, position);
        return POINT{rect.left + 1 + static_cast<short>(LOWORD(point)) + 1, rect.top + 1 + static_cast<short>(HIWORD(point)) + 2};
    };
    POINT third = at(3);
    device.Tap(third.x, third.y);
    device.RunFor(10);
    EXPECT_EQ(Selection(kLine), std::make_pair(3, 3));
    POINT first = at(1), fifth = at(5);
    // The pen goes down before position 1, which anchors the selection, and lifts before position
    // 5, so "bcde" is selected.
    device.PenDown(first.x, first.y);
    device.PenMove(fifth.x, fifth.y);
    device.PenUp(fifth.x, fifth.y);
    device.RunFor(10);
    EXPECT_EQ(Selection(kLine), std::make_pair(1, 5));
    CloseModal();
}

TEST_F(EditTest, AMultiLineEditTakesEnterAsALineBreakOnlyWithEsWantReturnInADialog) {
    Into(kLines, L"ab");
    Key(VK_RETURN);
    TypeText(device, L"cd");
    device.RunFor(10);
    EXPECT_EQ(Text(kLines), L"ab\r\ncd");
    EXPECT_EQ(Send(kLines, EM_GETLINECOUNT), 2);
    // The break is stored as two characters, so a and b are 0 and 1, the break is 2 and 3, and the
    // second line starts at 4.
    EXPECT_EQ(Send(kLines, EM_LINEINDEX, 1), 4);
    Key(VK_UP);
    EXPECT_EQ(Selection(kLines), std::make_pair(2, 2)) << "up to the same place of the line above";
    Key(VK_BACK);
    EXPECT_EQ(Text(kLines), L"a\r\ncd");
    // After Backspace the caret is at 1, which is already the end of the first line. End must keep
    // it there and not go to the end of the whole text, or the Delete after it would have no break
    // to remove.
    Key(VK_END);
    Key(VK_DELETE);
    EXPECT_EQ(Text(kLines), L"acd") << "the line break goes as one";

    Into(kPlainLines, L"x");
    Key(VK_RETURN);
    EXPECT_EQ(Heard().Commands(IDOK), std::vector<int>{BN_CLICKED}) << "Enter went to the default button";
    // The newest line is still the one for the typed "x", so Enter changed nothing in the edit.
    EXPECT_EQ(Lines("control-type").back(), "control-type window=\"Edits\" class=EDIT id=15 input=\"x\" text=\"x\"")
        << "and made no line break";
    CloseModal();
}

}  // namespace

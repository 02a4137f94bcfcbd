// Buttons under the person's pen and keys: check boxes of each kind, radio
// buttons of a group, push buttons let go of outside, BM_CLICK for the
// program, and the journal's line of each click by the person.
#include "../dialogs/DialogTestProgram.h"

namespace {

// Drives a dialog of seven buttons with simulated pen and keys, and checks each action three ways:
// the check state asked of the dialog, the BN_CLICKED codes its procedure heard, and the journal's
// lines. The fixture opens the dialog before each test, and each test ends with CloseModal.
// Queries go through device.Call, and input is followed by a run of the device before its effect
// is read. Some of these ids appear as plain digits in the expected journal lines, so a changed id
// must be changed there too.
constexpr WORD kPlain = 10, kAuto = 11, kThree = 12, kPush = 13, kOff = 14, kFirst = 20, kSecond = 21;

const TemplateBuilder& Buttons() {
    // Built once, on the first call, and shared by the tests that follow in the same process.
    static TemplateBuilder built = [] {
        TemplateBuilder b(WS_POPUP | WS_CAPTION, 0, 20, 150, 110, L"Buttons", 8, L"MS Shell Dlg");
        // WS_GROUP on First starts the radio group and WS_GROUP on Push ends it, so the group
        // holds just First and Second.
        b.Item(WS_VISIBLE | WS_TABSTOP | BS_CHECKBOX, 4, 4, 70, 12, kPlain, 0x0080, L"Plain")
            .Item(WS_VISIBLE | WS_TABSTOP | BS_AUTOCHECKBOX, 4, 18, 70, 12, kAuto, 0x0080, L"Auto")
            .Item(WS_VISIBLE | WS_TABSTOP | BS_AUTO3STATE, 4, 32, 70, 12, kThree, 0x0080, L"Three")
            .Item(WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_AUTORADIOBUTTON, 4, 46, 70, 12, kFirst, 0x0080, L"First")
            .Item(WS_VISIBLE | BS_AUTORADIOBUTTON, 4, 60, 70, 12, kSecond, 0x0080, L"Second")
            .Item(WS_VISIBLE | WS_TABSTOP | WS_GROUP | BS_PUSHBUTTON, 80, 4, 60, 16, kPush, 0x0080, L"Push")
            .Item(WS_VISIBLE | WS_DISABLED | BS_PUSHBUTTON, 80, 24, 60, 16, kOff, 0x0080, L"Off");
        return b;
    }();
    return built;
}

struct ButtonTest : DialogFixture {
    void SetUp() override {
        DialogFixture::SetUp();
        OpenModal(Buttons().Get(), L"Buttons");
    }
    // Gives 0 for clear, 1 for checked and 2 for the third state of a BS_AUTO3STATE box.
    UINT Check(int id) {
        UINT check = 0;
        device.Call([&] { check = IsDlgButtonChecked(dialog, id); });
        return check;
    }
    // Adds one for each BN_CLICKED heard from the control. Nothing here empties the record, so
    // counts grow through a test: Push goes 0, 1, 2.
    size_t Clicks(int id) {
        size_t clicks = 0;
        for (int code : Heard().Commands(id)) clicks += code == BN_CLICKED;
        return clicks;
    }
};

TEST_F(ButtonTest, ATapOrSpaceOnACheckBoxClicksItAndOnlyAnAutomaticOneChangesItsMark) {
    struct Case {
        int id;
        std::vector<UINT> checks;  // after each of four clicks
    } cases[] = {
        {kPlain, {0, 0, 0, 0}},  // the program sets the mark of a plain check box
        {kAuto, {1, 0, 1, 0}},
        {kThree, {1, 2, 0, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        HWND button = ItemOf(dialog, c.id);
        std::vector<UINT> checks;
        for (int click = 0; click < 4; ++click) {
            // Clicks 0 and 2 are taps, 1 and 3 are Space, so the tap must come first to bring the
            // focus. Three then goes 1 by pen, 2 by key, 0 by pen, 1 by key.
            if (click % 2 == 0) {
                TapOn(button);
            } else {
                device.TypeKey(VK_SPACE);  // the tap gave it the focus
                device.RunFor(10);
            }
            checks.push_back(Check(c.id));
        }
        EXPECT_EQ(checks, c.checks);
        EXPECT_EQ(Clicks(c.id), 4u);
    }
    // The journal gives the mark as it stands after the click: check=2 belongs to the second click
    // on Three.
    EXPECT_TRUE(Logged("person control-click window=\"Buttons\" class=BUTTON id=11 text=\"Auto\" check=1"));
    EXPECT_TRUE(Logged("person control-click window=\"Buttons\" class=BUTTON id=12 text=\"Three\" check=2"));
    CloseModal();
}

TEST_F(ButtonTest, AnAutomaticRadioButtonChecksItselfAndClearsItsGroupByPenAndByArrow) {
    // Second is checked first so that Up has First to move back to.
    TapOn(ItemOf(dialog, kSecond));
    EXPECT_EQ(Check(kSecond), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(Check(kFirst), 0u);
    EXPECT_EQ(Clicks(kSecond), 1u);
    device.TypeKey(VK_UP);  // within the group, the arrow checks what it reaches
    device.RunFor(10);
    EXPECT_EQ(Check(kFirst), static_cast<UINT>(BST_CHECKED));
    EXPECT_EQ(Check(kSecond), 0u);
    EXPECT_EQ(Check(kAuto), 0u) << "a check box is no part of the radio group";
    CloseModal();
}

TEST_F(ButtonTest, APushButtonLetGoOfOutsideIsNotPressedAndBmClickPressesItForTheProgram) {
    HWND push = ItemOf(dialog, kPush);
    RECT rect = ScreenRectOf(push);
    int x = (rect.left + rect.right) / 2, y = (rect.top + rect.bottom) / 2;
    UINT state = 0;
    // Pen down, move and up are sent apart, so that BM_GETSTATE can be read while the pen is still
    // held.
    device.PenDown(x, y);
    device.RunFor(10);
    device.Call([&] { state = static_cast<UINT>(SendMessageW(push, BM_GETSTATE, 0, 0)); });
    EXPECT_NE(state & BST_PUSHED, 0u);
    device.PenMove(x, rect.bottom + 20);
    device.RunFor(10);
    device.Call([&] { state = static_cast<UINT>(SendMessageW(push, BM_GETSTATE, 0, 0)); });
    EXPECT_EQ(state & BST_PUSHED, 0u) << "the pen off the button: no longer pushed";
    device.PenUp(x, rect.bottom + 20);
    device.RunFor(10);
    EXPECT_EQ(Clicks(kPush), 0u);

    device.Call([&] { SendMessageW(push, BM_CLICK, 0, 0); });
    device.RunFor(10);
    EXPECT_EQ(Clicks(kPush), 1u);
    // Must stand before the tap on Push below, which writes just such a line.
    EXPECT_FALSE(Logged("control-click window=\"Buttons\" class=BUTTON id=13")) << "the program's click is not the person's";
    TapOn(ItemOf(dialog, kOff));
    EXPECT_EQ(Clicks(kOff), 0u) << "a disabled button takes no tap";
    TapOn(push);
    EXPECT_EQ(Clicks(kPush), 2u);
    EXPECT_TRUE(Logged("person control-click window=\"Buttons\" class=BUTTON id=13 text=\"Push\""));
    CloseModal();
}

}  // namespace

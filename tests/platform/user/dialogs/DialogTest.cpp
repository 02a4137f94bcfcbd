// The dialog manager as a program meets it: modal and modeless dialogs from
// the program's resources and from memory, the owner disabled while a modal
// one runs, WM_INITDIALOG's focus rule, Tab, Shift+Tab and the arrow keys in
// groups, Enter and Escape, DWL_MSGRESULT, the loop's end on WM_QUIT, and
// the journal's lines of a dialog's opening and end.
#include "DialogTestProgram.h"

#include "user/UserState.h"

namespace {

// What the program saw around a modal dialog.
struct ModalRun {
    // Written on the program's thread and read by the test after RunFor, so a test keeps its
    // ModalRun alive until the program has ended.
    HWND owner = nullptr;
    // -2 is neither a control id nor the -1 of a failed call, so a value still at -2 means that
    // DialogBoxParamW never returned.
    INT_PTR result = -2;
    bool ownerEnabledAfter = false;
    HWND activeAfter = nullptr;
    int exitLoop = -1;  // the program's own loop after the dialog: WM_QUIT's code, or -1
};

// Runs a modal dialog of the test script over an owner window, then the
// program's own loop for whatever the dialog left behind (a reposted quit).
DialogScript Modal(UINT templateId, ModalRun* run, LPARAM param = 0) {
    // The lambda copies the pointer, not the ModalRun, and runs only once the program starts. The
    // order inside matters: the owner's state is read straight after the dialog returns, before
    // EndOwner destroys the window that was asked about.
    return [=](HINSTANCE instance) {
        run->owner = MakeOwner(instance);
        run->result = DialogBoxParamW(instance, MAKEINTRESOURCEW(templateId), run->owner, &RecordingDialogProc, param);
        run->ownerEnabledAfter = IsWindowEnabled(run->owner) != FALSE;
        run->activeAfter = GetActiveWindow();
        MSG message;
        // The filter lets only WM_QUIT through, and PeekMessageW doesn't wait. A dialog that ended
        // by EndDialog leaves no quit behind, and exitLoop stays -1.
        if (PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE)) run->exitLoop = static_cast<int>(message.wParam);
        EndOwner(run->owner, instance);
    };
}

// The fixture's process and dialog are filled by OpenForm. Tests whose dialog ends before it can
// be found call StartDialogProgram themselves instead.
struct FormTest : DialogFixture {
    // The form of the test script as a modal dialog over an owner window.
    void OpenForm(ModalRun* run, LPARAM param = 0) {
        // The program runs only while the device's clock does. The 10 that follow take it through
        // creation and WM_INITDIALOG into the modal loop, where it waits for input.
        process = StartDialogProgram(device, Modal(IDD_FORM, run, param));
        device.RunFor(10);
        dialog = Find(L"Form");
        ASSERT_NE(dialog, nullptr);
    }
};

// Gives 0 for a handle without a window record, so a lost focus fails a comparison of ids instead
// of crashing the test.
int IdOf(HWND control) {
    sim::Window* window = sim::user::FindWindowRecord(control);
    return window == nullptr ? 0 : window->id;
}

TEST_F(FormTest, AModalDialogDisablesItsOwnerUntilItEndsAndReturnsTheResult) {
    ModalRun run;
    // 1234 travels through DialogBoxParamW's last argument and has to come out as WM_INITDIALOG's
    // lParam below.
    OpenForm(&run, 1234);
    HWND name = nullptr;
    device.Call([&] {
        EXPECT_FALSE(IsWindowEnabled(run.owner));
        EXPECT_EQ(GetForegroundWindow(), dialog);
        EXPECT_EQ(GetWindow(dialog, GW_OWNER), run.owner);
        name = GetDlgItem(dialog, IDC_NAME);
        // The template's place is in dialog units from the owner's client area.
        RECT place{10, 6, 36 + 100, 4 + 12}, inDialog{36, 4, 36 + 100, 4 + 12};
        // MapDialogRect scales by the font of the dialog it is given, so it must be asked of this
        // dialog. One rectangle holds the dialog's place in the owner and the other the edit's
        // place in the dialog, as the two have different origins.
        MapDialogRect(dialog, &place);
        MapDialogRect(dialog, &inDialog);
        RECT dialogRect, nameRect;
        GetWindowRect(dialog, &dialogRect);
        GetWindowRect(name, &nameRect);
        EXPECT_EQ(dialogRect.left, place.left);
        // MakeOwner puts the owner at 0, 26 without a border or caption style, so its client area
        // starts there: the top needs the 26 added, the left nothing.
        EXPECT_EQ(dialogRect.top, 26 + place.top);
        POINT client{0, 0};
        int border = GetSystemMetrics(SM_CXBORDER), caption = GetSystemMetrics(SM_CYCAPTION);
        // The edit's place counts from the dialog's client area, while GetWindowRect gives screen
        // coordinates of the whole window. The client origin is therefore one border in from the
        // left, and one border and the caption down from the top.
        client.x = dialogRect.left + border;
        client.y = dialogRect.top + border + caption;
        EXPECT_EQ(nameRect.left - client.x, inDialog.left);
        EXPECT_EQ(nameRect.top - client.y, inDialog.top);
        EXPECT_EQ(nameRect.right - nameRect.left, inDialog.right - inDialog.left);
        // Every control has the dialog's font.
        HFONT font = reinterpret_cast<HFONT>(SendMessageW(dialog, WM_GETFONT, 0, 0));
        EXPECT_NE(font, nullptr);
        EXPECT_EQ(reinterpret_cast<HFONT>(SendMessageW(name, WM_GETFONT, 0, 0)), font);
    });
    auto init = Heard().Only(WM_INITDIALOG);
    ASSERT_EQ(init.size(), 1u);
    EXPECT_EQ(init[0].lParam, 1234);
    EXPECT_EQ(reinterpret_cast<HWND>(init[0].wParam), name) << "wParam is the first tab stop";

    // Enter presses the template's default button. Its IDOK reaches RecordingDialogProc, which
    // ends the dialog with that id, the result=1 of the journal line below.
    device.TypeKey(VK_RETURN);
    device.RunFor(10);
    EXPECT_EQ(run.result, IDOK);
    EXPECT_TRUE(run.ownerEnabledAfter);
    // Only handles are compared here: activeAfter was taken while the owner still existed, and
    // EndOwner has destroyed it since.
    EXPECT_EQ(run.activeAfter, run.owner) << "the activation returns to the owner";
    EXPECT_EQ(Lines("dialog-open"),
              std::vector<std::string>{"dialog-open template=100 caption=\"Form\" owner=Owner/\"Main\" modal=yes"});
    EXPECT_EQ(Lines("dialog-end"), std::vector<std::string>{"dialog-end caption=\"Form\" result=1"});
    ExpectClean(process);
}

TEST_F(FormTest, WmInitDialogAnsweringTrueFocusesTheFirstTabStopAndFalseLeavesTheFocusToTheProcedure) {
    struct Case {
        const char* what;
        int focusedBy;  // 0: answer TRUE; 1: SetFocus on the check box, answer FALSE; 2: answer FALSE only
        int expected;
    } cases[] = {
        {"TRUE", 0, IDC_NAME},
        {"FALSE after SetFocus", 1, IDC_REMEMBER},
        {"FALSE alone: the dialog gives the focus to its first tab stop", 2, IDC_NAME},
    };
    // Each case is a complete run of the program. ExpectClean at the end of the pass makes sure
    // that one has ended before the next starts.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The log is one static object for the whole test program, so the messages of the previous
        // case have to go before this one is judged.
        Heard() = DialogLog{};
        // The handler answers WM_INITDIALOG only. By returning false for the rest it leaves
        // Escape's IDCANCEL to the recorder, which ends the dialog.
        Heard().handle = [&](HWND dialog, UINT message, WPARAM, LPARAM, BOOL* answer) {
            if (message != WM_INITDIALOG) return false;
            // Three characters give the selection check something to measure: all of "Ann"
            // selected is start 0 and end 3.
            SetDlgItemTextW(dialog, IDC_NAME, L"Ann");
            if (c.focusedBy == 1) SetFocus(GetDlgItem(dialog, IDC_REMEMBER));
            *answer = c.focusedBy == 0 ? TRUE : FALSE;
            return true;
        };
        ModalRun run;
        OpenForm(&run);
        HWND focus = FocusOf(dialog);
        EXPECT_EQ(IdOf(focus), c.expected);
        if (c.expected == IDC_NAME) {
            // Both start at 9, a value the three-character text can't give, so an EM_GETSEL that
            // wrote nothing would show.
            DWORD start = 9, end = 9;
            device.Call([&] { SendMessageW(focus, EM_GETSEL, reinterpret_cast<WPARAM>(&start), reinterpret_cast<LPARAM>(&end)); });
            EXPECT_EQ(start, 0u);
            EXPECT_EQ(end, 3u) << "the edit's text is selected when the dialog gives it the focus";
        }
        device.TypeKey(VK_ESCAPE);
        device.RunFor(10);
        EXPECT_EQ(run.result, IDCANCEL);
        ExpectClean(process);
    }
}

TEST_F(FormTest, TabVisitsTheTabStopsInTemplateOrderAndArrowsMoveInAGroupCheckingRadioButtons) {
    // The steps build on each other: every key starts from the focus the one before it left, so a
    // step put in between shifts all later expectations.
    ModalRun run;
    OpenForm(&run);
    auto focused = [&] { return IdOf(FocusOf(dialog)); };
    // The hidden and the disabled button and the radio buttons without a tab stop are passed over.
    std::vector<int> tabs, expected = {IDC_REMEMBER, IDC_SMALL, IDC_COUNT, IDOK, IDCANCEL, IDC_NAME};
    EXPECT_EQ(focused(), IDC_NAME);
    // The focus starts on IDC_NAME, so six tabs go once round all the stops and the sixth comes
    // back to where it began.
    for (size_t i = 0; i < expected.size(); ++i) {
        device.TypeKey(VK_TAB);
        device.RunFor(10);
        tabs.push_back(focused());
    }
    EXPECT_EQ(tabs, expected);
    // Shift stays down only around this one Tab. From IDC_NAME, the first stop, going back wraps
    // to IDCANCEL.
    device.Press(VK_SHIFT);
    device.TypeKey(VK_TAB);
    device.Release(VK_SHIFT);
    device.RunFor(10);
    EXPECT_EQ(focused(), IDCANCEL) << "Shift+Tab goes back, round to the last";

    // In the group of radio buttons an arrow moves and checks; the group wraps.
    device.Call([&] { SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDC_SMALL)), TRUE); });
    device.RunFor(10);
    std::vector<int> arrows;
    // From IDC_SMALL, Down reaches IDC_LARGE, then IDC_HUGE, and the third Down wraps to
    // IDC_SMALL. Up wraps the other way, back to IDC_HUGE.
    for (BYTE key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_UP}) {
        device.TypeKey(key);
        device.RunFor(10);
        arrows.push_back(focused());
    }
    EXPECT_EQ(arrows, (std::vector<int>{IDC_LARGE, IDC_HUGE, IDC_SMALL, IDC_HUGE}));
    UINT checks[3] = {};
    device.Call([&] {
        // Counts up from IDC_SMALL, so the three radio buttons need consecutive ids, with IDC_HUGE
        // as IDC_SMALL + 2.
        for (int i = 0; i < 3; ++i) checks[i] = IsDlgButtonChecked(dialog, IDC_SMALL + i);
    });
    EXPECT_EQ(checks[0], 0u);
    EXPECT_EQ(checks[2], static_cast<UINT>(BST_CHECKED)) << "only the last one reached stays checked";
    // The tab stop went with the check mark.
    device.Call([&] { SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDC_REMEMBER)), TRUE); });
    device.TypeKey(VK_TAB);
    device.RunFor(10);
    EXPECT_EQ(focused(), IDC_HUGE);
    // WM_NEXTDLGCTL by direction.
    device.Call([&] { SendMessageW(dialog, WM_NEXTDLGCTL, 1, FALSE); });
    EXPECT_EQ(focused(), IDC_REMEMBER);
    device.Call([&] { SendMessageW(dialog, WM_NEXTDLGCTL, 0, FALSE); });
    EXPECT_EQ(focused(), IDC_HUGE);
    device.TypeKey(VK_ESCAPE);
    device.RunFor(10);
    ExpectClean(process);
}

TEST_F(FormTest, EnterPressesTheFocusedOrDefaultPushButtonAndEscapeCancels) {
    struct Case {
        const char* what;
        int focus;      // the control given the focus first
        int defaultId;  // DM_SETDEFID's, 0 for the template's
        BYTE key;
        int command;    // the WM_COMMAND the dialog hears; 0: none
    } cases[] = {
        {"Enter in the edit: the default button", IDC_NAME, 0, VK_RETURN, IDOK},
        {"Enter on a push button: that button", IDCANCEL, 0, VK_RETURN, IDCANCEL},
        {"Escape anywhere", IDC_REMEMBER, 0, VK_ESCAPE, IDCANCEL},
        {"Enter with a disabled default button: nothing", IDC_NAME, IDC_OFF, VK_RETURN, 0},
        {"Enter with another default button", IDC_NAME, IDC_HIDDEN, VK_RETURN, IDC_HIDDEN},
    };
    // Three of the cases end the dialog by their own key and two leave it open, so the end of each
    // pass has to cope with both.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Heard() = DialogLog{};
        ModalRun run;
        OpenForm(&run);
        device.Call([&] {
            // DM_SETDEFID comes before the focus change, so that the dialog's own default is
            // already the new one when the edit gets the focus and Enter looks for it.
            if (c.defaultId != 0) SendMessageW(dialog, DM_SETDEFID, c.defaultId, 0);
            SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, c.focus)), TRUE);
        });
        // The buttons' commands, not the edits' notifications.
        auto clicks = [] {
            // Setting up the focus can send WM_COMMAND too, with an edit's notification code in
            // the high word, so clicks are told apart by BN_CLICKED.
            std::vector<DialogMessage> found;
            for (const DialogMessage& each : Heard().Only(WM_COMMAND))
                if (HIWORD(each.wParam) == BN_CLICKED) found.push_back(each);
            return found;
        };
        // Counting before the key and comparing afterwards pins the click on the key itself, not
        // on the setup above.
        size_t before = clicks().size();
        device.TypeKey(c.key);
        device.RunFor(10);
        auto commands = clicks();
        if (c.command == 0) {
            EXPECT_EQ(commands.size(), before);
        } else {
            ASSERT_EQ(commands.size(), before + 1);
            EXPECT_EQ(LOWORD(commands.back().wParam), c.command);
        }
        // The disabled and the hidden default button leave the dialog open, as the recorder ends
        // it on IDOK and IDCANCEL only. The posted Cancel is taken by the dialog's own loop when
        // ExpectClean runs the clock.
        if (device.Running(process)) device.Call([&] { PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0); });
        ExpectClean(process);
    }
}

TEST_F(FormTest, TheDefaultPushButtonFollowsTheFocusAndComesBackToTheDialogsOwn) {
    ModalRun run;
    OpenForm(&run);
    // Gives the button types of OK and Cancel, in that order. The mask cuts the other style bits
    // away, so the pair can be compared with the plain BS_ values.
    auto types = [&] {
        std::pair<DWORD, DWORD> found;
        device.Call([&] {
            found.first = static_cast<DWORD>(GetWindowLongW(GetDlgItem(dialog, IDOK), GWL_STYLE)) & BS_TYPEMASK;
            found.second = static_cast<DWORD>(GetWindowLongW(GetDlgItem(dialog, IDCANCEL), GWL_STYLE)) & BS_TYPEMASK;
        });
        return found;
    };
    EXPECT_EQ(types(), std::make_pair(BS_DEFPUSHBUTTON, BS_PUSHBUTTON));
    TapOn(ItemOf(dialog, IDCANCEL));
    EXPECT_EQ(Heard().Commands(IDCANCEL), std::vector<int>{BN_CLICKED});
    EXPECT_EQ(run.result, IDCANCEL);
    ExpectClean(process);

    // A second run of the program, since the tap on Cancel ended the first. It reuses the same
    // ModalRun, whose fields the script writes anew.
    OpenForm(&run);
    device.Call([&] { SendMessageW(dialog, WM_NEXTDLGCTL, reinterpret_cast<WPARAM>(GetDlgItem(dialog, IDCANCEL)), TRUE); });
    EXPECT_EQ(types(), std::make_pair(BS_PUSHBUTTON, BS_DEFPUSHBUTTON)) << "the focused push button is the default";
    // Cancel is the last tab stop, so Tab wraps to the edit IDC_NAME. With no push button in focus
    // the default goes back to OK.
    device.TypeKey(VK_TAB);
    device.RunFor(10);
    EXPECT_EQ(types(), std::make_pair(BS_DEFPUSHBUTTON, BS_PUSHBUTTON)) << "an edit has the focus: the dialog's own again";
    device.TypeKey(VK_ESCAPE);
    ExpectClean(process);
}

TEST_F(FormTest, DwlMsgResultCarriesTheAnswerOfAHandledMessageAndWmNotifyItsHeader) {
    struct Answers {
        // The results start at -1 because 0 is an expected answer for two of them: a message that
        // was never sent can't pass for one answered with 0.
        LRESULT notify = -1, handledWithoutResult = -1, unhandled = -1, colour = 0;
        NMHDR heard{};
    } answers;
    // Only a number to recognise in the answer. It is nonzero and fits a BOOL, so it survives the
    // dialog procedure's narrower return type.
    HBRUSH mine = reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(0x12345));
    // Runs nested: while it handles WM_INITDIALOG it sends four messages to the same dialog, and
    // each comes back into this handler before SendMessageW returns.
    Heard().handle = [&](HWND dialog, UINT message, WPARAM, LPARAM lParam, BOOL* answer) {
        switch (message) {
        case WM_INITDIALOG: {
            HWND name = GetDlgItem(dialog, IDC_NAME);
            NMHDR header{name, IDC_NAME, 77};
            // The header lives on this stack frame, which is enough because SendMessageW returns
            // only after WM_NOTIFY has been handled and its contents copied into answers.heard.
            answers.notify = SendMessageW(dialog, WM_NOTIFY, IDC_NAME, reinterpret_cast<LPARAM>(&header));
            answers.handledWithoutResult = SendMessageW(dialog, WM_APP + 1, 0, 0);
            answers.unhandled = SendMessageW(dialog, WM_APP + 2, 0, 0);
            answers.colour = SendMessageW(dialog, WM_CTLCOLORSTATIC, 0, reinterpret_cast<LPARAM>(name));
            // Ends the dialog before its loop has begun. DialogBoxParamW still returns the 5, and
            // the window is never shown.
            EndDialog(dialog, 5);
            *answer = TRUE;
            return true;
        }
        case WM_NOTIFY:
            answers.heard = *reinterpret_cast<const NMHDR*>(lParam);
            // The procedure's own return value says only that the message was handled. The sender
            // gets what stands in DWL_MSGRESULT, so this SendMessageW gives 42.
            SetWindowLongW(dialog, DWL_MSGRESULT, 42);
            *answer = TRUE;
            return true;
        case WM_APP + 1:
            *answer = TRUE;  // handled, with DWL_MSGRESULT left as the dialog manager set it
            return true;
        case WM_APP + 2:
            SetWindowLongW(dialog, DWL_MSGRESULT, 9);  // not handled: the result is the default's
            return false;
        case WM_CTLCOLORSTATIC:
            *answer = static_cast<BOOL>(reinterpret_cast<uintptr_t>(mine));  // a colour message answers with its brush
            return true;
        default:
            return false;
        }
    };
    ModalRun run;
    // OpenForm doesn't fit here, as it insists on finding the dialog after the first run of the
    // clock, and this one is already gone by then.
    DWORD process = StartDialogProgram(device, Modal(IDD_FORM, &run));
    device.RunFor(10);
    EXPECT_EQ(answers.notify, 42);
    EXPECT_EQ(answers.heard.code, 77u);
    EXPECT_EQ(answers.heard.idFrom, static_cast<UINT_PTR>(IDC_NAME));
    EXPECT_EQ(answers.handledWithoutResult, 0);
    EXPECT_EQ(answers.unhandled, 0);
    EXPECT_EQ(answers.colour, static_cast<LRESULT>(reinterpret_cast<uintptr_t>(mine)));
    EXPECT_EQ(run.result, 5) << "ended in WM_INITDIALOG";
    EXPECT_FALSE(Logged("window-shown class=\"Dialog\"")) << "a dialog ended before it was shown never is";
    ExpectClean(process);
}

TEST_F(FormTest, AQuitEndsTheModalLoopAndIsPostedAgainForTheProgramsLoop) {
    Heard().handle = [&](HWND, UINT message, WPARAM, LPARAM, BOOL*) {
        // The quit is posted while the dialog is being set up, so the modal loop meets it first.
        // Returning false leaves the message itself to the recorder.
        if (message == WM_INITDIALOG) PostQuitMessage(3);
        return false;
    };
    ModalRun run;
    DWORD process = StartDialogProgram(device, Modal(IDD_FORM, &run));
    device.RunFor(10);
    // The modal loop gives 0 for a quit, not the exit code. The 3 arrives only through the
    // reposted WM_QUIT that Modal picks up after the dialog.
    EXPECT_EQ(run.result, 0);
    EXPECT_EQ(run.exitLoop, 3);
    EXPECT_TRUE(run.ownerEnabledAfter);
    EXPECT_EQ(Lines("dialog-end"), std::vector<std::string>{"dialog-end caption=\"Form\" result=quit"});
    ExpectClean(process);
}

// A modeless dialog in the program's own loop, which hands its messages to
// IsDialogMessageW, until the dialog is gone.
DialogScript Modeless(const std::function<HWND(HINSTANCE)>& open, HWND* opened) {
    // Returning from the script ends the program, so the loop has to last as long as the dialog
    // does. The handle goes out through opened before the loop starts, as the test needs it while
    // the dialog is open.
    return [=](HINSTANCE instance) {
        HWND dialog = open(instance);
        *opened = dialog;
        if (dialog == nullptr) return;
        MSG message;
        // IsWindow has to be asked before each GetMessageW: nobody posts a quit when the dialog is
        // destroyed, so one more GetMessageW would wait for a message that never comes.
        while (IsWindow(dialog) && GetMessageW(&message, nullptr, 0, 0) > 0) {
            // IsDialogMessageW turns Tab, Enter, Escape and the arrows into dialog actions and
            // dispatches what it accepts. Dispatching such a message again would deliver it twice.
            if (!IsDialogMessageW(dialog, &message)) {
                TranslateMessage(&message);
                DispatchMessageW(&message);
            }
        }
    };
}

// A modeless dialog is destroyed on Cancel.
bool DestroyOnCancel(HWND dialog, UINT message, WPARAM wParam, LPARAM, BOOL* answer) {
    // Other messages go on to the recorder. Cancel must not, because the recorder answers it with
    // EndDialog, which is meant for modal dialogs, while Modeless waits for the window to be
    // destroyed.
    if (message != WM_COMMAND || LOWORD(wParam) != IDCANCEL) return false;
    DestroyWindow(dialog);
    *answer = TRUE;
    return true;
}

TEST_F(FormTest, AModelessExtendedDialogTakesItsFontAndIconFromTheTemplateAndEndsWhenDestroyed) {
    LOGFONTW font{};
    Heard().handle = [&font](HWND dialog, UINT message, WPARAM wParam, LPARAM lParam, BOOL* answer) {
        // The font is read here because it belongs to the dialog and goes with it. The procedure
        // copies its description while it exists.
        if (message == WM_INITDIALOG)
            GetObjectW(reinterpret_cast<HGDIOBJ>(SendMessageW(dialog, WM_GETFONT, 0, 0)), sizeof font, &font);
        return DestroyOnCancel(dialog, message, wParam, lParam, answer);
    };
    HWND dialog = nullptr;
    DWORD process = StartDialogProgram(device, Modeless(
                                                   [](HINSTANCE instance) {
                                                       HWND made = CreateDialogParamW(instance, MAKEINTRESOURCEW(IDD_EXTENDED),
                                                                                      nullptr, &RecordingDialogProc, 0);
                                                       ShowWindow(made, SW_SHOW);
                                                       return made;
                                                   },
                                                   &dialog));
    device.RunFor(10);
    ASSERT_NE(dialog, nullptr);
    // 9 points are 9 * 96 / 72 = 12 pixels. The minus sign marks a height of the characters
    // without the internal leading.
    EXPECT_EQ(font.lfHeight, -12) << "9 points at 96 dots per inch";
    EXPECT_EQ(font.lfWeight, 700);
    EXPECT_EQ(font.lfItalic, 1);
    device.Call([&] {
        HWND icon = GetDlgItem(dialog, IDC_ICON);
        EXPECT_NE(SendMessageW(icon, STM_GETICON, 0, 0), 0) << "the icon of the template's number";
        RECT iconRect, dialogRect, work;
        GetWindowRect(icon, &iconRect);
        EXPECT_EQ(iconRect.right - iconRect.left, GetSystemMetrics(SM_CXICON)) << "an icon static takes the icon's size";
        GetWindowRect(dialog, &dialogRect);
        SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
        // Equal sums of left and right mean equal centres, without a division that could round.
        // Vertically the sums may differ by 1, as an odd amount of spare height can't be split
        // evenly.
        EXPECT_EQ(dialogRect.left + dialogRect.right, work.left + work.right) << "DS_CENTER: centred on the work area";
        EXPECT_NEAR(dialogRect.top + dialogRect.bottom, work.top + work.bottom, 1);
    });
    EXPECT_EQ(IdOf(FocusOf(dialog)), IDC_BOLD);
    device.TypeKey(VK_SPACE);
    device.RunFor(10);
    EXPECT_TRUE(Logged("person control-click window=\"Extended\" class=BUTTON id=1100 text=\"Bold\" check=1"));
    // The loop's IsDialogMessageW turns Escape into IDCANCEL, DestroyOnCancel destroys the window,
    // and the loop then ends. That is why the journal says destroyed and gives no number.
    device.TypeKey(VK_ESCAPE);
    device.RunFor(10);
    EXPECT_EQ(Lines("dialog-open"),
              std::vector<std::string>{"dialog-open template=101 caption=\"Extended\" owner=none modal=no"});
    EXPECT_EQ(Lines("dialog-end"), std::vector<std::string>{"dialog-end caption=\"Extended\" result=destroyed"});
    ExpectClean(process);  // the template's font and the loaded icon went with the dialog
}

TEST_F(FormTest, TemplatesBuiltInMemoryMakeModalAndModelessDialogs) {
    TemplateBuilder built(WS_POPUP | WS_CAPTION | WS_VISIBLE, 0, 0, 100, 50, L"Memory", 8, L"MS Shell Dlg");
    built.Item(WS_VISIBLE | WS_TABSTOP | ES_AUTOHSCROLL | WS_BORDER, 4, 4, 90, 12, 7, 0x0081, L"typed")
        .Item(WS_VISIBLE | WS_TABSTOP | BS_DEFPUSHBUTTON, 4, 30, 40, 14, IDOK, L"button", L"OK");
    // The pointer goes into the builder's own buffer. No item may be added after this, as growth
    // could move the buffer, and built has to outlive both programs.
    const DLGTEMPLATE* memory = built.Get();
    Heard().handle = &DestroyOnCancel;
    HWND modeless = nullptr;
    DWORD process = StartDialogProgram(device, Modeless(
                                                   [memory](HINSTANCE instance) {
                                                       return CreateDialogIndirectParamW(instance, memory, nullptr,
                                                                                         &RecordingDialogProc, 0);
                                                   },
                                                   &modeless));
    device.RunFor(10);
    ASSERT_NE(modeless, nullptr);
    WCHAR text[16] = {};
    device.Call([&] {
        EXPECT_TRUE(IsWindowVisible(modeless)) << "WS_VISIBLE in the template shows a modeless dialog";
        GetDlgItemTextW(modeless, 7, text, 16);
    });
    EXPECT_EQ(std::wstring(text), L"typed");
    // The dialog's default handling turns WM_CLOSE into a WM_COMMAND with IDCANCEL, which
    // DestroyOnCancel answers.
    device.Call([&] { PostMessageW(modeless, WM_CLOSE, 0, 0); });  // Cancel
    ExpectClean(process);
    // From here the recorder answers alone, and its EndDialog gives the modal dialog its result.
    Heard().handle = nullptr;

    ModalRun run;
    process = StartDialogProgram(device, [&](HINSTANCE instance) {
        run.result = DialogBoxIndirectParamW(instance, memory, nullptr, &RecordingDialogProc, 0);
    });
    device.RunFor(10);
    device.TypeKey(VK_RETURN);
    device.RunFor(10);
    EXPECT_EQ(run.result, IDOK);
    // Both dialogs came from the same template and left a line each, so the last line is the modal
    // one's.
    EXPECT_EQ(Lines("dialog-open").back(), "dialog-open template=memory caption=\"Memory\" owner=none modal=yes");
    ExpectClean(process);
}

TEST_F(FormTest, ADialogThatCannotBeMadeIsJournaledAndReturnsMinusOne) {
    // Both start at 0, so a -1 can only have come from the calls.
    INT_PTR missing = 0, badClass = 0;
    TemplateBuilder unknown(WS_POPUP, 0, 0, 50, 20, L"Unknown");
    // The template itself is well formed. Only the control's class is unknown, so the failure
    // comes after the dialog window has been started.
    unknown.Item(WS_VISIBLE, 0, 0, 10, 10, 3, L"NoSuchClass", L"");
    DWORD process = StartDialogProgram(device, [&](HINSTANCE instance) {
        missing = DialogBoxParamW(instance, MAKEINTRESOURCEW(999), nullptr, &RecordingDialogProc, 0);
        badClass = DialogBoxIndirectParamW(instance, unknown.Get(), nullptr, &RecordingDialogProc, 0);
    });
    device.RunFor(10);
    EXPECT_EQ(missing, -1);
    EXPECT_EQ(badClass, -1);
    // The two failures are journaled differently: a missing template leaves no dialog to name, so
    // the line names the call, while the unknown class ends a dialog that already had its caption.
    EXPECT_TRUE(Logged("dialog-failed call=DialogBoxParamW template=999 error=1814"));
    EXPECT_TRUE(Logged("dialog-end caption=\"Unknown\" result=failed error=1407"));
    ExpectClean(process);
}

}  // namespace

// The action menu: its rows come from the configuration's built-in menu
// actions, it never closes by itself, and a choice runs from the service's
// own loop after the menu has gone.
#include "service/windows/TaskWindowFixture.h"

namespace {

// Drives the action menu by its control message and by keys, and checks its rows, its closing and
// what it posts. The rows are read from the window's own state, the effects mostly from a spy that
// records control messages reaching the service window. The spy has to be installed after the
// service has started and before the menu opens, since the tests count the opening message as the
// first arrival.
struct ActionMenuTest : TaskWindowFixture {
    std::vector<DWORD> Actions() {
        TaskWindowState state = State();
        std::vector<DWORD> actions;
        // Menu rows keep their action number in ownerProcess; row zero reads as 0.
        for (int i = 0; i < state.count; ++i) actions.push_back(state.entries[i].ownerProcess);
        return actions;
    }
    void SpyOnControlMessages() {
        HWND serviceWindow = ServiceWindow();
        InService([&] { ControlMessageSpy::Install(serviceWindow); });
        // The list is static and would otherwise still hold what an earlier use recorded.
        ControlMessageSpy::arrivals.clear();
    }
};

TEST_F(ActionMenuTest, OnlyBuiltInMenuSlotsBecomeRowsAfterRowZero) {
    // The digits are hexadecimal: in the second entry a000D gives 13 and a0003 gives 3. k0041 and
    // e0001 are a keystroke and a program, and a0000 is an empty slot. The leading 0 in the
    // expected lists is row zero.
    struct Case {
        const char* what;
        const char* line;
        std::vector<DWORD> actions;
    } cases[] = {
        {"no menu actions", "MenuActions\r\n", {0}},
        {"keystrokes, programs and empty slots are left out; repeats stay",
         "MenuActions a000D k0041 e0001 a0000 a0003 a000D\r\nExec 0001 \\Windows\\notes.exe\r\n", {0, 13, 3, 13}},
        {"twenty built-in actions give 21 rows",
         "MenuActions a0001 a0002 a0003 a0004 a0005 a0006 a0007 a0008 a0009 a000A a000B a000C a000D a000E a000F "
         "a0010 a0011 a0012 a0013 a0014\r\n",
         {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        WriteConfig(std::string("Options 0000\r\n") + c.line);
        if (service == 0) service = StartService();
        else PostToService(WM_BTN_RELOAD, 0);
        device.RunFor(500);
        OpenActionMenu();
        EXPECT_EQ(Actions(), c.actions);
        TaskWindowState state = State();
        EXPECT_EQ(state.visibleRows < state.count, c.actions.size() == 21) << "only the longest list scrolls";
        // The menu has no timeout, so it is closed here before the next entry reloads and opens it
        // again.
        Key(VK_ESCAPE);
    }
    QuitAndExpectNoLeaks();
}

TEST_F(ActionMenuTest, AChoiceRunsAfterTheMenuHasClosedAndRowZeroRunsNothing) {
    StartWith("0000", "MenuActions a000D\r\n");  // 13: the desktop to the front
    StartApplication(L"\\Windows\\calendar.exe");
    SpyOnControlMessages();
    OpenActionMenu();
    Key(VK_RETURN);  // row 0
    EXPECT_FALSE(WindowOpen());
    // The single arrival is the message that opened the menu; row zero posts no action.
    EXPECT_EQ(ControlMessageSpy::arrivals,
              (std::vector<std::string>{ControlMessageSpy::Arrival(WM_BTN_ACTION_MENU, 0, 0, 0)}));
    EXPECT_EQ(Foreground(), WindowOf(L"CalendarWnd"));

    ControlMessageSpy::arrivals.clear();
    OpenActionMenu();
    Key(VK_DOWN);
    Key(VK_LEFT);  // chooses, as Enter does
    device.RunFor(200);
    EXPECT_FALSE(WindowOpen());
    // Depth 0: the action arrives through the service's own loop, not the menu's.
    EXPECT_EQ(ControlMessageSpy::arrivals,
              (std::vector<std::string>{ControlMessageSpy::Arrival(WM_BTN_ACTION_MENU, 0, 0, 0),
                                        ControlMessageSpy::Arrival(WM_BTN_RUN_ACTION, 13, 0, 0)}));
    EXPECT_EQ(Foreground(), WindowOf(L"DesktopExplorerWindow"));
    QuitAndExpectNoLeaks();
}

TEST_F(ActionMenuTest, TheMenuStaysUntilAnsweredAndRightClosesItWithoutAChoice) {
    StartWith("0000", "MenuActions a000D\r\n");
    SpyOnControlMessages();
    OpenActionMenu();
    // This moves to row 1 first, so that Right has a real action to leave out; on row zero nothing
    // would run anyway.
    Key(VK_DOWN);
    device.RunFor(10000);
    EXPECT_TRUE(WindowOpen()) << "no timeout in the menu";
    Key(VK_RIGHT);
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(ControlMessageSpy::arrivals.size(), 1u) << "nothing runs";
    QuitAndExpectNoLeaks();
}

TEST_F(ActionMenuTest, AnUnknownActionIsNamedWithItsNumberAndPostedLikeAnyOther) {
    StartWith("0000", "MenuActions a0030\r\n");  // 48, above the last action
    SpyOnControlMessages();
    OpenActionMenu();
    EXPECT_EQ(std::wstring(State().entries[1].title), L"Unknown action 48");
    Key(VK_DOWN);
    size_t from = device.journal.Size();
    device.AnswerMessageBox(IDOK);  // the service reports the number it does not know
    Key(VK_RETURN);
    device.RunFor(200);
    // The last arrival is compared because the first is the message that opened the menu.
    EXPECT_EQ(ControlMessageSpy::arrivals.back(), ControlMessageSpy::Arrival(WM_BTN_RUN_ACTION, 48, 0, 0));
    EXPECT_TRUE(Logged("text=\"Unknown action 48\"", from)) << device.journal.Text(from);
    QuitAndExpectNoLeaks();
}

}  // namespace

// The actions on application windows: close, minimise, the desktop and the
// previous application, with the device's own applications in front.
#include "service/actions/ActionsFixture.h"

#include "service/actions/BuiltInActions.h"

namespace {

// Puts applications and shell windows in front, runs one window action and checks which window is
// in front afterwards and which windows still exist. Expected windows are found by class, and the
// order in which applications are started sets up the stacking: the last one started is in front
// and the earlier ones lie behind it. The journal is consulted where it matters whether WM_CLOSE
// was posted, since a window that left the front may have been minimised or closed.
struct WindowActionsTest : ActionsFixture {
    // Switches from another process, then confirms the switch. The ASSERT returns only from this
    // helper, so a failure is recorded but the calling test goes on.
    void SetForeground(HWND window) {
        device.Call([&] { SetForegroundWindow(window); }, L"switcher.exe");
        ASSERT_EQ(Foreground(), window);
    }
};

TEST_F(WindowActionsTest, CloseAsksTheApplicationInFrontToClose) {
    StartWith("0000");
    StartApplication(L"\\Windows\\calendar.exe");
    HWND calendar = WindowOf(L"CalendarWnd");
    ASSERT_EQ(Foreground(), calendar);
    size_t from = device.journal.Size();
    Run(BA_CLOSE_APP, 1000);
    // The service only posts the request; the later app-close line shows that the application
    // acted on it.
    EXPECT_TRUE(InOrder({"Morvik.exe post to=CalendarWnd title=\"Calendar\" msg=WM_CLOSE", "app-close"}, from))
        << device.journal.Text(from);
    EXPECT_EQ(WindowOf(L"CalendarWnd"), nullptr);
    QuitAndExpectNoLeaks();
}

TEST_F(WindowActionsTest, CloseLeavesTheShellOpen) {
    struct Case {
        const char* what;
        const wchar_t* front;  // class of the window put in front
        bool movesBack;        // minimised: no longer in front afterwards
    } cases[] = {
        {"a window of the shell is only minimised", L"HHTaskBar", true},
        {"the desktop stays", L"DesktopExplorerWindow", false},
        {"the service's own window stays", L"MorvikWndClass", false},
    };
    StartWith("0000");
    // Gives the minimised shell window something other than the desktop to yield to, and lets the
    // end of the test show that no application behind was closed.
    StartApplication(L"\\Windows\\calendar.exe");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        HWND front = WindowOf(c.front);
        ASSERT_NE(front, nullptr);
        SetForeground(front);
        size_t from = device.journal.Size();
        Run(BA_CLOSE_APP, 1000);
        EXPECT_FALSE(Logged("msg=WM_CLOSE", from)) << device.journal.Text(from);
        // Only the task bar's window gives up the front. The desktop and the service's own window
        // must still be there after the action.
        EXPECT_EQ(Foreground() != front, c.movesBack);
    }
    EXPECT_NE(WindowOf(L"CalendarWnd"), nullptr);
    QuitAndExpectNoLeaks();
}

TEST_F(WindowActionsTest, MinimiseSendsTheApplicationBehindWithoutClosingIt) {
    StartWith("0000");
    StartApplication(L"\\Windows\\notes.exe");
    StartApplication(L"\\Windows\\calendar.exe");
    size_t from = device.journal.Size();
    Run(BA_MINIMIZE_APP, 1000);
    EXPECT_FALSE(Logged("msg=WM_CLOSE", from));
    // Calendar was started last and so was in front; minimising it uncovers Notes, the one started
    // before it.
    EXPECT_EQ(Foreground(), WindowOf(L"NotesWnd"));
    EXPECT_NE(WindowOf(L"CalendarWnd"), nullptr);
    QuitAndExpectNoLeaks();
}

TEST_F(WindowActionsTest, ShowDesktopBringsTheDesktopToTheFront) {
    StartWith("0000");
    StartApplication(L"\\Windows\\calendar.exe");
    Run(BA_SHOW_DESKTOP, 1000);
    EXPECT_EQ(Foreground(), WindowOf(L"DesktopExplorerWindow"));
    EXPECT_NE(WindowOf(L"CalendarWnd"), nullptr);
    QuitAndExpectNoLeaks();
}

TEST_F(WindowActionsTest, PreviousTaskSwitchesToTheWindowBehindTheFrontOne) {
    struct Case {
        const char* what;
        std::vector<const wchar_t*> started;  // in order; the last comes to the front
        const char* exceptions;               // TMException lines
        const wchar_t* expected;              // class of the window in front afterwards
    } cases[] = {
        {"one application: the desktop", {L"\\Windows\\calendar.exe"}, "", L"DesktopExplorerWindow"},
        {"only the desktop: the desktop", {}, "", L"DesktopExplorerWindow"},
        {"several: the second",
         {L"\\Windows\\notes.exe", L"\\Windows\\poutlook.exe", L"\\Windows\\calendar.exe"},
         "",
         L"ContactsWnd"},
        {"an exception hides the window behind",
         {L"\\Windows\\notes.exe", L"\\Windows\\poutlook.exe", L"\\Windows\\calendar.exe"},
         "TMException Cont\r\n",
         L"NotesWnd"},
        {"an exception in other letter case hides nothing",
         {L"\\Windows\\notes.exe", L"\\Windows\\poutlook.exe", L"\\Windows\\calendar.exe"},
         "TMException cont\r\n",
         L"ContactsWnd"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The exceptions are part of the configuration, so each case writes its own and starts the
        // service anew.
        StartWith("0000", c.exceptions);
        for (const wchar_t* program : c.started) StartApplication(program);
        Run(BA_PREVIOUS_TASK, 1000);
        // With three applications started, the order from the front is Calendar, Contacts, Notes.
        // The action picks Contacts; "TMException Cont" hides that window, so Notes is next.
        // "TMException cont" differs in case, hides nothing, and Contacts is picked again.
        EXPECT_EQ(Foreground(), WindowOf(c.expected));
        QuitAndExpectNoLeaks();
        // The next case starts from the desktop alone.
        for (const wchar_t* window : {L"CalendarWnd", L"ContactsWnd", L"NotesWnd"})
            device.Call([&] {
                HWND open = FindWindowW(window, nullptr);
                // Cases start different applications, so some of these windows do not exist and
                // must be skipped.
                if (open != nullptr) PostMessageW(open, WM_CLOSE, 0, 0);
            }, L"closer.exe");
        // WM_CLOSE is only posted, so the applications need time to handle it; a window left open
        // would change the order for the next case.
        device.RunFor(500);
    }
}

TEST_F(WindowActionsTest, PreviousTaskTwiceSwitchesBackAndForth) {
    StartWith("0000");
    StartApplication(L"\\Windows\\notes.exe");
    StartApplication(L"\\Windows\\calendar.exe");
    Run(BA_PREVIOUS_TASK, 1000);
    EXPECT_EQ(Foreground(), WindowOf(L"NotesWnd"));
    // The first switch leaves Calendar directly behind Notes, so the same action brings Calendar
    // back.
    Run(BA_PREVIOUS_TASK, 1000);
    EXPECT_EQ(Foreground(), WindowOf(L"CalendarWnd"));
    QuitAndExpectNoLeaks();
}

}  // namespace

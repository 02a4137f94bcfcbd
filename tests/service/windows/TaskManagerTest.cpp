// The task manager: what it lists, where its selection starts and how keys,
// the timeout and the quick switch move it, and what a choice does.
#include "service/windows/TaskWindowFixture.h"

namespace {

// Drives the service's task window from outside, with posted messages and simulated keys, and
// judges it by a copy of its state taken inside the service. Each test starts the service, usually
// with application windows, and opens the task manager, which takes 200 ms of device time. It then
// moves the selection and compares indexes: rows count from 0, the desktop, and the two header
// cells have the SELECT_ values. Time passes in RunFor, so the waits decide whether the timeout
// has run out. QuitAndExpectNoLeaks ends each test.
struct TaskManagerTest : TaskWindowFixture {};

TEST_F(TaskManagerTest, TheSelectionStartsOnTheApplicationInFrontAndTheTimeoutActivatesIt) {
    struct Case {
        const char* what;
        const wchar_t* application;  // started before, or none
        int selection;
        const wchar_t* frontAfter;  // class of the foreground window after the timeout
    } cases[] = {
        {"the desktop alone", nullptr, 0, L"DesktopExplorerWindow"},
        {"an application in front", L"\\Windows\\calendar.exe", 1, L"CalendarWnd"},
    };
    StartWith("0000");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The cases share one service, so the desktop case has to come first, before an
        // application is there to be listed.
        if (c.application != nullptr) StartApplication(c.application);
        OpenTaskManager();
        ASSERT_TRUE(WindowOpen());
        EXPECT_EQ(State().selection, c.selection);
        EXPECT_EQ(Titles().front(), L"Today");
        // Opening has already used 200 ms, so this wait ends at 3000 ms, short of the 3100 ms of
        // 31 ticks; the next 200 ms go past it.
        device.RunFor(2800);  // 31 ticks of 100 ms from the opening: not yet
        EXPECT_TRUE(WindowOpen());
        device.RunFor(200);
        EXPECT_FALSE(WindowOpen());
        EXPECT_EQ(Foreground(), WindowOf(c.frontAfter));
    }
    QuitAndExpectNoLeaks();
}

TEST_F(TaskManagerTest, UpAndDownWrapThroughTheHeaderCellsAndEveryKeyRestartsTheTimeout) {
    StartWith("0000");
    StartApplication(L"\\Windows\\notes.exe");
    StartApplication(L"\\Windows\\calendar.exe");
    OpenTaskManager();
    ASSERT_EQ(Titles(), (std::vector<std::wstring>{L"Today", L"Calendar", L"Notes"}));
    ASSERT_EQ(State().selection, 1);
    struct Step {
        BYTE key;
        int selection;
    } steps[] = {{VK_DOWN, 2},  {VK_DOWN, SELECT_BATTERY}, {VK_DOWN, SELECT_MEMORY}, {VK_DOWN, 0},
                 {VK_UP, SELECT_MEMORY}, {VK_UP, SELECT_BATTERY}, {VK_UP, 2}, {VK_UP, 1}};
    // Two rows below the desktop make a ring of 0, 1, 2, battery, memory and back to 0. Were the
    // timeout not restarted, the window would close during the second wait, at 200 + 2500 + 50 +
    // 2500 ms.
    for (const Step& step : steps) {
        device.RunFor(2500);  // most of a timeout: each key starts it again
        Key(step.key);
        EXPECT_EQ(State().selection, step.selection) << "after key " << int(step.key);
    }
    EXPECT_TRUE(WindowOpen());
    Key(VK_ESCAPE);
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(Foreground(), WindowOf(L"CalendarWnd")) << "Escape chooses nothing";
    QuitAndExpectNoLeaks();
}

TEST_F(TaskManagerTest, EnterOnAHeaderCellOpensItsWindowAfterTheTaskManagerHasGone) {
    struct Case {
        BYTE key;  // from row 0 to the cell
        int selection;
        UINT posted;
    } cases[] = {
        {VK_UP, SELECT_MEMORY, WM_BTN_MEMORY},
        {VK_DOWN, SELECT_BATTERY, WM_BTN_UPTIME},  // the only row is also the last
    };
    StartWith("0000");
    HWND serviceWindow = ServiceWindow();
    InService([&] { ControlMessageSpy::Install(serviceWindow); });
    for (const Case& c : cases) {
        OpenTaskManager();
        Key(c.key);
        ASSERT_EQ(State().selection, c.selection);
        // Cleared after the selection key, so that the comparison holds only what Return causes.
        ControlMessageSpy::arrivals.clear();
        Key(VK_RETURN);
        EXPECT_FALSE(WindowOpen());
        // Depth 0: from the service's own loop, not from inside the task manager's.
        EXPECT_EQ(ControlMessageSpy::arrivals,
                  (std::vector<std::string>{ControlMessageSpy::Arrival(c.posted, 0, 0, 0)}));
        EXPECT_FALSE(State().running);
        if (c.posted == WM_BTN_MEMORY) {
            EXPECT_NE(WindowOf(L"MorvikMemoryWindow"), nullptr);
            // Closes the memory window, so that the next case again opens the task manager over
            // the desktop and counts its key from row 0.
            Key(VK_ESCAPE);
        }
    }
    QuitAndExpectNoLeaks();
}

TEST_F(TaskManagerTest, RightClosesAnApplicationRowButNotTheDesktop) {
    StartWith("0000");
    StartApplication(L"\\Windows\\calendar.exe");
    OpenTaskManager();
    Key(VK_UP);  // row 0, the desktop
    ASSERT_EQ(State().selection, 0);
    EXPECT_FALSE(State().entries[0].closable);
    Key(VK_RIGHT);
    EXPECT_TRUE(WindowOpen()) << "the desktop cannot be closed";
    Key(VK_DOWN);
    ASSERT_EQ(State().selection, 1);
    ASSERT_TRUE(State().entries[1].closable);
    // Marks the journal's end, so that the order check sees only what the second Right causes: a
    // posted WM_CLOSE first, then the application's own closing.
    size_t from = device.journal.Size();
    Key(VK_RIGHT);
    device.RunFor(500);
    EXPECT_FALSE(WindowOpen());
    EXPECT_TRUE(InOrder({"Morvik.exe post to=CalendarWnd title=\"Calendar\" msg=WM_CLOSE", "app-close"}, from))
        << device.journal.Text(from);
    EXPECT_EQ(WindowOf(L"CalendarWnd"), nullptr);
    QuitAndExpectNoLeaks();
}

TEST_F(TaskManagerTest, AnExceptionHidesEveryTitleBeginningWithItInTheSameCase) {
    struct Case {
        const char* exception;
        bool listed;
    } cases[] = {{"Cal", false}, {"Calendar", false}, {"cal", true}, {"CALENDAR", true}, {"Calendar2", true},
                 {"Notes", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.exception);
        WriteConfig(std::string("Options 0000\r\nTMException ") + c.exception + "\r\n");
        // Only the first round starts the service and the application; later rounds reload the
        // changed configuration in the same service. The reload must therefore drop the earlier
        // exception, or "cal" in the third round would still find the title hidden by "Calendar".
        if (service == 0) {
            service = StartService();
            StartApplication(L"\\Windows\\calendar.exe");
        } else {
            PostToService(WM_BTN_RELOAD, 0);
        }
        device.RunFor(500);
        OpenTaskManager();
        std::vector<std::wstring> titles = Titles();
        EXPECT_EQ(std::find(titles.begin(), titles.end(), L"Calendar") != titles.end(), c.listed);
        Key(VK_ESCAPE);
    }
    QuitAndExpectNoLeaks();
}

TEST_F(TaskManagerTest, OnlyTheFirst31ApplicationsAfterTheDesktopAreListed) {
    StartWith("0000");
    StartManyWindows(40);
    OpenTaskManager();
    std::vector<std::wstring> titles = Titles();
    ASSERT_EQ(titles.size(), 32u);
    EXPECT_EQ(titles[0], L"Today");
    EXPECT_EQ(titles[1], L"Window 40") << "the front window first";
    // Row i holds window 41 - i, so row 31 is window 10, and windows 9 to 1 are left out.
    EXPECT_EQ(titles[31], L"Window 10");
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();
}

TEST_F(TaskManagerTest, ElevenRowsOnTheSmallScreenShowNineAndScrollWithTheSelection) {
    StartWith("0000");
    StartManyWindows(10);
    OpenTaskManager();
    TaskWindowState state = State();
    ASSERT_EQ(state.count, 11);
    EXPECT_EQ(state.visibleRows, 9);
    EXPECT_EQ(state.firstVisible, 0);
    for (int i = 0; i < 9; ++i) Key(VK_DOWN);  // from row 1 to row 10, the last
    state = State();
    EXPECT_EQ(state.selection, 10);
    // With nine rows showing, row 10 is the bottom one when row 2 is the first: 10 - 9 + 1.
    EXPECT_EQ(state.firstVisible, 2);
    Key(VK_DOWN);  // the battery cell scrolls the list to its top
    EXPECT_EQ(State().firstVisible, 0);
    Key(VK_ESCAPE);
    QuitAndExpectNoLeaks();
}

TEST_F(TaskManagerTest, RepeatedPressesOfItsButtonWalkTheRowsAndTheHeaderCells) {
    // App1 opens the task manager; with the quick switch each further press moves on.
    StartWith("0010", "Key 40C1 a0007\r\n");
    StartApplication(L"\\Windows\\calendar.exe");
    device.Click(VK_APP1);
    device.RunFor(600);
    ASSERT_TRUE(WindowOpen());
    ASSERT_EQ(State().selection, 1);
    // The ring has four stops here, rows 0 and 1 and the two cells, so five presses go once round
    // and one stop further.
    for (int expected : {int(SELECT_BATTERY), int(SELECT_MEMORY), 0, 1, int(SELECT_BATTERY)}) {
        device.Click(VK_APP1);
        device.RunFor(200);
        EXPECT_EQ(State().selection, expected);
    }
    device.RunFor(3200);
    EXPECT_FALSE(WindowOpen()) << "the timeout, started again by every press";
    QuitAndExpectNoLeaks();
}

TEST_F(TaskManagerTest, AnotherWindowBecomingActiveClosesItWithoutAChoice) {
    StartWith("0000");
    StartApplication(L"\\Windows\\calendar.exe");
    OpenTaskManager();
    ASSERT_TRUE(WindowOpen());
    HWND desktop = WindowOf(L"DesktopExplorerWindow");
    // The call runs as another program, so the activation comes from outside the service. Row 1,
    // the calendar, is selected, so the desktop in front shows that the selection was not carried
    // out.
    device.Call([&] { SetForegroundWindow(desktop); }, L"switcher.exe");
    device.RunFor(100);
    EXPECT_FALSE(WindowOpen());
    EXPECT_EQ(Foreground(), desktop) << "the row in the selection is not activated";
    QuitAndExpectNoLeaks();
}

TEST_F(TaskManagerTest, WhileItIsOpenAnotherToolWindowMessageDoesNothing) {
    StartWith("0000");
    OpenTaskManager();
    PostToService(WM_BTN_ACTION_MENU, 0);
    device.RunFor(200);
    EXPECT_EQ(State().mode, TaskModeTasks);
    Key(VK_ESCAPE);
    EXPECT_FALSE(WindowOpen());
    // Also shows that the action menu message was not kept back to open its window once the task
    // manager closed.
    EXPECT_FALSE(State().running);
    QuitAndExpectNoLeaks();
}

// A hundred openings and closings of each window leave the service holding
// what it held before.
TEST_F(TaskManagerTest, OpeningAndClosingAHundredTimesLeaksNothing) {
    StartWith("0000");
    StartApplication(L"\\Windows\\calendar.exe");
    auto held = [&] {
        int objects = 0;
        InService([&] { objects = sim::gdi::ObjectsHeldBy(sim::Dev(), service); });
        return objects;
    };
    // Counted before the first opening, so an object made then and kept for reuse would count as a
    // leak too.
    int before = held();
    for (int i = 0; i < 100; ++i) {
        OpenTaskManager();
        Key(VK_ESCAPE);
        OpenActionMenu();
        Key(VK_ESCAPE);
    }
    EXPECT_EQ(held(), before);
    QuitAndExpectNoLeaks();
}

}  // namespace

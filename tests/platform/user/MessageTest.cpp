/*
 * Pins down how messages reach a window or a thread: the order of retrieval, quitting, filters,
 * timers, sends across threads, broadcasts, the queue's limits and what crosses between processes.
 * Calls into the window system run inside device.Call, as a program on the device, and results are
 * checked there or carried out through captured locals. The thread tests share one Worker through
 * a global pointer, which the worker thread fills in before the test sends to it. The last tests
 * act as sender.exe towards a recorder in another process and compare what arrived with what the
 * journal wrote.
 */
#include "UserFixture.h"

#include "user/UserState.h"

namespace {

struct MessageTest : UserFixture {};

// The window belongs to the calling thread, whose queue then receives its messages, so this is
// called from inside device.Call. A style of 0 gives a hidden window, which adds no paint or
// activation messages to a test that compares whole lists.
HWND MakeWindow(DWORD style = WS_VISIBLE, HWND parent = nullptr, LPCWSTR title = L"w") {
    RegisterRecorderClass();
    return CreateWindowExW(0, L"Recorder", title, style, 0, 0, 100, 100, parent, nullptr, nullptr, nullptr);
}

std::vector<UINT> Drain(HWND window = nullptr) {
    std::vector<UINT> order;
    MSG message;
    while (PeekMessageW(&message, window, 0, 0, PM_REMOVE)) {
        order.push_back(message.message);
        // Removing WM_PAINT does not clear it: it comes back as long as the window has an invalid
        // region, so the loop would see it again and again.
        if (message.message == WM_PAINT) ValidateRect(message.hwnd, nullptr);
        // Stopping at 21 messages turns a message that never runs out into a failed comparison
        // rather than a hang.
        if (order.size() > 20) break;
    }
    return order;
}

TEST_F(MessageTest, RetrievalFollowsTheDevicesOrder) {
    device.Call([&] {
        HWND window = MakeWindow();
        ASSERT_EQ(GetForegroundWindow(), window);
        Drain();
        SetTimer(window, 1, 100, nullptr);
        // Longer than the period of 100, so the timer is due before anything else is queued and
        // still comes last.
        Sleep(150);
        InvalidateRect(window, nullptr, TRUE);
        keybd_event('Q', 0, 0, 0);
        PostMessageW(window, WM_APP + 1, 0, 0);
        PostQuitMessage(4);
        PostMessageW(window, WM_APP + 2, 0, 0);
        // Posted messages come first, then the quit flag, input, paint and timers. WM_QUIT follows
        // WM_APP + 2 although PostQuitMessage was called before that post, since it sets a flag
        // rather than taking a place in the queue.
        EXPECT_EQ(Drain(), (std::vector<UINT>{WM_APP + 1, WM_APP + 2, WM_QUIT, WM_KEYDOWN, WM_PAINT, WM_TIMER}));
        KillTimer(window, 1);
        DestroyWindow(window);
        Drain();
        // The key is released only after the comparison, so that its key up does not appear in the
        // order.
        keybd_event('Q', 0, KEYEVENTF_KEYUP, 0);
    });
    EXPECT_TRUE(Logged("key-inject vk=0x51 down"));
    EXPECT_TRUE(Logged("key-inject vk=0x51 up"));
}

TEST_F(MessageTest, QuitEndsGetMessageCoalescesAndAPostedQuitKeepsItsPlace) {
    device.Call([&] {
        MSG message;
        PostQuitMessage(3);
        PostQuitMessage(5);
        EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), FALSE);
        EXPECT_EQ(message.message, WM_QUIT);
        // Two quits leave one flag, and the later exit code, 5, replaces 3.
        EXPECT_EQ(message.wParam, 5u);
        EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) << "the quit flag is taken only once";

        PostThreadMessageW(GetCurrentThreadId(), WM_APP, 1, 0);
        // Posted as an ordinary message, WM_QUIT stays between its neighbours: GetMessageW returns
        // FALSE for it, yet the message after it can still be read.
        PostThreadMessageW(GetCurrentThreadId(), WM_QUIT, 7, 0);
        PostThreadMessageW(GetCurrentThreadId(), WM_APP, 2, 0);
        EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), TRUE);
        EXPECT_EQ(message.wParam, 1u);
        EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), FALSE);
        EXPECT_EQ(message.wParam, 7u);
        EXPECT_EQ(GetMessageW(&message, nullptr, 0, 0), TRUE);
        EXPECT_EQ(message.wParam, 2u);

        // An invalid window gives -1, which is neither FALSE nor a message; a loop therefore has
        // to test for greater than zero, as WorkerThread does.
        EXPECT_EQ(GetMessageW(&message, reinterpret_cast<HWND>(0x1234), 0, 0), -1);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_WINDOW_HANDLE));
    });
}

TEST_F(MessageTest, FiltersSelectByWindowAndRangeAndNoRemoveLeavesTheMessage) {
    device.Call([&] {
        HWND first = MakeWindow(0);
        HWND second = MakeWindow(0);
        PostMessageW(first, WM_APP + 1, 0, 0);
        PostMessageW(second, WM_APP + 2, 0, 0);
        PostMessageW(first, WM_USER, 0, 0);
        MSG message;
        // The window filter passes over the earlier message for first, and PM_NOREMOVE leaves this
        // one to be drained below.
        ASSERT_TRUE(PeekMessageW(&message, second, 0, 0, PM_NOREMOVE));
        EXPECT_EQ(message.message, WM_APP + 2);
        ASSERT_TRUE(PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_REMOVE));
        EXPECT_EQ(message.hwnd, first);
        EXPECT_EQ(Drain(), (std::vector<UINT>{WM_APP + 1, WM_APP + 2}));
        DestroyWindow(first);
        DestroyWindow(second);
    });
}

TEST_F(MessageTest, ATimerYieldsOneMessagePerPeriodAndNeverTwoPending) {
    std::vector<DWORD> times;
    size_t afterStall = 0;
    device.Call([&] {
        HWND window = MakeWindow(0);
        DWORD start = GetTickCount();
        SetTimer(window, 7, 100, nullptr);
        MSG message;
        // GetMessageW blocks until the next tick. The check passes at 900 and the tenth tick then
        // arrives at 1000, which ends the loop, so the list runs from 100 to 1000.
        while (GetTickCount() - start < 1000 && GetMessageW(&message, nullptr, 0, 0))
            if (message.message == WM_TIMER) times.push_back(message.time - start);
        // Ten periods pass without a retrieval, yet only one WM_TIMER waits afterwards.
        Sleep(1000);
        while (PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) ++afterStall;
        // A replaced timer starts its period again; a killed one is no longer pending.
        Sleep(60);
        // Had the old period run on, 60 + 60 = 120 would be past its tick at 100. The restart puts
        // the tick 100 after this call, so nothing is pending at 60 and one message is at 60 + 40.
        SetTimer(window, 7, 100, nullptr);
        Sleep(60);
        EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
        Sleep(40);
        EXPECT_TRUE(PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
        EXPECT_TRUE(KillTimer(window, 7));
        // The tick seen just above was left in place by PM_NOREMOVE; killing the timer withdraws
        // it.
        EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_NOREMOVE));
        EXPECT_FALSE(KillTimer(window, 7));
        DestroyWindow(window);
    });
    EXPECT_EQ(times, (std::vector<DWORD>{100, 200, 300, 400, 500, 600, 700, 800, 900, 1000}));
    EXPECT_EQ(afterStall, 1u);
}

// Global because a timer procedure is a plain function that is handed no context of the test's.
int gTimerProcCalls = 0;
void CALLBACK CountingTimerProc(HWND, UINT message, UINT_PTR, DWORD) {
    if (message == WM_TIMER) ++gTimerProcCalls;
}

TEST_F(MessageTest, ThreadTimersGetFreshIdsAndDispatchCallsTheirProcedure) {
    gTimerProcCalls = 0;
    device.Call([&] {
        UINT_PTR first = SetTimer(nullptr, 0, 50, &CountingTimerProc);
        UINT_PTR second = SetTimer(nullptr, 0, 50, &CountingTimerProc);
        EXPECT_NE(first, 0u);
        EXPECT_NE(first, second);
        // Only the first timer is left running, so the count of 10 is 500 / 50 from that one
        // alone.
        KillTimer(nullptr, second);
        DWORD start = GetTickCount();
        MSG message;
        while (GetTickCount() - start < 500 && GetMessageW(&message, nullptr, 0, 0)) {
            EXPECT_EQ(message.hwnd, nullptr);
            // A thread timer has no window procedure; DispatchMessageW calls the timer procedure
            // carried in the message instead.
            DispatchMessageW(&message);
        }
        KillTimer(nullptr, first);
    });
    EXPECT_EQ(gTimerProcCalls, 10);
    EXPECT_TRUE(device.Leaks().empty());
}

// A second thread with its own window and message loop.
struct Worker {
    HWND window = nullptr;
    HWND callerWindow = nullptr;
    DWORD threadId = 0;
    DWORD ranOn = 0;
    bool loop = true;
};
// Points at a local of the running test, so the worker thread must have ended before that test
// returns.
Worker* gWorker = nullptr;

LRESULT CALLBACK WorkerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP) {
        gWorker->ranOn = GetCurrentThreadId();
        // Sends back to the thread that is waiting for this very message.
        LRESULT inner = gWorker->callerWindow ? SendMessageW(gWorker->callerWindow, WM_APP + 1, wParam, 0) : 0;
        // With wParam 4 and a nested answer of 5 this is 45; without a caller window it would be
        // 40.
        return static_cast<LRESULT>(wParam) * 10 + inner;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

DWORD WINAPI WorkerThread(LPVOID) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &WorkerProc;
    windowClass.lpszClassName = L"Worker";
    RegisterClassW(&windowClass);
    gWorker->window = CreateWindowExW(0, L"Worker", L"worker", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
    gWorker->threadId = GetCurrentThreadId();
    if (!gWorker->loop) {
        // Sleep does not let sent messages in, so a sender stays blocked until the thread returns.
        Sleep(500);
        return 0;  // ends with its window and never reads its queue
    }
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    DestroyWindow(gWorker->window);
    return 0;
}

// Runs on the sender's thread while that thread is still inside SendMessageW, which is what lets
// the nested send return instead of both threads waiting on each other.
LRESULT CALLBACK CallerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_APP + 1) return static_cast<LRESULT>(wParam) + 1;
    return DefWindowProcW(window, message, wParam, lParam);
}

TEST_F(MessageTest, SendingToAnotherThreadRunsThereWhileTheSenderStillAnswers) {
    Worker worker;
    gWorker = &worker;
    LRESULT result = 0;
    device.Call([&] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &CallerProc;
        windowClass.lpszClassName = L"Caller";
        RegisterClassW(&windowClass);
        worker.callerWindow =
            CreateWindowExW(0, L"Caller", L"caller", 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
        HANDLE thread = CreateThread(nullptr, 0, &WorkerThread, nullptr, 0, nullptr);
        // Gives the worker time to store its window and thread id; until then worker.window is
        // null.
        Sleep(10);
        result = SendMessageW(worker.window, WM_APP, 4, 0);
        EXPECT_EQ(worker.ranOn, worker.threadId);
        EXPECT_NE(worker.ranOn, GetCurrentThreadId());
        PostThreadMessageW(worker.threadId, WM_QUIT, 0, 0);
        // The worker must have destroyed its window and stopped using gWorker before its class is
        // unregistered and the local goes away.
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        DestroyWindow(worker.callerWindow);
        UnregisterClassW(L"Worker", nullptr);
        UnregisterClassW(L"Caller", nullptr);
    });
    EXPECT_EQ(result, 45);  // 4 * 10 + (4 + 1) from the nested send back
    EXPECT_TRUE(device.Leaks().empty());
    EXPECT_FALSE(Logged(" send ")) << "sends within one process are not journaled";
    gWorker = nullptr;
}

TEST_F(MessageTest, ASenderWaitingOnAThreadThatEndsGetsZero) {
    Worker worker;
    worker.loop = false;
    gWorker = &worker;
    // Starts at -1 so that the 0 expected below can only come from SendMessageW.
    LRESULT result = -1;
    DWORD waited = 0;
    device.Call([&] {
        HANDLE thread = CreateThread(nullptr, 0, &WorkerThread, nullptr, 0, nullptr);
        Sleep(10);
        DWORD start = GetTickCount();
        result = SendMessageW(worker.window, WM_APP, 4, 0);
        waited = GetTickCount() - start;
        EXPECT_FALSE(IsWindow(worker.window));
        EXPECT_EQ(SendMessageW(worker.window, WM_APP, 4, 0), 0);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        UnregisterClassW(L"Worker", nullptr);
    });
    EXPECT_EQ(result, 0);
    // The worker sleeps 500 and the send began 10 into that, so the wait is the remaining 490.
    EXPECT_EQ(waited, 490u);
    ASSERT_EQ(device.Leaks().size(), 1u) << "the worker ended holding its window";
    EXPECT_EQ(device.Leaks()[0].windows, 1);
    gWorker = nullptr;
}

TEST_F(MessageTest, ABroadcastReachesEveryTopLevelWindowButNoChild) {
    std::vector<HWND> reached, expected;
    HWND child = nullptr;
    device.Call([&] {
        HWND shown = MakeWindow(WS_VISIBLE);
        HWND hidden = MakeWindow(0);
        HWND disabled = MakeWindow(WS_VISIBLE | WS_DISABLED);
        child = MakeWindow(WS_CHILD | WS_VISIBLE, shown);
        // A new top-level window goes above the earlier ones, so the z-order is the reverse of
        // creation.
        expected = {disabled, hidden, shown};
        Drain();
        EXPECT_TRUE(PostMessageW(HWND_BROADCAST, WM_APP + 3, 1, 2));
        MSG message;
        while (PeekMessageW(&message, nullptr, WM_APP + 3, WM_APP + 3, PM_REMOVE)) reached.push_back(message.hwnd);
        DestroyWindow(shown);
        DestroyWindow(hidden);
        DestroyWindow(disabled);
    });
    EXPECT_EQ(reached, expected) << "in z-order, top first";
    // A broadcast makes one journal line, not one per window; 0x8003 is WM_APP, 0x8000, plus 3.
    EXPECT_EQ(Count("post to=broadcast title=\"\" msg=0x8003 wParam=0x1 lParam=0x2"), 1u);
}

TEST_F(MessageTest, APostBeyondTheQueueBoundFails) {
    device.Call([&] {
        HWND window = MakeWindow(0);
        // The limit of 10001 tries ends the loop even without a bound; with it the 10001st post
        // fails and the count stays at 10000.
        int posted = 0;
        while (posted < 10001 && PostMessageW(window, WM_APP, 0, 0)) ++posted;
        EXPECT_EQ(posted, 10000);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_NOT_ENOUGH_QUOTA));
        DestroyWindow(window);
        EXPECT_TRUE(PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0)) << "the window's messages went with it";
    });
}

// Program "queue": its thread makes its message queue by the command line's
// way, early ("peek", "window") or after a second ("late"), then counts the
// WM_APP it gets until WM_QUIT: the exit code.
int QueueProgram(HINSTANCE instance, HINSTANCE, LPWSTR arguments, int) {
    std::wstring way = arguments;
    MSG message;
    HWND window = nullptr;
    // Looking at the queue is enough to make one, and PM_NOREMOVE ensures that nothing is taken
    // out.
    if (way == L"peek") PeekMessageW(&message, nullptr, WM_USER, WM_USER, PM_NOREMOVE);
    if (way == L"window") {
        RegisterRecorderClass();
        window = CreateWindowExW(0, L"Recorder", L"hidden", 0, 0, 0, 1, 1, nullptr, nullptr, instance, nullptr);
    }
    // Posts arriving during this second are kept if the thread already has a queue; the late way
    // gets its queue only from GetMessageW below.
    Sleep(1000);
    int count = 0;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        if (message.message == WM_APP && message.hwnd == nullptr) ++count;
    if (window != nullptr) {
        DestroyWindow(window);
        UnregisterClassW(L"Recorder", instance);
    }
    return count;
}

TEST_F(MessageTest, AThreadWithoutAMessageQueueCannotBePostedTo) {
    sim::Device::RegisterProgram(L"queue", &QueueProgram);
    device.InstallProgram(L"\\Windows\\queue.exe", L"queue");
    struct Case {
        const wchar_t* way;
        bool firstPostTaken;
    } cases[] = {{L"late", false}, {L"peek", true}, {L"window", true}};
    for (const Case& c : cases) {
        DWORD process = device.Start(L"\\Windows\\queue.exe", c.way);
        device.RunFor(1);
        DWORD thread = device.FindProcess(process)->threads.front()->id;
        device.Call([&] {
            EXPECT_EQ(PostThreadMessageW(thread, WM_APP, 0, 0), c.firstPostTaken ? TRUE : FALSE);
            if (!c.firstPostTaken) EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_THREAD_ID));
            // Together with the run above this outlasts the program's own second, so its thread
            // has reached GetMessageW and has a queue.
            Sleep(1000);
            EXPECT_TRUE(PostThreadMessageW(thread, WM_APP, 0, 0)) << "it has one now";
            PostThreadMessageW(thread, WM_QUIT, 0, 0);
        });
        device.RunFor(1);
        EXPECT_FALSE(device.Running(process));
        // Both posts are counted where the first was taken, only the second for late; WM_QUIT ends
        // the loop uncounted.
        EXPECT_EQ(device.ExitCode(process), c.firstPostTaken ? 2u : 1u) << sim::Narrow(c.way);
        if (!c.firstPostTaken)
            EXPECT_EQ(Count("test.exe post thread=" + std::to_string(thread) +
                            " process=queue.exe msg=0x8000 wParam=0x0 lParam=0x0 refused=no-queue"),
                      1u);
    }
    EXPECT_TRUE(device.Leaks().empty());
}

TEST_F(MessageTest, MessagesBetweenProcessesAreJournaledAsTheSender) {
    DWORD target = device.Start(L"\\Windows\\recorder.exe", L"Target");
    ASSERT_NE(target, 0u);
    HWND window = WindowOf(L"Target");
    device.Call(
        [&] {
            PostMessageW(window, WM_APP + 5, 0x30, 0x40);
            // The send returns only once the other process has answered, whereas the post above is
            // waited for with RunFor below.
            EXPECT_EQ(SendMessageW(window, WM_GETTEXTLENGTH, 0, 0), 6);
            SetWindowTextW(window, L"Renamed");
        },
        L"sender.exe");
    device.RunFor(10);
    EXPECT_TRUE(Logged("sender.exe post to=Recorder title=\"Target\" msg=0x8005 wParam=0x30 lParam=0x40"));
    EXPECT_TRUE(Logged("sender.exe send to=Recorder title=\"Target\" msg=WM_GETTEXTLENGTH wParam=0x0 lParam=0x0"));
    EXPECT_TRUE(Logged("sender.exe send to=Recorder title=\"Target\" msg=WM_SETTEXT wParam=0x0 lParam=\"Renamed\""));
    ASSERT_FALSE(Recorded().Only(WM_APP + 5).empty());
    EXPECT_EQ(Recorded().Only(WM_APP + 5)[0].wParam, 0x30u);
    device.Call([&] { PostMessageW(window, WM_CLOSE, 0, 0); });
    device.RunFor(10);
    EXPECT_FALSE(device.Running(target));
    EXPECT_TRUE(device.Leaks().empty());
}

// The Target's recorder, and a sender in another process.
struct CrossProcessTest : TargetProcessFixture {
    void FromSender(const std::function<void()>& body) { device.Call(body, L"sender.exe"); }
};

// What the receiver saw of a message while it handled it.
struct Seen {
    const void* pointer = nullptr;
    std::wstring text;
    ULONG_PTR dwData = 0;
    std::vector<BYTE> bytes;
};

TEST_F(CrossProcessTest, TheMessagesTheSystemCopiesReachTheReceiverAsCopies) {
    Seen seen;
    Recorded().handle = [&seen](HWND, UINT message, WPARAM, LPARAM lParam, LRESULT*) {
        seen.pointer = reinterpret_cast<const void*>(lParam);
        if (message == WM_SETTEXT) seen.text = reinterpret_cast<LPCWSTR>(lParam);
        if (message == WM_COPYDATA) {
            const auto& record = *reinterpret_cast<const COPYDATASTRUCT*>(lParam);
            const auto* bytes = static_cast<const BYTE*>(record.lpData);
            seen.dwData = record.dwData;
            seen.bytes.assign(bytes, bytes + record.cbData);
            seen.pointer = record.lpData;
        }
        // False leaves the message to its usual handling, so the title really changes and
        // WM_GETTEXT still gets its answer.
        return false;
    };
    FromSender([&] {
        WCHAR text[] = L"Renamed";
        EXPECT_TRUE(SetWindowTextW(window, text));
        // Both simulated processes share the test's address space, so without a copy the handler
        // would see this same address.
        EXPECT_NE(seen.pointer, text) << "the receiver reads a copy";
        EXPECT_EQ(seen.text, L"Renamed");

        BYTE bytes[] = {1, 2, 0, 255};
        COPYDATASTRUCT record{0x4D4B, sizeof bytes, bytes};
        SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&record));
        EXPECT_NE(seen.pointer, bytes);
        EXPECT_EQ(seen.dwData, 0x4D4Bu);
        EXPECT_EQ(seen.bytes, (std::vector<BYTE>{1, 2, 0, 255}));

        struct Case {
            WPARAM count;
            LRESULT result;
            std::wstring text;
        } cases[] = {{32, 7, L"Renamed"}, {5, 4, L"Rena"}, {1, 0, L""}};
        for (const Case& c : cases) {
            WCHAR buffer[32];
            // The filler shows where writing stops: for a count of 5 the buffer holds Rena and a
            // terminator in 0 to 4, and index 5 must still be #. A count of 32 is left out of that
            // check because the buffer ends there.
            std::fill(std::begin(buffer), std::end(buffer), L'#');
            EXPECT_EQ(SendMessageW(window, WM_GETTEXT, c.count, reinterpret_cast<LPARAM>(buffer)), c.result);
            EXPECT_NE(seen.pointer, buffer);
            EXPECT_EQ(std::wstring(buffer), c.text) << "count " << c.count;
            if (c.count < 32) EXPECT_EQ(buffer[c.count], L'#') << "nothing beyond the count is written";
        }
        EXPECT_EQ(SendMessageW(window, WM_GETTEXT, 0, reinterpret_cast<LPARAM>(nullptr)), 0);
    });
}

TEST_F(CrossProcessTest, TheMessagesTheSystemCopiesCannotBePosted) {
    UINT messages[] = {WM_SETTEXT, WM_GETTEXT, WM_COPYDATA};
    DWORD thread = device.FindProcess(target)->threads.front()->id;
    FromSender([&] {
        WCHAR text[16] = L"Posted";
        COPYDATASTRUCT record{1, sizeof text, text};
        for (UINT message : messages) {
            LPARAM lParam = message == WM_COPYDATA ? reinterpret_cast<LPARAM>(&record) : reinterpret_cast<LPARAM>(text);
            WPARAM wParam = message == WM_GETTEXT ? 16 : 0;
            // A post returns before the receiver has read anything, and the sender's buffer may be
            // gone by then, so messages that carry pointers to copy are refused.
            EXPECT_FALSE(PostMessageW(window, message, wParam, lParam));
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MESSAGE_SYNC_ONLY));
            EXPECT_FALSE(PostThreadMessageW(thread, message, wParam, lParam));
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_MESSAGE_SYNC_ONLY));
        }
    });
    device.RunFor(10);
    for (UINT message : messages) EXPECT_TRUE(Recorded().Only(message).empty()) << sim::user::MessageName(message);
    // Three messages, each refused once to the window and once to the thread.
    EXPECT_EQ(Count(" refused=sync-only"), 6u);
    EXPECT_TRUE(Logged("sender.exe post to=Recorder title=\"Target\" msg=WM_SETTEXT wParam=0x0 lParam=\"Posted\" "
                       "refused=sync-only"));
}

// Host addresses differ from run to run; the journal shows what a message
// carries, or `pointer`, and never an address.
TEST_F(CrossProcessTest, TheJournalShowsWhatPointersCarryAndNeverAnAddress) {
    static BYTE kBytes[40] = {'h', 'e', 'l', 'l', 'o'};
    static COPYDATASTRUCT kShort{7, 5, kBytes};
    static COPYDATASTRUCT kLong{0, sizeof kBytes, kBytes};
    // A size of 3 with null data: the journal gives the size and ends the line without a data
    // field, hence the newline in the expected text.
    static COPYDATASTRUCT kEmpty{0, 3, nullptr};
    static int kHeader[3] = {};  // stands for a WM_NOTIFY header
    auto address = [](const void* pointer) { return reinterpret_cast<LPARAM>(pointer); };
    // A parameter holding a real address is written as the word pointer, in wParam as much as in
    // lParam, while plain numbers show in hex: -1 becomes 0xFFFFFFFF.
    struct Case {
        UINT message;
        WPARAM wParam;
        LPARAM lParam;
        std::string fields;
    } cases[] = {
        {WM_COPYDATA, 0, address(&kShort), "wParam=0x0 lParam=copydata dwData=0x7 bytes=5 data=hex:68,65,6C,6C,6F"},
        {WM_COPYDATA, 0, address(&kLong),
         "lParam=copydata dwData=0x0 bytes=40 data=hex:68,65,6C,6C,6F,00,00,00,00,00,00,00,00,00,00,00,00,00,00,00,"
         "00,00,00,00,00,00,00,00,00,00,00,00,..."},
        {WM_COPYDATA, 0, address(&kEmpty), "lParam=copydata dwData=0x0 bytes=3\n"},
        {WM_NOTIFY, 5, address(&kHeader), "wParam=0x5 lParam=pointer"},
        {WM_APP, 0, address(&kHeader), "msg=0x8000 wParam=0x0 lParam=pointer"},
        {WM_APP, static_cast<WPARAM>(address(&kHeader)), -1, "msg=0x8000 wParam=pointer lParam=0xFFFFFFFF"},
        {WM_APP + 1, 0xFFFFFFFFu, 0x7FFFFFFF, "msg=0x8001 wParam=0xFFFFFFFF lParam=0x7FFFFFFF"},
    };
    for (const Case& c : cases) {
        // Marks the journal's end before the send, so that a match in an earlier case's lines
        // cannot count for this one.
        size_t before = device.journal.Size();
        FromSender([&] { SendMessageW(window, c.message, c.wParam, c.lParam); });
        std::string lines = device.journal.Text(before);
        EXPECT_NE(lines.find(c.fields), std::string::npos) << lines;
    }
}

}  // namespace

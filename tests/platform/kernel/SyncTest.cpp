/*
 * Checks critical sections, events and waits between threads and between processes of the
 * simulated device. Worker threads get a pointer to a Shared on the test's stack, so each test
 * waits for its worker before that object or its handles go away. Waiting times are compared
 * exactly, as the tick count is the device's own. Later tests cover events shared by name between
 * processes and the limits of waiting for several handles.
 */
#include "KernelFixture.h"

namespace {

// The sections test uses the section and the order list, the time-out test uses the event. The
// list has no lock of its own: it is appended to only while the section is held.
struct Shared {
    CRITICAL_SECTION section;
    std::vector<std::string> order;
    HANDLE event = nullptr;
};

DWORD WINAPI HoldSectionThenSleep(LPVOID param) {
    auto* shared = static_cast<Shared*>(param);
    EnterCriticalSection(&shared->section);
    shared->order.push_back("worker in");
    Sleep(300);  // gives the CPU up while holding the section
    shared->order.push_back("worker out");
    LeaveCriticalSection(&shared->section);
    // The test reads this number back as the thread's exit code.
    return 3;
}

struct SyncTest : KernelFixture {};

TEST_F(SyncTest, AContendedCriticalSectionWaitsForItsOwner) {
    Shared shared;
    device.Call([&] {
        InitializeCriticalSection(&shared.section);
        HANDLE worker = CreateThread(nullptr, 0, &HoldSectionThenSleep, &shared, 0, nullptr);
        // Lets the worker take the section first. After 10 ms it is still in its 300 ms sleep, so
        // the next line has to wait.
        Sleep(10);
        EnterCriticalSection(&shared.section);
        EnterCriticalSection(&shared.section);  // recursion by the owner
        shared.order.push_back("main in");
        // Two enters need two leaves; after this first one the section is still owned.
        LeaveCriticalSection(&shared.section);
        LeaveCriticalSection(&shared.section);
        // The worker must be done before the section it uses is deleted.
        EXPECT_EQ(WaitForSingleObject(worker, INFINITE), WAIT_OBJECT_0);
        DWORD code = 0;
        GetExitCodeThread(worker, &code);
        EXPECT_EQ(code, 3u);
        CloseHandle(worker);
        DeleteCriticalSection(&shared.section);
    });
    // Had the section not held the main thread back, "main in" would stand before "worker out".
    EXPECT_EQ(shared.order, (std::vector<std::string>{"worker in", "worker out", "main in"}));
}

// Sets the event 250 ms after the thread starts, which lies between the two time-outs used below.
DWORD WINAPI SetAfterDelay(LPVOID param) {
    Sleep(250);
    SetEvent(static_cast<Shared*>(param)->event);
    return 0;
}

TEST_F(SyncTest, WaitsEndAtTheEventOrAtTheirTimeOut) {
    Shared shared;
    device.Call([&] {
        // The setter needs 250 ms: a time-out of 100 ends the wait at 100, one of 1000 lets the
        // event end it at 250. The second wait tells auto-reset from manual-reset: the first kind
        // is used up, the second stays set.
        struct Case {
            BOOL manual;
            DWORD timeout;
            DWORD expected;
            DWORD secondWait;
        } cases[] = {{FALSE, 100, WAIT_TIMEOUT, WAIT_TIMEOUT},
                     {FALSE, 1000, WAIT_OBJECT_0, WAIT_TIMEOUT},
                     {TRUE, 1000, WAIT_OBJECT_0, WAIT_OBJECT_0}};
        for (const Case& c : cases) {
            shared.event = CreateEventW(nullptr, c.manual, FALSE, nullptr);
            HANDLE setter = CreateThread(nullptr, 0, &SetAfterDelay, &shared, 0, nullptr);
            DWORD start = GetTickCount();
            EXPECT_EQ(WaitForSingleObject(shared.event, c.timeout), c.expected);
            DWORD waited = GetTickCount() - start;
            EXPECT_EQ(waited, c.expected == WAIT_TIMEOUT ? c.timeout : 250u);
            // In the time-out case the setter has yet to set the event, 150 ms later, so the event
            // must stay open until the thread has ended.
            WaitForSingleObject(setter, INFINITE);
            // An auto-reset event is cleared by the wait it satisfied.
            if (c.expected == WAIT_OBJECT_0) EXPECT_EQ(WaitForSingleObject(shared.event, 0), c.secondWait);
            CloseHandle(setter);
            CloseHandle(shared.event);
        }
        // No handle has this value, so the wait fails at once instead of timing out.
        EXPECT_EQ(WaitForSingleObject(reinterpret_cast<HANDLE>(0x9999), 0), WAIT_FAILED);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    });
}

}  // namespace

namespace {

// Opens the event named on its command line, sets it and ends: 1 when the
// event existed already.
int OpenAndSetProgram(HINSTANCE, HINSTANCE, LPWSTR arguments, int) {
    HANDLE event = CreateEventW(nullptr, FALSE, FALSE, arguments);
    // Creating an event under a taken name still succeeds and opens the existing one; only the
    // last error tells the two apart, so it is read before another call can change it.
    bool existed = GetLastError() == ERROR_ALREADY_EXISTS;
    SetEvent(event);
    CloseHandle(event);
    return existed ? 1 : 0;
}

// Two processes open one named event; the name is gone with its last handle.
TEST_F(SyncTest, ANamedEventIsSharedBetweenProcessesWhileAHandleLives) {
    sim::Device::RegisterProgram(L"opener", &OpenAndSetProgram);
    ASSERT_TRUE(device.InstallProgram(L"\\Windows\\opener.exe", L"opener"));
    // Runs the opener to its end and returns its exit code. Its own handle to the event is closed
    // by then, so it cannot keep the name alive for the next run.
    auto runOpener = [](const wchar_t* name) {
        PROCESS_INFORMATION info;
        // Writable for CreateProcessW, with room for a name of up to 31 characters and the
        // terminating null.
        WCHAR arguments[32];
        wcscpy(arguments, name);
        EXPECT_TRUE(CreateProcessW(L"\\Windows\\opener.exe", arguments, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                   nullptr, &info));
        WaitForSingleObject(info.hProcess, INFINITE);
        DWORD code = 0;
        GetExitCodeProcess(info.hProcess, &code);
        CloseHandle(info.hProcess);
        CloseHandle(info.hThread);
        return code;
    };
    device.Call([&] {
        // Manual-reset, so the event stays set after the opener has gone. The FALSE the opener
        // passes for this has no effect on an event that exists already.
        HANDLE first = CreateEventW(nullptr, TRUE, FALSE, L"Shared");
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SUCCESS));
        EXPECT_EQ(runOpener(L"Shared"), 1u) << "the other process opened the same event";
        EXPECT_EQ(WaitForSingleObject(first, 0), WAIT_OBJECT_0) << "set through the other process's handle";
        EXPECT_EQ(runOpener(L"shared"), 0u) << "names are case-sensitive";
        CloseHandle(first);
        EXPECT_EQ(runOpener(L"Shared"), 0u) << "the name went with its last handle";
    });
}

}  // namespace

namespace {

// The device waits for any one of at most 64 handles; it cannot wait for all.
TEST_F(SyncTest, WaitingForSeveralObjectsTakesAnyOfAtMostSixtyFour) {
    device.Call([] {
        std::vector<HANDLE> events;
        // All are manual-reset and set from the start, so a wait that succeeds uses none up and
        // the cases do not affect each other.
        for (int i = 0; i < 65; ++i) events.push_back(CreateEventW(nullptr, TRUE, TRUE, nullptr));
        struct Case {
            const char* what;
            DWORD count;
            BOOL waitAll;
            DWORD result;
        } cases[] = {
            {"one of 64", 64, FALSE, WAIT_OBJECT_0},
            {"all of two", 2, TRUE, WAIT_FAILED},
            {"65", 65, FALSE, WAIT_FAILED},
            {"none", 0, FALSE, WAIT_FAILED},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            // Clears the last error so that a success can be checked to leave it at 0.
            SetLastError(0);
            EXPECT_EQ(WaitForMultipleObjects(c.count, events.data(), c.waitAll, 0), c.result);
            EXPECT_EQ(GetLastError(), c.result == WAIT_FAILED ? static_cast<DWORD>(ERROR_INVALID_PARAMETER) : 0u);
        }
        // With the first event cleared, the lowest set index is 1, and the result must name it.
        ResetEvent(events[0]);
        EXPECT_EQ(WaitForMultipleObjects(64, events.data(), FALSE, 0), WAIT_OBJECT_0 + 1) << "the first signalled one";
        for (HANDLE event : events) CloseHandle(event);
    });
}

}  // namespace

/*
 * Runs small programs on the simulated device and checks how processes are started, found, ended
 * and forgotten. The fixture links a program name to an entry function and installs a file that
 * refers to that name; tests then start the file by path, either from inside a process with
 * CreateProcessW or from outside with device.Start. Code in device.Call runs as a process of its
 * own, so handles it leaves open count as that process's leaks. Results are mostly carried out of
 * the lambda in captured variables and checked afterwards against the journal, the process records
 * and the exit codes.
 */
#include "KernelFixture.h"

int CounterProgram(HINSTANCE, HINSTANCE, LPWSTR, int);
int ReadCounter();

namespace {

// Echoes its arguments into the journal and ends with the number it was given.
int EchoProgram(HINSTANCE instance, HINSTANCE, LPWSTR commandLine, int) {
    WCHAR own[MAX_PATH];
    GetModuleFileNameW(nullptr, own, MAX_PATH);
    // Compares the two pointers, not the texts: same=1 means the entry was handed the very buffer
    // that GetCommandLineW returns.
    sim::Dev().Log("echo", sim::Quote(GetCommandLineW()) + " own=" + sim::Quote(own) +
                               " same=" + std::to_string(commandLine == GetCommandLineW()));
    // Keeps the process alive for half a second, so a test can see it running and let a shorter
    // wait run out.
    Sleep(500);
    // wcstol stops at the first character that is no digit, so "42 more" ends the process with 42.
    return static_cast<int>(wcstol(commandLine, nullptr, 10));
}

struct ProcessTest : KernelFixture {
    void SetUp() override {
        KernelFixture::SetUp();
        sim::Device::RegisterProgram(L"echo", &EchoProgram);
        sim::Device::RegisterProgram(L"counter", &CounterProgram);
        // Echo lies outside the Windows folder and is started by its full path; counter lies
        // inside it, where a bare name is found.
        ASSERT_TRUE(device.InstallProgram(L"\\Program Files\\Echo\\echo.exe", L"echo"));
        ASSERT_TRUE(device.InstallProgram(L"\\Windows\\counter.exe", L"counter"));
    }
};

TEST_F(ProcessTest, CommandLineHoldsOnlyTheArgumentsAndTheExitCodeIsTheEntrysResult) {
    DWORD waited = 0, code = 0, beforeEnd = 0;
    device.Call([&] {
        // A writable array, since CreateProcessW takes the command line as a non-const pointer.
        WCHAR arguments[] = L"42 more";
        PROCESS_INFORMATION info{};
        ASSERT_TRUE(CreateProcessW(L"\\Program Files\\Echo\\echo.exe", arguments, nullptr, nullptr, FALSE, 0,
                                   nullptr, nullptr, nullptr, &info));
        GetExitCodeProcess(info.hProcess, &beforeEnd);
        // The 100 ms run out well inside the echo program's 500 ms sleep, so the handle is not yet
        // signalled.
        EXPECT_EQ(WaitForSingleObject(info.hProcess, 100), WAIT_TIMEOUT);
        waited = WaitForSingleObject(info.hProcess, INFINITE);
        GetExitCodeProcess(info.hProcess, &code);
        // The thread handle must be signalled as soon as the process handle is; a time-out of 0
        // looks without waiting.
        EXPECT_EQ(WaitForSingleObject(info.hThread, 0), WAIT_OBJECT_0);
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    });
    EXPECT_EQ(beforeEnd, STILL_ACTIVE);
    EXPECT_EQ(waited, WAIT_OBJECT_0);
    EXPECT_EQ(code, 42u);
    EXPECT_TRUE(Logged(R"(echo.exe echo "42 more" own="\Program Files\Echo\echo.exe" same=1)"));
    EXPECT_TRUE(Logged("echo.exe process-exit"));
    EXPECT_TRUE(device.Leaks().empty());
}

TEST_F(ProcessTest, StartFailsForAMissingFileAndForAFileThatIsNoProgram) {
    ASSERT_TRUE(sim::storage::WriteWholeFile(device, L"\\Windows\\notes.txt", "just text"));
    struct Case {
        const wchar_t* path;
        DWORD error;
    } cases[] = {{L"\\Windows\\missing.exe", ERROR_FILE_NOT_FOUND},
                 {L"missing", ERROR_FILE_NOT_FOUND},
                 {L"\\Windows\\notes.txt", ERROR_BAD_EXE_FORMAT}};
    for (const Case& c : cases) {
        DWORD error = 0;
        // Starts as TRUE so that the check below passes only if the call really returned FALSE.
        BOOL started = TRUE;
        device.Call([&] {
            PROCESS_INFORMATION info{};
            started = CreateProcessW(c.path, nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info);
            // The last error belongs to the calling thread, so it is read inside the call,
            // straight after the failure.
            error = GetLastError();
        });
        EXPECT_FALSE(started) << sim::Narrow(c.path);
        EXPECT_EQ(error, c.error) << sim::Narrow(c.path);
    }
}

TEST_F(ProcessTest, ABareProgramNameIsLookedUpInTheWindowsFolderWithItsExtension) {
    DWORD id = 0;
    device.Call([&] {
        PROCESS_INFORMATION info{};
        ASSERT_TRUE(CreateProcessW(L"counter", nullptr, nullptr, nullptr, FALSE, 0, nullptr, nullptr, nullptr, &info));
        id = info.dwProcessId;
        CloseHandle(info.hThread);
        CloseHandle(info.hProcess);
    });
    ASSERT_NE(device.FindProcess(id), nullptr);
    EXPECT_EQ(device.FindProcess(id)->imagePath, L"\\Windows\\counter.exe");
}

TEST_F(ProcessTest, AnotherProcessesProgramFileIsFoundThroughItsProcessHandle) {
    DWORD counter = device.Start(L"\\Windows\\counter.exe");
    std::wstring seen;
    device.Call([&] {
        HANDLE process = OpenProcess(0, FALSE, counter);
        ASSERT_NE(process, nullptr);
        WCHAR name[MAX_PATH] = {};
        // Windows CE accepts a process handle in place of a module here, which is why the handle
        // is cast. The zeroed buffer leaves an empty text if nothing is written.
        GetModuleFileNameW(reinterpret_cast<HMODULE>(process), name, MAX_PATH);
        seen = name;
        CloseHandle(process);
        EXPECT_EQ(OpenProcess(0, FALSE, 0x7777), nullptr);
    });
    EXPECT_EQ(seen, L"\\Windows\\counter.exe");
}

TEST_F(ProcessTest, ProcessesRunningOneProgramKeepSeparateState) {
    DWORD first = device.Start(L"\\Windows\\counter.exe", L"1");
    // The same file by its bare name: both processes run one entry function in the test's own
    // address space, and an ordinary global would be shared between them.
    DWORD second = device.Start(L"counter.exe", L"2");
    device.RunFor(1000);
    int firstCount = 0, secondCount = 0;
    // Reading the record needs the process as the current one: borrow each.
    sim::Process* a = device.FindProcess(first);
    sim::Process* b = device.FindProcess(second);
    ASSERT_TRUE(a && b);
    // Each process holds one block of its own, and the count is read from its start. The size
    // check also makes begin() valid to dereference.
    ASSERT_EQ(a->locals.size(), 1u);
    ASSERT_EQ(b->locals.size(), 1u);
    firstCount = *static_cast<int*>(a->locals.begin()->second.memory);
    secondCount = *static_cast<int*>(b->locals.begin()->second.memory);
    EXPECT_EQ(firstCount, 1);
    EXPECT_EQ(secondCount, 2);
}

TEST_F(ProcessTest, AProcessEndingWithAnOpenHandleIsJournaledAsALeak) {
    device.Call([&] {
        HANDLE event = CreateEventW(nullptr, TRUE, FALSE, nullptr);
        // The handle is deliberately left open when the lambda, and with it the process, ends.
        ASSERT_NE(event, nullptr);
    }, L"leaky.exe");
    ASSERT_EQ(device.Leaks().size(), 1u);
    EXPECT_EQ(device.Leaks()[0].process, "leaky.exe");
    EXPECT_EQ(device.Leaks()[0].handles, 1);
    EXPECT_TRUE(Logged("leaky.exe leak handles=1"));
}

// Sleeps without end, so this thread can finish only when something else ends it.
DWORD WINAPI SleepForever(LPVOID) {
    Sleep(INFINITE);
    return 7;
}

TEST_F(ProcessTest, ReturningFromTheEntryEndsTheOtherThreadsToo) {
    HANDLE worker = nullptr;
    DWORD workerExit = 0;
    device.Call([&] {
        worker = CreateThread(nullptr, 0, &SleepForever, nullptr, 0, nullptr);
        // Lets the worker start and reach its endless sleep before the entry returns.
        Sleep(100);
        GetExitCodeThread(worker, &workerExit);
        EXPECT_EQ(workerExit, STILL_ACTIVE);
        // Closing the handle does not stop the thread; it only keeps the handle from counting as a
        // leak.
        CloseHandle(worker);
    });
    for (auto& [id, process] : device.processes)
        for (auto& thread : process->threads) EXPECT_TRUE(thread->finished);
}

TEST_F(ProcessTest, TerminateProcessEndsAnotherProcessWithTheGivenCode) {
    DWORD counter = device.Start(L"\\Windows\\counter.exe");
    device.Call([&] {
        HANDLE process = OpenProcess(0, FALSE, counter);
        EXPECT_TRUE(TerminateProcess(process, 9));
        // Ending a process from outside must signal its handle just as a normal end does.
        EXPECT_EQ(WaitForSingleObject(process, 1000), WAIT_OBJECT_0);
        CloseHandle(process);
    });
    EXPECT_FALSE(device.Running(counter));
    EXPECT_EQ(device.ExitCode(counter), 9u);
}

}  // namespace

// A restart ends every thread where it waits, time-outs and all: restarts in
// a row, with no time for those time-outs to come, still let go of the
// processes they ended.
TEST_F(ProcessTest, RestartsInARowLetGoOfTheProcessesTheyEnded) {
    for (int i = 0; i < 300; ++i) {
        ASSERT_NE(device.Start(L"\\Program Files\\Echo\\echo.exe", L"1"), 0u);  // asleep for 500 ms
        device.Reboot();
    }
    // Even an empty call runs as a process, so the device does one more round of work after the
    // last restart before the records are counted.
    device.Call([] {});
    EXPECT_LE(device.processes.size(), sim::Device::kKeptEndedProcesses + 8);
    EXPECT_TRUE(device.Leaks().empty());
}

// A long run starts thousands of programs: the records of ended ones are let
// go, except while a handle still names one, and their exit codes stay known.
TEST_F(ProcessTest, EndedProcessesAreLetGoKeepingTheirExitCodesUnlessAHandleHoldsThem) {
    auto start = [](int code, bool keepHandle) {
        PROCESS_INFORMATION info{};
        std::wstring arguments = std::to_wstring(code);
        // EXPECT rather than ASSERT, because ASSERT returns without a value and this lambda
        // returns one.
        EXPECT_TRUE(CreateProcessW(L"\\Program Files\\Echo\\echo.exe", arguments.data(), nullptr, nullptr, FALSE,
                                   0, nullptr, nullptr, nullptr, &info));
        CloseHandle(info.hThread);
        if (!keepHandle) CloseHandle(info.hProcess);
        // Without keepHandle the returned handle is already closed, and only the id may be used.
        return std::make_pair(info.dwProcessId, info.hProcess);
    };
    std::vector<DWORD> ids;
    DWORD heldId = 0;
    size_t recordsHeld = 0;
    DWORD heldCode = 0;
    device.Call([&] {
        auto [id, held] = start(7, true);
        heldId = id;
        // Each program ends with its index as exit code, so ids[i] belongs to code i in the checks
        // below.
        for (int i = 0; i < 300; ++i) ids.push_back(start(i, false).first);
        // Longer than the 500 ms sleep of the echo programs, so all of them have ended by then.
        Sleep(1000);
        start(0, false);  // the round that lets go of them
        recordsHeld = sim::Dev().processes.size();
        EXPECT_NE(sim::Dev().FindProcess(heldId), nullptr) << "a handle holds it";
        GetExitCodeProcess(held, &heldCode);
        CloseHandle(held);
    });
    EXPECT_LE(recordsHeld, sim::Device::kKeptEndedProcesses + 8);
    EXPECT_EQ(heldCode, 7u);
    // The oldest unheld record is gone, yet the loop below still gets its exit code by id.
    EXPECT_EQ(device.FindProcess(ids.front()), nullptr);
    for (int i : {0, 1, 150, 299}) {
        EXPECT_FALSE(device.Running(ids[i]));
        EXPECT_EQ(device.ExitCode(ids[i]), static_cast<DWORD>(i));
    }
    EXPECT_TRUE(device.Leaks().empty());
}

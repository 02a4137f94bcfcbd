// A thread that polls without ever blocking would keep the clock from moving
// for ever. The device stops it after a bound of calls at one moment, journals
// which thread it was, and the test or the scenario run fails; the rest of the
// device goes on.
#include <gtest/gtest-spi.h>

#include "KernelFixture.h"
#include "emulator/Scenario.h"

namespace {

// Each waits for a second to pass in a way that never lets it pass here.
void SpinOnTheTickCount() {
    // A GetTickCount call costs no virtual time, so the difference stays 0 and the condition never
    // turns false. The loop has no end of its own; control leaves it only when the device stops
    // the thread inside one of the calls.
    DWORD start = GetTickCount();
    while (GetTickCount() - start < 1000) {
    }
}

void SpinOnMessages() {
    MSG message;
    // Nothing posts to this thread, so PeekMessageW finds an empty queue and returns at once on
    // each pass, without waiting for a message as GetMessageW would.
    while (!PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    }
}

void SpinOnSleepZero() {
    // Sleep(0) gives up the turn but asks for no time, so the tick count stays at start however
    // often the loop yields.
    DWORD start = GetTickCount();
    while (GetTickCount() - start < 1000) Sleep(0);
}

void SpinOnAWaitThatDoesNotWait() {
    // Manual-reset, created unsignalled and set by nobody, so the wait with a timeout of 0 returns
    // WAIT_TIMEOUT on each pass.
    HANDLE never = CreateEventW(nullptr, TRUE, FALSE, nullptr);
    while (WaitForSingleObject(never, 0) == WAIT_TIMEOUT) {
    }
    CloseHandle(never);
}

// The loop is a template argument, so each instantiation is a plain function with the signature of
// a program's entry and its address can go into the table of cases.
template <void (*Spin)()>
int SpinProgram(HINSTANCE, HINSTANCE, LPWSTR, int) {
    Spin();
    return 0;
}

// The failures that the device reported while `run` ran.
template <class Run>
std::vector<std::string> FailuresOf(Run run) {
    ::testing::TestPartResultArray results;
    {
        ::testing::ScopedFakeTestPartResultReporter reporter(
            ::testing::ScopedFakeTestPartResultReporter::INTERCEPT_ONLY_CURRENT_THREAD, &results);
        // Failures raised on this thread go into results instead of failing the running test. The
        // reporter's destructor at the end of this block puts the former reporter back, so checks
        // made by the caller afterwards count again.
        run();
    }
    std::vector<std::string> messages;
    for (int i = 0; i < results.size(); ++i) messages.push_back(results.GetTestPartResult(i).message());
    return messages;
}

struct BusyThreadTest : KernelFixture {};

TEST_F(BusyThreadTest, APollingProgramIsStoppedAndNamedAndTheDeviceGoesOn) {
    struct Case {
        const char* program;
        sim::ProgramEntry entry;
    } cases[] = {
        {"busy-ticks", &SpinProgram<&SpinOnTheTickCount>},
        {"busy-messages", &SpinProgram<&SpinOnMessages>},
        {"busy-sleep-zero", &SpinProgram<&SpinOnSleepZero>},
        {"busy-zero-wait", &SpinProgram<&SpinOnAWaitThatDoesNotWait>},
    };
    int stopped = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.program);
        std::wstring name = sim::Widen(c.program);
        sim::Device::RegisterProgram(name, c.entry);
        ASSERT_TRUE(device.InstallProgram(L"\\Windows\\" + name + L".exe", name));
        DWORD pid = 0;
        sim::Ms start = device.Now();
        auto failures = FailuresOf([&] {
            pid = device.Start(L"\\Windows\\" + name + L".exe");
            device.RunFor(1000);
        });
        // One report per stopped thread: the rest of the 1000 ms must not add a second one.
        ASSERT_EQ(failures.size(), 1u);
        // The process can still be looked up because stopping its thread does not end it; the
        // thread id for the expected line comes from there.
        sim::Process* process = device.FindProcess(pid);
        ASSERT_NE(process, nullptr);
        std::string line = std::string(c.program) + ".exe unmodelled busy-thread pid=" + std::to_string(pid) +
                           " tid=" + std::to_string(process->threads.front()->id) + " calls=1000000";
        EXPECT_NE(failures[0].find(line), std::string::npos) << failures[0];
        EXPECT_TRUE(Logged(line));
        // The four cases share one device, so its count adds up: 1 after the first case, 4 after
        // the last.
        EXPECT_EQ(device.Unmodelled(), ++stopped);
        EXPECT_EQ(device.Now(), start + 1000) << "the clock goes on";
        EXPECT_TRUE(device.Running(pid)) << "stopped, not ended";
    }
    bool ran = false;
    // Sleep(10) comes back only if the clock still moves and new threads still get a turn after
    // four others were stopped.
    device.Call([&] {
        Sleep(10);
        ran = true;
    });
    EXPECT_TRUE(ran) << "other programs still run";
}

TEST_F(BusyThreadTest, ACallThatSpinsReturnsWithTheFailure) {
    // The called function never returns by itself, so getting past this line already shows that
    // Call gives up on a stopped thread.
    auto failures = FailuresOf([&] { device.Call(&SpinOnTheTickCount); });
    ASSERT_EQ(failures.size(), 1u);
    EXPECT_NE(failures[0].find("test.exe unmodelled busy-thread"), std::string::npos) << failures[0];
}

TEST_F(BusyThreadTest, AThreadThatWorksHardButBlocksNowAndThenIsLeftAlone) {
    auto failures = FailuresOf([&] {
        device.Call([] {
            // Two million calls are twice the bound of 1000000, but Sleep(1) at i = 0, 500000,
            // 1000000 and 1500000 moves the clock, so no single moment sees more than about
            // 500000. With the sleeps further apart than the bound the thread would be stopped.
            for (int i = 0; i < 2000000; ++i) {
                GetTickCount();
                if (i % 500000 == 0) Sleep(1);
            }
        });
    });
    EXPECT_TRUE(failures.empty());
    EXPECT_EQ(device.Unmodelled(), 0);
}

TEST(BusyThreadScenario, AScenarioWithAPollingProgramFailsAtTheCommandNamingTheThread) {
    sim::Device::RegisterProgram(L"busy-ticks", &SpinProgram<&SpinOnTheTickCount>);
    emu::Scenario scenario;
    emu::ParseError error;
    ASSERT_TRUE(emu::ParseScenario("install \\Windows\\spin.exe busy-ticks\n"
                                   "wait 1s\n"
                                   "start \\Windows\\spin.exe\n"
                                   "wait 1s\n",
                                   "busy.scn", &scenario, &error))
        << error.Text();
    emu::RunOptions options;
    options.profile = "minimal";
    options.profileForced = true;
    options.deviceFolder = TestDeviceFolder("kernel");
    options.deviceForced = true;
    sim::Device device;
    emu::Runner runner(device, options);
    emu::RunResult result;
    auto failures = FailuresOf([&] { result = runner.Run(scenario); });
    EXPECT_EQ(failures.size(), 1u);
    EXPECT_EQ(result.outcome, emu::RunResult::Outcome::Error);
    // Lines count from 1, so 3 is the start command: the loop is noticed while that command runs,
    // before the last wait gets its turn.
    EXPECT_EQ(result.line, 3);
    EXPECT_NE(result.message.find("spin.exe unmodelled busy-thread pid="), std::string::npos) << result.message;
    EXPECT_NE(result.message.find(" tid="), std::string::npos) << result.message;
}

}  // namespace

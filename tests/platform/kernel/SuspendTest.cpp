// A suspend stops the device's running time: the tick count, Sleep, timers and
// wait time-outs count only the time it was awake, while the system time and
// the person's time (device.Now(), the journal's) go on.
#include "KernelFixture.h"

namespace {

// Waits one second in the way its command line names, then journals how much
// tick count and system time the wait took and how it ended.
int WaiterProgram(HINSTANCE, HINSTANCE, LPWSTR arguments, int) {
    std::wstring kind = arguments;
    DWORD ticks = GetTickCount();
    uint64_t system = SystemMs();
    bool ended = false;
    if (kind == L"sleep") {
        Sleep(1000);
        ended = true;
    } else if (kind == L"event" || kind == L"any") {
        HANDLE events[2] = {CreateEventW(nullptr, TRUE, FALSE, nullptr), CreateEventW(nullptr, FALSE, FALSE, nullptr)};
        DWORD result = kind == L"event" ? WaitForSingleObject(events[0], 1000)
                                         : WaitForMultipleObjects(2, events, FALSE, 1000);
        ended = result == WAIT_TIMEOUT;
        CloseHandle(events[0]);
        CloseHandle(events[1]);
    } else if (kind == L"timer") {
        UINT_PTR timer = SetTimer(nullptr, 0, 1000, nullptr);
        MSG message;
        ended = GetMessageW(&message, nullptr, 0, 0) > 0 && message.message == WM_TIMER;
        KillTimer(nullptr, timer);
    }
    sim::Dev().Log("waited", "ticks=" + std::to_string(GetTickCount() - ticks) +
                                 " system=" + std::to_string(SystemMs() - system) + (ended ? " ended" : " failed"));
    return 0;
}

struct SuspendTest : KernelFixture {
    void SetUp() override {
        KernelFixture::SetUp();
        sim::Device::RegisterProgram(L"waiter", &WaiterProgram);
        ASSERT_TRUE(device.InstallProgram(L"\\Windows\\waiter.exe", L"waiter"));
    }
};

TEST_F(SuspendTest, WaitsCountOnlyTheTimeTheDeviceWasAwake) {
    for (const wchar_t* kind : {L"sleep", L"event", L"any", L"timer"}) {
        SCOPED_TRACE(sim::Narrow(kind));
        size_t from = device.journal.Size();
        sim::Ms start = device.Now();
        ASSERT_NE(device.Start(L"\\Windows\\waiter.exe", kind), 0u);
        device.RunFor(400);
        device.Suspend();
        device.RunFor(60000);
        EXPECT_EQ(device.journal.Find("waited", from), std::string::npos) << "a thread ran while the device slept";
        device.Wake();
        ASSERT_TRUE(device.RunUntil([&] { return device.journal.Find("waited", from) != std::string::npos; }, 5000));
        // 400 ms before the suspend and 600 ms after the wake-up: the person
        // waited 61 s, the system clock shows them, the tick count one second.
        EXPECT_EQ(device.Now() - start, 61000u);
        EXPECT_NE(device.journal.Find("waiter.exe waited ticks=1000 system=61000 ended", from), std::string::npos)
            << device.journal.Text(from);
    }
}

TEST_F(SuspendTest, TheJournalShowsTheSuspendInThePersonsTime) {
    device.RunFor(1000);
    device.Suspend();
    device.RunFor(3600000);
    device.Wake();
    DWORD ticks = 0;
    device.Call([&] { ticks = GetTickCount(); });
    EXPECT_EQ(ticks, 1000u);
    EXPECT_NE(device.journal.Find("      1.000 person suspend"), std::string::npos);
    EXPECT_NE(device.journal.Find("   3601.000 person wake"), std::string::npos) << device.journal.Text();
}

}  // namespace

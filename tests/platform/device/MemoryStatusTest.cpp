/*
 * Gives a simulated device a small, fixed memory budget and checks what GlobalMemoryStatus reports
 * as processes allocate, start and end. The profile overrides set the budget, Status takes a
 * reading from inside a process, and the registered holder program serves as a second process with
 * a heap of its own. The first test compares its later readings with one taken while the asker ran
 * alone.
 */
#include <cwchar>

#include "platform/shell/ShellFixture.h"

namespace {

constexpr DWORD kMegabyte = 1u << 20;

// A program that holds what its command line asks for (in kilobytes) until
// it is told to quit.
int Holder(HINSTANCE, HINSTANCE, LPWSTR arguments, int) {
    UINT kilobytes = static_cast<UINT>(wcstoul(arguments, nullptr, 10));
    HLOCAL block = LocalAlloc(LMEM_FIXED, kilobytes * 1024);
    MSG message;
    // GetMessageW gives 0 for WM_QUIT and -1 for an error, so both end the wait. TerminateProcess,
    // which the test uses, skips the LocalFree below.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    }
    LocalFree(block);
    return 0;
}

// 50 MB for programs, of which the system takes 18 MB and every process 256 KB.
struct MemoryStatusTest : ShellFixture {
    void Adjust(sim::Profile& p) override {
        p.Set("memory", "total", "50M");
        p.Set("memory", "system", "18M");
        p.Set("memory", "process", "256K");
    }
    void SetUp() override {
        ShellFixture::SetUp();
        sim::Device::RegisterProgram(L"holder", &Holder);
        device->InstallProgram(L"\\Windows\\holder.exe", L"holder");
    }
    MEMORYSTATUS Status(UINT holdKilobytes = 0) {
        MEMORYSTATUS status = {};
        Call([&] {
            // The block lives only around the reading, within one Call, so it counts in this
            // status and not in the next one. Zero allocates nothing.
            HLOCAL block = holdKilobytes != 0 ? LocalAlloc(LMEM_FIXED, holdKilobytes * 1024) : nullptr;
            GlobalMemoryStatus(&status);
            if (block != nullptr) LocalFree(block);
        });
        return status;
    }
};

TEST_F(MemoryStatusTest, TheSystemAndEveryRunningProcessTakeTheirShareWithWhatTheyAllocated) {
    // Only the asking process runs: 18 MB + 256 KB.
    MEMORYSTATUS alone = Status();
    EXPECT_EQ(alone.dwLength, sizeof(MEMORYSTATUS));
    EXPECT_EQ(alone.dwTotalPhys, 50 * kMegabyte);
    EXPECT_EQ(alone.dwAvailPhys, 32 * kMegabyte - 256 * 1024);
    // 18.25 MB of 50 MB is 36.5 percent, and the fraction is dropped.
    EXPECT_EQ(alone.dwMemoryLoad, 36u);
    EXPECT_EQ(alone.dwTotalPageFile, 0u) << "no page file on the device";
    EXPECT_EQ(alone.dwTotalVirtual, 32 * kMegabyte) << "a process's slot";
    EXPECT_EQ(alone.dwAvailVirtual, 32 * kMegabyte - 256 * 1024);

    MEMORYSTATUS holding = Status(1024);
    EXPECT_EQ(holding.dwAvailPhys, alone.dwAvailPhys - kMegabyte) << "the asker's own allocation";
    EXPECT_EQ(holding.dwAvailVirtual, alone.dwAvailVirtual - kMegabyte);

    DWORD holder = device->Start(L"\\Windows\\holder.exe", L"4096");
    // The holder needs time to run as far as its allocation before the next reading.
    device->RunFor(10);
    MEMORYSTATUS another = Status();
    EXPECT_EQ(another.dwAvailPhys, alone.dwAvailPhys - 4 * kMegabyte - 256 * 1024) << "another process and its heap";
    EXPECT_EQ(another.dwAvailVirtual, alone.dwAvailVirtual) << "another slot";

    device->Call([&] {
        HANDLE process = OpenProcess(0, FALSE, holder);
        TerminateProcess(process, 0);
        CloseHandle(process);
    });
    device->RunFor(10);
    EXPECT_EQ(Status().dwAvailPhys, alone.dwAvailPhys) << "an ended process gives everything back";
}

TEST_F(MemoryStatusTest, UseBeyondTheTotalLeavesNothingAvailable) {
    // 18 MB, 256 KB and 40 MB make 58.25 MB of a 50 MB total. The fields are unsigned, so the
    // shortfall has to come out as zero and not as a wrapped, huge number.
    MEMORYSTATUS full = Status(40 * 1024);
    EXPECT_EQ(full.dwAvailPhys, 0u);
    EXPECT_EQ(full.dwMemoryLoad, 100u);
    EXPECT_EQ(full.dwAvailVirtual, 0u) << "40 MB do not fit a 32 MB slot either";
}

}  // namespace

// A running program's file and a loaded library's file are in use: they can
// be read and copied, but not written, replaced, moved or deleted until the
// process ends or frees the library; a program whose file lay on a removed
// card is ended by the system.
#include "KernelFixture.h"

#include <functional>
#include <vector>

#include "kernel/Image.h"
#include "sim/ResidentProcess.h"

namespace {

// Ten virtual seconds keep the process alive through the checks made right after its start, and
// running the device for 11000 ms is enough to see it end.
int SleeperProgram(HINSTANCE, HINSTANCE, LPWSTR, int) {
    Sleep(10000);
    return 0;
}

struct EntryCall {
    HANDLE module;
    DWORD reason;
};
// The record is static because a library entry is a plain function with no way to reach the
// fixture. It outlives each test, so SetUp empties it and resets the refusal flag.
std::vector<EntryCall>& EntryCalls() {
    static std::vector<EntryCall> calls;
    return calls;
}
bool& EntryRefuses() {
    static bool refuses = false;
    return refuses;
}
BOOL WINAPI RecordingEntry(HANDLE module, DWORD reason, LPVOID) {
    EntryCalls().push_back({module, reason});
    // Only an attach can be refused; a detach reports success whatever the flag says.
    return !(reason == DLL_PROCESS_ATTACH && EntryRefuses());
}

struct MappedFilesTest : KernelFixture {
    void SetUp() override {
        // The base boots the device, which the installing and file writing below depend on.
        KernelFixture::SetUp();
        sim::Device::RegisterProgram(L"sleeper", &SleeperProgram);
        sim::Device::RegisterLibrary(sim::LibraryImage{L"entrylib", {}, &RecordingEntry});
        EntryCalls().clear();
        EntryRefuses() = false;
        ASSERT_TRUE(device.InstallProgram(L"\\Windows\\sleeper.exe", L"sleeper"));
        ASSERT_TRUE(sim::storage::WriteWholeFile(device, L"\\Windows\\entrylib.dll", sim::LibraryImageText(L"entrylib")));
    }

    // One way to change a file, wrapped so that each attempt returns a BOOL and leaves its reason
    // in GetLastError.
    struct Change {
        const char* what;
        std::function<BOOL(const wchar_t*)> attempt;
    };
    // Every change of a file that its being in use refuses.
    static std::vector<Change> Changes() {
        return {
            {"delete", [](const wchar_t* path) { return DeleteFileW(path); }},
            {"move", [](const wchar_t* path) { return MoveFileW(path, L"\\Windows\\moved.bin"); }},
            {"copy over", [](const wchar_t* path) { return CopyFileW(L"\\Windows\\other.bin", path, FALSE); }},
            {"open for writing",
             [](const wchar_t* path) {
                 HANDLE file = CreateFileW(path, GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                           OPEN_EXISTING, 0, nullptr);
                 // Turns the handle into the BOOL that the other changes return. An open that
                 // succeeds is closed again, or the handle itself would keep the file in use for
                 // later attempts.
                 if (file == INVALID_HANDLE_VALUE) return FALSE;
                 CloseHandle(file);
                 return TRUE;
             }},
        };
    }

    // Each change fails with a sharing violation while the file is in use,
    // while reading and copying it work.
    void ExpectInUse(const wchar_t* path) {
        // The source for the copy must exist, or that attempt would fail for the missing file and
        // not for the target in use.
        ASSERT_TRUE(sim::storage::WriteWholeFile(device, L"\\Windows\\other.bin", "other"));
        device.Call([&] {
            for (const Change& change : Changes()) {
                // Cleared for each attempt, so an error left by the one before cannot pass for
                // this one's.
                SetLastError(0);
                EXPECT_FALSE(change.attempt(path)) << change.what;
                EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_SHARING_VIOLATION)) << change.what;
            }
            HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
            EXPECT_NE(file, INVALID_HANDLE_VALUE) << "a file in use can be read";
            CloseHandle(file);
            EXPECT_TRUE(CopyFileW(path, L"\\Windows\\copy.bin", FALSE)) << "and copied";
        });
    }
};

TEST_F(MappedFilesTest, ARunningProgramsFileIsInUseUntilTheProcessEnds) {
    DWORD id = device.Start(L"\\Windows\\sleeper.exe");
    ASSERT_NE(id, 0u);
    ExpectInUse(L"\\Windows\\sleeper.exe");
    device.RunFor(11000);
    ASSERT_FALSE(device.Running(id));
    device.Call([] { EXPECT_TRUE(DeleteFileW(L"\\Windows\\sleeper.exe")); });
}

TEST_F(MappedFilesTest, ALoadedLibrarysFileIsInUseAndItsEntrySeesTheFirstLoadAndTheLastFree) {
    HMODULE library = nullptr;
    sim::Process* holder = nullptr;
    // A process that lives on between the Run calls holds the library, while ExpectInUse makes its
    // attempts from another process.
    auto resident = std::make_unique<sim::ResidentProcess>(device, L"\\Windows\\holder.exe");
    resident->Run([&] {
        library = LoadLibraryW(L"entrylib.dll");
        ASSERT_NE(library, nullptr);
        // The full path leads to the same module as the bare name, so the process now holds two
        // loads and needs two frees.
        EXPECT_EQ(LoadLibraryW(L"\\Windows\\entrylib.dll"), library);
        holder = &sim::Caller();
    });
    ASSERT_EQ(EntryCalls().size(), 1u) << "a second load of the same library does not call the entry again";
    EXPECT_EQ(EntryCalls()[0].reason, static_cast<DWORD>(DLL_PROCESS_ATTACH));
    EXPECT_EQ(EntryCalls()[0].module, library);
    ExpectInUse(L"\\Windows\\entrylib.dll");
    // The first free takes the count from 2 to 1, so the entry is not called; the second takes it
    // to 0 and brings the detach.
    resident->Run([&] { EXPECT_TRUE(FreeLibrary(library)); });
    EXPECT_EQ(EntryCalls().size(), 1u);
    resident->Run([&] { EXPECT_TRUE(FreeLibrary(library)); });
    ASSERT_EQ(EntryCalls().size(), 2u);
    EXPECT_EQ(EntryCalls()[1].reason, static_cast<DWORD>(DLL_PROCESS_DETACH));
    // The resident process still exists here, so it is the free and not a process end that
    // releases the file.
    device.Call([] { EXPECT_TRUE(DeleteFileW(L"\\Windows\\entrylib.dll")) << "the last free lets the file go"; });
}

TEST_F(MappedFilesTest, AnEntryThatRefusesTheLoadFailsItAndLeavesTheFileFree) {
    // Must follow SetUp, which sets the flag back to false.
    EntryRefuses() = true;
    device.Call([] {
        EXPECT_EQ(LoadLibraryW(L"entrylib.dll"), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_DLL_INIT_FAILED));
        EXPECT_TRUE(DeleteFileW(L"\\Windows\\entrylib.dll"));
    });
    // The one recorded call is the attach that returned FALSE.
    EXPECT_EQ(EntryCalls().size(), 1u) << "a refused load is not detached";
    EXPECT_TRUE(device.Leaks().empty());
}

TEST_F(MappedFilesTest, ARemovedCardEndsTheProgramsThatRunFromItAndNoOther) {
    // The card has to be in before a program can be installed on it.
    device.InsertCard(L"Storage Card");
    ASSERT_TRUE(device.InstallProgram(L"\\Storage Card\\sleeper.exe", L"sleeper"));
    DWORD onCard = device.Start(L"\\Storage Card\\sleeper.exe");
    // The same program started from the device's own memory is the control: its file is untouched
    // by the removal, so it must keep running.
    DWORD inMemory = device.Start(L"\\Windows\\sleeper.exe");
    device.RunFor(1000);
    device.RemoveCard(L"Storage Card");
    EXPECT_FALSE(device.Running(onCard));
    EXPECT_TRUE(device.Running(inMemory));
    // STATUS_IN_PAGE_ERROR: its code could no longer be read.
    EXPECT_EQ(device.ExitCode(onCard), 0xC0000006u);
    EXPECT_TRUE(Logged("device image-lost sleeper.exe pid=" + std::to_string(onCard) +
                       " path=\"\\Storage Card\\sleeper.exe\""));
    // The journal writes the exit code as a signed number: 0xC0000006 is 3221225478, and less
    // 4294967296 that is -1073741818.
    EXPECT_TRUE(Logged("sleeper.exe process-exit pid=" + std::to_string(onCard) + " code=-1073741818 by=card-removed"));
    // The test opens no file on the card itself; the one counted is the running program's own.
    EXPECT_TRUE(Logged("device card-unmount path=\"\\Storage Card\" open-files=1"));
    // With the 1000 ms before the removal this makes 11 seconds, past the program's 10 second
    // sleep, so it ends by itself with 0.
    device.RunFor(10000);
    EXPECT_EQ(device.ExitCode(inMemory), 0u);
}

}  // namespace

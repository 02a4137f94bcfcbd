/*
 * Checks what storage holds when the power fails partway through a program, and when the store
 * runs out of room. The power test repeats one program for each cut from 0 to 14 bytes and derives
 * the expected outcome from the cut alone. One device serves all the passes, so counters and
 * journal are compared with their values at the start of a pass, and each pass clears up for the
 * next.
 */
#include "StorageFixture.h"
#include "storage/StorageState.h"

namespace {

struct PowerCutTest : StorageFixture {
    // Asks the device directly instead of running a program; only the success of reading counts,
    // so an empty file exists too.
    bool Exists(const std::wstring& path) const {
        std::string content;
        return sim::storage::ReadWholeFile(*device, path, &content);
    }
    // Opens the key through a program and closes it again, so that the probe adds no leak.
    bool KeyExists(const std::wstring& subKey) {
        bool found = false;
        Call([&] {
            HKEY key = nullptr;
            found = RegOpenKeyExW(HKEY_LOCAL_MACHINE, subKey.c_str(), 0, 0, &key) == ERROR_SUCCESS;
            if (found) RegCloseKey(key);
        });
        return found;
    }
};

// One program's changes, 14 bytes of storage in all: a file made (1), ten
// bytes written (10), the file moved (1), another deleted (1), a key made (1).
// Cut after every count: storage holds exactly what came before the cut.
TEST_F(PowerCutTest, NothingAfterTheCutReachesStorage) {
    const uint64_t kTotal = 14;
    for (uint64_t cut = 0; cut <= kTotal; ++cut) {
        SCOPED_TRACE("power cut after " + std::to_string(cut) + " bytes");
        Put(L"\\old.txt", "old");
        // A name of its own for each pass, so no pass can find a key made by another.
        const std::wstring key = L"Software\\Cut" + std::to_wstring(cut);
        uint64_t reachedBefore = device->faults.BytesReached();
        size_t journalBefore = device->journal.Size();
        DWORD written = 99, writeError = 0;
        BOOL wrote = FALSE, flushed = FALSE;
        // Set last before the program, so that the first byte counted is the creation of a.txt.
        device->faults.CutPowerAfter(cut);
        Call([&] {
            HANDLE file = CreateFileW(L"\\a.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            wrote = WriteFile(file, "0123456789", 10, &written, nullptr);
            writeError = GetLastError();
            flushed = FlushFileBuffers(file);
            CloseHandle(file);
            MoveFileW(L"\\a.txt", L"\\b.txt");
            DeleteFileW(L"\\old.txt");
            HKEY made = nullptr;
            if (RegCreateKeyExW(HKEY_LOCAL_MACHINE, key.c_str(), 0, nullptr, 0, 0, nullptr, &made, nullptr) ==
                ERROR_SUCCESS)
                RegCloseKey(made);
        });
        // Power returns before the checks, whose key probe and clean-up run programs of their own.
        device->faults.RestorePower();

        // One byte goes to creating the file: a cut at 5 leaves four, "0123". The test for 0 keeps
        // the unsigned cut - 1 from wrapping.
        uint64_t bytesOfA = cut == 0 ? 0 : std::min<uint64_t>(cut - 1, 10);
        EXPECT_EQ(written, cut == 0 ? 0u : bytesOfA);
        EXPECT_EQ(wrote, cut >= 11);
        // At 11 the write is complete but nothing is left of the allowance, so the flush already
        // fails.
        EXPECT_EQ(flushed, cut >= 12) << "once the power is gone no write is confirmed";
        if (cut > 0 && cut < 11) EXPECT_EQ(writeError, static_cast<DWORD>(ERROR_GEN_FAILURE));
        EXPECT_EQ(Exists(L"\\a.txt"), cut >= 1 && cut < 12);
        if (cut >= 1 && cut < 12) EXPECT_EQ(Content(L"\\a.txt"), std::string("0123456789").substr(0, bytesOfA));
        EXPECT_EQ(Exists(L"\\b.txt"), cut >= 12);
        EXPECT_EQ(Exists(L"\\old.txt"), cut < 13);
        EXPECT_EQ(KeyExists(key), cut >= 14);
        EXPECT_EQ(device->faults.BytesReached() - reachedBefore, cut);
        int losses = 0;
        for (size_t i = journalBefore; i < device->journal.Size(); ++i)
            losses += device->journal.Line(i).find("fault power-lost") != std::string::npos;
        // At 14 the whole program fits and no loss is journaled.
        EXPECT_EQ(losses, cut < kTotal ? 1 : 0) << "the loss is journaled once";

        Call([&] {
            DeleteFileW(L"\\a.txt");
            DeleteFileW(L"\\b.txt");
        });
        EXPECT_FALSE(Exists(L"\\a.txt") || Exists(L"\\b.txt")) << "with the power back, changes reach storage";
    }
    EXPECT_TRUE(device->Leaks().empty()) << "handles of failed calls are still closed";
}

struct FullStoreTest : StorageFixture {};

TEST_F(FullStoreTest, AFullStoreTakesWhatFitsAndFailsTheRest) {
    ASSERT_TRUE(sim::storage::SetFreeBytes(*device, L"\\Windows", 5));
    DWORD first = 0, second = 9, firstError = 0, secondError = 0, overwritten = 0;
    BOOL appended = TRUE, rewritten = FALSE;
    ULARGE_INTEGER free{};
    Call([&] {
        HANDLE file = CreateFileW(L"\\fill.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(file, INVALID_HANDLE_VALUE);
        // Eight bytes meet room for five: the call fails, yet stores "01234" and reports 5.
        EXPECT_FALSE(WriteFile(file, "01234567", 8, &first, nullptr));
        firstError = GetLastError();
        appended = WriteFile(file, "89", 2, &second, nullptr);
        secondError = GetLastError();
        // Bytes over what the file holds take no new room.
        SetFilePointer(file, 0, nullptr, FILE_BEGIN);
        // The store is still full, but this replaces the first two bytes, giving "ab234".
        rewritten = WriteFile(file, "ab", 2, &overwritten, nullptr);
        CloseHandle(file);
        GetDiskFreeSpaceExW(nullptr, &free, nullptr, nullptr);
    });
    EXPECT_EQ(first, 5u);
    EXPECT_EQ(firstError, static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_FALSE(appended);
    EXPECT_EQ(second, 0u);
    EXPECT_EQ(secondError, static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_TRUE(rewritten);
    EXPECT_EQ(overwritten, 2u);
    EXPECT_EQ(Content(L"\\fill.bin"), "ab234");
    EXPECT_EQ(free.QuadPart, 0u);
}

}  // namespace

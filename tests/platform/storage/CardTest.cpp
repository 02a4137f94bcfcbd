/*
 * Checks how the device accounts for the space of its main store and its memory cards, and what
 * becomes of a card's files when it is taken out and put back. Adjust declares the stores and
 * SpaceOf and Write do the asking and the filling inside Call, as a program would. Free space is
 * compared as a difference from an earlier answer or as an exact sum of file sizes, so each file a
 * test leaves behind counts in the later checks.
 */
#include <filesystem>
#include <functional>

#include "StorageFixture.h"

namespace {

// Computed in 64 bits, since the sizes here go past what 32 bits can hold.
constexpr uint64_t kGiB = 1024ull * 1024 * 1024;

struct CardTest : StorageFixture {
    // The main store is kept small, with 20000 bytes free, so that a test can fill it. One card is
    // in from the start with a 10 byte song on it, and the other is declared but out.
    void Adjust(sim::Profile& p) override {
        p.Set("storage", "store_total", "32M");
        p.Set("storage", "store_free", "20000");
        p.AddLine("storage", "card = Storage Card, total=8G, free=6G");
        p.AddLine("storage", "card = SD Card, total=1G, present=no");
        p.AddLine("files", "\\Storage Card\\song.mp3 = text:0123456789");
    }
    // The defaults say that the question failed, which is what a test sees if the call never ran.
    struct Space {
        BOOL ok = FALSE;
        uint64_t available = 0, total = 0, free = 0;
    };
    // A null path asks about the main store. The numbers are copied whatever the call answers, so
    // look at ok before relying on them.
    Space SpaceOf(const wchar_t* path) {
        Space space;
        Call([&] {
            ULARGE_INTEGER available{}, total{}, free{};
            space.ok = GetDiskFreeSpaceExW(path, &available, &total, &free);
            space.available = available.QuadPart;
            space.total = total.QuadPart;
            space.free = free.QuadPart;
        });
        return space;
    }
    // Replaces a file that is already there, so its old bytes are given back before the new ones
    // are taken. A short write is not an error here; callers that expect one pass ok and error.
    void Write(const wchar_t* path, size_t bytes, BOOL* ok = nullptr, DWORD* error = nullptr) {
        Call([&] {
            std::string data(bytes, 'x');
            HANDLE file = CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
            ASSERT_NE(file, INVALID_HANDLE_VALUE);
            DWORD wrote = 0;
            BOOL written = WriteFile(file, data.data(), static_cast<DWORD>(bytes), &wrote, nullptr);
            if (ok) *ok = written;
            // Read before the handle is closed, since closing could change the last error.
            if (error) *error = GetLastError();
            CloseHandle(file);
        });
    }
};

TEST_F(CardTest, CardFreeSpaceOverFourGigabytesGoesDownAsFilesAreWritten) {
    Space before = SpaceOf(L"\\Storage Card");
    EXPECT_TRUE(before.ok);
    EXPECT_EQ(before.total, 8 * kGiB);
    // 6 GiB less the 10 bytes of song.mp3.
    EXPECT_EQ(before.free, 6 * kGiB - 10);  // the laid file counts
    EXPECT_EQ(before.available, before.free);
    Space mainBefore = SpaceOf(nullptr);

    // The path is in another case and goes through a Music folder that this test never makes. It
    // must still be charged to the card: 1000 bytes and the song's 10 make 1010.
    Write(L"\\storage card\\Music\\..\\big.bin", 1000);
    Space after = SpaceOf(L"\\Storage Card\\");
    EXPECT_EQ(after.free, 6 * kGiB - 1010);
    EXPECT_EQ(SpaceOf(L"\\").free, mainBefore.free) << "a card file takes nothing from the main store";

    Write(L"\\note.txt", 500);
    // This path resolves to the root, so the answer is about the main store, now 500 bytes
    // shorter.
    EXPECT_EQ(SpaceOf(L"\\Windows\\..\\").free, mainBefore.free - 500);
    EXPECT_EQ(SpaceOf(L"\\Storage Card").free, 6 * kGiB - 1010);
    EXPECT_FALSE(SpaceOf(L"\\SD Card").ok) << "a card that is out has no folder";
    // The last argument limits the fault to one call, so the first question fails and the next is
    // answered.
    device->faults.Add("GetDiskFreeSpaceExW", "\\storage card", 1);
    EXPECT_FALSE(SpaceOf(L"\\Storage Card\\").ok) << "a card that fails to answer";
    EXPECT_TRUE(SpaceOf(L"\\Storage Card").ok) << "the fault fired once";
}

TEST_F(CardTest, AFullStoreTakesWhatFitsAndTheObjectStoreReportsTheMainStore) {
    BOOL ok = TRUE;
    DWORD error = 0;
    size_t free = SpaceOf(nullptr).free;
    ASSERT_GT(free, 0u);
    ASSERT_LE(free, 20000u);
    // One byte more than there is room for: the call fails with a full disk, but the bytes that
    // fit stay in the file.
    Write(L"\\fill.bin", free + 1, &ok, &error);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(Content(L"\\fill.bin").size(), free) << "what fits is written";
    // Opening the file anew empties it, so the same room is free again and exactly this many bytes
    // fit. That leaves 0 free for the check below.
    Write(L"\\fill.bin", free, &ok);
    EXPECT_TRUE(ok);
    STORE_INFORMATION info{};
    Call([&] { ASSERT_TRUE(GetStoreInformation(&info)); });
    // 32M in bytes, the declared total of the main store and not that of a card.
    EXPECT_EQ(info.dwStoreSize, 32u << 20);
    EXPECT_EQ(info.dwFreeSize, 0u);
}

TEST_F(CardTest, ARemovedCardDisappearsWithItsFilesAndComesBackWhenInserted) {
    DWORD attributes = 0, readError = 0;
    device->RemoveCard(L"Storage Card");
    EXPECT_TRUE(Logged(R"(device card-unmount path="\Storage Card")"));
    Call([&] {
        attributes = GetFileAttributesW(L"\\Storage Card\\song.mp3");
        readError = GetLastError();
    });
    EXPECT_EQ(attributes, INVALID_FILE_ATTRIBUTES);
    // The path is not found, rather than the file, because the card's folder has gone along with
    // the song.
    EXPECT_EQ(readError, static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
    // The folder leaves the device's tree on the host as well; it is not merely hidden from
    // programs.
    EXPECT_FALSE(std::filesystem::exists(device->HostPath(L"\\Storage Card")));

    device->InsertCard(L"Storage Card");
    device->InsertCard(L"SD Card");
    // This card was declared with a total of 1G and no free size, so all 1073741824 bytes are
    // free.
    EXPECT_TRUE(Logged(R"(device card-mount path="\SD Card" total=1073741824 free=1073741824)"));
    EXPECT_EQ(Content(L"\\Storage Card\\song.mp3"), "0123456789");
    Call([&] { attributes = GetFileAttributesW(L"\\SD Card"); });
    // The temporary attribute beside the directory one is how programs on this platform tell a
    // card's folder from an ordinary folder.
    EXPECT_EQ(attributes, FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY);
}

TEST_F(CardTest, ACardInsertedWithItsSizeReportsAllOfItAndItsFreeSpaceFollowsItsFiles) {
    struct Case {
        const wchar_t* name;
        uint64_t size;
        uint64_t held;  // what the card's folder already holds
    };
    // A size given at insertion wins over the declared one, and a name not in the profile is
    // accepted too. Odd Card would shrink to 1 byte if its size passed through 32 bits.
    const Case cases[] = {
        {L"Big Card", 32 * kGiB, 0},
        {L"Odd Card", 4 * kGiB + 1, 0},       // one byte past what 32 bits hold
        {L"SD Card", 5 * kGiB, 0},            // declared 1G, now another card
        {L"Storage Card", 3 * kGiB + 7, 10},  // its laid file stays and takes its room
    };
    // This card is in since the boot, so it has to come out before it can be inserted with another
    // size.
    device->RemoveCard(L"Storage Card");
    for (const Case& c : cases) {
        SCOPED_TRACE(sim::Narrow(c.name));
        device->InsertCard(c.name, c.size);
        std::wstring folder = std::wstring(L"\\") + c.name;
        Space inserted = SpaceOf(folder.c_str());
        EXPECT_TRUE(inserted.ok);
        EXPECT_EQ(inserted.total, c.size);
        // For Storage Card this is 3 GiB + 7 less the 10 bytes of the song, which stayed through
        // the removal.
        EXPECT_EQ(inserted.free, c.size - c.held);

        std::wstring file = folder + L"\\photo.jpg";
        Write(file.c_str(), 4096);
        EXPECT_EQ(SpaceOf(folder.c_str()).free, c.size - c.held - 4096) << "a written file takes its bytes";
        BOOL deleted = FALSE;
        Call([&] { deleted = DeleteFileW(file.c_str()); });
        EXPECT_TRUE(deleted);
        EXPECT_EQ(SpaceOf(folder.c_str()).free, c.size - c.held) << "a deleted file gives them back";
    }
    EXPECT_TRUE(Logged(R"(person insert-card "Big Card" size=34359738368)"));
    EXPECT_TRUE(Logged(R"(device card-mount path="\Big Card" total=34359738368 free=34359738368)"));
}

// The stores keep their free space between changes: every kind of change
// of the files is seen by the next question.
TEST_F(CardTest, EachKindOfChangeOfTheFilesIsSeenByTheNextQuestionOfFreeSpace) {
    // The starting values for all steps; nothing is measured anew in between.
    const uint64_t card = SpaceOf(L"\\Storage Card").free, main = SpaceOf(nullptr).free;
    // The steps run in this order and build on each other's files. The amounts are totals since
    // the start and not the change of one step: after the copy each store holds 300 bytes, and the
    // move leaves 0 on the card and 600 in the main store.
    struct Step {
        const char* name;
        std::function<BOOL()> change;
        uint64_t cardTaken, mainTaken;  // by the files since the start
    } steps[] = {
        {"a write", [] {
             HANDLE file = CreateFileW(L"\\Storage Card\\a.bin", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
             DWORD wrote = 0;
             BOOL ok = WriteFile(file, "0123456789", 10, &wrote, nullptr);
             CloseHandle(file);
             return ok;
         }, 10, 0},
        {"a longer end", [] {
             HANDLE file = CreateFileW(L"\\Storage Card\\a.bin", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
             // Moving the pointer past the end changes nothing by itself; setting the end there is
             // what makes the file grow from 10 to 300 bytes.
             SetFilePointer(file, 300, nullptr, FILE_BEGIN);
             BOOL ok = SetEndOfFile(file);
             CloseHandle(file);
             return ok;
         }, 300, 0},
        {"a copy", [] { return CopyFileW(L"\\Storage Card\\a.bin", L"\\b.bin", TRUE); }, 300, 300},
        {"a move", [] { return MoveFileW(L"\\Storage Card\\a.bin", L"\\c.bin"); }, 0, 600},
        {"a truncation", [] {
             // Opening with CREATE_ALWAYS cuts the file to nothing without any write, which gives
             // back its 300 bytes and leaves those of b.bin.
             HANDLE file = CreateFileW(L"\\c.bin", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
             return CloseHandle(file);
         }, 0, 300},
        {"a delete", [] { return DeleteFileW(L"\\b.bin"); }, 0, 0},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        BOOL ok = FALSE;
        Call([&] { ok = step.change(); });
        // Ends the test on a failed step, because the later ones need its files.
        ASSERT_TRUE(ok);
        EXPECT_EQ(SpaceOf(L"\\Storage Card").free, card - step.cardTaken);
        EXPECT_EQ(SpaceOf(nullptr).free, main - step.mainTaken);
    }
    // By now the card is back to its starting content, so only these 5 bytes are missing.
    ASSERT_TRUE(sim::storage::WriteWholeFile(*device, L"\\Storage Card\\put.txt", "12345"));
    EXPECT_EQ(SpaceOf(L"\\Storage Card").free, card - 5) << "a file put there from the host by a test";
}

// Reads a byte every 100 ms until a read fails, and returns the error as its exit code. Reaching
// the end of the file does not stop it, since such a read succeeds with a count of 0. The error is
// taken before the handle is closed so that the close cannot replace it.
int ReadsFromTheCardUntilItGoes(HINSTANCE, HINSTANCE, LPWSTR, int) {
    HANDLE file = CreateFileW(L"\\Storage Card\\song.mp3", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
    char buffer[4];
    DWORD count = 0;
    while (ReadFile(file, buffer, 1, &count, nullptr)) Sleep(100);
    DWORD error = GetLastError();
    CloseHandle(file);
    return static_cast<int>(error);
}

TEST_F(CardTest, AFileOpenOnARemovedCardFailsAndTheCardCannotBeDeletedWhileIn) {
    sim::Device::RegisterProgram(L"reader", &ReadsFromTheCardUntilItGoes);
    ASSERT_TRUE(device->InstallProgram(L"\\Windows\\reader.exe", L"reader"));
    DWORD id = device->Start(L"\\Windows\\reader.exe");
    // Long enough for the program to open the file and read a few bytes, so it is in its loop with
    // the file open when the card goes.
    device->RunFor(250);
    ASSERT_TRUE(device->Running(id));
    DWORD removeError = 0;
    Call([&] {
        // The folder of a card that is in cannot be removed by a program, and the attempt must not
        // disturb the reader.
        EXPECT_FALSE(RemoveDirectoryW(L"\\Storage Card"));
        removeError = GetLastError();
    });
    EXPECT_EQ(removeError, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    device->RemoveCard(L"Storage Card");
    EXPECT_TRUE(Logged(R"(device card-unmount path="\Storage Card" open-files=1)"));
    // Longer than the program's sleep of 100 ms, so it wakes, fails its next read and exits within
    // this time.
    device->RunFor(200);
    EXPECT_FALSE(device->Running(id));
    EXPECT_EQ(device->ExitCode(id), static_cast<DWORD>(ERROR_DEVICE_REMOVED));
    // The handle to a file on the missing card can still be closed and is not counted as leaked.
    EXPECT_TRUE(device->Leaks().empty());
}

TEST_F(CardTest, ACardOutAtShutdownIsStillOutAfterARestart) {
    // Three bytes of x, looked for at the end to show that the card's files outlast both the
    // removal and the restart.
    Write(L"\\Storage Card\\kept.txt", 3);
    device->RemoveCard(L"Storage Card");
    // The profile declares this card as present, so the restart has to remember the removal
    // instead of going by the profile.
    Reboot();
    DWORD attributes = 0;
    Call([&] { attributes = GetFileAttributesW(L"\\Storage Card"); });
    EXPECT_EQ(attributes, INVALID_FILE_ATTRIBUTES);
    device->InsertCard(L"Storage Card");
    EXPECT_EQ(Content(L"\\Storage Card\\kept.txt"), "xxx");
}

}  // namespace

/*
 * Runs the simulated device's file calls end to end: opening and sharing, create dispositions,
 * reading and writing, attributes, directories, injected faults, wildcard searches and handles
 * left open at exit. A test places files with Put, runs Win32-style calls as a device program
 * inside Call, and carries the results out through locals captured by reference. Afterwards it
 * asks the device for its log, its leaks and the stored content, so what a caller was told can be
 * compared with what was kept. Last errors are copied out right after the call they belong to,
 * because a later call may replace them.
 */
#include <filesystem>

#include "StorageFixture.h"

namespace {

struct FileTest : StorageFixture {};

// Access and share masks for the rows of the sharing table; a plain 0 there asks for no access or
// shares nothing.
constexpr DWORD R = GENERIC_READ, W = GENERIC_WRITE, RW = GENERIC_READ | GENERIC_WRITE;
constexpr DWORD SR = FILE_SHARE_READ, SW = FILE_SHARE_WRITE, SRW = FILE_SHARE_READ | FILE_SHARE_WRITE;

// Each row opens one file twice with the first handle still held. The second open passes only if
// its access lies within the first one's share and the first one's access lies within its own
// share. In {R, SRW, W, SW} writing is shared by the first, but the second shares only writing
// while the first is reading, so it is refused.
TEST_F(FileTest, ASecondOpenMustFitTheSharesAndAccessOfTheOpenOneBothWays) {
    Put(L"\\data.bin", "0123456789");
    struct Case {
        DWORD firstAccess, firstShare, secondAccess, secondShare;
        bool opens;
    } cases[] = {
        {R, SR, R, SR, true},     // readers sharing reading
        {R, SR, W, SRW, false},   // the first does not share writing
        {R, SRW, W, SRW, true},
        {R, SRW, W, SW, false},   // the second does not share the first one's reading
        {W, SR, R, SR, false},    // the second does not share the first one's writing
        {W, SW, R, SRW, false},   // the first does not share reading
        {RW, SRW, RW, SRW, true},
        {R, 0, R, SRW, false},    // exclusive
        {0, 0, RW, 0, true},      // an open without access conflicts with nothing
        {RW, SRW, 0, 0, true},
    };
    for (const Case& c : cases) {
        HANDLE second = INVALID_HANDLE_VALUE;
        DWORD error = 0;
        Call([&] {
            HANDLE first = CreateFileW(L"\\data.bin", c.firstAccess, c.firstShare, nullptr, OPEN_EXISTING, 0, nullptr);
            // A failing ASSERT returns from the lambda only, not from the test; second then keeps
            // INVALID_HANDLE_VALUE for the checks below.
            ASSERT_NE(first, INVALID_HANDLE_VALUE);
            // Another spelling of the same file is the same file.
            second = CreateFileW(L"\\DATA.BIN", c.secondAccess, c.secondShare, nullptr, OPEN_EXISTING, 0, nullptr);
            // Taken before either CloseHandle, and compared only for rows that are refused.
            error = GetLastError();
            if (second != INVALID_HANDLE_VALUE) CloseHandle(second);
            CloseHandle(first);
        });
        // Names the row in a failure message, in hex: {R, SRW, W, SW} reads 80000000/3 then
        // 40000000/2.
        SCOPED_TRACE(testing::Message() << std::hex << c.firstAccess << "/" << c.firstShare << " then "
                                        << c.secondAccess << "/" << c.secondShare);
        EXPECT_EQ(second != INVALID_HANDLE_VALUE, c.opens);
        if (!c.opens) {
            EXPECT_EQ(error, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
        }
    }
    // A refused second open must not count as a held handle either, so after all the rows nothing
    // may be left.
    EXPECT_TRUE(device->Leaks().empty());
}

// Checks three things per row: whether the open passes, the last error it leaves, and the file's
// content afterwards. A successful open can still report an error code: CREATE_ALWAYS and
// OPEN_ALWAYS on an existing file open it and leave ERROR_ALREADY_EXISTS, which tells the caller
// that the file was already there.
TEST_F(FileTest, DispositionsCreateOpenOrTruncateAndSayWhatTheyFound) {
    struct Case {
        DWORD disposition;
        bool exists;
        bool opens;
        DWORD error;
        const char* content;  // afterwards; null: no file
    } cases[] = {
        {CREATE_NEW, false, true, 0, ""},
        {CREATE_NEW, true, false, ERROR_FILE_EXISTS, "old"},
        {CREATE_ALWAYS, false, true, 0, ""},
        {CREATE_ALWAYS, true, true, ERROR_ALREADY_EXISTS, ""},
        {OPEN_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {OPEN_EXISTING, true, true, 0, "old"},
        {OPEN_ALWAYS, false, true, 0, ""},
        {OPEN_ALWAYS, true, true, ERROR_ALREADY_EXISTS, "old"},
        {TRUNCATE_EXISTING, false, false, ERROR_FILE_NOT_FOUND, nullptr},
        {TRUNCATE_EXISTING, true, true, 0, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "disposition " << c.disposition << (c.exists ? " on a file" : " on nothing"));
        std::error_code ignored;
        // Clears what the row before left behind, so rows do not depend on their order. The
        // error_code overload does not throw, which covers the first row, where there may be
        // nothing to remove.
        std::filesystem::remove(device->HostPath(L"\\My Documents\\f.txt"), ignored);
        // The folder has to exist even when the file does not: a missing folder gives
        // ERROR_PATH_NOT_FOUND, which would hide the answer that belongs to the disposition.
        if (c.exists) Put(L"\\My Documents\\f.txt", "old");
        else std::filesystem::create_directories(device->HostPath(L"\\My Documents"), ignored);
        HANDLE handle = INVALID_HANDLE_VALUE;
        DWORD error = 12345;
        Call([&] {
            // A value no row expects. Rows with error 0 thus prove that a plain success sets the
            // last error to 0 and does not just leave it alone.
            SetLastError(12345);
            // The folder is spelled in lower case here and as My Documents on the host, so each
            // row also depends on lookup without regard to case.
            handle = CreateFileW(L"\\my documents\\f.txt", GENERIC_WRITE, 0, nullptr, c.disposition,
                                 FILE_ATTRIBUTE_NORMAL, nullptr);
            error = GetLastError();
            if (handle != INVALID_HANDLE_VALUE) CloseHandle(handle);
        });
        EXPECT_EQ(handle != INVALID_HANDLE_VALUE, c.opens);
        EXPECT_EQ(error, c.error);
        std::string content;
        bool present = sim::storage::ReadWholeFile(*device, L"\\My Documents\\f.txt", &content);
        // An empty file and no file are different results: CREATE_NEW on nothing leaves a file
        // with content "", a failed TRUNCATE_EXISTING leaves none, which the table writes as null.
        EXPECT_EQ(present, c.content != nullptr);
        if (c.content) {
            EXPECT_EQ(content, c.content);
        }
    }
}

// The folder part of the path is judged before the disposition: CREATE_ALWAYS and OPEN_EXISTING in
// a missing folder fail with the same ERROR_PATH_NOT_FOUND, and no folder is made on the way. A
// directory that does exist answers ERROR_ACCESS_DENIED instead, and a wildcard in a name to be
// created ERROR_INVALID_NAME.
TEST_F(FileTest, AFileInAMissingFolderOrOnADirectoryCannotBeOpened) {
    Put(L"\\Windows\\x.txt", "x");
    struct Case {
        const wchar_t* path;
        DWORD disposition;
        DWORD error;
    } cases[] = {
        {L"\\Nowhere\\f.txt", CREATE_ALWAYS, ERROR_PATH_NOT_FOUND},
        {L"\\Nowhere\\f.txt", OPEN_EXISTING, ERROR_PATH_NOT_FOUND},
        {L"\\Windows\\x.txt\\f.txt", OPEN_ALWAYS, ERROR_PATH_NOT_FOUND},  // a file is no folder
        {L"\\Windows", OPEN_EXISTING, ERROR_ACCESS_DENIED},
        {L"\\Windows\\a?b", CREATE_NEW, ERROR_INVALID_NAME},
    };
    for (const Case& c : cases) {
        DWORD error = 0;
        // Starts as null, not as INVALID_HANDLE_VALUE, so the check below passes only if
        // CreateFileW itself returned the failure value.
        HANDLE handle = nullptr;
        Call([&] {
            handle = CreateFileW(c.path, GENERIC_READ, 0, nullptr, c.disposition, 0, nullptr);
            error = GetLastError();
        });
        EXPECT_EQ(handle, INVALID_HANDLE_VALUE) << sim::Narrow(c.path);
        EXPECT_EQ(error, c.error) << sim::Narrow(c.path);
    }
}

// Parent references at the root are dropped, so \..\..\escaped.txt names \escaped.txt, which the
// host holds under the root folder.
TEST_F(FileTest, ParentReferencesNeverLeaveTheDeviceRoot) {
    Call([&] {
        HANDLE handle = CreateFileW(L"\\..\\..\\escaped.txt", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        ASSERT_NE(handle, INVALID_HANDLE_VALUE);
        CloseHandle(handle);
    });
    EXPECT_TRUE(std::filesystem::exists(folder + "/root/escaped.txt"));
    // Two steps up from folder/root lead to the parent of folder, so this is the place where the
    // file would appear if the references were followed on the host.
    EXPECT_FALSE(std::filesystem::exists(std::filesystem::path(folder).parent_path() / "escaped.txt"));
}

// Follows one file through a write-only handle and then a read-only one. The content goes from
// "hello world" to "hello there" to "hello", and each handle is also asked once for the access it
// lacks.
TEST_F(FileTest, ReadsAndWritesFollowThePointerAndAreCheckedAgainstTheAccess) {
    // high starts at 7 so that the 0 expected later must have been written by GetFileSize.
    DWORD size = 0, high = 7, position = 0, readCount = 0, wrote = 0;
    BOOL readOnWriteOnly = TRUE, writeOnReadOnly = TRUE;
    DWORD readError = 0, writeError = 0, seekError = 0;
    char buffer[16] = {};
    Call([&] {
        HANDLE out = CreateFileW(L"\\log.txt", GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0, nullptr);
        ASSERT_NE(out, INVALID_HANDLE_VALUE);
        WriteFile(out, "hello world", 11, &wrote, nullptr);
        readOnWriteOnly = ReadFile(out, buffer, 4, &readCount, nullptr);
        readError = GetLastError();
        // Offset 6 is the start of "world"; five bytes written there replace it without changing
        // the length, and the log line shows the same offset and count.
        SetFilePointer(out, 6, nullptr, FILE_BEGIN);
        WriteFile(out, "there", 5, &wrote, nullptr);
        // Six back from the end of 11 bytes puts the pointer at 5. SetEndOfFile cuts at the
        // pointer, so exactly the five bytes of "hello" remain.
        SetFilePointer(out, -6, nullptr, FILE_END);
        SetEndOfFile(out);  // "hello "
        // A target before the start of the file is refused, and the cut made above is not
        // affected.
        EXPECT_EQ(SetFilePointer(out, -1, nullptr, FILE_BEGIN), INVALID_SET_FILE_POINTER);
        seekError = GetLastError();
        CloseHandle(out);

        // Sharing nothing works here because the writing handle has been closed; while it was open
        // this would have been a sharing violation.
        HANDLE in = CreateFileW(L"\\log.txt", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(in, INVALID_HANDLE_VALUE);
        size = GetFileSize(in, &high);
        // Moves from 0 to 2 and returns the new position, which is where the next read starts.
        position = SetFilePointer(in, 2, nullptr, FILE_CURRENT);
        // Asks for 16 bytes with 3 left before the end: the read delivers "llo" and says so
        // through readCount, which is why the check builds its string from that count and not from
        // the buffer size.
        ReadFile(in, buffer, sizeof buffer, &readCount, nullptr);
        writeOnReadOnly = WriteFile(in, "x", 1, &wrote, nullptr);
        writeError = GetLastError();
        CloseHandle(in);
    });
    EXPECT_FALSE(readOnWriteOnly);
    EXPECT_EQ(readError, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(seekError, static_cast<DWORD>(ERROR_NEGATIVE_SEEK));
    EXPECT_EQ(size, 5u);
    EXPECT_EQ(high, 0u);
    EXPECT_EQ(position, 2u);
    EXPECT_EQ(std::string(buffer, readCount), "llo");
    EXPECT_FALSE(writeOnReadOnly);
    EXPECT_EQ(writeError, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(Content(L"\\log.txt"), "hello");
    EXPECT_TRUE(Logged(R"(test.exe file-create path="\log.txt")"));
    EXPECT_TRUE(Logged(R"(test.exe file-write path="\log.txt" offset=6 bytes=5)"));
    EXPECT_TRUE(Logged(R"(test.exe file-set-end path="\log.txt" size=5)"));
}

// Two separate reasons can block a change: an open handle, which answers ERROR_SHARING_VIOLATION,
// and the read-only attribute, which answers ERROR_ACCESS_DENIED. An existing target is a third,
// for copying and moving.
TEST_F(FileTest, AnOpenOrReadOnlyFileCannotBeDeletedOrReplaced) {
    Put(L"\\a.txt", "a");
    Put(L"\\b.txt", "b");
    DWORD openDelete = 0, readOnlyDelete = 0, readOnlyWrite = 0, moveOver = 0, copyOver = 0;
    BOOL deletedAfterClose = FALSE;
    Call([&] {
        // The handle shares reading and writing but not deleting, so the delete fails until it is
        // closed.
        HANDLE open = CreateFileW(L"\\a.txt", GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                  0, nullptr);
        EXPECT_FALSE(DeleteFileW(L"\\a.txt"));
        openDelete = GetLastError();
        CloseHandle(open);
        // Deleting by another spelling works, and the log line expected below shows the name as
        // stored, \a.txt.
        deletedAfterClose = DeleteFileW(L"\\A.TXT");

        ASSERT_TRUE(SetFileAttributesW(L"\\b.txt", FILE_ATTRIBUTE_READONLY));
        EXPECT_FALSE(DeleteFileW(L"\\b.txt"));
        readOnlyDelete = GetLastError();
        EXPECT_EQ(CreateFileW(L"\\b.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr), INVALID_HANDLE_VALUE);
        readOnlyWrite = GetLastError();
        // Copying only reads the source, so read-only does not stop it. The last argument means
        // fail if the target exists: FALSE creates c.txt here, and TRUE on the next line is
        // refused because c.txt is now there.
        EXPECT_TRUE(CopyFileW(L"\\b.txt", L"\\c.txt", FALSE));
        EXPECT_FALSE(CopyFileW(L"\\b.txt", L"\\c.txt", TRUE));
        copyOver = GetLastError();
        // MoveFileW never replaces a target. It reports ERROR_ALREADY_EXISTS where the copy
        // reported ERROR_FILE_EXISTS, and c.txt must still hold "b" afterwards.
        EXPECT_FALSE(MoveFileW(L"\\c.txt", L"\\b.txt"));
        moveOver = GetLastError();
    });
    EXPECT_EQ(openDelete, static_cast<DWORD>(ERROR_SHARING_VIOLATION));
    EXPECT_TRUE(deletedAfterClose);
    EXPECT_TRUE(Logged(R"(test.exe file-delete path="\a.txt")"));
    EXPECT_EQ(readOnlyDelete, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(readOnlyWrite, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(copyOver, static_cast<DWORD>(ERROR_FILE_EXISTS));
    EXPECT_EQ(moveOver, static_cast<DWORD>(ERROR_ALREADY_EXISTS));
    EXPECT_EQ(Content(L"\\c.txt"), "b");
    EXPECT_TRUE(Logged(R"(test.exe file-copy from="\b.txt" to="\c.txt" bytes=1)"));
}

// Hidden and system are set on one file, which is then moved to another folder under another name.
// The attributes must go with it, the text file must list the new path and no longer the old one,
// and a restarted device must still report them.
TEST_F(FileTest, AttributesTheHostCannotHoldFollowTheFileAndAreKeptInATextFile) {
    Put(L"\\My Documents\\secret.txt", "s");
    DWORD moved = 0, plain = 0, folderAttributes = 0;
    Call([&] {
        ASSERT_TRUE(SetFileAttributesW(L"\\My Documents\\secret.txt", FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM));
        ASSERT_TRUE(CreateDirectoryW(L"\\Archive", nullptr));
        // The source is spelled differently from the name the attributes were set under, so they
        // must be found without regard to case.
        ASSERT_TRUE(MoveFileW(L"\\my documents\\SECRET.txt", L"\\Archive\\kept.txt"));
        moved = GetFileAttributesW(L"\\Archive\\kept.txt");
        // plain receives the attributes of the folder and folderAttributes those of plain.txt; the
        // expectations below use the same pairing.
        plain = GetFileAttributesW(L"\\Archive");
        // A second file in the same folder shows that the attributes belong to the moved file
        // alone: with nothing set, a file reports just FILE_ATTRIBUTE_ARCHIVE.
        Put(L"\\Archive\\plain.txt", "p");
        folderAttributes = GetFileAttributesW(L"\\Archive\\plain.txt");
    });
    EXPECT_EQ(moved, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
    EXPECT_EQ(plain, FILE_ATTRIBUTE_DIRECTORY);
    EXPECT_EQ(folderAttributes, FILE_ATTRIBUTE_ARCHIVE);
    std::string text = HostText("attributes.txt");
    EXPECT_NE(text.find("hidden,system | "), std::string::npos) << text;
    EXPECT_NE(text.find("| \\Archive\\kept.txt"), std::string::npos) << text;
    EXPECT_EQ(text.find("secret.txt"), std::string::npos) << text;

    // After the restart the attributes can only come from what was stored.
    Reboot();
    Call([&] { moved = GetFileAttributesW(L"\\Archive\\kept.txt"); });
    EXPECT_EQ(moved, FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM);
}

// Runs through a directory's life in order, each step needing the one before. Creating makes only
// the last part of a path, so \No\Temp fails with ERROR_PATH_NOT_FOUND, and \temp counts as the
// existing \Temp.
TEST_F(FileTest, DirectoriesAreRemovedOnlyWhenEmpty) {
    DWORD full = 0, missing = 0, onFile = 0;
    BOOL removed = FALSE;
    Call([&] {
        ASSERT_TRUE(CreateDirectoryW(L"\\Temp", nullptr));
        EXPECT_FALSE(CreateDirectoryW(L"\\temp", nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ALREADY_EXISTS));
        EXPECT_FALSE(CreateDirectoryW(L"\\No\\Temp", nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_PATH_NOT_FOUND));
        HANDLE file = CreateFileW(L"\\Temp\\x", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        // Closed at once, because an open file could not be deleted further down.
        CloseHandle(file);
        EXPECT_FALSE(RemoveDirectoryW(L"\\Temp"));
        full = GetLastError();
        // Removing a file as a directory gives ERROR_DIRECTORY, a different code from the one for
        // a directory that still has entries.
        EXPECT_FALSE(RemoveDirectoryW(L"\\Temp\\x"));
        onFile = GetLastError();
        DeleteFileW(L"\\Temp\\x");
        removed = RemoveDirectoryW(L"\\TEMP");
        EXPECT_FALSE(RemoveDirectoryW(L"\\Temp"));
        missing = GetLastError();
    });
    EXPECT_EQ(full, static_cast<DWORD>(ERROR_DIR_NOT_EMPTY));
    EXPECT_EQ(onFile, static_cast<DWORD>(ERROR_DIRECTORY));
    EXPECT_TRUE(removed);
    EXPECT_EQ(missing, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    EXPECT_TRUE(Logged(R"(test.exe dir-create path="\Temp")"));
    EXPECT_TRUE(Logged(R"(test.exe dir-remove path="\Temp")"));
}

// A fault rule names a call and a path, and optionally how often it applies. The failed call
// returns an error that suits it: ERROR_ACCESS_DENIED for opening, ERROR_DISK_FULL for writing.
TEST_F(FileTest, FaultsMakeTheNamedCallsFail) {
    Put(L"\\Windows\\Morvik.cfg", "x");
    // The count of 1 uses the rule up on the first open, so the second open of the same file
    // passes. The path is matched without regard to case.
    device->faults.Add("CreateFileW", "\\Windows\\morvik.cfg", 1);
    device->faults.Add("WriteFile", "*");
    DWORD openError = 0, writeError = 0;
    Call([&] {
        EXPECT_EQ(CreateFileW(L"\\Windows\\Morvik.cfg", GENERIC_READ, 0, nullptr, OPEN_EXISTING, 0, nullptr),
                  INVALID_HANDLE_VALUE);
        openError = GetLastError();
        HANDLE again = CreateFileW(L"\\Windows\\Morvik.cfg", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        ASSERT_NE(again, INVALID_HANDLE_VALUE);
        // Starts at 9 so that the 0 checked below shows that the failed write reported its count.
        DWORD wrote = 9;
        EXPECT_FALSE(WriteFile(again, "y", 1, &wrote, nullptr));
        writeError = GetLastError();
        EXPECT_EQ(wrote, 0u);
        CloseHandle(again);
    });
    EXPECT_EQ(openError, static_cast<DWORD>(ERROR_ACCESS_DENIED));
    EXPECT_EQ(writeError, static_cast<DWORD>(ERROR_DISK_FULL));
    EXPECT_EQ(Content(L"\\Windows\\Morvik.cfg"), "x");
    EXPECT_TRUE(Logged(R"(fault CreateFileW "\Windows\Morvik.cfg")"));
}

// ---- finding files ----

struct FindTest : StorageFixture {
    // The starting files are chosen for the patterns: b1 and b22 differ in length, which separates
    // ? from *, and Folder has no dot, which tests *.*. The attributes line names a file added by
    // the line before it.
    void Adjust(sim::Profile& p) override {
        p.AddLine("storage", "card = Storage Card, total=1G");
        p.AddLine("files", "\\a.txt = text:aaaa");
        p.AddLine("files", "\\b1.txt = text:bb");
        p.AddLine("files", "\\b22.txt = text:b");
        p.AddLine("files", "\\Hidden.txt = text:h");
        p.AddLine("files", "attributes \\Hidden.txt = hidden");
        p.AddLine("files", "\\Folder = directory");
    }
    // Runs a whole search as a device program and returns names with attributes in the order they
    // came. error, if given, receives the code that ended the search: the one from FindFirstFileW
    // if nothing was found, otherwise the one from the last FindNextFileW.
    std::vector<std::pair<std::string, DWORD>> Find(const wchar_t* pattern, DWORD* error = nullptr) {
        std::vector<std::pair<std::string, DWORD>> found;
        Call([&] {
            WIN32_FIND_DATAW data{};
            HANDLE search = FindFirstFileW(pattern, &data);
            if (search == INVALID_HANDLE_VALUE) {
                if (error) *error = GetLastError();
                // Leaves the lambda only; found stays empty and there is no search handle to
                // close.
                return;
            }
            // FindFirstFileW has already filled data with the first entry, so it is stored before
            // FindNextFileW is asked for another.
            do found.emplace_back(sim::Narrow(data.cFileName), data.dwFileAttributes);
            while (FindNextFileW(search, &data));
            // Read before FindClose, which could change it.
            if (error) *error = GetLastError();
            FindClose(search);
        });
        return found;
    }
};

TEST_F(FindTest, ListingTheRootShowsHiddenFilesFoldersAndTheCardWithTheirAttributes) {
    DWORD error = 0;
    auto found = Find(L"\\*", &error);
    // The order is checked too: names sort without regard to case, so Folder comes between b22.txt
    // and Hidden.txt. The card appears as a directory with FILE_ATTRIBUTE_TEMPORARY added, which
    // sets it apart from Folder.
    std::vector<std::pair<std::string, DWORD>> expected = {
        {"a.txt", FILE_ATTRIBUTE_ARCHIVE},
        {"b1.txt", FILE_ATTRIBUTE_ARCHIVE},
        {"b22.txt", FILE_ATTRIBUTE_ARCHIVE},
        {"Folder", FILE_ATTRIBUTE_DIRECTORY},
        {"Hidden.txt", FILE_ATTRIBUTE_HIDDEN},
        {"Storage Card", FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY},
    };
    EXPECT_EQ(found, expected);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_NO_MORE_FILES));
    EXPECT_TRUE(device->Leaks().empty());
}

// ? stands for one character, so \B?.TXT finds b1.txt but not b22.txt, and *.* also finds names
// without a dot. An empty result has two codes: ERROR_FILE_NOT_FOUND when nothing in the folder
// matches, ERROR_PATH_NOT_FOUND when the folder itself is missing.
TEST_F(FindTest, WildcardsMatchWithoutRegardToCase) {
    struct Case {
        const wchar_t* pattern;
        std::vector<std::string> names;
        DWORD error;
    } cases[] = {
        {L"\\B?.TXT", {"b1.txt"}, ERROR_NO_MORE_FILES},
        {L"\\b*.txt", {"b1.txt", "b22.txt"}, ERROR_NO_MORE_FILES},
        {L"\\*.*", {"a.txt", "b1.txt", "b22.txt", "Folder", "Hidden.txt", "Storage Card"}, ERROR_NO_MORE_FILES},
        {L"\\storage card", {"Storage Card"}, ERROR_NO_MORE_FILES},
        {L"\\*.doc", {}, ERROR_FILE_NOT_FOUND},
        {L"\\Missing\\*", {}, ERROR_PATH_NOT_FOUND},
    };
    for (const Case& c : cases) {
        DWORD error = 0;
        std::vector<std::string> names;
        for (auto& [name, attributes] : Find(c.pattern, &error)) names.push_back(name);
        EXPECT_EQ(names, c.names) << sim::Narrow(c.pattern);
        EXPECT_EQ(error, c.error) << sim::Narrow(c.pattern);
    }
}

TEST_F(FindTest, FoundFilesCarrySizeAndTheDeviceTimeOfTheirLastWrite) {
    WIN32_FIND_DATAW data{};
    uint64_t before = 0, written = 0;
    // Moves the device clock on from boot, so the last check can tell a write time from the boot
    // time.
    device->RunFor(5000);
    Call([&] {
        // The file's time must equal this value exactly, so the device clock may not advance
        // between here and the write.
        before = device->FileTimeNow();
        HANDLE file = CreateFileW(L"\\Folder\\new.bin", GENERIC_WRITE, 0, nullptr, CREATE_NEW, 0, nullptr);
        DWORD wrote = 0;
        WriteFile(file, "123456", 6, &wrote, nullptr);
        CloseHandle(file);
        // new.bin is the only entry in the folder, so the first hit is already the right one.
        HANDLE search = FindFirstFileW(L"\\Folder\\*", &data);
        FindClose(search);
    });
    // A FILETIME comes in two 32-bit halves. The high one is widened before the shift, since
    // shifting a 32-bit value by 32 is undefined.
    written = (static_cast<uint64_t>(data.ftLastWriteTime.dwHighDateTime) << 32) | data.ftLastWriteTime.dwLowDateTime;
    EXPECT_EQ(data.nFileSizeLow, 6u);
    EXPECT_EQ(data.nFileSizeHigh, 0u);
    EXPECT_EQ(written, before);
    EXPECT_GT(written, device->bootFileTime);
}

// ---- accounting ----

int LeavesAFileAndAKeyOpen(HINSTANCE, HINSTANCE, LPWSTR, int) {
    // Neither the file nor the key is closed before the return; the test below counts on both
    // being open at exit. The file shares nothing, so while it is held no other open with access
    // can pass.
    CreateFileW(L"\\held.txt", GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
    HKEY key = nullptr;
    RegCreateKeyExW(HKEY_CURRENT_USER, L"Software\\Held", 0, nullptr, 0, 0, nullptr, &key, nullptr);
    return 0;
}

TEST_F(FileTest, AFileOrKeyLeftOpenIsALeakedHandleAndItsShareIsReleasedAtExit) {
    // The code must be registered under its name before a program file can be installed for it,
    // and installed before it can be started; RunFor then gives it time to run and end.
    sim::Device::RegisterProgram(L"leaver", &LeavesAFileAndAKeyOpen);
    ASSERT_TRUE(device->InstallProgram(L"\\Windows\\leaver.exe", L"leaver"));
    ASSERT_NE(device->Start(L"\\Windows\\leaver.exe"), 0u);
    device->RunFor(100);
    // One entry stands for the program, with both its handles counted in it. This is an ASSERT
    // because the next line indexes the list.
    ASSERT_EQ(device->Leaks().size(), 1u);
    EXPECT_EQ(device->Leaks()[0].handles, 2);
    EXPECT_TRUE(Logged(R"(leaver.exe left-open file="\held.txt")"));
    EXPECT_TRUE(Logged(R"(leaver.exe left-open key="HKEY_CURRENT_USER\Software\Held")"));
    HANDLE again = INVALID_HANDLE_VALUE;
    Call([&] {
        // Also shares nothing, so it passes only if the exit released the first open.
        again = CreateFileW(L"\\held.txt", GENERIC_WRITE, 0, nullptr, OPEN_EXISTING, 0, nullptr);
        CloseHandle(again);
    });
    EXPECT_NE(again, INVALID_HANDLE_VALUE);
}

}  // namespace

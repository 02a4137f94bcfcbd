/*
 * Checks the shell's shortcut files, whose content is a character count, a '#' and the target, as
 * in 7#:MSWORD. The tests go both ways: the shell creates a file whose bytes are compared, or a
 * test lays bytes down and the shell reads them. Target does the reading inside Call and brings
 * out the result, the text and the last error. The last test boots another profile and follows its
 * Start menu shortcuts on into the registry.
 */
#include <algorithm>
#include <string>
#include <vector>

#include "ShellFixture.h"
#include "sim/Text.h"

namespace {

struct ShortcutTest : ShellFixture {
    // Reads a shortcut into a buffer of maxChars; answers the result and the last error.
    BOOL Target(const wchar_t* path, int maxChars, std::wstring* target, DWORD* error = nullptr) {
        BOOL ok = FALSE;
        Call([&] {
            // Filled with '#' so that an empty answer proves that the call wrote a terminator
            // itself. The buffer is one character longer than the size the call is told.
            std::vector<WCHAR> buffer(static_cast<size_t>(maxChars) + 1, L'#');
            // The call takes a writable string, so it gets a copy of the path.
            std::wstring writablePath = path;
            ok = SHGetShortcutTarget(writablePath.data(), buffer.data(), maxChars);
            // Read at once, inside the same Call, before anything else can change the last error.
            if (error) *error = GetLastError();
            *target = buffer.data();
        });
        return ok;
    }
    // Writes the file from the host's side, not through the device's file calls. A fault set on
    // CreateFileW therefore does not stop it, which the missing file test relies on.
    void Put(const std::wstring& path, const std::string& bytes) {
        ASSERT_TRUE(sim::storage::WriteWholeFile(*device, path, bytes));
    }
};

TEST_F(ShortcutTest, CreatedShortcutsHoldTheLengthAndTheAnsiTargetAndReadBack) {
    struct Case {
        std::wstring target;
        std::string bytes;
    };
    // The count covers the whole target with its quotes and arguments: the quoted path has 19
    // characters, and the space and -x make 22. The accented letter is one byte, E9, in the file,
    // so the third target also counts 22.
    const Case cases[] = {
        {L"\"\\Windows\\calc.exe\" -x", "22#\"\\Windows\\calc.exe\" -x"},
        {L":MSWORD", "7#:MSWORD"},
        {L"\\My Documents\\Caf\u00E9.exe", "22#\\My Documents\\Caf\xE9.exe"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sim::Narrow(c.target));
        DWORD created = FALSE;
        Call([&] {
            std::wstring path = L"\\Windows\\Start Menu\\x.lnk", target = c.target;
            // The results are ignored because the folders may exist already, at the latest from
            // the second case on.
            CreateDirectoryW(L"\\Windows", nullptr);
            CreateDirectoryW(L"\\Windows\\Start Menu", nullptr);
            created = SHCreateShortcut(path.data(), target.data());
        });
        EXPECT_TRUE(created);
        std::string content;
        ASSERT_TRUE(sim::storage::ReadWholeFile(*device, L"\\Windows\\Start Menu\\x.lnk", &content));
        EXPECT_EQ(content, c.bytes);
        std::wstring read;
        // Asks in another case than the file was created with, since paths on the device ignore
        // case.
        EXPECT_TRUE(Target(L"\\windows\\start menu\\X.LNK", 255, &read));
        EXPECT_EQ(read, c.target);
    }
}

TEST_F(ShortcutTest, TheBufferCountsTheTerminator) {
    Put(L"\\a.lnk", "7#:MSWORD");
    std::wstring read;
    DWORD error = 0;
    // :MSWORD has 7 characters, so 8 is the smallest size that holds it with its terminator; 7 is
    // refused instead of cutting the text.
    EXPECT_TRUE(Target(L"\\a.lnk", 8, &read));
    EXPECT_EQ(read, L":MSWORD");
    EXPECT_FALSE(Target(L"\\a.lnk", 7, &read, &error));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
    EXPECT_EQ(read, L"") << "a refused read leaves no part of the target";
}

TEST_F(ShortcutTest, FileContentsAndWhatTheyReadAs) {
    struct Case {
        const char* name;
        std::string bytes;
        bool shortcut;
        std::wstring target;
    };
    // The count is an upper limit, not a promise: 3#abcdef gives abc, while 40# before a shorter
    // path gives the whole path. A file is refused when it does not start with a digit, or when
    // nothing follows the '#'.
    const Case cases[] = {
        {"line end closes the target", "7#:MSWORD\r\n", true, L":MSWORD"},
        {"the length cuts the target", "3#abcdef", true, L"abc"},
        {"a shorter target than said", "40#\\Windows\\notes.exe", true, L"\\Windows\\notes.exe"},
        {"plain text", "hello world", false, L""},
        {"no length", "#\\Windows\\notes.exe", false, L""},
        {"no target", "5#", false, L""},
        {"empty file", "", false, L""},
        {"space before the length", " 3#abc", false, L""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Put(L"\\t.lnk", c.bytes);
        std::wstring read;
        DWORD error = 0;
        EXPECT_EQ(Target(L"\\t.lnk", 255, &read, &error) != FALSE, c.shortcut);
        EXPECT_EQ(read, c.target);
        // The last error is compared only after a refusal; a successful read promises nothing
        // about it.
        if (!c.shortcut) {
            EXPECT_EQ(error, static_cast<DWORD>(ERROR_BAD_FORMAT));
        }
    }
}

TEST_F(ShortcutTest, AMissingShortcutFailsAsAMissingFile) {
    std::wstring read;
    DWORD error = 0;
    EXPECT_FALSE(Target(L"\\nothing.lnk", 255, &read, &error));
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
    // Set before the file is written, and limited to this path. The file does exist afterwards, so
    // the error must come from the fault and not from a missing file.
    device->faults.Add("CreateFileW", "\\a.lnk");
    Put(L"\\a.lnk", "7#:MSWORD");
    EXPECT_FALSE(Target(L"\\a.lnk", 255, &read, &error)) << "the shortcut is read through the file calls";
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_ACCESS_DENIED));
}

// The shipped devices' Start menu: every shortcut reads, and every alias it
// names has its command line under the shell's alias key.
TEST_F(ShortcutTest, ShippedShortcutsAndTheirAliasesResolve) {
    // Replaces the device that SetUp booted with one of this profile, whose shortcuts are then
    // listed.
    Boot("ppc-phone-wm5.profile");
    std::vector<std::wstring> targets;
    Call([&] {
        WIN32_FIND_DATAW found{};
        HANDLE search = FindFirstFileW(L"\\Windows\\Start Menu\\Programs\\*.lnk", &found);
        // Inside the lambda a failed assertion leaves only the lambda. The test goes on, and the
        // count of targets below then fails as well.
        ASSERT_NE(search, INVALID_HANDLE_VALUE);
        do {
            std::wstring path = std::wstring(L"\\Windows\\Start Menu\\Programs\\") + found.cFileName;
            WCHAR target[256];
            EXPECT_TRUE(SHGetShortcutTarget(path.data(), target, 255)) << sim::Narrow(path);
            targets.push_back(target);
        } while (FindNextFileW(search, &found));
        FindClose(search);
        for (const std::wstring& target : targets) {
            if (target[0] != L':') continue;
            // The colon belongs to the key's name, so :MSCALENDAR is looked up as Rai\:MSCALENDAR.
            // Targets without a colon name a program directly and have no key to check.
            std::wstring keyPath = L"SOFTWARE\\Microsoft\\Shell\\Rai\\" + target;
            HKEY key = nullptr;
            ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, keyPath.c_str(), 0, 0, &key), ERROR_SUCCESS)
                << sim::Narrow(keyPath);
            BYTE data[510];
            DWORD size = sizeof data, type = 0;
            EXPECT_EQ(RegQueryValueExW(key, L"1", nullptr, &type, data, &size), ERROR_SUCCESS);
            EXPECT_EQ(type, static_cast<DWORD>(REG_SZ));
            // The size is in bytes and a lone terminator takes 2, so more than 2 means that the
            // command line is not empty.
            EXPECT_GT(size, 2u);
            RegCloseKey(key);
        }
    });
    // Guards against a search that finds next to nothing, with which the loops above would pass
    // without checking much.
    EXPECT_GE(targets.size(), 3u);
    EXPECT_NE(std::find(targets.begin(), targets.end(), L":MSCALENDAR"), targets.end());
    EXPECT_NE(std::find(targets.begin(), targets.end(), L"\"\\Windows\\notes.exe\""), targets.end());
}

}  // namespace

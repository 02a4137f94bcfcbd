// The program list: the Start menu's shortcuts and the configured programs,
// once each, sorted by display name; display names and the list's limit.
#include "SettingsFixture.h"

#include "config/WideText.h"

namespace {

// Reads the list by index into a vector, so one comparison with the expected paths checks content,
// order, count and the lack of duplicates together.
std::vector<std::string> Paths() {
    std::vector<std::string> paths;
    for (int i = 0; i < ProgramCount(); ++i) paths.push_back(sim::Narrow(ProgramPath(i)));
    return paths;
}

struct ProgramListTest : SettingsFixture {
    // The default content is a shortcut's text, where the number before # is the length of what
    // follows: 11 for ":MSCALENDAR". A failed ASSERT_TRUE leaves only this helper; the calling
    // test goes on.
    void Lay(const std::wstring& path, const std::string& content = "11#:MSCALENDAR") {
        ASSERT_TRUE(sim::storage::WriteWholeFile(device, path, content));
    }
    void MakeFolder(const std::wstring& path) {
        device.Call([&] { CreateDirectoryW(path.c_str(), nullptr); }, L"explorer.exe");
    }
};

TEST_F(ProgramListTest, TheStartMenusShortcutsAndTheConfiguredProgramsSortedByName) {
    // Beside the profile's Calendar, Contacts, Notes and Word Mobile under Programs:
    Lay(L"\\Windows\\Start Menu\\Zoom.lnk");
    Lay(L"\\Windows\\Start Menu\\Programs\\Games\\Bubble Breaker.lnk");
    // Holds the same content as the shortcuts, so only its extension can keep it out.
    Lay(L"\\Windows\\Start Menu\\Programs\\readme.txt");               // no shortcut
    Lay(L"\\Windows\\Start Menu\\.hidden\\Secret.lnk");                // a folder beginning with a dot
    // The folder itself must stay out of the list although its name ends in .lnk, while Inside.lnk
    // within it must still be found.
    MakeFolder(L"\\Windows\\Start Menu\\Folder.lnk");                  // a folder, not a shortcut
    Lay(L"\\Windows\\Start Menu\\Folder.lnk\\Inside.lnk");
    WriteConfig(
        "Exec 0001 \\Windows\\calc.exe\r\n"
        "Exec 0002 \"\\Windows\\Start Menu\\Programs\\NOTES.LNK\"\r\n"  // listed already, in other case
        "Key 0073 E0001 E0002\r\n");
    WithLists([] {
        // The order follows the display names without regard to case, not the paths: "calc" comes
        // before "Calendar" because c precedes e at the fourth letter. Notes.lnk appears once, in
        // the menu's spelling rather than the configuration's.
        std::vector<std::string> expected = {
            "\\Windows\\Start Menu\\Programs\\Games\\Bubble Breaker.lnk",
            "\\Windows\\calc.exe",
            "\\Windows\\Start Menu\\Programs\\Calendar.lnk",
            "\\Windows\\Start Menu\\Programs\\Contacts.lnk",
            "\\Windows\\Start Menu\\Folder.lnk\\Inside.lnk",
            "\\Windows\\Start Menu\\Programs\\Notes.lnk",
            "\\Windows\\Start Menu\\Programs\\Word Mobile.lnk",
            "\\Windows\\Start Menu\\Zoom.lnk",
        };
        EXPECT_EQ(Paths(), expected);
    });
}

TEST_F(ProgramListTest, WithoutAStartMenuTheConfiguredProgramsAreTheList) {
    // Makes the lookup of the Start menu folder fail, so the profile's own shortcuts must not
    // appear below.
    device.faults.Add("SHGetSpecialFolderPath", "\\Windows\\Start Menu");
    WriteConfig(
        "Exec 0001 \\Windows\\calc.exe\r\n"
        "Exec 0002 \"\\Storage Card\\Tools\\Editor.exe\" -n\r\n"
        "Key 0073 E0001 E0002\r\n");
    WithLists([] {
        // Quotes and arguments are not part of the path: Exec 0002 is listed without its -n.
        std::vector<std::string> expected = {"\\Windows\\calc.exe", "\\Storage Card\\Tools\\Editor.exe"};
        EXPECT_EQ(Paths(), expected);
    });
}

TEST_F(ProgramListTest, DisplayNamesDropTheLastFourCharactersOfTheFileName) {
    WithLists([] {
        const wchar_t* paths[] = {L"\\Windows\\calc.exe", L"Contacts.lnk", L"\\a\\b.c", L"\\x\\.lnk",
                                  L"\\\u00C9t\u00E9.lnk"};
        for (const wchar_t* path : paths) ASSERT_TRUE(AddProgram(path)) << sim::Narrow(path);
        struct Case {
            const wchar_t* path;
            const wchar_t* name;
        } cases[] = {
            {L"\\WINDOWS\\CALC.EXE", L"calc"},  // the listed entry's spelling
            {L"contacts.lnk", L"Contacts"},     // a path without a folder
            {L"\\a\\b.c", L""},                 // a file name shorter than four characters
            {L"\\x\\.lnk", L""},                // exactly four
            {L"\\\u00E9T\u00C9.LNK", L"\u00C9t\u00E9"},
            {L"\\Not\\Listed.exe", L"\\Not\\Listed.exe"},  // not in the list: the path itself
        };
        for (const Case& c : cases) {
            WCHAR name[PROGRAM_NAME_CHARS];
            DisplayNameForPath(c.path, name);
            EXPECT_STREQ(name, c.name) << sim::Narrow(c.path);
        }
        // Filled beforehand, so that an empty result proves the call wrote to the buffer. It is
        // filled again before the second call for the same reason.
        WCHAR name[PROGRAM_NAME_CHARS] = L"untouched";
        ProgramDisplayName(MAX_PROGRAMS, name);
        EXPECT_STREQ(name, L"");
        wcscpy(name, L"untouched");
        ProgramDisplayName(-1, name);
        EXPECT_STREQ(name, L"");
    });
}

TEST_F(ProgramListTest, TheListHoldsAtMost255Programs) {
    WithLists([] {
        // The list may already hold the Start menu's shortcuts, so only the rest is filled: with 4
        // present, 251 are added.
        int room = MAX_PROGRAMS - ProgramCount();
        for (int i = 0; i < room; ++i) {
            std::wstring path = L"\\Programs\\P" + std::to_wstring(i) + L".exe";
            ASSERT_TRUE(AddProgram(path.c_str())) << i;
        }
        EXPECT_EQ(ProgramCount(), MAX_PROGRAMS);
        // This path is not in the list yet, so the refusal comes from the limit and not from a
        // duplicate.
        EXPECT_FALSE(AddProgram(L"\\Programs\\One too many.exe"));
        EXPECT_EQ(ProgramCount(), MAX_PROGRAMS);
        // The paths were added in numeric order, but as text "P10" sorts before "P2", so the sort
        // has entries to move.
        SortPrograms();
        WCHAR previous[PROGRAM_NAME_CHARS], current[PROGRAM_NAME_CHARS];
        for (int i = 1; i < ProgramCount(); ++i) {
            ProgramDisplayName(i - 1, previous);
            ProgramDisplayName(i, current);
            // Equal names are allowed, since programs in different folders can share one.
            EXPECT_LE(CompareTextNoCase(previous, current), 0) << i;
        }
    });
}

}  // namespace

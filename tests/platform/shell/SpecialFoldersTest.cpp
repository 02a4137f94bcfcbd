// The shell's special folders by their numbers: where a program finds the
// documents folder and the Start menu.
#include "ShellFixture.h"

namespace {

struct SpecialFoldersTest : ShellFixture {};

TEST_F(SpecialFoldersTest, TheShellsFoldersByNumber) {
    struct Case {
        int folder;
        const wchar_t* path;
    } cases[] = {
        {CSIDL_DESKTOP, L"\\My Documents"},
        {CSIDL_PERSONAL, L"\\My Documents"},
        {CSIDL_STARTMENU, L"\\Windows\\Start Menu"},
        {CSIDL_PROGRAMS, L"\\Windows\\Start Menu\\Programs"},
    };
    Call([&] {
        for (const Case& c : cases) {
            WCHAR path[MAX_PATH] = L"untouched";
            EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, c.folder, FALSE)) << c.folder;
            EXPECT_STREQ(path, c.path);
        }
    });
    EXPECT_EQ(device->Unmodelled(), 0);
    EXPECT_FALSE(Logged("dir-create")) << "asked without create, nothing is made";
}

TEST_F(SpecialFoldersTest, CreateMakesTheMissingFoldersAndAFaultRefusesTheCall) {
    Call([&] {
        WCHAR path[MAX_PATH];
        EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_PROGRAMS, TRUE));
        EXPECT_NE(GetFileAttributesW(L"\\Windows\\Start Menu\\Programs"), INVALID_FILE_ATTRIBUTES);
    });
    EXPECT_TRUE(Logged("dir-create path=\"\\Windows\\Start Menu\\Programs\""));
    device->faults.Add("SHGetSpecialFolderPath", "\\My Documents", 1);
    Call([&] {
        WCHAR path[MAX_PATH];
        EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, CSIDL_DESKTOP, FALSE));
        EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_DESKTOP, FALSE)) << "the fault fired once";
    });
}

TEST_F(SpecialFoldersTest, AFolderTheStandInDoesNotKnowIsReportedAsUnmodelled) {
    Call([&] {
        WCHAR path[MAX_PATH];
        EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, 0x0026, FALSE));
    });
    EXPECT_TRUE(Logged("unmodelled SHGetSpecialFolderPath folder 0x0026"));
    EXPECT_EQ(device->Unmodelled(), 1);
}

}  // namespace

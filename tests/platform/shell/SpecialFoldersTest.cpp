// A fault on a special folder's path refuses the call, as a device whose
// folder cannot be reached does (the folders themselves: FullScreenDialogTest).
#include "ShellFixture.h"

namespace {

struct SpecialFoldersTest : ShellFixture {};

TEST_F(SpecialFoldersTest, AFaultOnTheFoldersPathRefusesTheCall) {
    device->faults.Add("SHGetSpecialFolderPath", "\\My Documents", 1);
    Call([&] {
        WCHAR path[MAX_PATH];
        EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, CSIDL_PERSONAL, FALSE));
        EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_PERSONAL, FALSE)) << "the fault fired once";
        EXPECT_STREQ(path, L"\\My Documents");
    });
}

}  // namespace

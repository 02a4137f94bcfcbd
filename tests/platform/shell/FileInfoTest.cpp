/*
 * Asks SHGetFileInfo for the icons of programs, folders and documents and checks which icon comes
 * back, in which size and who owns it. The fixture fills the device with one example of each kind:
 * programs with and without resources, a file that only has a program's extension, a text and a
 * file on the storage card. Icons are looked up in the device's own records through the returned
 * handle. The caller has to destroy each icon it gets, or it is journaled as a leak when its
 * process ends. Failures must give a zero result, no icon and a fitting error.
 */
#include "ShellFixture.h"
#include "device/DeviceIcons.h"
#include "shell/ShellServices.h"
#include "sim/Text.h"

namespace {

struct FileInfoTest : ShellFixture {
    void SetUp() override {
        // Ties the resources to the program name that InstallProgram uses below, so Morvik.exe has
        // icons of its own while plain.exe has none.
        sim::Device::RegisterProgramResources(L"morvik", MORVIK_SERVICE_RES_PATH);
        Boot("ppc-phone-wm5.profile");
        ASSERT_TRUE(device->InstallProgram(L"\\Windows\\Morvik.exe", L"morvik"));
        ASSERT_TRUE(device->InstallProgram(L"\\Windows\\plain.exe", L"plain"));  // a program without resources
        ASSERT_TRUE(sim::storage::WriteWholeFile(*device, L"\\My Documents\\list.txt", "milk"));
        // The extension says program but the content is no image, so the shell's icon for program
        // files is expected.
        ASSERT_TRUE(sim::storage::WriteWholeFile(*device, L"\\My Documents\\odd.exe", "no image"));
        ASSERT_TRUE(sim::storage::WriteWholeFile(*device, L"\\Storage Card\\Music\\song.mp3", "la"));
    }
};

TEST_F(FileInfoTest, AFileShowsItsProgramsFirstIconOrTheShellsIconOfItsKind) {
    struct Case {
        const wchar_t* path;
        UINT size;  // SHGFI_LARGEICON or SHGFI_SMALLICON
        // Where the icon comes from, in lower case because the found name is lowered before
        // comparing: the program itself, or shell32 for the shell's own icons.
        const wchar_t* program;
        int group;
        int pixels;
    };
    // The paths vary in case and in a trailing backslash, which must not change the answer. The
    // storage card's root has its own icon, while a folder on it gets the plain folder icon.
    const Case cases[] = {
        {L"\\Windows\\notes.exe", SHGFI_LARGEICON, L"notes", sim::device::kProgramIcon, 32},
        {L"\\Windows\\notes.exe", SHGFI_SMALLICON, L"notes", sim::device::kProgramIcon, 16},
        {L"\\WINDOWS\\Calendar.EXE", SHGFI_LARGEICON, L"calendar", sim::device::kProgramIcon, 32},
        {L"\\Windows\\Morvik.exe", SHGFI_LARGEICON, L"morvik", 105, 32},  // the lowest of its numbered groups
        {L"\\Windows\\plain.exe", SHGFI_LARGEICON, L"shell32", sim::device::kProgramFileIcon, 32},
        {L"\\My Documents\\odd.exe", SHGFI_SMALLICON, L"shell32", sim::device::kProgramFileIcon, 16},
        {L"\\My Documents", SHGFI_LARGEICON, L"shell32", sim::device::kFolderIcon, 32},
        {L"\\Storage Card\\", SHGFI_SMALLICON, L"shell32", sim::device::kStorageCardIcon, 16},
        {L"\\storage card", SHGFI_LARGEICON, L"shell32", sim::device::kStorageCardIcon, 32},
        {L"\\Storage Card\\Music", SHGFI_SMALLICON, L"shell32", sim::device::kFolderIcon, 16},
        {L"\\My Documents\\list.txt", SHGFI_SMALLICON, L"shell32", sim::device::kDocumentIcon, 16},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sim::Narrow(c.path) + (c.size == SHGFI_SMALLICON ? " small" : " large"));
        Call([&] {
            SHFILEINFO info = {};
            // SHGFI_LARGEICON is 0, so large is what a call gets when it does not ask for small.
            ASSERT_NE(SHGetFileInfo(c.path, 0, &info, sizeof info, SHGFI_ICON | c.size), 0u);
            const sim::IconObject* icon = sim::gdi::FindIcon(*device, info.hIcon);
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(sim::LowerNoCase(icon->program), c.program);
            EXPECT_EQ(icon->group.id, c.group);
            EXPECT_EQ(icon->image.width, c.pixels);
            EXPECT_EQ(icon->owner, GetCurrentProcessId()) << "the caller's icon";
            // Without this the icon would stay with the process and be journaled as its leak.
            EXPECT_TRUE(DestroyIcon(info.hIcon));
        });
    }
    EXPECT_TRUE(device->Leaks().empty());
    EXPECT_EQ(device->Unmodelled(), 0);
}

TEST_F(FileInfoTest, AnIconTheCallerKeepsIsItsLeak) {
    Call([&] {
        SHFILEINFO info = {};
        // The returned icon is not destroyed, so the process ends with one graphics object still
        // in its name.
        SHGetFileInfo(L"\\Windows\\notes.exe", 0, &info, sizeof info, SHGFI_ICON);
    });
    EXPECT_TRUE(Logged("test.exe leak gdi=1"));
}

// Each case must fail with its own error. Requests that are valid but not simulated also leave a
// note in the journal, while plain caller mistakes must not.
TEST_F(FileInfoTest, WhatGivesNoIcon) {
    struct Case {
        const char* name;
        const wchar_t* path;
        UINT infoSize;
        UINT flags;
        DWORD error;
        const char* unmodelled;  // the journal's note, or null
    };
    const UINT kSize = sizeof(SHFILEINFO);
    const Case cases[] = {
        {"a missing file", L"\\Windows\\missing.exe", kSize, SHGFI_ICON, ERROR_FILE_NOT_FOUND, nullptr},
        {"a missing folder", L"\\Nowhere\\notes.exe", kSize, SHGFI_ICON, ERROR_PATH_NOT_FOUND, nullptr},
        {"no path", nullptr, kSize, SHGFI_ICON, ERROR_INVALID_PARAMETER, nullptr},
        {"a record too small", L"\\Windows\\notes.exe", kSize - 1, SHGFI_ICON, ERROR_INVALID_PARAMETER, nullptr},
        {"a shortcut", L"\\Windows\\Start Menu\\Programs\\Notes.lnk", kSize, SHGFI_ICON, ERROR_NOT_SUPPORTED,
         "unmodelled SHGetFileInfo the icon of a shortcut"},
        {"the system image list", L"\\Windows\\notes.exe", kSize, SHGFI_SYSICONINDEX | SHGFI_SMALLICON,
         ERROR_NOT_SUPPORTED, "unmodelled SHGetFileInfo flags 0x00004001"},
        {"no icon asked for", L"\\Windows\\notes.exe", kSize, SHGFI_DISPLAYNAME, ERROR_NOT_SUPPORTED,
         "unmodelled SHGetFileInfo flags 0x00000200"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Marks the journal's end so that only notes from this case are found; a note from an
        // earlier case would otherwise count for the later ones.
        size_t mark = device->journal.Size();
        // Starts as nonzero, so the zero below must come from the call.
        DWORD_PTR result = 1;
        DWORD error = 0;
        SHFILEINFO info = {};
        Call([&] {
            SetLastError(0);
            result = SHGetFileInfo(c.path, 0, &info, c.infoSize, c.flags);
            error = GetLastError();
        });
        EXPECT_EQ(result, 0u);
        EXPECT_EQ(error, c.error);
        EXPECT_EQ(info.hIcon, nullptr);
        // Checks both directions: a note where one is expected, and none where the case has null.
        EXPECT_EQ(device->journal.Find("unmodelled", mark) != std::string::npos, c.unmodelled != nullptr);
        if (c.unmodelled != nullptr) EXPECT_TRUE(Logged(c.unmodelled));
    }
    // Makes the call fail for a file whose icon the first test gets without trouble, so the zero
    // result comes from the injected fault.
    device->faults.Add("SHGetFileInfo", "\\Windows\\notes.exe", 1);
    DWORD_PTR result = 1;
    Call([&] {
        SHFILEINFO info = {};
        result = SHGetFileInfo(L"\\Windows\\notes.exe", 0, &info, sizeof info, SHGFI_ICON);
    });
    EXPECT_EQ(result, 0u);
    EXPECT_TRUE(device->Leaks().empty());
}

}  // namespace

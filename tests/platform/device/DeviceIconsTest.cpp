/*
 * Follows the icons of the device's applications from the handle a program gets to the picture
 * behind it. The first test starts three applications, searches for their icons as a task list
 * would, then closes them and looks for leaks. The second asks for drawn icons by program and
 * group at three sizes and checks their masks. Both turn a handle into its icon object with
 * FindIcon, and both destroy the icons that were made for them.
 */
#include "DeviceFixture.h"
#include "device/DeviceIcons.h"
#include "gdi/IconPictures.h"
#include "shell/ShellServices.h"
#include "sim/Text.h"

namespace {

// BootProfile asserts, and a fatal failure in SetUp makes gtest skip the test body, so no test
// runs on a device that failed to boot.
struct DeviceIconsTest : ::testing::Test, DeviceFixture {
    void SetUp() override { BootProfile("ppc-phone-wm5"); }
};

// Where a task list finds each application's icon: the window's own, else
// its class's, else its program file's. Each application answers at a step
// of its own, so that a task list meets all three.
TEST_F(DeviceIconsTest, EachApplicationShowsItsIconAtItsOwnStepOfTheTaskListsSearch) {
    struct Case {
        const wchar_t* path;
        const wchar_t* className;
        bool windowIcon, classIcon;
        const wchar_t* program;
    };
    // Calendar answers at the first step, poutlook at the second, and notes at neither, which
    // sends the search on to its program file.
    const Case cases[] = {
        {L"\\Windows\\calendar.exe", L"CalendarWnd", true, false, L"calendar"},
        {L"\\Windows\\poutlook.exe", L"ContactsWnd", false, true, L"poutlook"},
        {L"\\Windows\\notes.exe", L"NotesWnd", false, false, L"notes"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(sim::Narrow(c.path));
        ASSERT_NE(device.Start(c.path), 0u);
        // The program needs device time to register its class and create its window before
        // FindWindowW can find it.
        device.RunFor(100);
        device.Call([&] {
            HWND window = FindWindowW(c.className, nullptr);
            ASSERT_NE(window, nullptr);
            HICON own = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0));
            // GetClassLongW returns a 32-bit value, so it is widened to pointer size before it
            // becomes a handle.
            HICON ofClass = reinterpret_cast<HICON>(static_cast<uintptr_t>(GetClassLongW(window, GCL_HICON)));
            EXPECT_EQ(own != nullptr, c.windowIcon);
            EXPECT_EQ(ofClass != nullptr, c.classIcon);
            HICON shown = own != nullptr ? own : ofClass;
            // Zeroed because hIcon later tells whether the last step was taken: it stays null if
            // the window or class had an icon.
            SHFILEINFO info = {};
            if (shown == nullptr) {
                DWORD process = 0;
                GetWindowThreadProcessId(window, &process);
                HANDLE handle = OpenProcess(0, FALSE, process);
                WCHAR file[MAX_PATH] = {};
                // The process handle stands in for the module handle here, which gives the path of
                // another process's program file.
                GetModuleFileNameW(reinterpret_cast<HMODULE>(handle), file, MAX_PATH);
                CloseHandle(handle);
                ASSERT_NE(SHGetFileInfo(file, 0, &info, sizeof info, SHGFI_ICON | SHGFI_LARGEICON), 0u);
                shown = info.hIcon;
            }
            const sim::IconObject* icon = sim::gdi::FindIcon(device, shown);
            ASSERT_NE(icon, nullptr);
            EXPECT_EQ(sim::LowerNoCase(icon->program), c.program);
            EXPECT_EQ(icon->image.width, 32);
            // An icon from SHGetFileInfo belongs to the caller and must be destroyed. The window's
            // and the class's icons belong to the application and are left alone.
            if (info.hIcon != nullptr) DestroyIcon(info.hIcon);
        });
    }
    // Closed, the applications take their icons with them and leave nothing behind.
    for (const Case& c : cases) device.Call([&] { PostMessageW(FindWindowW(c.className, nullptr), WM_CLOSE, 0, 0); });
    // WM_CLOSE was only posted, so the applications need time to handle it and end before the
    // journal is searched for leaks.
    device.RunFor(100);
    EXPECT_FALSE(Logged("leak"));
    EXPECT_EQ(device.Unmodelled(), 0);
}

// The pictures are icons the device can draw: each size decodes, with its
// corners see-through and its middle solid.
TEST_F(DeviceIconsTest, TheDrawnIconsDecodeWithTheirMasks) {
    struct Icon {
        const wchar_t* program;
        uint16_t group;
    };
    const Icon icons[] = {
        {L"calendar", sim::device::kProgramIcon}, {L"poutlook", sim::device::kProgramIcon},
        {L"notes", sim::device::kProgramIcon},    {L"cprog", sim::device::kProgramIcon},
        {L"shell32", sim::device::kProgramIcon},  {L"shell32", sim::device::kFolderIcon},
        {L"shell32", sim::device::kDocumentIcon}, {L"shell32", sim::device::kProgramFileIcon},
        {L"shell32", sim::device::kStorageCardIcon},
    };
    device.Call([&] {
        for (const Icon& wanted : icons)
            for (int size : {16, 32, 64}) {
                SCOPED_TRACE(sim::Narrow(wanted.program) + " " + std::to_string(wanted.group) + " at " +
                             std::to_string(size));
                sim::gdi::ResourceName group = sim::gdi::ResourceName::Id(wanted.group);
                DWORD error = 0;
                HICON handle =
                    sim::gdi::ProgramIcon(device, GetCurrentProcessId(), wanted.program, &group, size, size, &error);
                ASSERT_NE(handle, nullptr) << error;
                const sim::IconObject* icon = sim::gdi::FindIcon(device, handle);
                sim::gdi::IconPicture picture;
                std::string reason;
                ASSERT_TRUE(sim::gdi::DecodeIcon(icon->image, &picture, &reason)) << reason;
                // Fatal on a mismatch, because the pixel positions below are computed from the
                // size that was asked for.
                ASSERT_EQ(picture.width, size);
                EXPECT_EQ(picture.transparent[0], 1) << "the top left corner";
                EXPECT_EQ(picture.transparent[static_cast<size_t>(size) * size - 1], 1) << "the bottom right corner";
                // The mask has one entry per pixel, row after row. At size 16 the last corner is
                // entry 255 and the middle is 16 * 8 + 8 = 136.
                EXPECT_EQ(picture.transparent[static_cast<size_t>(size) * (size / 2) + size / 2], 0) << "the middle";
                // Nine icons at three sizes make 27 handles, each given back before the next is
                // made.
                DestroyIcon(handle);
            }
    });
}

}  // namespace

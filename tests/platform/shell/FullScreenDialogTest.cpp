// The shell's part in a program's dialogs: SHInitDialog's sizes on each
// screen, the "ok" in the task bar that sends IDOK, the input panel going up
// and down with the windows that follow it, and the device's folders.
#include "gdi/GdiState.h"
#include "platform/gdi/PixelTest.h"
#include "platform/shell/MenuBarPrograms.h"
#include "sim/Text.h"

namespace {

// What a window looked like right after SHInitDialog: its outer and client rectangles, its style
// and the call's result.
struct Placed {
    RECT window{}, client{};
    DWORD style = 0;
    BOOL result = FALSE;
};
// Filled by InitWith inside the program and read by the test after the window has opened. It is
// global because the program's callbacks return nothing to the test.
Placed gPlaced;

// In the program: SHInitDialog on a window with a caption and a border, as a
// dialog template gives them.
void InitWith(HWND window, DWORD flags) {
    // Adds the caption first, so that its absence afterwards shows that SHInitDialog took it away.
    SetWindowLongW(window, GWL_STYLE, static_cast<LONG>(GetWindowLongW(window, GWL_STYLE) | WS_CAPTION));
    SHINITDLGINFO init{};
    // The mask tells SHInitDialog that dwFlags holds a value.
    init.dwMask = SHIDIM_FLAGS;
    init.hDlg = window;
    init.dwFlags = flags;
    gPlaced.result = SHInitDialog(&init);
    GetWindowRect(window, &gPlaced.window);
    GetClientRect(window, &gPlaced.client);
    gPlaced.style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
}

struct FullScreenDialogTest : MenuFixture {
    // Clears the last test's measurements. No device is started here, as each test picks its own
    // profile with Start.
    void SetUp() override { gPlaced = Placed{}; }
    void Init(DWORD flags) {
        // The flags are captured by value because the callback is stored in the program and
        // outlives this call.
        Program().open = [flags](HWND window) { InitWith(window, flags); };
        Open();
    }
    // Writes left, top, width and height, not the right and bottom edges: a window from 26 down to
    // 294 on a screen 240 wide gives "0,26,240,268".
    static std::string Text(const RECT& r) {
        return std::to_string(r.left) + "," + std::to_string(r.top) + "," + std::to_string(r.right - r.left) + "," +
               std::to_string(r.bottom - r.top);
    }
};

TEST_F(FullScreenDialogTest, TheDialogCoversTheScreenBelowTheTaskBarWithoutItsOwnCaption) {
    // On the 240 by 320 screen the task bar takes the top 26 rows. Without a menu bar 320 - 26 =
    // 294 rows are left, and with one another 26 go, leaving 268. The VGA numbers are exactly
    // double.
    struct Case {
        const char* profile;
        DWORD flags;
        const char* rect;
    } cases[] = {
        {"ppc-phone-wm5.profile", SHIDIF_SIZEDLGFULLSCREEN, "0,26,240,268"},
        {"ppc-phone-wm5.profile", SHIDIF_FULLSCREENNOMENUBAR, "0,26,240,294"},
        {"ppc-phone-wm5.profile", SHIDIF_SIZEDLG, "0,26,240,268"},
        {"ppc-vga.profile", SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_DONEBUTTON | SHIDIF_SIPDOWN, "0,52,480,536"},
        {"ppc-vga.profile", SHIDIF_FULLSCREENNOMENUBAR, "0,52,480,588"},
        {"smartphone-wm5.profile", SHIDIF_SIZEDLGFULLSCREEN, "0,20,176,180"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.profile) + " " + sim::Hex(c.flags, 2));
        Start(c.profile);
        Init(c.flags);
        EXPECT_TRUE(gPlaced.result);
        EXPECT_EQ(Text(gPlaced.window), c.rect);
        // A client area as large as the whole window means that neither border nor caption takes
        // up room.
        EXPECT_EQ(gPlaced.client.right, gPlaced.window.right - gPlaced.window.left) << "no frame left";
        EXPECT_EQ(gPlaced.client.bottom, gPlaced.window.bottom - gPlaced.window.top);
        EXPECT_EQ(gPlaced.style & WS_CAPTION, 0u);
        EXPECT_TRUE(Logged(std::string("dialog-init window=MenuOwner/\"Owner\" flags=") + sim::Hex(c.flags, 8) +
                           " rect=" + c.rect));
        // Ends this case's device before the next round starts another profile.
        Finish();
    }
}

TEST_F(FullScreenDialogTest, TheOkInThePocketPcsTaskBarSendsIdOk) {
    Start("ppc-phone-wm5.profile");
    Init(SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN);
    device->RunFor(50);
    // Row 13 is the middle of the 26-row task bar, and column 230 lies near its right end, where
    // the ok is.
    device->Tap(230, 13);
    device->RunFor(50);
    ASSERT_EQ(Program().Commands(), std::vector<UINT>{IDOK});
    EXPECT_TRUE(Logged("shell-done window=MenuOwner title=\"Owner\""));

    device->Call([&] { SHDoneButton(owner, SHDB_HIDE); });
    // The same tap as before. With the button hidden it must add no command, so the count stays at
    // the one from the first tap.
    device->Tap(230, 13);
    device->RunFor(50);
    EXPECT_EQ(Program().Commands().size(), 1u) << "hidden, the ok is gone";
    Finish();
}

TEST_F(FullScreenDialogTest, ASmartphoneHasNoOkAndNoInputPanel) {
    Start("smartphone-wm5.profile");
    // The flags for the ok and the panel are accepted and the call succeeds, but they have no
    // effect on this kind of device.
    Init(SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN);
    EXPECT_TRUE(gPlaced.result);
    LONG exStyle = 0;
    BOOL shown = TRUE;
    DWORD error = 0;
    device->Call([&] {
        exStyle = GetWindowLongW(owner, GWL_EXSTYLE);
        shown = SipShowIM(SIPF_ON);
        error = GetLastError();
    });
    EXPECT_EQ(exStyle & static_cast<LONG>(WS_EX_CAPTIONOKBTN), 0);
    EXPECT_FALSE(shown);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_NOT_SUPPORTED));
    Finish();
}

// The menu bar starts at 26 + 268 = 294. The panel is 80 high and sits right above it, from 214 to
// 294, which leaves 214 - 26 = 188 rows for a dialog that follows the panel.
TEST_F(FullScreenDialogTest, TheInputPanelTellsEveryWindowAndSizedDialogsFollowIt) {
    Start("ppc-phone-wm5.profile");
    Init(SHIDIF_SIZEDLG);
    SIPINFO info{};
    RECT window{};
    auto read = [&] {
        device->Call([&] {
            // Starts from an empty record each time, so no field can be left over from the last
            // reading; cbSize must be set before the call.
            info = SIPINFO{};
            info.cbSize = sizeof info;
            EXPECT_TRUE(SipGetInfo(&info));
            GetWindowRect(owner, &window);
        });
    };
    device->Call([] { EXPECT_TRUE(SipShowIM(SIPF_ON)); });
    // Gives the windows time to receive the change and resize before they are measured.
    device->RunFor(50);
    read();
    EXPECT_EQ(info.fdwFlags & SIPF_ON, static_cast<DWORD>(SIPF_ON));
    EXPECT_EQ(Text(info.rcSipRect), "0,214,240,80") << "just above the menu bar";
    EXPECT_EQ(Text(info.rcVisibleDesktop), "0,26,240,188");
    EXPECT_EQ(Text(window), "0,26,240,188") << "SHIDIF_SIZEDLG keeps above the panel";
    auto changes = Program().Only(WM_SETTINGCHANGE);
    ASSERT_EQ(changes.size(), 1u);
    EXPECT_EQ(changes[0].wParam, static_cast<WPARAM>(SPI_SETSIPINFO));
    EXPECT_TRUE(Logged("input-panel state=up"));

    // A full-screen dialog keeps its size, and SHIDIF_SIPDOWN lowers the panel.
    Program().open = [](HWND window) { InitWith(window, SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN); };
    // Runs the new callback, so the dialog set-up happens again while the panel is still up.
    Open();
    read();
    EXPECT_EQ(info.fdwFlags & SIPF_ON, 0u);
    EXPECT_EQ(Text(info.rcVisibleDesktop), "0,26,240,268");
    EXPECT_EQ(Text(window), "0,26,240,268");
    device->Call([] { EXPECT_TRUE(SipShowIM(SIPF_ON)); });
    device->RunFor(50);
    read();
    EXPECT_EQ(Text(window), "0,26,240,268") << "SHIDIF_SIZEDLGFULLSCREEN stays whatever the panel does";
    device->Call([] {
        SIPINFO down{};
        down.cbSize = sizeof down;
        // Lowers the panel through SHSipInfo, the other way in besides SipShowIM.
        down.fdwFlags = SIPF_OFF;
        EXPECT_TRUE(SHSipInfo(SPI_SETSIPINFO, 0, &down, 0));
    });
    EXPECT_TRUE(Logged("input-panel state=down"));
    Finish();
}

TEST_F(FullScreenDialogTest, TheOkAndTheInputPanelsButtonInThePicture) {
    // Set before Start so that it is in place when the window is created. The bar is made first,
    // then the dialog is sized.
    Program().created = [](HWND window) {
        CreateBar(window, 0, SHCMBF_EMPTYBAR);
        InitWith(window, SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN);
    };
    Start("ppc-phone-wm5.profile");
    device->RunFor(100);
    EXPECT_TRUE(MatchesPicture(sim::gdi::Screen(*device), "dialog-done-240x320"));
    // The menu bar covers rows 294 to 320, so row 307 is its middle; column 120 is the middle of
    // the screen.
    device->Tap(120, 307);  // the input panel's button
    device->RunFor(50);
    EXPECT_TRUE(Logged("input-panel state=up"));
    Finish();
}

struct SpecialFolderTest : MenuFixture {};

TEST_F(SpecialFolderTest, TheDevicesFoldersByNumberCreatedWhenAskedAndTheDesktopHasNone) {
    Start("ppc-phone-wm5.profile");
    struct Case {
        int folder;
        const wchar_t* path;
    } cases[] = {
        {CSIDL_PERSONAL, L"\\My Documents"},
        {CSIDL_STARTMENU, L"\\Windows\\Start Menu"},
        {CSIDL_PROGRAMS, L"\\Windows\\Start Menu\\Programs"},
        {CSIDL_STARTUP, L"\\Windows\\StartUp"},
        {CSIDL_PROGRAM_FILES, L"\\Program Files"},
        {CSIDL_WINDOWS, L"\\Windows"},
    };
    device->Call([&] {
        for (const Case& c : cases) {
            // The "#" is a marker: the comparison passes only if the call replaced it with the
            // path.
            WCHAR path[MAX_PATH] = L"#";
            EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, c.folder, FALSE));
            EXPECT_EQ(std::wstring(path), c.path);
        }
        WCHAR path[MAX_PATH] = L"#";
        // The folder must be missing at first, so that the next call, with TRUE as its last
        // argument, is what creates it.
        EXPECT_EQ(GetFileAttributesW(L"\\Windows\\Favorites"), INVALID_FILE_ATTRIBUTES);
        EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_FAVORITES, TRUE));
        EXPECT_NE(GetFileAttributesW(L"\\Windows\\Favorites") & FILE_ATTRIBUTE_DIRECTORY, 0u);
        // The buffer still holds the Favorites path, so the empty text below shows that the
        // failing call cleared it.
        EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, CSIDL_DESKTOP, FALSE));
        EXPECT_EQ(std::wstring(path), L"");
    });
    Finish();
}

TEST_F(SpecialFolderTest, AProfileGivesAFolderItsPathAndAnUnknownNumberIsUnmodelled) {
    sim::Profile profile;
    std::string error;
    ASSERT_TRUE(profile.Load(sim::Device::ProfilesFolder() + "/minimal.profile", &error)) << error;
    // The folder paths must be in the profile before Boot. The desktop, which has no folder on the
    // other profile, gets one here, and the personal folder moves.
    profile.Set("folders", "desktop", "\\Windows\\Desktop");
    profile.Set("folders", "personal", "\\Storage\\My Documents");
    device = std::make_unique<sim::Device>();
    ASSERT_TRUE(device->Boot(profile, TestDeviceFolder("folders"), true, &error)) << error;
    device->Call([] {
        WCHAR path[MAX_PATH];
        EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_DESKTOP, FALSE));
        EXPECT_EQ(std::wstring(path), L"\\Windows\\Desktop");
        EXPECT_TRUE(SHGetSpecialFolderPath(nullptr, path, CSIDL_PERSONAL, FALSE));
        EXPECT_EQ(std::wstring(path), L"\\Storage\\My Documents");
        // No folder is known under this number: the call fails and is counted once as unmodelled,
        // with the number in the journal.
        EXPECT_FALSE(SHGetSpecialFolderPath(nullptr, path, 0x0031, FALSE));
    });
    EXPECT_EQ(device->Unmodelled(), 1);
    EXPECT_NE(device->journal.Find("unmodelled SHGetSpecialFolderPath folder 0x0031"), std::string::npos);
}

}  // namespace

// The menu bar of a full-screen window with its right soft key's pop-up and
// a sub-menu open, compared with the committed pictures (PixelTest.h): the
// soft keys in the bar, the pop-up above it at the right edge, the sub-menu
// beside it with its check marks, a greyed item, the "ok" of a Pocket PC's
// task bar; on each kind of device.
#include "platform/gdi/PixelTest.h"
#include "platform/shell/MenuBarPrograms.h"
#include "gdi/GdiState.h"

namespace {

struct MenuBarPictureTest : MenuFixture {};

// As a settings program's main dialog starts: its bar, then the shell's sizing and "ok".
void FullScreenWithBar(HWND window) {
    SettingsBar(window);
    SHINITDLGINFO init{};
    init.dwMask = SHIDIM_FLAGS;
    init.hDlg = window;
    init.dwFlags = SHIDIF_DONEBUTTON | SHIDIF_SIZEDLGFULLSCREEN | SHIDIF_SIPDOWN;
    SHInitDialog(&init);
}

TEST_F(MenuBarPictureTest, ThePopUpAndASubMenuOverTheBar) {
    struct Case {
        const char* profile;
        const char* picture;
    } cases[] = {
        {"ppc-phone-wm5.profile", "menubar-240x320"},
        {"ppc-vga.profile", "menubar-480x640"},
        {"smartphone-wm5.profile", "menubar-smartphone"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.picture);
        Program().created = &FullScreenWithBar;
        Start(c.profile);
        device->RunFor(100);
        device->Click(VK_TSOFT2);
        device->RunFor(50);
        for (BYTE key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT}) Type(key);
        EXPECT_TRUE(MatchesPicture(sim::gdi::Screen(*device), c.picture));
        Type(VK_ESCAPE);
        Type(VK_ESCAPE);
        Finish();
    }
}

}  // namespace

// The menu bar: its buttons from an SHMENUBAR resource and the tool bar's
// messages, the soft keys and the pen opening its pop-ups, a command button,
// and where the bar lies on each kind of device.
#include "platform/shell/MenuBarPrograms.h"
#include "sim/Text.h"

namespace {

// Fixture for driving a menu bar from outside its program: StartWith builds the bar through a
// callback, SoftKey presses a key, and Levels and FirstShown tell what is open on the screen.
struct MenuBarTest : MenuFixture {
    // LastBar is a static that outlives a test, so a handle left by an earlier one is cleared
    // here.
    void SetUp() override { LastBar() = nullptr; }
    // The callback is stored before Start, because the program calls it when its window is
    // created. The 100 ms of device time afterwards let the window and its bar settle before input
    // arrives.
    void StartWith(const std::string& profile, std::function<void(HWND)> created) {
        Program().created = std::move(created);
        Start(profile);
        device->RunFor(100);
    }
    void SoftKey(BYTE key) {
        device->Click(key);
        device->RunFor(50);
    }
    // Items count their level from 0, so the highest level plus one is the number of open menus: 0
    // with nothing shown, 1 for a pop-up, 2 with a sub-menu beside it.
    int Levels() const {
        int levels = 0;
        for (const auto& item : Shown()) levels = std::max(levels, item.level + 1);
        return levels;
    }
    std::wstring FirstShown() const { return Shown().empty() ? L"" : Shown().front().text; }
};

TEST_F(MenuBarTest, TheButtonsComeFromTheResourceAndAnswerTheToolBarsMessages) {
    StartWith("ppc-phone-wm5.profile", [](HWND window) {
        HWND bar = CreateBar(window, IDR_BAR, 0);
        ASSERT_NE(bar, nullptr);
        EXPECT_EQ(SendMessageW(bar, TB_BUTTONCOUNT, 0, 0), 2);
        WCHAR text[32] = {};
        TBBUTTONINFOW button{};
        button.cbSize = sizeof button;
        button.dwMask = TBIF_TEXT | TBIF_STATE | TBIF_STYLE | TBIF_COMMAND;
        // The later TB_GETBUTTONINFOW calls reuse this structure, so the changed caption read
        // below lands in the same buffer.
        button.pszText = text;
        button.cchText = 32;
        // The message returns the button's position, not a success flag: 1 for the right button, 0
        // for the left one below, and -1 for an id the bar does not have.
        EXPECT_EQ(SendMessageW(bar, TB_GETBUTTONINFOW, IDM_BAR_RIGHT, reinterpret_cast<LPARAM>(&button)), 1);
        EXPECT_EQ(std::wstring(text), L"Options") << "the string the resource names";
        EXPECT_EQ(button.fsState, TBSTATE_ENABLED);
        EXPECT_EQ(button.fsStyle, TBSTYLE_DROPDOWN | TBSTYLE_AUTOSIZE);
        EXPECT_EQ(button.idCommand, IDM_BAR_RIGHT);
        // With TBIF_BYINDEX the wParam is a position instead of a command id, so 0 means the left
        // button.
        button.dwMask = TBIF_COMMAND | TBIF_BYINDEX;
        EXPECT_EQ(SendMessageW(bar, TB_GETBUTTONINFOW, 0, reinterpret_cast<LPARAM>(&button)), 0);
        EXPECT_EQ(button.idCommand, IDM_BAR_LEFT);
        EXPECT_EQ(SendMessageW(bar, TB_GETBUTTONINFOW, 999, reinterpret_cast<LPARAM>(&button)), -1);

        SetCaption(bar, IDM_BAR_LEFT, L"Actions");
        button.dwMask = TBIF_TEXT;
        SendMessageW(bar, TB_GETBUTTONINFOW, IDM_BAR_LEFT, reinterpret_cast<LPARAM>(&button));
        EXPECT_EQ(std::wstring(text), L"Actions");

        HMENU menu = reinterpret_cast<HMENU>(SendMessageW(bar, SHCMBM_GETMENU, 0, 0));
        ASSERT_EQ(GetMenuItemCount(menu), 2);
        HMENU right = PopUpOf(bar, IDM_BAR_RIGHT);
        // Both messages must lead to the same menu handle, so a change made through PopUpOf shows
        // in the bar's own menu.
        EXPECT_EQ(right, GetSubMenu(menu, 1));
        EXPECT_EQ(GetMenuItemID(right, 0), static_cast<UINT>(IDM_RIGHT_PLACEHOLDER));
        EXPECT_EQ(PopUpOf(bar, 999), nullptr);
    });
    EXPECT_TRUE(Logged("menubar owner=MenuOwner/\"Owner\" resource=20000 buttons=2"));
    Finish();  // the bar goes with its window, and its menu with the bar
}

TEST_F(MenuBarTest, EachSoftKeyOpensItsPopUpAndAgainClosesItOrOpensTheOther) {
    StartWith("ppc-phone-wm5.profile", &SettingsBar);
    SoftKey(VK_TSOFT2);
    ASSERT_EQ(Levels(), 1);
    EXPECT_EQ(FirstShown(), L"Language");
    EXPECT_TRUE(Item(L"Language").highlighted) << "a soft key highlights the first item";
    // The last item's rectangle gives the pop-up's lower right corner. One pixel is left for the
    // border: 240 - 1 = 239 across, and 294, the bar's top, less 1 down.
    RECT options = Item(L"Action menu...").rect;
    EXPECT_EQ(options.right, 239) << "the right pop-up stands at the right edge";
    EXPECT_EQ(options.bottom, 294 - 1) << "just above the bar";
    EXPECT_TRUE(Logged("softkey key=right id=20002 action=menu by=key owner=MenuOwner/\"Owner\""));

    SoftKey(VK_TSOFT2);
    EXPECT_EQ(Levels(), 0);
    EXPECT_TRUE(Logged("menu-cancel owner=MenuOwner/\"Owner\" by=softkey"));

    SoftKey(VK_TSOFT2);
    SoftKey(VK_TSOFT1);
    ASSERT_EQ(Levels(), 1) << "the other key closed the right pop-up and opened its own";
    EXPECT_EQ(FirstShown(), L"About");
    EXPECT_EQ(Item(L"About").rect.left, 1);
    // About is the first item and highlighted, so one step up wraps round to the last, Save and
    // quit, with id 21200.
    Type(VK_UP);
    Type(VK_RETURN);
    EXPECT_EQ(Program().Commands(), std::vector<UINT>{21200}) << "Save and quit, to the bar's window";
    auto init = Program().Only(WM_INITMENUPOPUP);
    // The right pop-up opened twice and the left one once; the press that only closed the right
    // one prepares nothing. The low word of lParam is the button's position in the bar.
    ASSERT_EQ(init.size(), 3u) << "the owner prepares each pop-up before it shows";
    EXPECT_EQ(LOWORD(init[0].lParam), 1) << "the right button's";
    EXPECT_EQ(LOWORD(init[2].lParam), 0) << "the left button's";
    Finish();
}

TEST_F(MenuBarTest, ATapOnTheBarOpensItsPopUpAndTheSubMenusMarksFollowTheProgram) {
    StartWith("ppc-phone-wm5.profile", &SettingsBar);
    // The bar covers y from 294 to 320 on this device, and x = 180 falls in its right half.
    device->Tap(180, 306);
    device->RunFor(50);
    ASSERT_EQ(Levels(), 1);
    EXPECT_FALSE(Item(L"Language").highlighted) << "opened by the pen, nothing is highlighted";
    // SettingsBar greyed this item, so the tap must neither open its sub-menu nor close the
    // pop-up.
    TapItem(L"Volume keys");
    EXPECT_EQ(Levels(), 1) << "greyed";
    TapItem(L"Orientation");
    ASSERT_EQ(Levels(), 2);
    EXPECT_TRUE(Item(L"Portrait").checked);
    // SettingsBar checks 21161, 21162 and 21164, which leaves out Upside down, 21163; the tap
    // below sends that very id.
    EXPECT_FALSE(Item(L"Upside down").checked);
    TapItem(L"Upside down");
    EXPECT_EQ(Program().Commands(), std::vector<UINT>{21163});
    EXPECT_TRUE(Logged("softkey key=right id=20002 action=menu by=pen"));
    Finish();
}

TEST_F(MenuBarTest, ACommandButtonSendsItsCommandAtOnceUnlessItIsDisabled) {
    StartWith("ppc-phone-wm5.profile", [](HWND window) { CreateBar(window, IDR_COMMAND_BAR, 0); });
    SoftKey(VK_TSOFT1);
    // A command button has no pop-up, so nothing opens and the WM_COMMAND goes out with the key
    // press itself.
    EXPECT_EQ(Levels(), 0);
    ASSERT_EQ(Program().Only(WM_COMMAND).size(), 1u);
    EXPECT_EQ(LOWORD(Program().Only(WM_COMMAND)[0].wParam), IDM_DONE);
    EXPECT_EQ(Program().Only(WM_COMMAND)[0].lParam, reinterpret_cast<LPARAM>(LastBar())) << "from the bar";
    EXPECT_TRUE(Logged("softkey key=left id=401 action=command by=key"));

    device->Tap(60, 306);
    device->RunFor(50);
    EXPECT_EQ(Program().Commands(), (std::vector<UINT>{IDM_DONE, IDM_DONE})) << "the pen's tap on it";

    // Sent from inside a process on the device, as the bar is a window there. The next press then
    // adds no command to the two already counted, and the journal names the button disabled.
    device->Call([] { SendMessageW(LastBar(), TB_ENABLEBUTTON, IDM_DONE, FALSE); });
    SoftKey(VK_TSOFT1);
    EXPECT_EQ(Program().Commands().size(), 2u);
    EXPECT_TRUE(Logged("softkey key=left id=401 action=disabled by=key"));
    Finish();
}

TEST_F(MenuBarTest, ASoftKeyWithoutABarOrInAnotherWindowReachesNoBar) {
    StartWith("ppc-phone-wm5.profile", &SettingsBar);
    // The calendar's window comes to the front, so the key is no longer meant for the bar's owner.
    // The journal must show the shell taking it and no softkey line from menuowner.exe.
    device->Start(L"\\Windows\\calendar.exe");
    device->RunFor(200);
    SoftKey(VK_TSOFT1);
    EXPECT_EQ(Levels(), 0) << "the bar serves its own window only";
    EXPECT_TRUE(Logged("shell-softkey key=left"));
    EXPECT_FALSE(Logged("menuowner.exe softkey"));
    Finish();
}

TEST_F(MenuBarTest, TheBarLiesAcrossTheBottomOfEachDevice) {
    // The bar is 26 pixels high on the 240x320 screen, twice that, 52, on the VGA one, and 20 on
    // the smartphone.
    struct Case {
        const char* profile;
        RECT bar;
    } cases[] = {
        {"ppc-phone-wm5.profile", {0, 294, 240, 320}},
        {"ppc-vga.profile", {0, 588, 480, 640}},
        {"smartphone-wm5.profile", {0, 200, 176, 220}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.profile);
        StartWith(c.profile, &SettingsBar);
        RECT bar{};
        device->Call([&] { GetWindowRect(LastBar(), &bar); });
        EXPECT_EQ(bar.left, c.bar.left);
        EXPECT_EQ(bar.top, c.bar.top);
        EXPECT_EQ(bar.right, c.bar.right);
        EXPECT_EQ(bar.bottom, c.bar.bottom);
        // Each round ends its program, as the next one starts another with a different profile.
        Finish();
    }
}

TEST_F(MenuBarTest, AfterATurnOfTheScreenTheBarAndTheFullScreenDialogTakeTheNewShape) {
    StartWith("ppc-phone-wm5.profile", [](HWND window) {
        SettingsBar(window);
        SHINITDLGINFO init{};
        init.dwMask = SHIDIM_FLAGS;
        init.hDlg = window;
        init.dwFlags = SHIDIF_SIZEDLGFULLSCREEN;
        SHInitDialog(&init);
    });
    RECT bar{}, dialog{};
    device->Call([&] {
        DEVMODEW mode{};
        mode.dmSize = sizeof mode;
        mode.dmFields = DM_DISPLAYORIENTATION;
        mode.dmDisplayOrientation = DMDO_90;
        ASSERT_EQ(ChangeDisplaySettingsExW(nullptr, &mode, nullptr, CDS_RESET, nullptr), DISP_CHANGE_SUCCESSFUL);
    });
    device->RunFor(100);
    device->Call([&] {
        GetWindowRect(LastBar(), &bar);
        GetWindowRect(owner, &dialog);
    });
    // Two coordinates are packed into one number, top * 1000 + right, so a single check covers
    // both. On the turned screen, 320 by 240, the bar's top is 240 - 26 = 214, which gives 214320.
    EXPECT_EQ(bar.top * 1000 + bar.right, 214 * 1000 + 320);
    EXPECT_EQ(bar.bottom, 240);
    EXPECT_EQ(dialog.top * 1000 + dialog.bottom, 26 * 1000 + 214) << "between the task bar and the bar";
    EXPECT_EQ(dialog.right, 320);
    SoftKey(VK_TSOFT2);
    // The pop-up follows the new width: 320 less the one-pixel border.
    EXPECT_EQ(Item(L"Action menu...").rect.right, 319);
    Type(VK_ESCAPE);
    Finish();
}

TEST_F(MenuBarTest, OnASmartphoneTheSoftKeysWalkIntoASubMenu) {
    StartWith("smartphone-wm5.profile", &SettingsBar);
    SoftKey(VK_TSOFT2);
    ASSERT_EQ(Levels(), 1);
    // Language is highlighted on opening, so two steps down reach Critical charge and the right
    // key opens its sub-menu.
    for (BYTE key : {VK_DOWN, VK_DOWN, VK_RIGHT}) Type(key);
    ASSERT_EQ(Levels(), 2);
    EXPECT_TRUE(Item(L"10 %").checked);
    // The sub-menu opens with Off, 21120, highlighted and not the checked 10 %, so one step down
    // gives 5 %, 21121.
    Type(VK_DOWN);
    Type(VK_RETURN);
    EXPECT_EQ(Program().Commands(), std::vector<UINT>{21121});
    SoftKey(VK_TSOFT1);
    // Separators take no number: About, Export summary, Add a button, Quit without saving, and
    // fifth Save and quit, 21200.
    Type('5');
    EXPECT_EQ(Program().Commands(), (std::vector<UINT>{21121, 21200})) << "the fifth numbered item";
    Finish();
}

}  // namespace

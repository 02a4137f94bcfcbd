// Menus: items built in code and loaded from the program's resources, their
// check marks, radio marks and grey states, and a pop-up tracked on the
// screen through the person's keys and pen, with what its owner hears.
#include <algorithm>

#include "gdi/GdiState.h"
#include "platform/MenuResources.h"
#include "platform/gdi/PixelTest.h"
#include "platform/user/MenuFixture.h"
#include "sim/Text.h"

namespace {

using sim::user::ShownMenuItem;

// The result starts at -1, which is neither TRUE nor the 0 of a cancelled menu, so a test can tell
// that tracking has really returned.
struct Tracked {
    BOOL result = -1;
    DWORD error = 0;
};
// Written in the program when a menu closes and read by the test afterwards; each SetUp resets it
// so that no result carries over from an earlier test.
Tracked gTracked;

// Runs in the program: opens `menu` (and destroys it after) at a point.
void Track(HWND owner, HMENU menu, UINT flags, int x, int y, const TPMPARAMS* params = nullptr) {
    // TrackPopupMenuEx takes a pointer to non-const parameters, hence the local copy; a null
    // `params` is passed on as null.
    TPMPARAMS copy{};
    if (params != nullptr) copy = *params;
    gTracked.result = TrackPopupMenuEx(menu, flags, x, y, owner, params != nullptr ? &copy : nullptr);
    // Read straight after tracking, before the caller's DestroyMenu can change the last error.
    gTracked.error = GetLastError();
}

// The context menu of the resources: its one pop-up.
void TrackContext(HWND owner, UINT flags, int x, int y) {
    // The loaded menu is a holder whose item 0 carries the pop-up. Destroying the holder destroys
    // the pop-up with it, so the pop-up needs no DestroyMenu of its own.
    HMENU top = LoadMenuW(Program().instance, MAKEINTRESOURCEW(IDM_CONTEXT));
    Track(owner, GetSubMenu(top, 0), flags, x, y);
    DestroyMenu(top);
}

struct MenuTest : MenuFixture {
    void SetUp() override {
        gTracked = Tracked{};
        Start("ppc-phone-wm5.profile");
    }
    void OpenContext(UINT flags = 0, int x = 20, int y = 60) {
        // Captures by value because the callback stays in Program().open after this method has
        // returned; references to the arguments would dangle.
        Program().open = [=](HWND window) { TrackContext(window, flags, x, y); };
        Open();
    }
    // Goes through the open menus in the order they are shown, so an open sub-menu adds its own
    // highlight after its parent's: "Sort by", then "Name".
    std::vector<std::wstring> Highlighted() const {
        std::vector<std::wstring> texts;
        for (const ShownMenuItem& item : Shown())
            if (item.highlighted) texts.push_back(item.text);
        return texts;
    }
    int Levels() const {
        int levels = 0;
        // Item levels count from 0, so the highest one plus 1 is the number of open menus; with
        // nothing shown the result stays 0, which the tests take as closed.
        for (const ShownMenuItem& item : Shown()) levels = std::max(levels, item.level + 1);
        return levels;
    }
};

TEST_F(MenuTest, ItemsAreFoundByPositionAndByCommandDownInTheirSubMenus) {
    device->Call([] {
        HMENU menu = CreatePopupMenu(), sort = CreatePopupMenu();
        ASSERT_TRUE(AppendMenuW(menu, MF_STRING, 10, L"&Open"));
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sort), L"Sort");
        AppendMenuW(sort, MF_STRING | MF_CHECKED, 20, L"Name");
        AppendMenuW(sort, MF_STRING, 21, L"Date");
        AppendMenuW(sort, MF_STRING | MF_GRAYED, 22, L"Size");
        // Puts New in front, which moves Open to position 1, the separator to 2 and Sort to 3. The
        // next insertion names command 21 through the outer menu, yet lands in the sub-menu, whose
        // order becomes Name, Kind, Date, Size. The positions used below rest on this.
        EXPECT_TRUE(InsertMenuW(menu, 0, MF_BYPOSITION, 9, L"New"));
        EXPECT_TRUE(InsertMenuW(menu, 21, MF_BYCOMMAND, 19, L"Kind")) << "before Date, inside the sub-menu";
        EXPECT_FALSE(InsertMenuW(menu, 99, MF_BYCOMMAND, 30, L"Nowhere"));

        EXPECT_EQ(GetMenuItemCount(menu), 4);
        EXPECT_EQ(GetMenuItemCount(sort), 4);
        EXPECT_EQ(GetMenuItemID(menu, 0), 9u);
        EXPECT_EQ(GetMenuItemID(menu, 2), 0u) << "a separator";
        EXPECT_EQ(GetMenuItemID(menu, 3), 0xFFFFFFFFu) << "a pop-up";
        EXPECT_EQ(GetSubMenu(menu, 3), sort);
        EXPECT_EQ(GetMenuItemID(sort, 1), 19u);

        // CheckMenuItem and EnableMenuItem return the state from before the call: Date was
        // unchecked, Name was created checked. An id that isn't found gives 0xFFFFFFFF instead.
        EXPECT_EQ(CheckMenuItem(menu, 21, MF_BYCOMMAND | MF_CHECKED), static_cast<DWORD>(MF_UNCHECKED));
        EXPECT_EQ(CheckMenuItem(menu, 20, MF_BYCOMMAND | MF_UNCHECKED), static_cast<DWORD>(MF_CHECKED));
        EXPECT_EQ(CheckMenuItem(menu, 99, MF_CHECKED), 0xFFFFFFFFu);
        EXPECT_EQ(EnableMenuItem(menu, 22, MF_ENABLED), static_cast<BOOL>(MF_GRAYED));
        // Greys the Sort item itself, by position; the state query further down reads this back.
        EXPECT_EQ(EnableMenuItem(menu, 3, MF_BYPOSITION | MF_GRAYED), static_cast<BOOL>(MF_ENABLED));

        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_STATE | MIIM_ID | MIIM_TYPE;
        // Room for three letters and the terminating null, so "Date" has to be shortened and the
        // count comes back as 3, without the null.
        WCHAR text[4];
        info.dwTypeData = text;
        info.cch = 4;
        ASSERT_TRUE(GetMenuItemInfoW(menu, 21, FALSE, &info));
        EXPECT_EQ(info.fState, static_cast<UINT>(MFS_CHECKED));
        EXPECT_EQ(std::wstring(text), L"Dat") << "cut to the buffer";
        EXPECT_EQ(info.cch, 3u);
        // With no buffer the call reports the text's length instead of copying it; the ampersand
        // counts, which makes 5.
        info.dwTypeData = nullptr;
        ASSERT_TRUE(GetMenuItemInfoW(menu, 1, TRUE, &info));
        EXPECT_EQ(info.cch, 5u) << "the length of \"&Open\"";
        info.fMask = MIIM_STATE;
        ASSERT_TRUE(GetMenuItemInfoW(menu, 3, TRUE, &info));
        EXPECT_EQ(info.fState, static_cast<UINT>(MF_GRAYED));

        MENUITEMINFOW change{};
        change.cbSize = sizeof change;
        // The item is looked up by its old id 10 and gets 11 in the same call, so the ModifyMenuW
        // that follows must ask for 11, and itself leaves 12 behind.
        change.fMask = MIIM_TYPE | MIIM_ID;
        change.fType = MFT_STRING;
        change.dwTypeData = const_cast<LPWSTR>(L"Open file");
        change.wID = 11;
        EXPECT_TRUE(SetMenuItemInfoW(menu, 10, FALSE, &change));
        EXPECT_EQ(GetMenuItemID(menu, 1), 11u);
        EXPECT_TRUE(ModifyMenuW(menu, 11, MF_BYCOMMAND | MF_STRING | MF_GRAYED, 12, L"Opened"));
        EXPECT_EQ(GetMenuItemID(menu, 1), 12u);
        EXPECT_TRUE(DestroyMenu(menu));
        EXPECT_EQ(GetMenuItemCount(sort), -1) << "destroyed with the menu that held it";
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_MENU_HANDLE));
    });
    Finish();
}

TEST_F(MenuTest, RemoveMenuHandsTheSubMenuBackDeleteMenuDestroysIt) {
    device->Call([] {
        HMENU menu = CreatePopupMenu(), kept = CreatePopupMenu(), dropped = CreatePopupMenu();
        AppendMenuW(kept, MF_STRING, 1, L"One");
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(kept), L"Kept");
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(dropped), L"Dropped");
        // Once Kept is taken out, Dropped slides from position 1 to 0, which is why the DeleteMenu
        // below names 0 again. The third call at 0 fails because the menu is empty by then.
        EXPECT_TRUE(RemoveMenu(menu, 0, MF_BYPOSITION));
        EXPECT_EQ(GetMenuItemCount(kept), 1);
        EXPECT_TRUE(DeleteMenu(menu, 0, MF_BYPOSITION));
        EXPECT_EQ(GetMenuItemCount(dropped), -1);
        EXPECT_EQ(GetMenuItemCount(menu), 0);
        EXPECT_FALSE(DeleteMenu(menu, 0, MF_BYPOSITION));
        DestroyMenu(menu);
        // After RemoveMenu no menu holds this one, so it has to be destroyed by itself or Finish
        // would report a leak.
        DestroyMenu(kept);
    });
    Finish();
}

TEST_F(MenuTest, TheRadioMarkMovesWithinItsRange) {
    // Positions: 0 id 1, 1 id 2, 2 a separator, 3 id 3, 4 id 4. Each step starts where the last left off.
    struct Step {
        // In the third step the range is ids 2 to 4, so id 4 gets the mark and id 1, outside the
        // range, keeps the one it had: "x. .x". In the last, position 3 lies outside 0 to 1: the
        // call returns FALSE, yet the range is cleared and id 4 keeps its mark: ".. .x".
        UINT first, last, check, flags;
        BOOL result;
        const char* marks;  // position by position: 'x' checked, '.' not, ' ' the separator
    } steps[] = {
        {0, 4, 3, MF_BYPOSITION, TRUE, ".. x."},
        {0, 4, 0, MF_BYPOSITION, TRUE, "x. .."},
        {2, 4, 4, MF_BYCOMMAND, TRUE, "x. .x"},
        {0, 1, 3, MF_BYPOSITION, FALSE, ".. .x"},
    };
    device->Call([&] {
        HMENU menu = CreatePopupMenu();
        for (UINT id : {1u, 2u}) AppendMenuW(menu, MF_STRING, id, L"Item");
        AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
        for (UINT id : {3u, 4u}) AppendMenuW(menu, MF_STRING, id, L"Item");
        for (const Step& step : steps) {
            SCOPED_TRACE(step.marks);
            EXPECT_EQ(CheckMenuRadioItem(menu, step.first, step.last, step.check, step.flags), step.result);
            std::string marks;
            for (int i = 0; i < 5; ++i) {
                MENUITEMINFOW info{};
                info.cbSize = sizeof info;
                info.fMask = MIIM_STATE | MIIM_TYPE;
                GetMenuItemInfoW(menu, static_cast<UINT>(i), TRUE, &info);
                bool checked = (info.fState & MFS_CHECKED) != 0;
                if (checked) EXPECT_TRUE(info.fType & MFT_RADIOCHECK) << "a radio mark at " << i;
                // The separator is tested first, so it gives a blank whatever its state says and
                // the string keeps one character for each of the five positions.
                marks += (info.fType & MFT_SEPARATOR) ? ' ' : checked ? 'x' : '.';
            }
            EXPECT_EQ(marks, step.marks);
        }
        DestroyMenu(menu);
    });
    Finish();
}

TEST_F(MenuTest, LoadsMenusAndExtendedMenusFromTheProgramsResources) {
    // The callback tracks no menu; `open` serves here to run the checks in the program, where its
    // instance handle and resources are at hand.
    Program().open = [](HWND) {
        HMENU top = LoadMenuW(Program().instance, MAKEINTRESOURCEW(IDM_CONTEXT));
        ASSERT_NE(top, nullptr);
        ASSERT_EQ(GetMenuItemCount(top), 1);
        HMENU context = GetSubMenu(top, 0);
        ASSERT_EQ(GetMenuItemCount(context), 5);
        // One row for each position, the separator included. The texts are as stored, with the
        // ampersand and the tab before the shortcut; the screen shows "&Open" as "Open". An item
        // that holds a sub-menu has no command id and reads as 0xFFFFFFFF.
        struct Expected {
            UINT id;
            const wchar_t* text;
            UINT type, state;
        } expected[] = {
            {IDM_OPEN, L"&Open", MFT_STRING, 0},
            {IDM_OPEN_WITH, L"Open &with\tCtrl+W", MFT_STRING, 0},
            {0, L"", MFT_SEPARATOR, 0},
            {0xFFFFFFFFu, L"&Sort by", MFT_STRING, 0},
            {IDM_DELETE, L"Delete", MFT_STRING, MF_GRAYED},
        };
        for (int i = 0; i < 5; ++i) {
            SCOPED_TRACE(i);
            MENUITEMINFOW info{};
            WCHAR text[64] = {};
            info.cbSize = sizeof info;
            info.fMask = MIIM_TYPE | MIIM_STATE;
            info.dwTypeData = text;
            info.cch = 64;
            ASSERT_TRUE(GetMenuItemInfoW(context, static_cast<UINT>(i), TRUE, &info));
            EXPECT_EQ(GetMenuItemID(context, i), expected[i].id);
            EXPECT_EQ(std::wstring(text), expected[i].text);
            EXPECT_EQ(info.fType, expected[i].type);
            EXPECT_EQ(info.fState, expected[i].state);
        }
        HMENU sort = GetSubMenu(context, 3);
        EXPECT_EQ(GetMenuItemCount(sort), 3);
        // The returned old state is what is tested here: the resource already has Name checked and
        // Size greyed, so these calls change nothing.
        EXPECT_EQ(CheckMenuItem(sort, IDM_SORT_NAME, MF_CHECKED), static_cast<DWORD>(MF_CHECKED));
        EXPECT_EQ(EnableMenuItem(sort, IDM_SORT_SIZE, MF_GRAYED), static_cast<BOOL>(MF_GRAYED));
        // Destruction reaches down two levels, from the holder through the context menu to Sort
        // by, whose handle then counts -1.
        DestroyMenu(top);
        EXPECT_EQ(GetMenuItemCount(sort), -1);

        HMENU extended = LoadMenuW(Program().instance, MAKEINTRESOURCEW(IDM_EXTENDED));
        ASSERT_NE(extended, nullptr);
        HMENU items = GetSubMenu(extended, 0);
        ASSERT_EQ(GetMenuItemCount(items), 4);
        MENUITEMINFOW info{};
        info.cbSize = sizeof info;
        info.fMask = MIIM_TYPE | MIIM_STATE | MIIM_ID;
        GetMenuItemInfoW(items, 0, TRUE, &info);
        EXPECT_EQ(info.fType, static_cast<UINT>(MFT_RADIOCHECK));
        EXPECT_EQ(info.fState, static_cast<UINT>(MFS_CHECKED));
        GetMenuItemInfoW(items, 1, TRUE, &info);
        EXPECT_EQ(info.fType, static_cast<UINT>(MFT_SEPARATOR));
        GetMenuItemInfoW(items, 3, TRUE, &info);
        EXPECT_EQ(info.wID, 70000u) << "the extended template's ids are 32 bits";
        DestroyMenu(extended);

        // Two failures that the last error tells apart: a good module without that menu, then a
        // handle that is no module at all.
        EXPECT_EQ(LoadMenuW(Program().instance, MAKEINTRESOURCEW(999)), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_RESOURCE_NAME_NOT_FOUND));
        EXPECT_EQ(LoadMenuW(reinterpret_cast<HINSTANCE>(static_cast<uintptr_t>(0x1234)), MAKEINTRESOURCEW(IDM_CONTEXT)),
                  nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_HANDLE));
    };
    Open();
    Finish();
}

TEST_F(MenuTest, KeysWalkIntoASubMenuAndEnterChoosesAsAPostedCommand) {
    OpenContext();
    ASSERT_EQ(Levels(), 1);
    EXPECT_TRUE(Highlighted().empty()) << "a menu the program opens has nothing highlighted on a Pocket PC";
    // With nothing highlighted, the first Down lands on the first item. Two more pass "Open with"
    // and skip the separator to reach "Sort by".
    Type(VK_DOWN);
    EXPECT_EQ(Highlighted(), std::vector<std::wstring>{L"Open"});
    Type(VK_DOWN);
    Type(VK_DOWN);
    EXPECT_EQ(Highlighted(), std::vector<std::wstring>{L"Sort by"}) << "over the separator";
    Type(VK_RIGHT);
    ASSERT_EQ(Levels(), 2);
    EXPECT_EQ(Highlighted(), (std::vector<std::wstring>{L"Sort by", L"Name"}));
    Type(VK_DOWN);
    Type(VK_RETURN);
    EXPECT_EQ(Levels(), 0);
    // Without TPM_RETURNCMD the result just says that tracking succeeded; the chosen id arrives as
    // a WM_COMMAND in the window's record.
    EXPECT_EQ(gTracked.result, TRUE);
    EXPECT_EQ(Program().Commands(), std::vector<UINT>{IDM_SORT_DATE});
    // One message for each menu opened. The low word of lParam is the position in the parent,
    // where the separator counts too: Open 0, Open with 1, separator 2, Sort by 3.
    auto init = Program().Only(WM_INITMENUPOPUP);
    ASSERT_EQ(init.size(), 2u);
    EXPECT_EQ(LOWORD(init[0].lParam), 0) << "the pop-up itself";
    EXPECT_EQ(LOWORD(init[1].lParam), 3) << "the sub-menu's place in its menu";
    EXPECT_TRUE(Logged("menu-open owner=MenuOwner/\"Owner\""));
    EXPECT_TRUE(Logged("level=1 items=3"));
    // The 304 is IDM_SORT_DATE as the journal writes it, so changing that constant means changing
    // this text too.
    EXPECT_TRUE(Logged("menu-choose owner=MenuOwner/\"Owner\" id=304 text=\"Date\""));
    Finish();
}

TEST_F(MenuTest, LeftAndEscapeLeaveASubMenuAndEscapeClosesWithoutACommand) {
    OpenContext(TPM_RETURNCMD);
    // Up from no highlight goes to the last item, Delete, although it is greyed: a grey item can
    // be highlighted but not chosen.
    for (BYTE key : {VK_UP, VK_UP}) Type(key);
    EXPECT_EQ(Highlighted(), std::vector<std::wstring>{L"Sort by"}) << "round from the end: Delete, then Sort by";
    Type(VK_RIGHT);
    EXPECT_EQ(Levels(), 2);
    Type(VK_LEFT);
    EXPECT_EQ(Levels(), 1);
    EXPECT_EQ(Highlighted(), std::vector<std::wstring>{L"Sort by"});
    Type(VK_RETURN);
    EXPECT_EQ(Levels(), 2) << "Enter opens a sub-menu";
    // Each Escape closes one level, so the first returns to the context menu and the second ends
    // the tracking.
    Type(VK_ESCAPE);
    EXPECT_EQ(Levels(), 1);
    Type(VK_ESCAPE);
    EXPECT_EQ(Levels(), 0);
    EXPECT_EQ(gTracked.result, 0) << "TPM_RETURNCMD gives 0 for a closed menu";
    EXPECT_TRUE(Program().Commands().empty());
    EXPECT_TRUE(Logged("menu-cancel owner=MenuOwner/\"Owner\" by=escape"));
    Finish();
}

TEST_F(MenuTest, GreyedItemsAreNeitherChosenNorOpened) {
    Program().open = [](HWND window) {
        HMENU menu = CreatePopupMenu(), sub = CreatePopupMenu();
        AppendMenuW(sub, MF_STRING, 2, L"Inside");
        AppendMenuW(menu, MF_STRING | MF_GRAYED, 1, L"Greyed");
        AppendMenuW(menu, MF_POPUP | MF_GRAYED, reinterpret_cast<UINT_PTR>(sub), L"Greyed menu");
        Track(window, menu, 0, 30, 60);
        // Frees the sub-menu too, since the menu holds it; greying the item doesn't change who
        // owns it.
        DestroyMenu(menu);
    };
    Open();
    Type(VK_DOWN);
    Type(VK_RETURN);
    // Enter and the pen are both tried on the grey command, then Right and the pen on the grey
    // sub-menu. The menu has to stay open at one level throughout.
    TapItem(L"Greyed");
    EXPECT_EQ(Levels(), 1);
    Type(VK_DOWN);
    Type(VK_RIGHT);
    TapItem(L"Greyed menu");
    EXPECT_EQ(Levels(), 1);
    EXPECT_EQ(Highlighted(), std::vector<std::wstring>{L"Greyed menu"});
    // Ends the tracking so that the callback can go on to destroy its menus before Finish looks
    // for leaks.
    Type(VK_ESCAPE);
    EXPECT_TRUE(Program().Commands().empty());
    Finish();
}

TEST_F(MenuTest, ThePenOpensASubMenuAndChoosesAndATapOutsideClosesAndGoesNowhere) {
    OpenContext();
    TapItem(L"Sort by");
    ASSERT_EQ(Levels(), 2);
    TapItem(L"Date");
    EXPECT_EQ(Program().Commands(), std::vector<UINT>{IDM_SORT_DATE});

    OpenContext();
    device->Tap(200, 250);
    device->RunFor(20);
    EXPECT_EQ(Levels(), 0);
    // The record isn't cleared between the two openings, so the list still holds the first choice;
    // a second entry would mean that the outside tap chose something.
    EXPECT_EQ(Program().Commands(), std::vector<UINT>{IDM_SORT_DATE}) << "nothing more";
    // OwnerProc records WM_LBUTTONDOWN, so an empty list shows that the closing tap wasn't passed
    // on to the window beneath.
    EXPECT_TRUE(Program().Only(WM_LBUTTONDOWN).empty()) << "the tap that closed the menu reached no window";
    EXPECT_TRUE(Logged("menu-cancel owner=MenuOwner/\"Owner\" by=pen"));
    Finish();
}

// A context menu opened while the pen is still down (as a tap-and-hold
// opens one, at the pen's point) is not chosen from by that pen's lift.
TEST_F(MenuTest, ThePenThatOpenedTheMenuChoosesNothingWhenItLifts) {
    // The pen goes down two pixels inside the corner (20, 60) where the menu will open, and is
    // still held when it appears. The later move to (24, 64) is small enough to stay on that spot.
    device->PenDown(22, 62);
    device->RunFor(20);
    OpenContext();
    ASSERT_EQ(Levels(), 1);
    device->PenMove(24, 64);
    device->PenUp(24, 64);
    device->RunFor(20);
    EXPECT_EQ(Levels(), 1) << "still open";
    EXPECT_TRUE(Program().Commands().empty());
    // Both outcomes are accepted: the held pen may leave nothing highlighted or highlight the item
    // it lies on, as long as nothing is chosen.
    EXPECT_TRUE(Highlighted().empty() || Highlighted() == std::vector<std::wstring>{Shown().front().text});
    TapItem(L"Sort by");
    TapItem(L"Date");
    EXPECT_EQ(Program().Commands(), std::vector<UINT>{IDM_SORT_DATE}) << "a tap of its own chooses";
    Finish();
}

// On a narrow screen a sub-menu may open over its parent, under the pen that
// opened it: that pen's lift chooses nothing of it; a pen that moves on into
// it, or a tap of its own, chooses.
TEST_F(MenuTest, ASubMenuOpenedUnderThePenTakesNothingFromItsLiftOnTheSameSpot) {
    // A sub-menu too wide for the room on either side of its parent.
    Program().open = [](HWND window) {
        HMENU menu = CreatePopupMenu(), sub = CreatePopupMenu();
        AppendMenuW(sub, MF_STRING, 2, L"A rather long first choice");
        AppendMenuW(sub, MF_STRING, 3, L"A rather long second choice");
        AppendMenuW(menu, MF_STRING, 1, L"Open");
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(sub), L"Sort by");
        // Starting at x 70 on a screen 240 wide leaves too little room on both sides for the long
        // texts, which forces the sub-menu over its parent.
        Track(window, menu, 0, 70, 60);
        DestroyMenu(menu);
    };
    Open();
    RECT sortBy = Item(L"Sort by").rect;
    POINT at = {(sortBy.left + sortBy.right) / 2, (sortBy.top + sortBy.bottom) / 2};
    device->PenDown(at.x, at.y);
    device->RunFor(20);
    ASSERT_EQ(Levels(), 2);
    // Checks the premise of the test: a sub-menu item (level 1) must lie under the pen, or the
    // lift below would prove nothing. The right and bottom edges are exclusive, as in every RECT.
    bool over = false;
    for (const ShownMenuItem& item : Shown())
        over = over || (item.level == 1 && at.x >= item.rect.left && at.x < item.rect.right &&
                        at.y >= item.rect.top && at.y < item.rect.bottom);
    ASSERT_TRUE(over) << "the sub-menu's items lie under the pen";
    device->PenUp(at.x, at.y);
    device->RunFor(20);
    EXPECT_EQ(Levels(), 2) << "still open";
    EXPECT_TRUE(Program().Commands().empty());
    TapItem(L"A rather long second choice");
    EXPECT_EQ(Program().Commands(), std::vector<UINT>{3}) << "a tap of its own chooses";
    Finish();
}

TEST_F(MenuTest, ReturnCmdGivesTheChoiceInsteadOfACommandAndNoNotifySendsNothing) {
    OpenContext(TPM_RETURNCMD | TPM_NONOTIFY);
    TapItem(L"Open");
    EXPECT_EQ(gTracked.result, static_cast<BOOL>(IDM_OPEN));
    // Gives a wrongly posted command time to arrive, so that the empty record means something. The
    // record would also hold WM_INITMENUPOPUP if TPM_NONOTIFY were ignored.
    device->RunFor(50);
    EXPECT_TRUE(Program().received.empty());
    Finish();
}

TEST_F(MenuTest, ThePopUpLiesAsItsFlagsSayWithinTheScreenAndSubMenusOpenWhereThereIsRoom) {
    struct Case {
        UINT flags;
        int x, y;
        const char* edge;  // which corner lies at the point
    } cases[] = {
        {TPM_LEFTALIGN | TPM_TOPALIGN, 20, 60, "left top"},
        {TPM_RIGHTALIGN | TPM_BOTTOMALIGN, 200, 250, "right bottom"},
        {TPM_CENTERALIGN | TPM_VCENTERALIGN, 120, 160, "centre"},
        {TPM_LEFTALIGN | TPM_TOPALIGN, 235, 310, "pushed in"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.edge);
        OpenContext(c.flags, c.x, c.y);
        RECT first = Item(L"Open").rect, last = Item(L"Delete").rect;
        // The items lie inside a frame one pixel wide, so the menu's own rectangle is found by
        // growing theirs: a menu placed at (20, 60) has its first item at (21, 61).
        RECT menu = {first.left - 1, first.top - 1, first.right + 1, last.bottom + 1};
        std::string edge = c.edge;
        // Packs both coordinates into one number so that one check covers the corner: (20, 60)
        // becomes 20060. That works because y stays below 1000.
        if (edge == "left top") EXPECT_EQ(menu.left * 1000 + menu.top, c.x * 1000 + c.y);
        if (edge == "right bottom") EXPECT_EQ(menu.right * 1000 + menu.bottom, c.x * 1000 + c.y);
        if (edge == "centre") {
            // Halving an odd width or height drops half a pixel, hence the tolerance of 1.
            EXPECT_LE(std::abs((menu.left + menu.right) / 2 - c.x), 1);
            EXPECT_LE(std::abs((menu.top + menu.bottom) / 2 - c.y), 1);
        }
        // A menu asked for at (235, 310) can't fit, so its right and bottom edges must end up on
        // those of the 240 by 320 screen.
        if (edge == "pushed in") EXPECT_EQ(menu.right * 1000 + menu.bottom, 240 * 1000 + 320);
        TapItem(L"Sort by");
        RECT sub = Item(L"Name").rect;
        // Beside its menu on the right when it fits there, else on the left,
        // else over it against the edge of the screen with more room beside
        // the menu; the frames overlap by a pixel.
        int width = sub.right - sub.left + 2;
        // For example, a sub-menu 80 wide beside a menu from 20 to 120 ends at 119 + 80 = 199 and
        // fits on the right. Beside one from 140 to 240 it would end at 319, so it goes left,
        // starting at 141 - 80 = 61.
        bool right = menu.right - 1 + width <= 240, left = menu.left + 1 - width >= 0;
        // Compares the free margins on both sides of the menu; the left edge of the screen wins
        // when they are equal.
        int screenEdge = menu.left >= 240 - menu.right ? 0 : 240 - width;
        int wantedLeft = right ? menu.right - 1 : left ? menu.left + 1 - width : screenEdge;
        EXPECT_EQ(sub.left - 1, wantedLeft) << (right ? "right" : left ? "left" : "edge");
        // One Escape for the sub-menu and one for the menu, so the next case starts with none
        // open.
        Type(VK_ESCAPE);
        Type(VK_ESCAPE);
        EXPECT_EQ(Levels(), 0);
    }
    Finish();
}

TEST_F(MenuTest, AMenuTallerThanTheScreenScrollsToTheHighlightAndByItsBands) {
    Program().open = [](HWND window) {
        HMENU menu = CreatePopupMenu();
        for (int i = 1; i <= 31; ++i) {
            // The ids run from 21001 to 21031, so the number in an item's text can be read from
            // its command: Language 15 gives 21015.
            WCHAR text[16];
            wsprintfW(text, L"Language %d", i);
            AppendMenuW(menu, MF_STRING, static_cast<UINT_PTR>(21000 + i), text);
        }
        Track(window, menu, 0, 10, 30);
        DestroyMenu(menu);
    };
    Open();
    auto shown = Shown();
    ASSERT_FALSE(shown.empty());
    EXPECT_LT(shown.size(), 31u);
    EXPECT_EQ(shown.front().text, L"Language 1");
    for (const ShownMenuItem& item : shown) EXPECT_LE(item.rect.bottom, 320);
    // Wraps from no highlight to the last item, which is out of view, so the menu has to scroll;
    // Down then wraps to the first and scrolls back.
    Type(VK_UP);
    EXPECT_EQ(Highlighted(), std::vector<std::wstring>{L"Language 31"});
    EXPECT_EQ(Shown().back().text, L"Language 31") << "scrolled to the end";
    Type(VK_DOWN);
    EXPECT_EQ(Highlighted(), std::vector<std::wstring>{L"Language 1"});
    EXPECT_EQ(Shown().front().text, L"Language 1") << "and back to the start";
    RECT lastShown = Shown().back().rect;
    // Four pixels below the last item shown lies the band that scrolls down. One tap moves the
    // list by one item, so Language 2 comes to the top and the menu stays open.
    device->Tap(100, lastShown.bottom + 4);  // the lower band
    device->RunFor(20);
    EXPECT_EQ(Shown().front().text, L"Language 2");
    TapItem(L"Language 15");
    EXPECT_EQ(Program().Commands(), std::vector<UINT>{21015});
    Finish();
}

TEST_F(MenuTest, TheMenuClosesWhenItsThreadLosesTheForegroundAndOnQuit) {
    OpenContext();
    EXPECT_EQ(Levels(), 1);
    // Another program coming to the front takes the foreground from the menu's thread, which has
    // to close the menu without a choice.
    device->Start(L"\\Windows\\calendar.exe");
    device->RunFor(200);
    EXPECT_EQ(Levels(), 0);
    EXPECT_TRUE(Logged("menu-cancel owner=MenuOwner/\"Owner\" by=foreground"));

    Program().open = [](HWND window) {
        // The quit is already waiting when the menu starts its own message loop. The menu must
        // close and pass the quit on, or MenuOwnerProgram's loop would never see it; its code 3
        // then becomes the exit code.
        PostQuitMessage(3);
        TrackContext(window, 0, 20, 60);
    };
    Open();
    EXPECT_TRUE(Logged("by=quit"));
    EXPECT_FALSE(device->Running(process)) << "the quit reached the program's own loop";
    EXPECT_EQ(device->ExitCode(process), 3u);
    // The program has already ended and its window is gone, so the leak check is made here instead
    // of through Finish.
    EXPECT_TRUE(device->Leaks().empty()) << device->journal.Text();
}

TEST_F(MenuTest, MenusAProcessLeavesAreCountedAsLeaks) {
    device->Call([] {
        HMENU menu = CreatePopupMenu();
        AppendMenuW(menu, MF_POPUP, reinterpret_cast<UINT_PTR>(CreatePopupMenu()), L"Sub");
        // With the pop-up and the sub-menu it holds, this bar makes three menus left undestroyed.
        // They count as one entry because they belong to one process, and Finish isn't called
        // since it expects no leaks.
        CreateMenu();
    });
    ASSERT_EQ(device->Leaks().size(), 1u);
    EXPECT_EQ(device->Leaks()[0].menus, 3);
    EXPECT_TRUE(Logged("leak menus=3"));
}

struct SmartphoneMenuTest : MenuTest {
    // Replaces the base SetUp instead of calling it, which would boot the Pocket PC first; so the
    // reset of gTracked has to be repeated here.
    void SetUp() override {
        gTracked = Tracked{};
        Start("smartphone-wm5.profile");
    }
};

TEST_F(SmartphoneMenuTest, TheFirstItemIsHighlightedAndDigitsChooseTheNumberedItems) {
    OpenContext(0, 10, 40);
    EXPECT_EQ(Highlighted(), std::vector<std::wstring>{L"Open"}) << "a Smartphone has no pen: the keys start there";
    // Digits count the items without the separator: Open 1, Open with 2, Sort by 3. In the
    // sub-menu counting starts again, so 2 is Date.
    Type('3');
    ASSERT_EQ(Levels(), 2) << "the third numbered item (the separator has no number) opens";
    Type('2');
    EXPECT_EQ(Program().Commands(), std::vector<UINT>{IDM_SORT_DATE});
    Finish();
}

}  // namespace

namespace {

// Adds nothing to MenuTest; the separate type gives the picture comparison a suite name of its
// own, so it can be run or filtered apart.
struct MenuPictureTest : MenuTest {};

// A context menu with a check mark, an accelerator's text, a separator, a
// greyed item and a sub-menu open with its radio dot.
TEST_F(MenuPictureTest, AContextMenuAndItsSubMenu) {
    Program().open = [](HWND window) {
        HMENU top = LoadMenuW(Program().instance, MAKEINTRESOURCEW(IDM_CONTEXT));
        HMENU context = GetSubMenu(top, 0);
        CheckMenuItem(context, IDM_OPEN, MF_CHECKED);
        // Moves the mark from Name, which the resource loads checked, to Date at position 1, so
        // the picture shows the dot away from its initial place.
        CheckMenuRadioItem(GetSubMenu(context, 3), 0, 2, 1, MF_BYPOSITION);
        Track(window, context, 0, 10, 40);
        DestroyMenu(top);
    };
    Open();
    for (BYTE key : {VK_DOWN, VK_DOWN, VK_DOWN, VK_RIGHT}) Type(key);
    // Compares the whole screen, so the menu's position, the marks set above and the keys typed
    // are all part of the expected picture; changing one of them calls for a new picture.
    EXPECT_TRUE(MatchesPicture(sim::gdi::Screen(*device), "menu-context-240x320"));
    Type(VK_ESCAPE);
    Type(VK_ESCAPE);
    Finish();
}

}  // namespace

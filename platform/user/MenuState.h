// Menus: every menu handle with its items, and the pop-up menu being tracked
// on the screen. A menu belongs to the process that made it (for the leak
// account) and is a handle to every process, as the system's objects of the
// window manager are. Handles are numbers the device hands out in turn.
//
// Menu.cpp holds the handles and the item calls, MenuResource.cpp LoadMenuW,
// MenuTracking.cpp TrackPopupMenuEx and the person's keys and pen on an open
// menu, MenuPicture.cpp what an open menu looks like.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "MorvikPlatform.h"

namespace sim {

class Device;
struct Process;
struct Thread;

struct MenuItem {
    UINT type = MFT_STRING;  // MFT_SEPARATOR, MFT_RADIOCHECK, ...
    UINT state = 0;          // MFS_GRAYED, MFS_CHECKED, ...
    UINT id = 0;             // a pop-up's item holds its sub-menu's handle here, as the system does
    HMENU subMenu = nullptr;
    std::wstring text;
    DWORD data = 0;

    bool Separator() const { return (type & MFT_SEPARATOR) != 0; }
    bool Grayed() const { return (state & MFS_GRAYED) != 0; }
};

struct MenuObject {
    DWORD owner = 0;  // process id
    bool popup = false;
    std::vector<MenuItem> items;
};

// One open level of a tracked menu: the top pop-up or a sub-menu opened from it.
struct OpenMenu {
    HMENU menu = nullptr;
    HWND window = nullptr;
    RECT rect{};             // on the screen
    std::vector<RECT> items; // each item's place in the window; empty for one scrolled out of sight
    int selected = -1;       // the highlighted item
    int first = 0;           // the first item shown when the menu scrolls
    bool scrolls = false;    // taller than the screen allows: scroll bands above and below
    int shown = 0;           // items shown at once when it scrolls
};

// What TrackPopupMenuEx asks for, and what the menu bar adds when it opens one of its pop-ups.
struct MenuRequest {
    HMENU menu = nullptr;
    UINT flags = 0;
    POINT at{};
    HWND owner = nullptr;
    bool exclude = false;
    RECT excluded{};
    bool selectFirst = false;  // opened by a key: the first item is highlighted
    int position = 0;          // the pop-up's place in its menu, as WM_INITMENUPOPUP tells the owner
    // Looks at each message the menu's loop takes before it is handled;
    // answers whether it ends the menu, and whether it then stays queued.
    enum class Verdict { Pass, Cancel, CancelAndKeep };
    std::function<Verdict(const MSG&)> watch;
};

struct MenuTracking {
    MenuRequest request;
    Thread* thread = nullptr;
    std::vector<OpenMenu> levels;
    bool done = false;
    bool chose = false;
    UINT chosen = 0;
    std::string endedBy;     // why it closed without a choice
    bool hadForeground = false;
    // The pen went down on the menu: only then do its moves highlight and its
    // lift choose. A menu opened under a pen that is already down (a
    // tap-and-hold's context menu) stays open when that pen lifts.
    bool penOnMenu = false;
    // The level the pen went down on, or moved into while down. A sub-menu
    // that its pen-down opened under the pen (on a narrow screen it may open
    // over its parent) takes nothing from that pen's lift on the same spot.
    int penLevel = -1;
    RECT area{};             // the part of the screen the menu may cover
};

struct MenuTable {
    std::map<uintptr_t, MenuObject> menus;  // by handle value
    uintptr_t next = 0x00B00004;
    std::vector<std::shared_ptr<MenuTracking>> tracking;  // the open menus, one at most on a thread
};

namespace user {

MenuTable& Menus();
MenuObject* FindMenu(HMENU menu);  // null when it is no live menu
HMENU MakeMenu(bool popup);        // a new menu of the calling process
// An open menu that shows this one takes its new items (MenuTracking.cpp).
void MenuChanged(HMENU menu);
// Frees a process's menus at its end; how many it still held.
int ReleaseMenusOf(Device& device, DWORD processId);

// Runs a pop-up on the calling thread until it is chosen from or closed;
// the chosen item's id, or 0. Posts WM_COMMAND to the owner unless the
// request says TPM_RETURNCMD. False in *ok when it could not open.
UINT TrackMenu(const MenuRequest& request, bool* ok);

// What is open now, for tests and the scripted person: each item shown, its
// level, text (without '&' prefixes) and place on the screen.
struct ShownMenuItem {
    int level = 0;
    HWND window = nullptr;  // the level's
    int position = 0;
    std::wstring text;
    RECT rect{};
    bool separator = false, grayed = false, checked = false, radio = false, popup = false, highlighted = false;
};
std::vector<ShownMenuItem> ShownMenuItems(Device& device);

// The picture of one open level (MenuPicture.cpp): the size it needs for
// all its items, where each item lies, and the painting.
struct MenuMetrics {
    int border = 1;
    int itemHeight = 0;
    int separatorHeight = 0;
    int bandHeight = 0;      // a scroll band
    int markColumn = 0;      // check marks and radio dots
    int digitColumn = 0;     // the Smartphone's item numbers
    int arrowColumn = 0;     // the sub-menu arrow
    int textGap = 0;         // between the text and the arrow
};
MenuMetrics MeasureMenu(HDC dc);
SIZE MenuSize(HDC dc, const MenuObject& menu);
// Lays the items out in a window of the given height, from item `first` when it scrolls.
void LayOutMenu(HDC dc, const MenuObject& menu, OpenMenu& level);
void PaintMenu(HDC dc, const MenuObject& menu, const OpenMenu& level);
std::wstring WithoutPrefixes(const std::wstring& text);
// What an item shows at its left: its text before a tab, without prefixes
// (an accelerator after the tab stands at the right).
std::wstring ItemLabel(const std::wstring& text);

}  // namespace user
}  // namespace sim

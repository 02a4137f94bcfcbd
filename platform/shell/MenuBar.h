// The menu bar (aygshell's SHCreateMenuBar): a window of the program's own
// thread across the bottom of the screen, owned by the window it serves,
// whose buttons are the soft keys. A button either opens a pop-up menu (a
// pop-up of the bar's menu) or is a command sent to the owner as WM_COMMAND.
// The shell hands the soft keys SOFT1 and SOFT2 to the bar of the window in
// front; on a Pocket PC a tap on a button does the same. MenuBar.cpp holds
// the window, MenuBarResource.cpp the SHMENUBAR resource.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "MorvikPlatform.h"
#include "gdi/ResourceFile.h"

namespace sim {

class Device;

struct MenuBarButton {
    int command = 0;
    int image = I_IMAGENONE;
    BYTE state = TBSTATE_ENABLED;
    BYTE style = TBSTYLE_BUTTON;
    std::wstring text;
    HMENU subMenu = nullptr;  // the pop-up it opens, or none
    DWORD lParam = 0;

    bool Enabled() const { return (state & TBSTATE_ENABLED) != 0; }
};

struct MenuBar {
    HWND window = nullptr;
    HWND parent = nullptr;
    DWORD flags = 0;
    HMENU menu = nullptr;  // the bar's own, destroyed with it
    std::vector<MenuBarButton> buttons;
    int open = -1;     // the button whose pop-up is open
    int pressed = -1;  // the command button the pen is down on
};

namespace shell {

// What an SHMENUBAR resource holds: the id of its menu, and per button its
// image, command, state, style, string id and the index of its pop-up in
// the menu (NOMENU for none), each a 16-bit word as the resource script
// writes them, after the menu's id and the count.
struct MenuBarTemplate {
    uint16_t menu = 0;
    struct Button {
        int16_t image = I_IMAGENONE;
        uint16_t command = 0;
        uint8_t state = 0, style = 0;
        uint16_t text = 0;
        uint16_t subMenu = NOMENU;
    };
    std::vector<Button> buttons;
};
// False with *error said for bytes that are no such template.
bool ParseMenuBarTemplate(const std::vector<uint8_t>& bytes, MenuBarTemplate* bar, std::string* error);

// The bar serving a top-level window (it or its owned windows'), or null.
MenuBar* MenuBarOf(Device& device, HWND topLevel);
MenuBar* FindMenuBar(Device& device, HWND bar);
// A soft key (0 SOFT1, the left one; 1 SOFT2, the right one) pressed while
// `foreground` is in front: handed to its bar, if it has one. False when it has none.
bool SoftKeyToMenuBar(Device& device, HWND foreground, int key);
// Where the button of a soft key lies on the screen, on the bar serving
// `foreground` (what a tap on a Pocket PC's bar hits); false when there is no
// bar or no such button.
bool SoftKeyButtonPlace(Device& device, HWND foreground, int key, RECT* onScreen);

}  // namespace shell
}  // namespace sim

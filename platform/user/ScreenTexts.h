// What a person can read on the screen: every text that the shown windows
// show, where it lies, what of it no window above covers, and what it
// belongs to. The scripted person finds what to tap by it, tests and the
// emulator look at the screen through it.
//
// The windows are walked top-down in z-order: the top-level windows from the
// top, and within a window its children (which lie over it, top first)
// before its own texts. A window whose record tells the texts it shows
// (ControlRecord::VisibleTexts: the controls, an open menu's items, the menu
// bar's soft keys, the task bar) gives those; a control that tells none
// stands for its window text over its client area (one that shows no text
// tells an empty one); a window with a caption
// shows its title there. What a program paints in a window of its own class
// no record tells, so such a window gives no more than its caption.
//
// Read from outside every process, between the device's steps: it looks at
// the records and calls nothing that needs a calling thread.
#pragma once

#include <string>
#include <vector>

#include "user/UserState.h"

namespace sim::user {

struct ScreenText {
    std::wstring text;
    RECT rect{};                // where it lies on the screen
    std::vector<RECT> visible;  // the parts of rect that can be seen, disjoint; empty when covered whole
    HWND window = nullptr;      // the window that shows it
    int item = -1;              // the window's item it belongs to (a list's row, a menu's position, a soft key)
    bool caption = false;       // the window's title in its caption
    // Nothing to tap (a caption, a group box's title, the task bar's title):
    // it counts for what the screen shows, never for what a person taps.
    bool label = false;
    // A tap reaches it: the item is not greyed, and neither the window nor
    // any window it lies in is disabled (as the owner of a modal dialog is).
    bool enabled = true;

    bool Visible() const { return !visible.empty(); }
    // Where a person taps it: the middle of the text when it can be seen
    // whole, else the middle of its largest visible part.
    POINT TapPoint() const;
};

// Every text of the shown windows in z-order, top first, those covered
// whole by windows above included (with nothing visible).
std::vector<ScreenText> ScreenTexts(Device& device);

// What a text belongs to, for messages and the journal:
// `"Save" BUTTON id=1 in "Form"`, `"Open" menu item 0`, `"Menu" soft key left`.
std::string Describe(const ScreenText& text);

// The window a person sees at a point of the screen: the topmost shown
// window there, its deepest shown child (windows that others show through
// do not count); null where no window is.
HWND WindowSeenAt(Device& device, POINT point);

}  // namespace sim::user

// The controls tests' view of what a person sees on a control: its visible
// texts, and where on the screen an item of them is, to tap it as a person
// would.
#pragma once

#include <string>
#include <vector>

#include "user/UserInternal.h"
#include "user/controls/Control.h"

inline std::vector<sim::user::VisibleText> TextsOf(HWND control) {
    std::vector<sim::user::VisibleText> texts;
    sim::Window* window = sim::user::FindWindowRecord(control);
    if (window != nullptr && window->control) window->control->VisibleTexts(control, &texts);
    return texts;
}

inline std::vector<std::wstring> WordsOf(HWND control) {
    std::vector<std::wstring> words;
    for (const sim::user::VisibleText& text : TextsOf(control)) words.push_back(text.text);
    return words;
}

// The middle of an item's text on the screen; {-1, -1} when it does not show.
inline POINT ScreenPointOf(HWND control, int item) {
    sim::Window* window = sim::user::FindWindowRecord(control);
    if (window == nullptr) return POINT{-1, -1};
    POINT origin = sim::user::ClientOrigin(*window);
    for (const sim::user::VisibleText& text : TextsOf(control))
        if (text.item == item)
            return POINT{origin.x + (text.rect.left + text.rect.right) / 2, origin.y + (text.rect.top + text.rect.bottom) / 2};
    return POINT{-1, -1};
}

/*
 * Decides what a key message means in the main dialog and carries it out. KeyRuleFor only maps
 * message, key and focus to a rule; ApplyKeyRules acts on it and tells the message loop whether
 * the message is used up.
 */
#include "settings/KeyRules.h"

#include "resources/SettingsResourceIds.h"
#include "settings/ButtonList.h"
#include "settings/ButtonListView.h"
#include "settings/SettingsProgram.h"

static KeyRule KeyDownRule(WPARAM key, bool listHasFocus) {
    switch (key) {
        case VK_RETURN: return listHasFocus ? KEY_OPEN_SETUP : KEY_PASS;
        case VK_ESCAPE: return KEY_QUIT_UNSAVED;
        case VK_LEFT: return listHasFocus ? KEY_SELECT_PREVIOUS : KEY_PASS;
        case VK_RIGHT: return listHasFocus ? KEY_SELECT_NEXT : KEY_PASS;
        case VK_UP: return KEY_PREVIOUS_CONTROL;
        case VK_DOWN: return KEY_NEXT_CONTROL;
        default: return KEY_PASS;
    }
}

// Releases of the arrow keys and Escape are dropped under the same focus condition as their
// presses are taken, so that a control does not get a release without its press.
static KeyRule KeyUpRule(WPARAM key, bool listHasFocus) {
    switch (key) {
        case VK_ESCAPE:
        case VK_UP:
        case VK_DOWN: return KEY_DROP;
        case VK_LEFT:
        case VK_RIGHT: return listHasFocus ? KEY_DROP : KEY_PASS;
        default: return KEY_PASS;
    }
}

KeyRule KeyRuleFor(UINT message, WPARAM key, bool listHasFocus) {
    if (message == WM_KEYDOWN) return KeyDownRule(key, listHasFocus);
    if (message == WM_KEYUP) return KeyUpRule(key, listHasFocus);
    return KEY_PASS;
}

static void MoveSelection(int step) {
    int index = SelectedButtonEntry() + step;
    int last = ButtonCount() - 1;
    // With nothing selected the index starts at -1, so a step either way ends at row 0. In an
    // empty list last is -1; the result is again 0, which SelectButtonEntry refuses.
    if (index > last) index = last;
    if (index < 0) index = 0;
    SelectButtonEntry(index);
}

bool ApplyKeyRules(const MSG* message) {
    if (message->message != WM_KEYDOWN && message->message != WM_KEYUP) return false;
    HWND dialog = SettingsProgram()->mainDialog;
    switch (KeyRuleFor(message->message, message->wParam, ButtonListHasFocus())) {
        case KEY_PASS: return false;
        case KEY_DROP: break;
        case KEY_OPEN_SETUP:
            // Posted as a click on the description button, so the dialog handles it after this key
            // message is finished.
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDC_DESCRIPTION, BN_CLICKED), 0);
            break;
        case KEY_QUIT_UNSAVED:
            PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
            break;
        case KEY_SELECT_PREVIOUS:
            MoveSelection(-1);
            break;
        case KEY_SELECT_NEXT:
            MoveSelection(1);
            break;
        case KEY_PREVIOUS_CONTROL:
            // FALSE makes the 1 a direction, not a window handle: nonzero goes to the previous
            // control, zero to the next.
            SendMessageW(dialog, WM_NEXTDLGCTL, 1, FALSE);
            break;
        case KEY_NEXT_CONTROL:
            SendMessageW(dialog, WM_NEXTDLGCTL, 0, FALSE);
            break;
    }
    // The key counts as taken even when the selection was already at the end and did not move.
    return true;
}

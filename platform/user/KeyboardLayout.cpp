// US English, the layout of the devices we simulate.
//
// Shift picks the upper sign of a key; Caps Lock (its toggle) turns letters
// to upper case and Shift then back to lower, and leaves every other key as
// it is. Ctrl with a letter gives the control character of the letter (Ctrl+C
// is 0x03, as edit fields expect for their clipboard keys), with the brackets
// and the backslash 0x1B to 0x1D, with Enter a line feed and with Backspace
// 0x7F; Ctrl with any other key gives nothing, and so does Ctrl with Alt, as
// the layout has no third level. The number pad's keys give their digit or
// sign whatever the modifiers but Ctrl: the virtual keys VK_NUMPAD0 to 9
// already say that Num Lock is on. Alt itself changes nothing here: keys held
// with it come as WM_SYSKEYDOWN, and TranslateMessage makes WM_SYSCHAR of them.
// There are no dead keys.
#include "user/KeyboardLayout.h"

#include <initializer_list>

namespace sim::user {

namespace {

struct KeyCharacters {
    BYTE key;
    WCHAR plain;
    WCHAR shifted;
    WCHAR control;
};

const KeyCharacters kKeys[] = {
    {'0', L'0', L')', 0},
    {'1', L'1', L'!', 0},
    {'2', L'2', L'@', 0},
    {'3', L'3', L'#', 0},
    {'4', L'4', L'$', 0},
    {'5', L'5', L'%', 0},
    {'6', L'6', L'^', 0},
    {'7', L'7', L'&', 0},
    {'8', L'8', L'*', 0},
    {'9', L'9', L'(', 0},
    {VK_SPACE, L' ', L' ', L' '},
    {VK_RETURN, L'\r', L'\r', L'\n'},
    {VK_BACK, L'\b', L'\b', 0x7F},
    {VK_TAB, L'\t', L'\t', 0},
    {VK_ESCAPE, 0x1B, 0x1B, 0x1B},
    {VK_OEM_1, L';', L':', 0},
    {VK_OEM_PLUS, L'=', L'+', 0},
    {VK_OEM_COMMA, L',', L'<', 0},
    {VK_OEM_MINUS, L'-', L'_', 0},
    {VK_OEM_PERIOD, L'.', L'>', 0},
    {VK_OEM_2, L'/', L'?', 0},
    {VK_OEM_3, L'`', L'~', 0},
    {VK_OEM_4, L'[', L'{', 0x1B},
    {VK_OEM_5, L'\\', L'|', 0x1C},
    {VK_OEM_6, L']', L'}', 0x1D},
    {VK_OEM_7, L'\'', L'"', 0},
    {VK_MULTIPLY, L'*', L'*', 0},
    {VK_ADD, L'+', L'+', 0},
    {VK_SUBTRACT, L'-', L'-', 0},
    {VK_DECIMAL, L'.', L'.', 0},
    {VK_DIVIDE, L'/', L'/', 0},
};

bool Down(const BYTE* keys, int key) { return (keys[key] & 0x80) != 0; }

}  // namespace

WCHAR CharacterOf(BYTE key, const BYTE* keys) {
    bool shift = Down(keys, VK_SHIFT);
    bool control = Down(keys, VK_CONTROL);
    if (control && Down(keys, VK_MENU)) return 0;
    if (key >= 'A' && key <= 'Z') {
        if (control) return static_cast<WCHAR>(key - 'A' + 1);
        bool upper = shift != ((keys[VK_CAPITAL] & 0x01) != 0);
        return static_cast<WCHAR>(upper ? key : key - 'A' + 'a');
    }
    if (key >= VK_NUMPAD0 && key <= VK_NUMPAD9) return control ? 0 : static_cast<WCHAR>(L'0' + (key - VK_NUMPAD0));
    for (const KeyCharacters& entry : kKeys)
        if (entry.key == key) return control ? entry.control : shift ? entry.shifted : entry.plain;
    return 0;
}

bool KeyFor(WCHAR character, const BYTE* keys, BYTE* virtualKey, bool* shift) {
    BYTE state[256];
    for (int key = 0; key < 256; ++key) state[key] = keys[key] & 0x01;
    auto numberPad = [](int key) { return key >= VK_NUMPAD0 && key <= VK_DIVIDE; };
    for (bool pad : {false, true})
        for (int key = 1; key < 255; ++key) {
            if (numberPad(key) != pad) continue;
            for (bool held : {false, true}) {
                state[VK_SHIFT] = held ? 0x80 : 0;
                if (CharacterOf(static_cast<BYTE>(key), state) != character) continue;
                *virtualKey = static_cast<BYTE>(key);
                *shift = held;
                return true;
            }
        }
    return false;
}

}  // namespace sim::user

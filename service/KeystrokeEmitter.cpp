#include "service/ActionExecutor.h"

#include "config/ButtonConfig.h"
#include "service/HotKeyCapture.h"

enum { KEYSTROKE_SETTING_CHANGE = 0xE4 };

// Pressed in this order and released in the reverse one.
static const WORD kModifierBits[] = {KEYCODE_CTRL, KEYCODE_ALT, KEYCODE_SHIFT, KEYCODE_WIN};
static const BYTE kModifierKeys[] = {VK_CONTROL, VK_MENU, VK_SHIFT, VK_LWIN};
enum { MODIFIER_COUNT = sizeof(kModifierKeys) / sizeof(kModifierKeys[0]) };

// Tells the shell that the hot keys changed, so that it sees the released
// buttons as ordinary keys while the keystroke passes.
static void BroadcastHotKeyChange() {
    PostMessageW(HWND_BROADCAST, WM_SETTINGCHANGE, KEYSTROKE_SETTING_CHANGE, 0);
}

int EmitKeystroke(WORD code) {
    if (code == 0) return 0;
    BYTE virtualKey = static_cast<BYTE>(code & KEYCODE_VK_MASK);
    // Our own hot key for the same key (or for the Windows key that the
    // modifiers may press) would catch the keystroke we are about to send.
    if (ReleaseForKeystroke(virtualKey)) BroadcastHotKeyChange();
    for (int m = 0; m < MODIFIER_COUNT; ++m)
        if ((code & kModifierBits[m]) != 0) keybd_event(kModifierKeys[m], 0, 0, 0);
    if (virtualKey != 0) {
        keybd_event(virtualKey, 0, 0, 0);
        keybd_event(virtualKey, 0, KEYEVENTF_KEYUP, 0);
    }
    for (int m = MODIFIER_COUNT - 1; m >= 0; --m)
        if ((code & kModifierBits[m]) != 0) keybd_event(kModifierKeys[m], 0, KEYEVENTF_KEYUP, 0);
    if (RestoreAfterKeystroke(virtualKey)) BroadcastHotKeyChange();
    return 1;
}

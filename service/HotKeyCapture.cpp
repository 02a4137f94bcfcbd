/*
 * Registers the configured buttons as hot keys of the main window and takes them back. A button's
 * hot key id is HOTKEY_ID_BASE plus its index in config.keys, so releases match captures only
 * while that list is unchanged; ReloadConfiguration therefore releases all buttons before it reads
 * the new configuration. ReleaseForKeystroke frees just the buttons that share a given key, and
 * RestoreAfterKeystroke captures them again.
 */
#include "service/HotKeyCapture.h"

#include "service/ServiceState.h"

UINT HotKeyModifiers(WORD keyCode) {
    UINT modifiers = MOD_KEYUP;
    if (keyCode & KEYCODE_ALT) modifiers |= MOD_ALT;
    if (keyCode & KEYCODE_CTRL) modifiers |= MOD_CONTROL;
    if (keyCode & KEYCODE_SHIFT) modifiers |= MOD_SHIFT;
    if (keyCode & KEYCODE_WIN) modifiers |= MOD_WIN;
    if (keyCode & KEYCODE_HOLD_FLAG) modifiers |= 0x8000;
    return modifiers;
}

void CaptureButton(int index) {
    ServiceState* service = Service();
    WORD keyCode = service->config.keys[index].keyCode;
    UINT modifiers = HotKeyModifiers(keyCode);
    UINT virtualKey = keyCode & KEYCODE_VK_MASK;
    // Buttons usually belong to the shell or the phone already: take them away first.
    if (service->unregisterFunc != NULL) service->unregisterFunc(modifiers, virtualKey);
    RegisterHotKey(service->mainWindow, HOTKEY_ID_BASE + index, modifiers, virtualKey);
}

void CaptureAllButtons() {
    ServiceState* service = Service();
    for (int i = 0; i < service->config.keyCount; ++i) CaptureButton(i);
    service->countdowns.reregistration = REREGISTRATION_TICKS;
}

void ReleaseAllButtons() {
    ServiceState* service = Service();
    for (int i = 0; i < service->config.keyCount; ++i) UnregisterHotKey(service->mainWindow, HOTKEY_ID_BASE + i);
    // Idle while the buttons are released; CaptureAllButtons starts the countdown again.
    service->countdowns.reregistration = COUNTDOWN_IDLE;
}

static bool SharesKeystroke(WORD keyCode, BYTE virtualKey) {
    BYTE own = static_cast<BYTE>(keyCode & KEYCODE_VK_MASK);
    // A button on VK_WINDOWS_KEY matches whichever key is given, so it is released and restored
    // with each of them.
    return own == virtualKey || own == VK_WINDOWS_KEY;
}

bool ReleaseForKeystroke(BYTE virtualKey) {
    ServiceState* service = Service();
    bool released = false;
    for (int i = 0; i < service->config.keyCount; ++i) {
        if (!SharesKeystroke(service->config.keys[i].keyCode, virtualKey)) continue;
        UnregisterHotKey(service->mainWindow, HOTKEY_ID_BASE + i);
        released = true;
    }
    return released;
}

// Picks the buttons by the same test as ReleaseForKeystroke, so it needs the same virtualKey and
// an unchanged list to bring back just those.
bool RestoreAfterKeystroke(BYTE virtualKey) {
    ServiceState* service = Service();
    bool captured = false;
    for (int i = 0; i < service->config.keyCount; ++i) {
        if (!SharesKeystroke(service->config.keys[i].keyCode, virtualKey)) continue;
        CaptureButton(i);
        captured = true;
    }
    return captured;
}

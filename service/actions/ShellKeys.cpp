#include "service/actions/ShellKeys.h"

#include "service/ServiceState.h"

enum { KEY_PRESS_MS = 100, PHONE_END_HOTKEY_ID = 0, SHELL_WIN_F6_HOTKEY_ID = 4 };

// Repeat count 1 on the press; on the release also the previous-state and transition bits.
static const DWORD kKeyDownLParam = 0x00000001;
static const DWORD kKeyUpLParam = 0xC0000001;

// The shell's key window; looked up afresh, since the shell may have restarted.
static HWND ShellKeyWindow() {
    if (Service()->isSmartphone) return FindWindowW(L"Tray", L"Tray");
    return FindWindowW(L"HHTaskBar", NULL);
}

static void PostHotKey(HWND window, int id, UINT modifiers, UINT virtualKey) {
    if (window == NULL) return;
    PostMessageW(window, WM_HOTKEY, static_cast<WPARAM>(id), MAKELPARAM(modifiers, virtualKey));
}

void PostShellKey(UINT virtualKey, UINT modifiers, int pocketPcHotKeyId, int smartphoneHotKeyId) {
    int id = Service()->isSmartphone ? smartphoneHotKeyId : pocketPcHotKeyId;
    PostHotKey(ShellKeyWindow(), id, modifiers, virtualKey);
    Sleep(KEY_PRESS_MS);
    PostHotKey(ShellKeyWindow(), id, modifiers | MOD_KEYUP, virtualKey);
}

void ShellWinF6() {
    if (!Service()->isSmartphone) {
        PostShellKey(VK_F6, MOD_WIN, SHELL_WIN_F6_HOTKEY_ID, SHELL_WIN_F6_HOTKEY_ID);
        return;
    }
    // The Smartphone's tray holds no hot key for this combination: it takes key messages.
    HWND tray = ShellKeyWindow();
    if (tray != NULL) {
        PostMessageW(tray, WM_KEYDOWN, VK_LWIN, static_cast<LPARAM>(kKeyDownLParam));
        PostMessageW(tray, WM_KEYDOWN, VK_F6, static_cast<LPARAM>(kKeyDownLParam));
    }
    Sleep(KEY_PRESS_MS);
    tray = ShellKeyWindow();
    if (tray != NULL) {
        PostMessageW(tray, WM_KEYUP, VK_F6, static_cast<LPARAM>(kKeyUpLParam));
        PostMessageW(tray, WM_KEYUP, VK_LWIN, static_cast<LPARAM>(kKeyUpLParam));
    }
}

void PhoneEndKey() {
    HWND phone = FindWindowW(L"MSCProg", NULL);
    if (phone == NULL) return;
    PostHotKey(phone, PHONE_END_HOTKEY_ID, 0, VK_TEND);
    Sleep(KEY_PRESS_MS);
    PostHotKey(phone, PHONE_END_HOTKEY_ID, MOD_KEYUP, VK_TEND);
}

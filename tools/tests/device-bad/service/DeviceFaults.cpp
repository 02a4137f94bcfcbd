// Code that the host build accepts and the device's compiler refuses.
#include "MorvikPlatform.h"

// A WCHAR is 16 bits on the device: a character beyond them does not fit.
static const WCHAR kSmiley = 0x1F600;  // FOUND

// On the host DWORD and UINT are one type; on the device they are two.
bool ReadWirelessFlag(HKEY key, DWORD* value) {
    DWORD type = 0;
    UINT bytes = sizeof *value;
    return RegQueryValueExW(key, L"Wireless", NULL, &type, reinterpret_cast<LPBYTE>(value), &bytes) == ERROR_SUCCESS;  // FOUND
}

// A callback of the platform needs the platform's calling convention.
static void IgnoreLineEvent(DWORD device, DWORD message, DWORD_PTR instance, DWORD_PTR param1, DWORD_PTR param2,
                            DWORD_PTR param3) {}

LONG OpenTelephony(HINSTANCE instance, HLINEAPP* app, DWORD* lines) {
    return lineInitialize(app, instance, IgnoreLineEvent, L"Morvik", lines);  // FOUND
}

// The shell writes into the shortcut's path on the device: a text constant will not do.
BOOL ReadStartMenuShortcut(WCHAR* target) {
    return SHGetShortcutTarget(L"\\Windows\\Start Menu\\Calculator.lnk", target, MAX_PATH) + kSmiley;  // FOUND
}

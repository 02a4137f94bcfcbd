// The code of the faulty fixture, written as the device needs it.
#include "MorvikPlatform.h"

// The largest value 16 bits can hold, so the constant keeps its value in a 16-bit WCHAR.
static const WCHAR kLastOfTheBasicPlane = 0xFFFF;

bool ReadWirelessFlag(HKEY key, DWORD* value) {
    DWORD type = 0;
    // The call takes a pointer to DWORD here: it reads the buffer's size and writes back the size
    // of the data.
    DWORD bytes = sizeof *value;
    return RegQueryValueExW(key, L"Wireless", NULL, &type, reinterpret_cast<LPBYTE>(value), &bytes) == ERROR_SUCCESS;
}

static void CALLBACK IgnoreLineEvent(DWORD device, DWORD message, DWORD_PTR instance, DWORD_PTR param1,
                                     DWORD_PTR param2, DWORD_PTR param3) {}

LONG OpenTelephony(HINSTANCE instance, HLINEAPP* app, DWORD* lines) {
    return lineInitialize(app, instance, IgnoreLineEvent, L"Morvik", lines);
}

BOOL ReadStartMenuShortcut(WCHAR* target) {
    // The array is a writable copy of the literal on the stack.
    WCHAR shortcut[] = L"\\Windows\\Start Menu\\Calculator.lnk";
    return SHGetShortcutTarget(shortcut, target, MAX_PATH) + kLastOfTheBasicPlane;
}

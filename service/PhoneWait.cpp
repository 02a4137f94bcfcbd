/*
 * Decides whether start-up must wait for cprog.exe, and does the waiting. The configuration is
 * searched for the End or Talk key; the wait polls the top-level windows until one belongs to that
 * process or the checks run out.
 */
#include "service/PhoneWait.h"
#include "config/WideText.h"

enum { PHONE_CHECKS = 22, PHONE_CHECK_PAUSE_MS = 2000, PHONE_SETTLE_MS = 15000 };

bool BindsPhoneButtons(const ButtonConfig* config) {
    for (int i = 0; i < config->keyCount; ++i) {
        if (config->keys[i].keyCode == KEY_END || config->keys[i].keyCode == KEY_TALK) return true;
    }
    return false;
}

bool IsPhoneApplicationWindow(HWND window) {
    DWORD processId = 0;
    GetWindowThreadProcessId(window, &processId);
    HANDLE process = OpenProcess(0, FALSE, processId);
    if (process == NULL) return false;
    WCHAR path[MAX_PATH + 1];
    DWORD length = GetModuleFileNameW(reinterpret_cast<HMODULE>(process), path, MAX_PATH);
    CloseHandle(process);
    if (length == 0) return false;
    // A path cut at MAX_PATH may lack its terminator; the buffer's extra element has room for it.
    path[length < MAX_PATH ? length : MAX_PATH] = 0;
    const WCHAR* name = path;
    for (const WCHAR* p = path; *p != 0; ++p)
        if (*p == L'\\') name = p + 1;
    return SameTextNoCase(name, L"cprog.exe");
}

static BOOL CALLBACK FindPhoneWindow(HWND window, LPARAM found) {
    if (!IsPhoneApplicationWindow(window)) return TRUE;
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
}

bool PhoneApplicationRunning() {
    bool found = false;
    EnumWindows(FindPhoneWindow, reinterpret_cast<LPARAM>(&found));
    return found;
}

// A pause between two checks, none after the last one.
void WaitForPhoneApplication() {
    for (int check = 1; !PhoneApplicationRunning() && check < PHONE_CHECKS; ++check) Sleep(PHONE_CHECK_PAUSE_MS);
    // Waited out even when no phone window turned up: at worst 21 pauses of 2 s and these 15 s, 57
    // s in all.
    Sleep(PHONE_SETTLE_MS);
}

/*
 * Detects another start by a named event and hands the command line to its window as a posted
 * message. The name is claimed first; if it was taken but no window exists yet,
 * WaitForRunningService polls until the window appears or the name falls free.
 */
#include "service/SecondStart.h"

#include "config/ControlMessages.h"

enum { RUNNING_SERVICE_POLL_MS = 1000 };

static const WCHAR kInstanceName[] = L"MorvikServiceInstance";

WORD ParseCommandCode(const WCHAR* commandLine) {
    unsigned code = 0;
    for (const WCHAR* p = commandLine; p != NULL && *p != 0; ++p) {
        int digit = -1;
        if (*p >= L'0' && *p <= L'9') digit = *p - L'0';
        else if (*p >= L'a' && *p <= L'f') digit = *p - L'a' + 10;
        else if (*p >= L'A' && *p <= L'F') digit = *p - L'A' + 10;
        if (digit < 0) continue;
        // Masking at each digit keeps the last four: 12345 gives 0x2345. Null or digitless text
        // leaves 0, which ForwardCommand posts as a reload.
        code = (code * 16 + static_cast<unsigned>(digit)) & 0xFFFF;
    }
    return static_cast<WORD>(code);
}

void ForwardCommand(HWND runningService, const WCHAR* commandLine) {
    WORD code = ParseCommandCode(commandLine);
    if (code != 0) PostMessageW(runningService, WM_BTN_RUN_ACTION, code, 0);
    else PostMessageW(runningService, WM_BTN_RELOAD, 0, 0);
}

HANDLE ClaimInstanceName(bool* anotherStart) {
    // An event that exists already still yields a valid handle, so only the last error, read at
    // once, tells the two cases apart.
    HANDLE name = CreateEventW(NULL, TRUE, FALSE, kInstanceName);
    *anotherStart = name != NULL && GetLastError() == ERROR_ALREADY_EXISTS;
    return name;
}

HWND WaitForRunningService(HANDLE* name) {
    for (;;) {
        HWND window = FindWindowW(SERVICE_WINDOW_CLASS, SERVICE_WINDOW_TITLE);
        // The claim in *name is still held here, and the caller has to release it.
        if (window != NULL) return window;
        // This start's own handle keeps the name alive: let it go and claim it
        // again to learn whether the other start still holds it.
        ReleaseInstanceName(*name);
        bool anotherStart = false;
        *name = ClaimInstanceName(&anotherStart);
        if (!anotherStart) return NULL;
        Sleep(RUNNING_SERVICE_POLL_MS);
    }
}

void ReleaseInstanceName(HANDLE name) {
    if (name != NULL) CloseHandle(name);
}

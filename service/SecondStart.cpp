#include "service/SecondStart.h"

#include "config/ControlMessages.h"

WORD ParseCommandCode(const WCHAR* commandLine) {
    unsigned code = 0;
    for (const WCHAR* p = commandLine; p != NULL && *p != 0; ++p) {
        int digit = -1;
        if (*p >= L'0' && *p <= L'9') digit = *p - L'0';
        else if (*p >= L'a' && *p <= L'f') digit = *p - L'a' + 10;
        else if (*p >= L'A' && *p <= L'F') digit = *p - L'A' + 10;
        if (digit < 0) continue;
        code = (code * 16 + static_cast<unsigned>(digit)) & 0xFFFF;
    }
    return static_cast<WORD>(code);
}

void ForwardCommand(HWND runningService, const WCHAR* commandLine) {
    WORD code = ParseCommandCode(commandLine);
    if (code != 0) PostMessageW(runningService, WM_BTN_RUN_ACTION, code, 0);
    else PostMessageW(runningService, WM_BTN_RELOAD, 0, 0);
}

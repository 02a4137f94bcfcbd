/*
 * Composes two short status texts, battery charge and memory use, each from a new system query
 * into the caller's buffer.
 */
#include "service/windows/TaskHeader.h"

#include <string.h>

#include "config/CheckedFormat.h"
#include "config/WideText.h"

enum { UNKNOWN_BATTERY = 0xFF, CHARGING_FLAG = 8 };

void ComposeBatteryText(WCHAR* text, int capacity) {
    SYSTEM_POWER_STATUS_EX2 status;
    memset(&status, 0, sizeof(status));
    DWORD got = GetSystemPowerStatusEx2(&status, sizeof(status), FALSE);
    // A failed query or an unknown marker in either field gives the word instead of a false 255%.
    if (got == 0 || status.BatteryFlag == UNKNOWN_BATTERY || status.BatteryLifePercent == UNKNOWN_BATTERY) {
        CopyBounded(text, L"Unknown", capacity);
        return;
    }
    FormatArg percent = IntegerArg(status.BatteryLifePercent);
    // At 80 percent this gives "AC(80%)" while charging, otherwise "80%".
    const WCHAR* format = (status.BatteryFlag & CHARGING_FLAG) != 0 ? L"AC(%d%%)" : L"%d%%";
    FormatCheckedText(text, capacity, format, "i", &percent, 1);
}

void ComposeMemoryText(WCHAR* text, int capacity) {
    MEMORYSTATUS memory;
    memset(&memory, 0, sizeof(memory));
    memory.dwLength = sizeof(memory);
    GlobalMemoryStatus(&memory);
    // Whole kilobytes first, then real division keeps the fraction: 24064 of 65536 KB reads
    // "23.50/64.00M".
    DWORD usedKb = static_cast<DWORD>((memory.dwTotalPhys - memory.dwAvailPhys) >> 10);
    DWORD totalKb = static_cast<DWORD>(memory.dwTotalPhys >> 10);
    FormatArg megabytes[2] = {RealArg(usedKb / 1024.0), RealArg(totalKb / 1024.0)};
    FormatCheckedText(text, capacity, L"%1.2f/%1.2fM", "ff", megabytes, 2);
}

// The virtual clock as programs see it: the tick count since boot (wrapping
// at 2^32), and the system time, which moves with the tick count and jumps
// when the clock is set.
#include <cstdio>

#include "sim/Device.h"

namespace sim {

namespace {
constexpr uint64_t kTicksPerMs = 10000;
constexpr uint64_t kTicksPerDay = 86400ull * 1000 * kTicksPerMs;

bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
int DaysInMonth(int year, int month) {
    static const int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}

// Days from 1601-01-01 to the given date.
int64_t DaysFrom1601(int year, int month, int day) {
    int64_t days = 0;
    for (int y = 1601; y < year; ++y) days += IsLeap(y) ? 366 : 365;
    for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
    return days + day - 1;
}

bool ToFileTime(const SYSTEMTIME& time, uint64_t* fileTime) {
    if (time.wYear < 1601 || time.wYear > 30827 || time.wMonth < 1 || time.wMonth > 12 || time.wDay < 1 ||
        time.wDay > DaysInMonth(time.wYear, time.wMonth) || time.wHour > 23 || time.wMinute > 59 ||
        time.wSecond > 59 || time.wMilliseconds > 999)
        return false;
    uint64_t ms = static_cast<uint64_t>(DaysFrom1601(time.wYear, time.wMonth, time.wDay)) * 86400000ull +
                  time.wHour * 3600000ull + time.wMinute * 60000ull + time.wSecond * 1000ull + time.wMilliseconds;
    *fileTime = ms * kTicksPerMs;
    return true;
}

void FromFileTime(uint64_t fileTime, SYSTEMTIME* time) {
    uint64_t days = fileTime / kTicksPerDay;
    uint64_t msOfDay = (fileTime % kTicksPerDay) / kTicksPerMs;
    time->wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
    int year = 1601;
    for (;;) {
        int length = IsLeap(year) ? 366 : 365;
        if (days < static_cast<uint64_t>(length)) break;
        days -= length;
        ++year;
    }
    int month = 1;
    while (days >= static_cast<uint64_t>(DaysInMonth(year, month))) {
        days -= DaysInMonth(year, month);
        ++month;
    }
    time->wYear = static_cast<WORD>(year);
    time->wMonth = static_cast<WORD>(month);
    time->wDay = static_cast<WORD>(days + 1);
    time->wHour = static_cast<WORD>(msOfDay / 3600000);
    time->wMinute = static_cast<WORD>(msOfDay / 60000 % 60);
    time->wSecond = static_cast<WORD>(msOfDay / 1000 % 60);
    time->wMilliseconds = static_cast<WORD>(msOfDay % 1000);
}

uint64_t LocalFileTimeNow(const Device& device) {
    return static_cast<uint64_t>(static_cast<int64_t>(device.FileTimeNow()) -
                                 device.TimeZoneBiasMinutes() * 60 * 1000 * static_cast<int64_t>(kTicksPerMs));
}

void SetClockTo(Device& device, uint64_t wanted) {
    int64_t delta = (static_cast<int64_t>(wanted) - static_cast<int64_t>(device.FileTimeNow())) /
                    static_cast<int64_t>(kTicksPerMs);
    device.clockOffsetMs += delta;
    device.Log("set-clock", (delta >= 0 ? "+" : "") + std::to_string(delta) + "ms");
}
}  // namespace

bool ParseUtcMoment(const std::string& text, uint64_t* fileTime) {
    SYSTEMTIME time{};
    unsigned year, month, day, hour = 0, minute = 0, second = 0;
    int fields = std::sscanf(text.c_str(), "%u-%u-%u %u:%u:%u", &year, &month, &day, &hour, &minute, &second);
    if (fields < 3) return false;
    time.wYear = static_cast<WORD>(year);
    time.wMonth = static_cast<WORD>(month);
    time.wDay = static_cast<WORD>(day);
    time.wHour = static_cast<WORD>(hour);
    time.wMinute = static_cast<WORD>(minute);
    time.wSecond = static_cast<WORD>(second);
    return ToFileTime(time, fileTime);
}

}  // namespace sim

using sim::Dev;

DWORD WINAPI GetTickCount() {
    sim::Device& device = Dev();
    return static_cast<DWORD>(device.tickAtBoot + device.scheduler.Now());
}

void WINAPI GetSystemTime(LPSYSTEMTIME time) { sim::FromFileTime(Dev().FileTimeNow(), time); }

void WINAPI GetLocalTime(LPSYSTEMTIME time) { sim::FromFileTime(sim::LocalFileTimeNow(Dev()), time); }

BOOL WINAPI SetSystemTime(const SYSTEMTIME* time) {
    uint64_t wanted;
    if (time == nullptr || !sim::ToFileTime(*time, &wanted)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    sim::SetClockTo(Dev(), wanted);
    return TRUE;
}

BOOL WINAPI SetLocalTime(const SYSTEMTIME* time) {
    uint64_t wanted;
    if (time == nullptr || !sim::ToFileTime(*time, &wanted)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    sim::Device& device = Dev();
    sim::SetClockTo(device, wanted + device.TimeZoneBiasMinutes() * 60 * 1000 * sim::kTicksPerMs);
    return TRUE;
}

BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* time, LPFILETIME fileTime) {
    uint64_t value;
    if (time == nullptr || fileTime == nullptr || !sim::ToFileTime(*time, &value)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    fileTime->dwLowDateTime = static_cast<DWORD>(value);
    fileTime->dwHighDateTime = static_cast<DWORD>(value >> 32);
    return TRUE;
}

BOOL WINAPI FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME time) {
    if (fileTime == nullptr || time == nullptr) return FALSE;
    uint64_t value = (static_cast<uint64_t>(fileTime->dwHighDateTime) << 32) | fileTime->dwLowDateTime;
    sim::FromFileTime(value, time);
    return TRUE;
}

BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime) {
    if (fileTime == nullptr || localFileTime == nullptr) return FALSE;
    uint64_t value = (static_cast<uint64_t>(fileTime->dwHighDateTime) << 32) | fileTime->dwLowDateTime;
    value -= Dev().TimeZoneBiasMinutes() * 60 * 1000 * sim::kTicksPerMs;
    localFileTime->dwLowDateTime = static_cast<DWORD>(value);
    localFileTime->dwHighDateTime = static_cast<DWORD>(value >> 32);
    return TRUE;
}

DWORD WINAPI GetTimeZoneInformation(LPTIME_ZONE_INFORMATION info) {
    if (info == nullptr) return 0xFFFFFFFFu;
    *info = TIME_ZONE_INFORMATION{};
    sim::Device& device = Dev();
    info->Bias = static_cast<LONG>(device.TimeZoneBiasMinutes());
    std::wstring name = sim::Widen(device.profile.Get("clock", "zone_name", "Device Standard Time"));
    for (size_t i = 0; i < name.size() && i < 31; ++i) info->StandardName[i] = name[i];
    return 1;  // TIME_ZONE_ID_STANDARD: the profiles keep no daylight saving
}

void WINAPI Sleep(DWORD milliseconds) {
    sim::Device& device = Dev();
    sim::Ms deadline = milliseconds == INFINITE ? sim::kNever : device.scheduler.Now() + milliseconds;
    // A sleeping thread may be made ready by nothing but its deadline; recheck.
    do {
        device.scheduler.Block(deadline);
    } while (deadline != sim::kNever && device.scheduler.Now() < deadline);
    if (deadline == sim::kNever)
        for (;;) device.scheduler.Block();
}

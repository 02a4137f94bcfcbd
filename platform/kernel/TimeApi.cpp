// The virtual clock as programs see it: the tick count, milliseconds of
// running time since boot (wrapping at 2^32, standing still while the device
// is suspended), and the system time, which goes on through a suspend and
// jumps when the clock is set.
#include <cstdio>

#include "kernel/SystemTime.h"
#include "sim/Device.h"

namespace sim {

namespace {
constexpr uint64_t kUnitsPerDay = 86400ull * 1000 * kFileTimeUnitsPerMs;
// 400 years of 365 days and 97 leap days.
constexpr int64_t kDaysPer400Years = 146097;

constexpr bool IsLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }
constexpr int DaysInMonth(int year, int month) {
    constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeap(year) ? 29 : days[month - 1];
}
// Counts from year 1, so callers subtract two results: 485 through 2000 less 388 through 1600
// leaves the 97 leap years of 1601 to 2000.
constexpr int64_t LeapYearsThrough(int64_t year) { return year / 4 - year / 100 + year / 400; }

// Days from 1601-01-01 to the given date.
constexpr int64_t DaysFrom1601(int year, int month, int day) {
    // For 2001-01-01 this is 400 * 365 + 97 = 146097; the year's own leap day comes in through
    // DaysInMonth below.
    int64_t days = (year - 1601) * 365ll + LeapYearsThrough(year - 1) - LeapYearsThrough(1600);
    for (int m = 1; m < month; ++m) days += DaysInMonth(year, m);
    return days + day - 1;
}
// Ties the day count written out in SystemTime.h to the calendar arithmetic here, so that neither
// can change alone.
static_assert(DaysFrom1601(30828, 1, 1) * kUnitsPerDay - 1 == kLastFileTime);
static_assert(DaysFrom1601(1601 + 400, 1, 1) == kDaysPer400Years);

// fileTime is within the range.
void FromFileTime(uint64_t fileTime, SYSTEMTIME* time) {
    // Splits the time into whole days and milliseconds of the day; units below a millisecond are
    // dropped, as SYSTEMTIME has no field for them.
    uint64_t days = fileTime / kUnitsPerDay;
    uint64_t msOfDay = (fileTime % kUnitsPerDay) / kFileTimeUnitsPerMs;
    // Sunday is 0, so day 0 gives 1 and day 6, the first Sunday, gives 0.
    time->wDayOfWeek = static_cast<WORD>((days + 1) % 7);  // 1601-01-01 was a Monday
    // Whole 400-year cycles first, so that a far year costs no more than a near one.
    int year = 1601 + static_cast<int>(days / kDaysPer400Years) * 400;
    days %= kDaysPer400Years;
    // Takes off whole years while they fit, at most 399 of them after the cycles. Day 365 of a
    // common year is already day 0 of the next.
    for (;;) {
        int length = IsLeap(year) ? 366 : 365;
        if (days < static_cast<uint64_t>(length)) break;
        days -= length;
        ++year;
    }
    int month = 1;
    // Day 59 of a common year loses 31 and then 28, which leaves day 0 of month 3: 1 March.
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

// The bias is what must be added to local time to get UTC. One hour ahead of UTC it is -60
// minutes, or -36,000,000,000 units, and subtracting that moves local time forward.
WideTime BiasUnits(const Device& device) {
    return static_cast<WideTime>(device.TimeZoneBiasMinutes()) * 60 * 1000 * kFileTimeUnitsPerMs;
}

// Local time is UTC less the bias; near the ends of the range it stops there.
uint64_t LocalFileTimeNow(const Device& device) {
    WideTime local = static_cast<WideTime>(device.FileTimeNow()) - BiasUnits(device);
    if (local < 0) return 0;
    return InSystemTimeRange(local) ? static_cast<uint64_t>(local) : kLastFileTime;
}

bool SetClockTo(Device& device, WideTime wanted) {
    if (!InSystemTimeRange(wanted)) return false;
    // The clock is moved by a signed difference in whole milliseconds; a remainder below one is
    // cut off towards zero, so the new time can miss the wanted one by less than a millisecond.
    WideTime delta = (wanted - static_cast<WideTime>(device.FileTimeNow())) / kFileTimeUnitsPerMs;
    // A refusal by MoveClockAs reaches the program as ERROR_INVALID_PARAMETER, like a moment out
    // of range.
    return device.MoveClockAs(device.ActorLabel(), static_cast<int64_t>(delta));
}

uint64_t FromFileTimeRecord(const FILETIME& fileTime) {
    return (static_cast<uint64_t>(fileTime.dwHighDateTime) << 32) | fileTime.dwLowDateTime;
}

void ToFileTimeRecord(uint64_t value, FILETIME* fileTime) {
    fileTime->dwLowDateTime = static_cast<DWORD>(value);
    fileTime->dwHighDateTime = static_cast<DWORD>(value >> 32);
}

BOOL InvalidParameter() {
    SetLastError(ERROR_INVALID_PARAMETER);
    return FALSE;
}
}  // namespace

bool ToFileTime(const SYSTEMTIME& time, uint64_t* fileTime) {
    // The month must be tested before DaysInMonth, which uses it as a table index. 2000-02-29
    // passes and 2001-02-29 does not. wDayOfWeek is not looked at, and on failure the output stays
    // untouched.
    if (time.wYear < 1601 || time.wYear > 30827 || time.wMonth < 1 || time.wMonth > 12 || time.wDay < 1 ||
        time.wDay > DaysInMonth(time.wYear, time.wMonth) || time.wHour > 23 || time.wMinute > 59 ||
        time.wSecond > 59 || time.wMilliseconds > 999)
        return false;
    uint64_t ms = static_cast<uint64_t>(DaysFrom1601(time.wYear, time.wMonth, time.wDay)) * 86400000ull +
                  time.wHour * 3600000ull + time.wMinute * 60000ull + time.wSecond * 1000ull + time.wMilliseconds;
    *fileTime = ms * kFileTimeUnitsPerMs;
    return true;
}

bool ParseUtcMoment(const std::string& text, uint64_t* fileTime) {
    SYSTEMTIME time{};
    unsigned year, month, day, hour = 0, minute = 0, second = 0;
    int fields = std::sscanf(text.c_str(), "%u-%u-%u %u:%u:%u", &year, &month, &day, &hour, &minute, &second);
    // The date is required, and time fields that are left out stay 0. Values too wide for a WORD
    // are refused before the casts, which would turn year 67537 into 2001.
    if (fields < 3 || year > 0xFFFF || month > 0xFFFF || day > 0xFFFF || hour > 0xFFFF || minute > 0xFFFF ||
        second > 0xFFFF)
        return false;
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
    // The cast makes the count wrap. Reboot sets tickAtBoot to minus the running time: at 5000 it
    // is 2^32 - 5000, and the sum starts again at 0.
    return static_cast<DWORD>(device.tickAtBoot + device.scheduler.Now());
}

void WINAPI GetSystemTime(LPSYSTEMTIME time) { sim::FromFileTime(Dev().FileTimeNow(), time); }

void WINAPI GetLocalTime(LPSYSTEMTIME time) { sim::FromFileTime(sim::LocalFileTimeNow(Dev()), time); }

BOOL WINAPI SetSystemTime(const SYSTEMTIME* time) {
    uint64_t wanted;
    // The order matters: wanted has a value only once ToFileTime has succeeded.
    if (time == nullptr || !sim::ToFileTime(*time, &wanted) || !sim::SetClockTo(Dev(), wanted))
        return sim::InvalidParameter();
    return TRUE;
}

// A local time whose UTC lies outside the range is refused like a bad field.
BOOL WINAPI SetLocalTime(const SYSTEMTIME* time) {
    uint64_t wanted;
    if (time == nullptr || !sim::ToFileTime(*time, &wanted)) return sim::InvalidParameter();
    sim::Device& device = Dev();
    // UTC is local time plus the bias: with -60, 12:00 local sets the clock to 11:00 UTC. The sum
    // is made in WideTime, so it may leave the range and still be refused correctly.
    if (!sim::SetClockTo(device, static_cast<sim::WideTime>(wanted) + sim::BiasUnits(device)))
        return sim::InvalidParameter();
    return TRUE;
}

BOOL WINAPI SystemTimeToFileTime(const SYSTEMTIME* time, LPFILETIME fileTime) {
    uint64_t value;
    if (time == nullptr || fileTime == nullptr || !sim::ToFileTime(*time, &value)) return sim::InvalidParameter();
    sim::ToFileTimeRecord(value, fileTime);
    return TRUE;
}

BOOL WINAPI FileTimeToSystemTime(const FILETIME* fileTime, LPSYSTEMTIME time) {
    if (fileTime == nullptr || time == nullptr) return sim::InvalidParameter();
    uint64_t value = sim::FromFileTimeRecord(*fileTime);
    // FromFileTime relies on this check: a later year is outside what it is written for.
    if (value > sim::kLastFileTime) return sim::InvalidParameter();
    sim::FromFileTime(value, time);
    return TRUE;
}

BOOL WINAPI FileTimeToLocalFileTime(const FILETIME* fileTime, LPFILETIME localFileTime) {
    if (fileTime == nullptr || localFileTime == nullptr) return sim::InvalidParameter();
    sim::WideTime local = static_cast<sim::WideTime>(sim::FromFileTimeRecord(*fileTime)) - sim::BiasUnits(Dev());
    // A result out of range is refused here, whereas LocalFileTimeNow stops at the end of the
    // range. File time 0 with a bias of 60 would be an hour before 1601 and fails.
    if (!sim::InSystemTimeRange(local)) return sim::InvalidParameter();
    sim::ToFileTimeRecord(static_cast<uint64_t>(local), localFileTime);
    return TRUE;
}

DWORD WINAPI GetTimeZoneInformation(LPTIME_ZONE_INFORMATION info) {
    if (info == nullptr) return 0xFFFFFFFFu;
    *info = TIME_ZONE_INFORMATION{};
    sim::Device& device = Dev();
    info->Bias = static_cast<LONG>(device.TimeZoneBiasMinutes());
    std::wstring name = sim::Widen(device.profile.Get("clock", "zone_name", "Device Standard Time"));
    // The name is cut to 31 characters; the structure was cleared above, so the last element stays
    // 0 and ends the string.
    for (size_t i = 0; i < name.size() && i < 31; ++i) info->StandardName[i] = name[i];
    return 1;  // TIME_ZONE_ID_STANDARD: the profiles keep no daylight saving
}

void WINAPI Sleep(DWORD milliseconds) {
    sim::Device& device = Dev();
    // Running time, so a suspend lengthens the sleep by the time spent asleep. For 0 the deadline
    // is now: other ready threads run first and the clock does not move.
    sim::Ms deadline = milliseconds == INFINITE ? sim::kNever : device.scheduler.Now() + milliseconds;
    // A sleeping thread may be made ready by nothing but its deadline; recheck.
    do {
        device.scheduler.Block(deadline);
    } while (deadline != sim::kNever && device.scheduler.Now() < deadline);
    if (deadline == sim::kNever)
        for (;;) device.scheduler.Block();
}

/*
 * Turns durations, moments and raw battery temperatures into localised text in a buffer the caller
 * owns. FormatTimeAgo measures the gap between a moment and the local clock and hands it to
 * FormatDuration, which joins day, hour and minute parts. The duration and moment functions empty
 * the buffer before they try anything, so a failed conversion leaves an empty text;
 * FormatTemperature reports failure instead.
 */
#include "service/windows/UptimeTexts.h"

#include <wchar.h>

#include "config/CheckedFormat.h"
#include "config/WideText.h"

enum {
    MS_PER_MINUTE = 60000,
    PART_CHARS = 32,
    MOMENT_PART_CHARS = 32,
    HIGHEST_PLAUSIBLE_RAW = 100,
    FAHRENHEIT_SCALE = 1,
    FILETIME_UNITS_PER_MS = 10000,
    MOST_DAYS = 0x7FFFFFFF
};

enum {
    STR_DAYS = 730,
    STR_HOURS = 731,
    STR_MINUTES = 732,
    STR_AGO = 740,
    STR_TODAY_AT = 750,
    STR_DATE_AT = 751,
    STR_CELSIUS = 761,
    STR_FAHRENHEIT = 762
};

static void AppendPart(WCHAR* out, int capacity, WORD number, int count) {
    WCHAR part[PART_CHARS];
    FormatArg arg = IntegerArg(count);
    FormatString(part, PART_CHARS, number, &arg, 1);
    AppendBounded(out, capacity, part);
}

// 90,061,000 ms is 1501 whole minutes, so 25 hours and 1 day: the parts are 1 day and 1 hour, plus
// 1 minute with MINUTES_ALWAYS. Anything under a minute gives 0 minutes.
void FormatDuration(WCHAR* out, int capacity, ULONGLONG ms, MinutesShown minutes) {
    if (capacity <= 0) return;
    out[0] = 0;
    ULONGLONG totalMinutes = ms / MS_PER_MINUTE;
    ULONGLONG hours = totalMinutes / 60;
    ULONGLONG days = hours / 24;
    if (days > 0) AppendPart(out, capacity, STR_DAYS, days > MOST_DAYS ? MOST_DAYS : static_cast<int>(days));
    // From a day on the hours appear even when they are 0, so exactly 24 hours gives 1 day and 0
    // hours.
    if (days > 0 || hours > 0) AppendPart(out, capacity, STR_HOURS, static_cast<int>(hours % 24));
    if (days == 0 || minutes == MINUTES_ALWAYS) AppendPart(out, capacity, STR_MINUTES, static_cast<int>(totalMinutes % 60));
    // The parts carry the space that parts them; the last one needs none.
    int length = TextLength(out);
    while (length > 0 && out[length - 1] == L' ') out[--length] = 0;
}

// Joins the two halves into one count of 100 ns units, so that two times can be subtracted; false
// for a date that does not exist.
static bool FileTimeOf(const SYSTEMTIME* time, ULONGLONG* value) {
    FILETIME file;
    if (!SystemTimeToFileTime(time, &file)) return false;
    *value = (static_cast<ULONGLONG>(file.dwHighDateTime) << 32) | file.dwLowDateTime;
    return true;
}

void FormatTimeAgo(WCHAR* out, int capacity, const SYSTEMTIME* moment) {
    if (capacity <= 0) return;
    out[0] = 0;
    SYSTEMTIME now;
    GetLocalTime(&now);
    ULONGLONG from = 0, to = 0;
    if (!FileTimeOf(moment, &from) || !FileTimeOf(&now, &to)) return;
    // The clock may have been set back since: such a moment is now.
    ULONGLONG ms = to > from ? (to - from) / FILETIME_UNITS_PER_MS : 0;
    WCHAR duration[PART_CHARS * 3];
    FormatDuration(duration, PART_CHARS * 3, ms, MINUTES_UNDER_A_DAY);
    FormatArg arg = TextArg(duration);
    FormatString(out, capacity, STR_AGO, &arg, 1);
}

void FormatMoment(WCHAR* out, int capacity, const SYSTEMTIME* moment) {
    if (capacity <= 0) return;
    out[0] = 0;
    WCHAR date[MOMENT_PART_CHARS], time[MOMENT_PART_CHARS], today[MOMENT_PART_CHARS];
    if (GetDateFormatW(0, DATE_SHORTDATE, moment, NULL, date, MOMENT_PART_CHARS) == 0) return;
    if (GetTimeFormatW(0, TIME_NOSECONDS, moment, NULL, time, MOMENT_PART_CHARS) == 0) return;
    SYSTEMTIME now;
    GetLocalTime(&now);
    // With no text for today the comparison fails, and the moment gets its full date.
    if (GetDateFormatW(0, DATE_SHORTDATE, &now, NULL, today, MOMENT_PART_CHARS) == 0) today[0] = 0;
    if (wcscmp(date, today) == 0) {
        FormatArg arg = TextArg(time);
        FormatString(out, capacity, STR_TODAY_AT, &arg, 1);
    } else {
        FormatArg args[2] = {TextArg(date), TextArg(time)};
        FormatString(out, capacity, STR_DATE_AT, args, 2);
    }
}

bool FormatTemperature(WCHAR* out, int capacity, LONG raw, const BatterySettings* settings) {
    if (raw == 0 || raw > HIGHEST_PLAUSIBLE_RAW || raw < -HIGHEST_PLAUSIBLE_RAW) return false;
    int span = settings->Temp100C - settings->Temp0C;
    // A calibration without a span says nothing about the temperature.
    if (span == 0) return false;
    // The raw value is placed on the line through the two calibration points: with Temp0C 10 and
    // Temp100C 60, a raw 20 is (20 - 10) * 100 / 50 = 20 degrees Celsius, or 68 Fahrenheit.
    double celsius = (raw - settings->Temp0C) * 100.0 / span;
    FormatArg arg = RealArg(settings->TempScale == FAHRENHEIT_SCALE ? celsius * 1.8 + 32.0 : celsius);
    FormatString(out, capacity, settings->TempScale == FAHRENHEIT_SCALE ? STR_FAHRENHEIT : STR_CELSIUS, &arg, 1);
    return true;
}

// The texts of the uptime window: durations, how long ago a moment was, the
// moment itself and the battery's temperature, in the language's own words.
#ifndef MORVIK_SERVICE_WINDOWS_UPTIMETEXTS_H
#define MORVIK_SERVICE_WINDOWS_UPTIMETEXTS_H

#include "MorvikPlatform.h"
#include "service/windows/UptimeTracking.h"

// Under a day the minutes are always shown; from a day on only when asked.
enum MinutesShown { MINUTES_UNDER_A_DAY, MINUTES_ALWAYS };

// Days, hours and minutes of a millisecond count. The count is 64 bits wide,
// so that a moment more than 49 days ago still comes out right.
void FormatDuration(WCHAR* out, int capacity, ULONGLONG ms, MinutesShown minutes);
// How long ago a local time was, from now; a moment ahead of the clock is now.
// Empty when the moment is no valid time.
void FormatTimeAgo(WCHAR* out, int capacity, const SYSTEMTIME* moment);
// The time alone for a moment of today, else its date and time. Empty when
// the moment cannot be formatted.
void FormatMoment(WCHAR* out, int capacity, const SYSTEMTIME* moment);
// The temperature in the configured scale; false (out untouched) for a
// reading that is missing or implausible, and for a calibration that gives
// 0 and 100 degrees the same raw value.
bool FormatTemperature(WCHAR* out, int capacity, LONG raw, const BatterySettings* settings);

#endif

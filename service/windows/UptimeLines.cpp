/*
 * Builds the list of label and value texts for the uptime window and notes whether anything in it
 * differs from the last build. BuildUptimeLines restarts the count but leaves the old texts in
 * place, and AddUptimeLine compares each new text with the one stored at the same position. The
 * battery figures come from the driver or, failing that, from the statistics; the durations and
 * moments come from the uptime record. The lines must therefore be cleared once before the first
 * build and not between builds.
 */
#include "service/windows/UptimeLines.h"

#include <string.h>
#include <wchar.h>

#include "config/CheckedFormat.h"
#include "config/LanguageFile.h"
#include "config/WideText.h"
#include "service/windows/UptimeTexts.h"
#include "service/windows/UptimeTracking.h"

enum {
    STR_BATTERY = 710,
    STR_FULL = 711,
    STR_CHARGING = 712,
    STR_ON_BATTERY = 713,
    STR_LAST_FULL_CHARGE = 720,
    STR_SINCE_FULL_CHARGE = 721,
    STR_ESTIMATED_TOTAL = 722,
    STR_ESTIMATED_REMAINING = 723,
    STR_LAST_RESTART = 724,
    STR_UPTIME = 725,
    STR_TEMPERATURE = 760,
    STR_VOLTAGE = 770,
    STR_VOLTS = 771,
    STR_DISCHARGE_CURRENT = 780,
    STR_CHARGE_CURRENT = 781,
    STR_MILLIAMPERES = 782
};

// Limits for a believable reading: voltages of 10000 mV or more and currents above 3000 mA are not
// shown.
enum { FLAGS_ONLY_SENSOR = 1, VOLTAGE_BELOW_MV = 10000, CURRENT_UP_TO_MA = 3000, HIGHEST_LEVEL = 100 };

static const WCHAR kSeparator[] = L"-";

// The value decides first, so a line with an empty label but a value, such as the time below a
// moment, is still a value line.
UptimeLineKind KindOfLine(const UptimeLine* line) {
    if (line->value[0] != 0) return UPTIME_VALUE_LINE;
    return wcscmp(line->label, kSeparator) == 0 ? UPTIME_SEPARATOR : UPTIME_TITLE_LINE;
}

// Zeroed memory makes each text an empty string, which the comparison in the first build needs.
void ClearUptimeLines(UptimeLines* lines) { memset(lines, 0, sizeof(*lines)); }

// Only ever raises the flag; an equal text must not lower it again after an earlier line changed.
static void Keep(WCHAR* stored, const WCHAR* fresh, int capacity, bool* changed) {
    if (wcscmp(stored, fresh) == 0) return;
    CopyBounded(stored, fresh, capacity);
    *changed = true;
}

void AddUptimeLine(UptimeLines* lines, const WCHAR* label, const WCHAR* value) {
    if (lines->count >= MAX_UPTIME_LINES) return;
    UptimeLine* line = &lines->lines[lines->count];
    // Compared as they will be stored, so that a text too long for its field
    // does not count as changed at every refresh.
    WCHAR bounded[UPTIME_LABEL_CHARS];
    // One buffer serves both texts, as the label field is the longer of the two.
    CopyBounded(bounded, label, UPTIME_LABEL_CHARS);
    Keep(line->label, bounded, UPTIME_LABEL_CHARS, &lines->changed);
    CopyBounded(bounded, value != NULL ? value : L"", UPTIME_VALUE_CHARS);
    Keep(line->value, bounded, UPTIME_VALUE_CHARS, &lines->changed);
    ++lines->count;
}

static void AddSeparator(UptimeLines* lines) { AddUptimeLine(lines, kSeparator, NULL); }

// What the window shows of the battery: the driver's reading now where it
// can be used, otherwise the last one the statistics took.
struct BatteryReading {
    int level;
    LONG voltage;      // mV
    LONG current;      // mA
    LONG temperature;  // raw
};

static BatteryReading ReadBattery(const BatterySettings* settings, const BatteryState* state) {
    // Filled from the statistics first, so that each early return gives one complete reading and
    // not a mix of two sources.
    BatteryReading reading = {state->level, state->voltage, state->current, state->temperature};
    // A flags-only sensor has no percentage to read; its level is the statistics' own.
    if (settings->ChargeSensor == FLAGS_ONLY_SENSOR) return reading;
    SYSTEM_POWER_STATUS_EX2 status;
    memset(&status, 0, sizeof(status));
    // FALSE accepts the power information the system already holds instead of asking the driver
    // for new values.
    if (GetSystemPowerStatusEx2(&status, sizeof(status), FALSE) == 0) return reading;
    // An unknown percentage is reported as 255, so the upper limit catches it too.
    if (status.BatteryFlag == BATTERY_FLAG_UNKNOWN || status.BatteryLifePercent > HIGHEST_LEVEL) return reading;
    reading.level = status.BatteryLifePercent;
    reading.voltage = static_cast<LONG>(status.BatteryVoltage);
    reading.current = static_cast<LONG>(status.BatteryCurrent);
    reading.temperature = static_cast<LONG>(status.BatteryTemperature);
    return reading;
}

static void AddFormatted(UptimeLines* lines, WORD label, WORD format, FormatArg arg) {
    WCHAR value[UPTIME_VALUE_CHARS];
    FormatString(value, UPTIME_VALUE_CHARS, format, &arg, 1);
    AddUptimeLine(lines, GetString(label), value);
}

static void AddBatteryLines(UptimeLines* lines, const BatterySettings* settings, const BatteryState* state) {
    BatteryReading reading = ReadBattery(settings, state);
    // Before the first usable reading there is no level to show.
    if (reading.level <= HIGHEST_LEVEL) {
        // Full is tested before charging, because a full battery is also on external power.
        WORD format = state->fullyCharged ? STR_FULL : state->onAC ? STR_CHARGING : STR_ON_BATTERY;
        AddFormatted(lines, STR_BATTERY, format, IntegerArg(reading.level));
    }
    // Zero counts as no reading. The limit applies to both signs, and 3700 mV is shown as 3.7
    // volts.
    if (reading.voltage != 0 && reading.voltage < VOLTAGE_BELOW_MV && reading.voltage > -VOLTAGE_BELOW_MV)
        AddFormatted(lines, STR_VOLTAGE, STR_VOLTS, RealArg(reading.voltage * 0.001));
    // The sign is dropped because the label tells the direction, which is chosen from the charger
    // state and not from the driver's sign.
    LONG current = reading.current < 0 ? -reading.current : reading.current;
    if (current != 0 && current <= CURRENT_UP_TO_MA) {
        WORD label = state->onAC && !state->fullyCharged ? STR_CHARGE_CURRENT : STR_DISCHARGE_CURRENT;
        AddFormatted(lines, label, STR_MILLIAMPERES, IntegerArg(static_cast<int>(current)));
    }
    WCHAR value[UPTIME_VALUE_CHARS];
    // When no temperature text can be made, the line is left out.
    if (FormatTemperature(value, UPTIME_VALUE_CHARS, reading.temperature, settings))
        AddUptimeLine(lines, GetString(STR_TEMPERATURE), value);
}

static void AddDuration(UptimeLines* lines, WORD label, DWORD ms, MinutesShown minutes) {
    WCHAR value[UPTIME_VALUE_CHARS];
    FormatDuration(value, UPTIME_VALUE_CHARS, ms, minutes);
    AddUptimeLine(lines, GetString(label), value);
}

// The moment, and below it how long ago it was.
static void AddMoment(UptimeLines* lines, WORD label, const SYSTEMTIME* moment) {
    WCHAR value[UPTIME_VALUE_CHARS];
    FormatMoment(value, UPTIME_VALUE_CHARS, moment);
    AddUptimeLine(lines, GetString(label), value);
    FormatTimeAgo(value, UPTIME_VALUE_CHARS, moment);
    // The empty label puts the elapsed time in the value column, directly below the moment it
    // belongs to.
    AddUptimeLine(lines, L"", value);
}

void BuildUptimeLines(UptimeLines* lines) {
    const BatterySettings* settings = CurrentBatterySettings();
    const BatteryState* state = CurrentBatteryState();
    const UptimeRecord* record = CurrentUptimeRecord();
    // Kept for the comparison at the end: going from 12 lines to 10 equal ones, no text comparison
    // would notice a difference.
    int before = lines->count;
    lines->count = 0;
    lines->changed = false;
    AddBatteryLines(lines, settings, state);
    BatteryEstimate estimate;
    bool estimated = EstimateBatteryLife(&estimate);
    if (!state->fullyCharged) {
        // The separator sets the charge block apart only when estimates will follow in it.
        if (estimated) AddSeparator(lines);
        AddMoment(lines, STR_LAST_FULL_CHARGE, &record->lastFullCharge);
        AddDuration(lines, STR_SINCE_FULL_CHARGE, record->sinceFullCharge, MINUTES_ALWAYS);
    }
    // An estimate is no better than its hour once it runs to days.
    if (estimated) {
        AddDuration(lines, STR_ESTIMATED_TOTAL, estimate.total, MINUTES_UNDER_A_DAY);
        // For a full battery the lines since the last charge and the remaining time are left out,
        // and only the estimated total is shown.
        if (!state->fullyCharged) AddDuration(lines, STR_ESTIMATED_REMAINING, estimate.remaining, MINUTES_UNDER_A_DAY);
    }
    // A year of zero means that no restart has been recorded.
    if (record->lastRestart.wYear != 0) {
        AddSeparator(lines);
        AddMoment(lines, STR_LAST_RESTART, &record->lastRestart);
        AddDuration(lines, STR_UPTIME, record->sinceRestart, MINUTES_ALWAYS);
    }
    // Lines that fell away at the end change the window as much as changed ones.
    if (lines->count != before) lines->changed = true;
}

/*
 * Holds the rules that turn battery readings and elapsed time into the uptime statistics, working
 * only on the records passed in. A reading is first taken into the battery state, and then the
 * discharge profile is updated from it, with the level from before that reading. Each profile step
 * holds how long the battery stayed at one level before falling to a lower one, marked with the
 * charge cycle that measured it. The estimate averages these steps. Time sums stop at a largest
 * value instead of wrapping.
 */
#include "service/windows/UptimeRules.h"

namespace {

// Some drivers tell a full battery on the charger by this flag alone.
enum { FULL_ON_CHARGER_FLAG = BATTERY_FLAG_CRITICAL | BATTERY_FLAG_CHARGING };

// The highest flag set wins, so a reading with both the high and the low flag counts as 100.
int LevelFromFlags(BYTE flag) {
    if (flag & BATTERY_FLAG_HIGH) return 100;
    if (flag & BATTERY_FLAG_LOW) return 50;
    if (flag & BATTERY_FLAG_CRITICAL) return 10;
    return LEVEL_UNUSABLE;
}

bool IsFullyCharged(const BatterySettings* settings, BYTE flag, int level, bool onAC) {
    if (!onAC || level != 100) return false;
    // This sensor kind needs exactly the two flags together; for the others a battery at 100 is
    // full once the charging flag is gone.
    if (settings->ChargeSensor == 2) return flag == FULL_ON_CHARGER_FLAG;
    return (flag & BATTERY_FLAG_CHARGING) == 0;
}

// Searches from the end, so that the most recently added of several equal steps is found.
LevelStep* LastStepOf(UptimeRecord* record, int from, int to) {
    for (DWORD i = record->stepCount; i > 0; --i) {
        LevelStep* step = &record->steps[i - 1];
        if (step->from == from && step->to == to) return step;
    }
    return NULL;
}

// Null when the step is new and the table is full; the caller then drops the measurement.
LevelStep* StepFor(UptimeRecord* record, int from, int to) {
    LevelStep* step = LastStepOf(record, from, to);
    if (step != NULL || record->stepCount >= MAX_LEVEL_STEPS) return step;
    step = &record->steps[record->stepCount++];
    step->cycle = record->cycle;
    step->from = static_cast<signed char>(from);
    step->to = static_cast<signed char>(to);
    step->duration = 0;
    return step;
}

// What an earlier discharge measured above the level reached now, this one
// has measured again (or passed too fast to measure).
void RemoveOlderStepsAbove(UptimeRecord* record, int level) {
    // Compacts in place, which works because the write position never passes the read position. At
    // level 60, a 70 to 60 step of an older cycle goes, while its 60 to 50 step stays for the
    // estimate.
    DWORD kept = 0;
    for (DWORD i = 0; i < record->stepCount; ++i) {
        const LevelStep& step = record->steps[i];
        if (step.cycle != record->cycle && step.from > level) continue;
        record->steps[kept++] = step;
    }
    // Frees the slots behind the kept steps of their old contents.
    for (DWORD i = kept; i < record->stepCount; ++i) record->steps[i] = LevelStep();
    record->stepCount = kept;
}

void RecordDrop(UptimeRecord* record, int from, int to) {
    if (record->timeAtLevel > SHORTEST_COUNTED_MS) {
        LevelStep* step = StepFor(record, from, to);
        if (step != NULL) {
            // The first measurement in a cycle replaces the older one. A second one in the same
            // cycle, after a partial recharge, is added: 10 minutes and then 5 make 15.
            if (step->cycle != record->cycle) {
                step->cycle = record->cycle;
                step->duration = 0;
            }
            step->duration = AddMs(step->duration, record->timeAtLevel);
        }
    }
    record->timeAtLevel = 0;
    // The step just updated carries the current cycle and survives. A level passed too quickly to
    // count still loses its older measurement.
    RemoveOlderStepsAbove(record, to);
}

void FullyCharged(UptimeRecord* record, const SYSTEMTIME* now) {
    // A battery left full on the charger gets here at each update. Since the time is reset each
    // time, updates that come more often than the threshold do not start new cycles.
    if (record->sinceFullCharge > SHORTEST_COUNTED_MS) record->cycle = NextChargeCycle(record->cycle);
    record->sinceFullCharge = 0;
    record->lastFullCharge = *now;
    record->timeAtLevel = 0;
}

DWORD SaturatedMs(double ms) {
    // Written as a negation so that a value that is not a number also gives the limit and does not
    // reach the cast.
    if (!(ms < static_cast<double>(LONGEST_MS))) return LONGEST_MS;
    return static_cast<DWORD>(ms);
}

}  // namespace

// Comparing with the room left avoids the overflow that adding first could cause; total must not
// be above the limit itself.
DWORD AddMs(DWORD total, DWORD more) { return more > LONGEST_MS - total ? LONGEST_MS : total + more; }

DWORD StepElapsedMs(DWORD lastTick, DWORD now) {
    // A tick count lower than the last one, as after the counter wraps, counts as no time, and so
    // does a gap too long to be one step.
    if (now < lastTick) return 0;
    DWORD elapsed = now - lastTick;
    return elapsed > LONGEST_STEP_MS ? 0 : elapsed;
}

WORD NextChargeCycle(WORD cycle) { return cycle >= LAST_CHARGE_CYCLE ? 0 : static_cast<WORD>(cycle + 1); }

void StartFreshRecord(UptimeRecord* record, const SYSTEMTIME* now) {
    *record = UptimeRecord();
    record->started = *now;
    record->lastFullCharge = *now;
}

void FollowBootCount(UptimeRecord* record, DWORD bootCount, const SYSTEMTIME* now) {
    if (record->bootCount == bootCount) return;
    // A stored count of zero means no boot was recorded before, so the first one seen is not taken
    // for a restart.
    if (record->bootCount != 0) record->lastRestart = *now;
    record->sinceRestart = 0;
    record->bootCount = bootCount;
}

// The time at the level is not added here; UpdateDischargeProfile does that, as it depends on the
// reading.
void AddRunningTime(UptimeRecord* record, BatteryState* battery, DWORD elapsedMs) {
    battery->sinceSave = AddMs(battery->sinceSave, elapsedMs);
    battery->sincePoll = AddMs(battery->sincePoll, elapsedMs);
    record->sinceFullCharge = AddMs(record->sinceFullCharge, elapsedMs);
    record->sinceRestart = AddMs(record->sinceRestart, elapsedMs);
}

void TakeBatteryReading(BatteryState* battery, const BatterySettings* settings,
                        const SYSTEM_POWER_STATUS_EX2* status, bool succeeded) {
    bool flagsOnly = settings->ChargeSensor == 1;
    // A sensor that gives only flags may report an unknown percentage and still be usable.
    bool valid = succeeded && status->BatteryFlag != BATTERY_FLAG_UNKNOWN &&
                 (status->BatteryLifePercent != BATTERY_PERCENTAGE_UNKNOWN || flagsOnly);
    int level = LEVEL_UNUSABLE;
    if (valid) level = flagsOnly ? LevelFromFlags(status->BatteryFlag) : status->BatteryLifePercent;
    battery->valid = valid && level <= 100;
    if (!battery->valid) {
        // After a failed reading the last usable level, voltage and current stay, and only the
        // valid flag tells that they are old.
        if (battery->level > 100) battery->level = LEVEL_UNUSABLE;
        return;
    }
    battery->level = static_cast<BYTE>(level);
    battery->current = static_cast<LONG>(status->BatteryCurrent);
    battery->voltage = static_cast<LONG>(status->BatteryVoltage);
    battery->temperature = static_cast<LONG>(status->BatteryTemperature);
    battery->onAC = status->ACLineStatus == AC_LINE_ONLINE;
    battery->fullyCharged = IsFullyCharged(settings, status->BatteryFlag, level, battery->onAC);
}

// Expects the battery state after the new reading and the level from before it. With 10 minutes at
// 80, one more minute elapsed and a new level of 79, 11 minutes go to the step from 80 to 79, and
// the time at the level starts again at zero.
void UpdateDischargeProfile(UptimeRecord* record, const BatteryState* battery, BYTE previousLevel, DWORD elapsedMs,
                            const SYSTEMTIME* now) {
    if (!battery->valid || battery->level > 100) return;
    int level = battery->level;
    if (level > previousLevel) record->timeAtLevel = 0;
    else if (!battery->onAC) record->timeAtLevel = AddMs(record->timeAtLevel, elapsedMs);
    // Comes after the elapsed time was added, so that the last interval counts for the level just
    // left. A previous level above 100 was unusable and makes no step.
    if (level < previousLevel && previousLevel <= 100) RecordDrop(record, previousLevel, level);
    if (battery->fullyCharged) FullyCharged(record, now);
}

// The start, restart and boot figures stay, as does the charge cycle number.
void ClearBatteryStatistics(UptimeRecord* record, const SYSTEMTIME* now) {
    record->lastFullCharge = *now;
    record->sinceFullCharge = 0;
    record->timeAtLevel = 0;
    for (int i = 0; i < MAX_LEVEL_STEPS; ++i) record->steps[i] = LevelStep();
    record->stepCount = 0;
}

// Steps of 10 minutes for one percent and 10 minutes for two percent average to 7.5 minutes per
// percent. From level 50 with a critical charge of 10, 40 percent remain, which gives 5 hours.
// False leaves the estimate untouched.
bool EstimateFromProfile(const UptimeRecord* record, int level, int criticalCharge, BatteryEstimate* estimate) {
    if (record->stepCount == 0 || level < 0 || level > 100) return false;
    // Every step falls by at least one percent: the file's reader and the
    // profile's update let no other step in.
    double sum = 0.0;
    for (DWORD i = 0; i < record->stepCount; ++i) {
        const LevelStep& step = record->steps[i];
        sum += static_cast<double>(step.duration) / (step.from - step.to);
    }
    double msPerPercent = sum / record->stepCount;
    double remaining = (level - criticalCharge) * msPerPercent;
    // At or below the critical charge the product is zero or negative, so the shortest estimate is
    // used before a cast to an unsigned type.
    estimate->remaining = remaining < SHORTEST_ESTIMATE_MS ? static_cast<DWORD>(SHORTEST_ESTIMATE_MS)
                                                           : SaturatedMs(remaining);
    estimate->total = AddMs(estimate->remaining, record->sinceFullCharge);
    return true;
}

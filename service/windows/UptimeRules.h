// The rules of the battery and running-time statistics as plain functions
// over the records: what a battery reading means, how running time and the
// discharge profile grow with each step, and the estimate made from the
// profile. The tracking feeds them the tick count, the driver's reading and
// the local time; the tests feed them directly.
#ifndef MORVIK_SERVICE_WINDOWS_UPTIMERULES_H
#define MORVIK_SERVICE_WINDOWS_UPTIMERULES_H

#include "service/windows/UptimeTracking.h"

enum {
    // A longer gap between two steps is a suspend, not running time.
    LONGEST_STEP_MS = 7000,
    // Time at a level that counts as a step of the profile, and running time
    // since the last full charge that makes a full battery a new cycle.
    SHORTEST_COUNTED_MS = 10000,
    SHORTEST_ESTIMATE_MS = 65000
};
const DWORD LONGEST_MS = 0xFFFFFFFF;

// Running times stop at the longest the file can hold rather than wrap
// round to a few minutes.
DWORD AddMs(DWORD total, DWORD more);
// The running time between two tick counts: 0 when the counter went back
// (it wrapped) or when the gap is too long to be anything but a suspend.
DWORD StepElapsedMs(DWORD lastTick, DWORD now);
WORD NextChargeCycle(WORD cycle);

// A fresh record: everything zero, started and last full charge now.
void StartFreshRecord(UptimeRecord* record, const SYSTEMTIME* now);
// A boot count other than the record's is a restart of the device, unless
// the record has none yet (its first run, or a device that keeps no count).
void FollowBootCount(UptimeRecord* record, DWORD bootCount, const SYSTEMTIME* now);
void AddRunningTime(UptimeRecord* record, BatteryState* battery, DWORD elapsedMs);
// Takes one reading of the driver (succeeded false: the call failed). An
// unusable reading clears valid and keeps the last usable level; with none
// yet the level says LEVEL_UNUSABLE.
void TakeBatteryReading(BatteryState* battery, const BatterySettings* settings,
                        const SYSTEM_POWER_STATUS_EX2* status, bool succeeded);
// The profile after a step of elapsedMs in which the level went from
// previousLevel to the battery's level.
void UpdateDischargeProfile(UptimeRecord* record, const BatteryState* battery, BYTE previousLevel, DWORD elapsedMs,
                            const SYSTEMTIME* now);
// Restarts the battery statistics; the cycle, the restart data and the start
// of the record stay.
void ClearBatteryStatistics(UptimeRecord* record, const SYSTEMTIME* now);
// False without steps or without a usable level.
bool EstimateFromProfile(const UptimeRecord* record, int level, int criticalCharge, BatteryEstimate* estimate);

#endif

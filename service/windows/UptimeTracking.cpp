/*
 * Keeps one process-wide set of battery settings, battery state and running-time record, and moves
 * it forward one step per UptimeTick. StartUptimeTracking has to come first, since it sets the
 * tick count that the first step is measured from. A step adds running time, polls the driver when
 * a reading is due, updates the discharge profile and saves the file from time to time. The rules
 * themselves live in UptimeRules; the code here supplies them with clock, driver and state.
 */
#include "service/windows/UptimeTracking.h"

#include "service/windows/BootCount.h"
#include "service/windows/UptimeFile.h"
#include "service/windows/UptimeRules.h"

// Whole seconds of running time past which the battery is read again (so
// every 6 s) and the file saved (every 31 s).
enum { POLL_AFTER_S = 5, SAVE_AFTER_S = 30 };

// The statistics live as long as the service, on its main thread.
struct UptimeTrackingState {
    BatterySettings settings;
    BatteryState battery;
    UptimeRecord record;
};
PROCESS_LOCAL(UptimeTrackingState, g_uptime);

static void ResetUptimeRecord() {
    UptimeTrackingState* state = g_uptime.Get();
    SYSTEMTIME now;
    GetLocalTime(&now);
    StartFreshRecord(&state->record, &now);
    state->battery.lastTick = GetTickCount();
    state->battery.sinceSave = 0;
    state->battery.sincePoll = 0;
    // Without a valid reading the next tick polls at once instead of waiting for the interval.
    state->battery.valid = false;
}

void StartUptimeTracking(const ButtonConfig* config) {
    UptimeTrackingState* state = g_uptime.Get();
    state->battery.fullyCharged = false;
    state->battery.valid = false;
    state->battery.level = LEVEL_NOT_READ;
    ApplyBatterySettings(config);
    ResetUptimeRecord();
    LoadUptimeFile(&state->record);
    SYSTEMTIME now;
    GetLocalTime(&now);
    // Comes after the load, because the boot count is compared with the one in the record.
    FollowBootCount(&state->record, ReadBootCount(), &now);
}

void ApplyBatterySettings(const ButtonConfig* config) {
    BatterySettings* settings = &g_uptime->settings;
    settings->ChargeSensor = config->ChargeSensor;
    settings->CriticalCharge = config->CriticalCharge;
    settings->Temp0C = config->Temp0C;
    settings->Temp100C = config->Temp100C;
    settings->TempScale = config->TempScale;
}

static void PollBattery(UptimeTrackingState* state) {
    state->battery.sincePoll = 0;
    SYSTEM_POWER_STATUS_EX2 status = SYSTEM_POWER_STATUS_EX2();
    // FALSE accepts the system's cached power status rather than making it query the driver
    // afresh.
    bool succeeded = GetSystemPowerStatusEx2(&status, sizeof(status), FALSE) != 0;
    TakeBatteryReading(&state->battery, &state->settings, &status, succeeded);
}

void UptimeTick() {
    UptimeTrackingState* state = g_uptime.Get();
    // Taken before the poll can change it; the profile needs the level on both sides of the step.
    BYTE previousLevel = state->battery.level;
    DWORD now = GetTickCount();
    DWORD elapsed = StepElapsedMs(state->battery.lastTick, now);
    AddRunningTime(&state->record, &state->battery, elapsed);
    // Moves on even when the gap counted as 0: after a 10 s suspend the next step is measured from
    // here, not from before the suspend.
    state->battery.lastTick = now;
    if (!state->battery.valid || state->battery.sincePoll / 1000 > POLL_AFTER_S) PollBattery(state);
    SYSTEMTIME localNow;
    GetLocalTime(&localNow);
    UpdateDischargeProfile(&state->record, &state->battery, previousLevel, elapsed, &localNow);
    // A failed save is tried again at the next step.
    if (state->battery.sinceSave / 1000 > SAVE_AFTER_S && SaveUptimeFile(&state->record))
        state->battery.sinceSave = 0;
}

bool EstimateBatteryLife(BatteryEstimate* estimate) {
    UptimeTrackingState* state = g_uptime.Get();
    return EstimateFromProfile(&state->record, state->battery.level, state->settings.CriticalCharge, estimate);
}

void ResetBatteryStatistics() {
    SYSTEMTIME now;
    GetLocalTime(&now);
    ClearBatteryStatistics(&g_uptime->record, &now);
}

// These point into the live state, so what they show changes with the next tick; copy what must
// stay the same.
const BatterySettings* CurrentBatterySettings() { return &g_uptime->settings; }
const BatteryState* CurrentBatteryState() { return &g_uptime->battery; }
const UptimeRecord* CurrentUptimeRecord() { return &g_uptime->record; }

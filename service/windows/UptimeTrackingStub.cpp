// TEMPORARY STUB, to be removed when the uptime tracking (UptimeTracking.cpp)
// arrives: it keeps no statistics at all, only the battery settings, so that
// the uptime window links and opens meanwhile.
#include "service/windows/UptimeTracking.h"

struct UptimeTrackingStubState {
    BatterySettings settings;
    BatteryState battery;
    UptimeRecord record;
};
PROCESS_LOCAL(UptimeTrackingStubState, g_uptimeStub);

void StartUptimeTracking(const ButtonConfig* config) {
    g_uptimeStub->battery.level = LEVEL_NOT_READ;
    ApplyBatterySettings(config);
}

void ApplyBatterySettings(const ButtonConfig* config) {
    BatterySettings* settings = &g_uptimeStub->settings;
    settings->ChargeSensor = config->ChargeSensor;
    settings->CriticalCharge = config->CriticalCharge;
    settings->Temp0C = config->Temp0C;
    settings->Temp100C = config->Temp100C;
    settings->TempScale = config->TempScale;
}

void UptimeTick() {}

bool EstimateBatteryLife(BatteryEstimate*) { return false; }

void ResetBatteryStatistics() {}

const BatterySettings* CurrentBatterySettings() { return &g_uptimeStub->settings; }
const BatteryState* CurrentBatteryState() { return &g_uptimeStub->battery; }
const UptimeRecord* CurrentUptimeRecord() { return &g_uptimeStub->record; }

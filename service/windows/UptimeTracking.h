// The battery and running-time statistics the service keeps while it runs,
// and the uptime file Morvik.uptime that carries them across restarts.
#ifndef MORVIK_SERVICE_WINDOWS_UPTIMETRACKING_H
#define MORVIK_SERVICE_WINDOWS_UPTIMETRACKING_H

#include "MorvikPlatform.h"
#include "config/ButtonConfig.h"

enum {
    UPTIME_FILE_VERSION = 1,
    UPTIME_RECORD_BYTES = 2116,
    UPTIME_FILE_BYTES = 2 + UPTIME_RECORD_BYTES,
    MAX_LEVEL_STEPS = 255,
    // A charge cycle number after this one starts again at 0.
    LAST_CHARGE_CYCLE = 0x7FF0,
    // Level 101: the reading could not be used; 255: no reading yet.
    LEVEL_UNUSABLE = 101,
    LEVEL_NOT_READ = 255
};

#define UPTIME_FILE_NAME L"Morvik.uptime"

struct BatterySettings {
    WORD ChargeSensor;  // 0 percentage, 1 flags only, 2 percentage with the 0x0C full flag
    WORD CriticalCharge;
    SHORT Temp0C;
    SHORT Temp100C;
    WORD TempScale;  // 1 Fahrenheit, otherwise Celsius
};

struct BatteryState {
    bool valid;
    BYTE level;
    bool fullyCharged;
    bool onAC;
    LONG voltage;      // mV
    LONG current;      // mA, negative while discharging
    LONG temperature;  // raw
    DWORD lastTick;
    DWORD sinceSave;  // ms
    DWORD sincePoll;  // ms
};

// One drop of the battery level: how long it stayed at from before falling to to.
struct LevelStep {
    WORD cycle;
    signed char from;
    signed char to;
    DWORD duration;  // ms
};

// The record after the file's version word. In memory only its fields count;
// the file is written and read field by field, little-endian.
struct UptimeRecord {
    WORD cycle;
    SYSTEMTIME started;
    SYSTEMTIME lastFullCharge;
    DWORD sinceFullCharge;  // ms of running time
    SYSTEMTIME lastRestart;  // all zero until a restart was seen
    DWORD sinceRestart;      // ms of running time
    DWORD bootCount;
    DWORD timeAtLevel;  // ms at the current level while discharging
    DWORD stepCount;
    LevelStep steps[MAX_LEVEL_STEPS];
};

struct BatteryEstimate {
    DWORD remaining;  // ms
    DWORD total;      // ms
};

void StartUptimeTracking(const ButtonConfig* config);
void ApplyBatterySettings(const ButtonConfig* config);
void UptimeTick();
// False when there are no steps to estimate from.
bool EstimateBatteryLife(BatteryEstimate* estimate);
void ResetBatteryStatistics();

// What the uptime window reads.
const BatterySettings* CurrentBatterySettings();
const BatteryState* CurrentBatteryState();
const UptimeRecord* CurrentUptimeRecord();

#endif

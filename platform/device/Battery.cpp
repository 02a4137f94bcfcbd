// The battery as the device's driver reports it (GetSystemPowerStatusEx2),
// and what the person does to it: plugging the charger in and out, and (for
// tests and scenarios) setting its level.
//
// The profile's [battery] section gives the charge at the first boot (level,
// percent), the fall per hour of running on battery (drain_per_hour), the
// rise per hour on the charger (charge_per_hour) and whether the driver gives
// a percentage at all (reports_percent; some devices give only the flags),
// the flag a full battery on the charger reports (full_flag; some drivers
// report an odd one), and what the readings are made from (capacity_mah,
// temperature).
#include <algorithm>
#include <cstddef>
#include <cstring>

#include "device/BatteryState.h"
#include "shell/ShellPaint.h"
#include "sim/Device.h"

// Programs pass sizeof of this record; the host's must be the device's.
static_assert(sizeof(SYSTEM_POWER_STATUS_EX2) == 56, "the device's record is 56 bytes");
static_assert(offsetof(SYSTEM_POWER_STATUS_EX2, BatteryLifeTime) == 4);
static_assert(offsetof(SYSTEM_POWER_STATUS_EX2, BackupBatteryFlag) == 13);
static_assert(offsetof(SYSTEM_POWER_STATUS_EX2, BackupBatteryLifeTime) == 16);
static_assert(offsetof(SYSTEM_POWER_STATUS_EX2, BatteryVoltage) == 24);
static_assert(offsetof(SYSTEM_POWER_STATUS_EX2, BatteryTemperature) == 44);
static_assert(offsetof(SYSTEM_POWER_STATUS_EX2, BatteryChemistry) == 52);

namespace sim::device {

namespace {

constexpr int64_t kUnitsPerPercent = 1000000;
constexpr int64_t kFull = 100 * kUnitsPerPercent;
constexpr int64_t kMsPerHour = 3600 * 1000;

int ProfileValue(Device& device, const char* key, int fallback, int low, int high) {
    long long value = device.profile.Int("battery", key, fallback);
    return static_cast<int>(std::clamp<long long>(value, low, high));
}

void MakeFromProfile(Device& device, BatteryState& battery) {
    battery.chargeAtMark = ProfileValue(device, "level", 80, 0, 100) * kUnitsPerPercent;
    battery.drainPerHour = ProfileValue(device, "drain_per_hour", 10, 0, 1000);
    battery.chargePerHour = ProfileValue(device, "charge_per_hour", 60, 0, 1000);
    battery.reportsPercent = device.profile.Bool("battery", "reports_percent", true);
    battery.fullFlag = ProfileValue(device, "full_flag", -1, -1, 255);
    battery.capacityMah = ProfileValue(device, "capacity_mah", 1200, 100, 10000);
    battery.temperature = ProfileValue(device, "temperature", 250, -200, 800);
    // The clocks start with the device's first boot, and so does the battery.
    battery.runningAtMark = 0;
    battery.elapsedAtMark = 0;
}

// A new mark at the charge the driver reports now, so that a plug or an
// unplug never changes the percentage shown.
void Mark(Device& device, int64_t charge) {
    BatteryState& battery = Battery(device);
    battery.chargeAtMark = charge;
    battery.runningAtMark = device.scheduler.Now();
    battery.elapsedAtMark = device.scheduler.Elapsed();
}

BYTE LevelFlags(int percent) {
    if (percent > 66) return BATTERY_FLAG_HIGH;
    if (percent < 5) return BATTERY_FLAG_CRITICAL;
    if (percent < 33) return BATTERY_FLAG_LOW;
    return 0;
}

}  // namespace

BatteryState& Battery(Device& device) {
    if (!device.battery) {
        device.battery = std::make_shared<BatteryState>();
        MakeFromProfile(device, *device.battery);
    }
    return *device.battery;
}

int64_t ChargeNow(Device& device) {
    BatteryState& battery = Battery(device);
    int64_t ms = battery.charger ? static_cast<int64_t>(device.scheduler.Elapsed() - battery.elapsedAtMark)
                                 : static_cast<int64_t>(device.scheduler.Now() - battery.runningAtMark);
    int64_t rate = battery.charger ? battery.chargePerHour : -battery.drainPerHour;
    return std::clamp<int64_t>(battery.chargeAtMark + rate * ms * kUnitsPerPercent / kMsPerHour, 0, kFull);
}

int BatteryPercent(Device& device) {
    int64_t charge = ChargeNow(device);
    bool up = Battery(device).charger;
    return static_cast<int>(up ? charge / kUnitsPerPercent : (charge + kUnitsPerPercent - 1) / kUnitsPerPercent);
}

SYSTEM_POWER_STATUS_EX2 BatteryStatus(Device& device) {
    const BatteryState& battery = Battery(device);
    int percent = BatteryPercent(device);
    SYSTEM_POWER_STATUS_EX2 status;
    std::memset(&status, 0, sizeof status);
    status.ACLineStatus = battery.charger ? AC_LINE_ONLINE : AC_LINE_OFFLINE;
    status.BatteryFlag = LevelFlags(percent);
    // On the charger a full battery is no longer charging.
    bool full = ChargeNow(device) >= kFull;
    if (battery.charger && !full) status.BatteryFlag |= BATTERY_FLAG_CHARGING;
    if (battery.charger && full && battery.fullFlag >= 0) status.BatteryFlag = static_cast<BYTE>(battery.fullFlag);
    status.BatteryLifePercent = battery.reportsPercent ? static_cast<BYTE>(percent) : BATTERY_PERCENTAGE_UNKNOWN;
    // The driver makes no estimates and has no backup battery to tell of.
    status.BatteryLifeTime = BATTERY_LIFE_UNKNOWN;
    status.BatteryFullLifeTime = BATTERY_LIFE_UNKNOWN;
    status.BackupBatteryFlag = BATTERY_FLAG_UNKNOWN;
    status.BackupBatteryLifePercent = BATTERY_PERCENTAGE_UNKNOWN;
    status.BackupBatteryLifeTime = BATTERY_LIFE_UNKNOWN;
    status.BackupBatteryFullLifeTime = BATTERY_LIFE_UNKNOWN;
    status.BatteryChemistry = BATTERY_CHEMISTRY_LION;
    FillBatteryReadings(device, status);
    return status;
}

}  // namespace sim::device

namespace sim {

void Device::SetBatteryLevel(int percent) {
    percent = std::clamp(percent, 0, 100);
    device::Battery(*this);
    device::Mark(*this, percent * device::kUnitsPerPercent);
    LogAs("person", "battery-set", "level=" + std::to_string(percent));
    shell::ShowPowerChange(*this);
}

void Device::PlugCharger(bool plugged) {
    int percent = device::BatteryPercent(*this);
    device::Battery(*this).charger = plugged;
    device::Mark(*this, percent * device::kUnitsPerPercent);
    LogAs("person", "charger", std::string("state=") + (plugged ? "plugged" : "unplugged") +
                                   " level=" + std::to_string(percent));
    shell::ShowPowerChange(*this);
}

}  // namespace sim

DWORD WINAPI GetSystemPowerStatusEx2(PSYSTEM_POWER_STATUS_EX2 status, DWORD length, BOOL) {
    sim::Device& device = sim::Dev();
    if (status == nullptr || length == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (device.faults.Fire("GetSystemPowerStatusEx2", "battery")) {
        SetLastError(ERROR_GEN_FAILURE);
        return 0;
    }
    SYSTEM_POWER_STATUS_EX2 record = sim::device::BatteryStatus(device);
    // A caller of an older, shorter record gets its part.
    DWORD copied = std::min<DWORD>(length, sizeof record);
    std::memcpy(status, &record, copied);
    return copied;
}

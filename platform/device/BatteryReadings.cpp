// The battery's voltage, current and temperature as the driver measures them,
// made from the charge and the charger so that they agree with the level:
// a lithium-ion cell runs from 3.6 V empty to 4.2 V full, the charger lifts it
// while it pushes current in, and a charging cell is warmer. The current is
// what the profile's rates mean for the cell's capacity: 10 % an hour of a
// 1200 mAh cell is 120 mA.
#include <algorithm>

#include "device/BatteryState.h"
#include "sim/Device.h"

namespace sim::device {
namespace {

constexpr int kEmptyMv = 3600;
constexpr int kFullMv = 4200;
constexpr int kChargingLiftMv = 80;   // the charger's voltage over the cell's own
constexpr int kChargingWarmth = 50;   // tenths of a degree a charging cell gains
constexpr int kFullWarmth = 20;       // still warm from charging while it tops up

int VoltageMv(int64_t charge, bool charging) {
    int resting = kEmptyMv + static_cast<int>((kFullMv - kEmptyMv) * charge / (100 * 1000000ll));
    return charging ? std::min(resting + kChargingLiftMv, kFullMv) : resting;
}

// Signed: negative while the device draws on the battery.
int CurrentMa(const BatteryState& battery, bool charging) {
    if (!battery.charger) return -battery.capacityMah * battery.drainPerHour / 100;
    return charging ? battery.capacityMah * battery.chargePerHour / 100 : 0;
}

int TemperatureTenths(const BatteryState& battery, bool charging) {
    if (!battery.charger) return battery.temperature;
    return battery.temperature + (charging ? kChargingWarmth : kFullWarmth);
}

}  // namespace

void FillBatteryReadings(Device& device, SYSTEM_POWER_STATUS_EX2& status) {
    const BatteryState& battery = Battery(device);
    int64_t charge = ChargeNow(device);
    bool charging = battery.charger && charge < 100 * 1000000ll;
    status.BatteryVoltage = static_cast<DWORD>(VoltageMv(charge, charging));
    status.BatteryCurrent = static_cast<DWORD>(CurrentMa(battery, charging));
    status.BatteryAverageCurrent = status.BatteryCurrent;
    status.BatteryTemperature = static_cast<DWORD>(TemperatureTenths(battery, charging));
}

}  // namespace sim::device

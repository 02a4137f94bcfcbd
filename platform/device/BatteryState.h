// The device's battery: a charge that falls at the profile's rate while the
// device runs on battery and rises at its rate while the charger is in, over
// virtual time. It belongs to the hardware, so a restart keeps it. It is made
// from the profile's [battery] section when first asked for, with the charge
// already moved on from the first boot to that moment.
#pragma once

#include <cstdint>

#include "MorvikPlatform.h"
#include "kernel/Scheduler.h"

namespace sim {

class Device;

struct BatteryState {
    // The charge in millionths of a percent (0 to 100,000,000) as it stood at
    // the last mark: the first boot, a plug, an unplug or a level set. Between
    // marks it moves linearly, so a reading needs no events of its own.
    int64_t chargeAtMark = 0;
    Ms runningAtMark = 0;  // running time at the mark: the battery drains only while the device runs
    Ms elapsedAtMark = 0;  // elapsed time at the mark: it charges through a suspend too
    bool charger = false;
    int drainPerHour = 0;   // percent per hour of running on battery
    int chargePerHour = 0;  // percent per hour on the charger
    bool reportsPercent = true;  // false: the driver gives the flags but no percentage
    int fullFlag = -1;        // the flag a full battery on the charger reports; -1: the level's flag
    int capacityMah = 1200;   // what the cell holds, for the current its rates mean
    int temperature = 250;    // tenths of a degree Celsius on battery
};

namespace device {

BatteryState& Battery(Device& device);
// The charge now, in millionths of a percent.
int64_t ChargeNow(Device& device);
// The percentage the driver reports: rounded up while discharging, down
// while charging, so that a set level shows for the whole of its step.
int BatteryPercent(Device& device);
// The driver's record as GetSystemPowerStatusEx2 copies it.
SYSTEM_POWER_STATUS_EX2 BatteryStatus(Device& device);
// Voltage, current and temperature into the record, from the charge and the
// charger (BatteryReadings.cpp).
void FillBatteryReadings(Device& device, SYSTEM_POWER_STATUS_EX2& status);

}  // namespace device
}  // namespace sim

/*
 * Checks what GetSystemPowerStatusEx2 reports while a simulated device drains, charges, sleeps and
 * restarts. A map of battery settings is copied into the device's profile, the tests move the
 * simulated clock and the charger by hand, and readings go through Status, except where a test
 * checks the call itself. Expected levels are worked out from the rates in the map, so changing a
 * default there shifts the times and percentages the tests expect. Tests that need other settings
 * change the map first and then boot again.
 */
#include <cstring>
#include <map>

#include "platform/shell/ShellFixture.h"

namespace {

constexpr sim::Ms kMinute = 60 * 1000;

// Percent and flags, the two things every reader looks at.
using Reading = std::pair<int, int>;

// A bare device whose battery starts at 80 % and loses 10 % an hour on
// battery (one percent every 6 minutes) and gains 60 % an hour on the
// charger (one percent a minute).
struct BatteryTest : ShellFixture {
    std::map<std::string, std::string> battery = {
        {"level", "80"}, {"drain_per_hour", "10"}, {"charge_per_hour", "60"}};
    // Copies the map as it stands at that moment, which is why a test that edits an entry calls
    // Boot afterwards.
    void Adjust(sim::Profile& p) override {
        for (const auto& [key, value] : battery) p.Set("battery", key, value);
    }
    SYSTEM_POWER_STATUS_EX2 Status() {
        SYSTEM_POWER_STATUS_EX2 status;
        // Filled with a pattern so that a field the call leaves unwritten reads as 0xAB bytes and
        // not as a plausible zero; the check of Reserved1 relies on this.
        std::memset(&status, 0xAB, sizeof status);
        DWORD copied = 0;
        device->Call([&] { copied = GetSystemPowerStatusEx2(&status, sizeof status, FALSE); });
        EXPECT_EQ(copied, sizeof status);
        return status;
    }
    Reading Read() {
        // One call supplies both values, so percent and flags belong to the same moment.
        SYSTEM_POWER_STATUS_EX2 status = Status();
        return {status.BatteryLifePercent, status.BatteryFlag};
    }
};

TEST_F(BatteryTest, OnBatteryTheLevelFallsAtTheProfilesRateAndTheFlagsFollowIt) {
    SYSTEM_POWER_STATUS_EX2 status = Status();
    EXPECT_EQ(status.ACLineStatus, AC_LINE_OFFLINE);
    EXPECT_EQ(status.BatteryLifePercent, 80);
    EXPECT_EQ(status.BatteryFlag, BATTERY_FLAG_HIGH);
    EXPECT_EQ(status.BatteryLifeTime, BATTERY_LIFE_UNKNOWN);
    EXPECT_EQ(status.BackupBatteryFlag, BATTERY_FLAG_UNKNOWN);
    EXPECT_EQ(status.BatteryChemistry, BATTERY_CHEMISTRY_LION);
    EXPECT_EQ(status.Reserved1, 0);
    struct Step {
        // Counted from the device's start, not from the step before, so the table must stay in
        // rising order. At 84 minutes 84 / 6 = 14 percent are gone, which leaves 66.
        sim::Ms at;
        Reading reading;
    };
    // A level shows for its whole step: 80 % until the 6th minute has passed.
    const Step steps[] = {
        {6 * kMinute - 1, {80, BATTERY_FLAG_HIGH}},
        {6 * kMinute, {79, BATTERY_FLAG_HIGH}},
        {78 * kMinute, {67, BATTERY_FLAG_HIGH}},
        {84 * kMinute, {66, 0}},  // between low and high no flag
        {282 * kMinute, {33, 0}},
        {288 * kMinute, {32, BATTERY_FLAG_LOW}},
        {450 * kMinute, {5, BATTERY_FLAG_LOW}},
        {456 * kMinute, {4, BATTERY_FLAG_CRITICAL}},
        {480 * kMinute, {0, BATTERY_FLAG_CRITICAL}},
        {600 * kMinute, {0, BATTERY_FLAG_CRITICAL}},  // and no lower
    };
    for (const Step& step : steps) {
        device->RunUntil(step.at);
        SCOPED_TRACE(step.at);
        EXPECT_EQ(Read(), step.reading);
    }
}

TEST_F(BatteryTest, TheChargerRaisesTheLevelUntilFullAndNeverChangesThePercentShownAsItGoesInOrOut) {
    device->RunUntil(3 * kMinute);  // 79.5 % underneath, 80 % shown
    // Plugging in carries on from the 80 % shown, not from the 79.5 % underneath: 81 comes after a
    // whole minute, where 79.5 rounded up would get there after half of one. From 80 the battery
    // is full 20 minutes later.
    device->PlugCharger(true);
    EXPECT_TRUE(Logged("person charger state=plugged level=80"));
    SYSTEM_POWER_STATUS_EX2 status = Status();
    EXPECT_EQ(status.ACLineStatus, AC_LINE_ONLINE);
    EXPECT_EQ(Read(), Reading(80, BATTERY_FLAG_HIGH | BATTERY_FLAG_CHARGING));
    device->RunFor(kMinute - 1);
    EXPECT_EQ(Read().first, 80);
    device->RunFor(1);
    EXPECT_EQ(Read().first, 81);
    device->RunFor(19 * kMinute - 1);
    EXPECT_EQ(Read(), Reading(99, BATTERY_FLAG_HIGH | BATTERY_FLAG_CHARGING));
    device->RunFor(1);
    EXPECT_EQ(Read(), Reading(100, BATTERY_FLAG_HIGH)) << "full: no longer charging";
    device->RunFor(60 * kMinute);
    EXPECT_EQ(Read(), Reading(100, BATTERY_FLAG_HIGH));
    EXPECT_EQ(Status().ACLineStatus, AC_LINE_ONLINE);

    device->PlugCharger(false);
    EXPECT_TRUE(Logged("person charger state=unplugged level=100"));
    EXPECT_EQ(Status().ACLineStatus, AC_LINE_OFFLINE);
    // Time spent full on the charger banks nothing: the first percent still goes exactly 6 minutes
    // after unplugging.
    device->RunFor(6 * kMinute - 1);
    EXPECT_EQ(Read().first, 100);
    device->RunFor(1);
    EXPECT_EQ(Read().first, 99);
}

TEST_F(BatteryTest, ASuspendedDeviceDoesNotDrainButCharges) {
    device->Suspend();
    // An hour awake would have cost 10 %. Charging does go on in sleep, so the 10 minutes below
    // add 10 % to the unchanged 80.
    device->RunFor(60 * kMinute);
    device->Wake();
    EXPECT_EQ(Read().first, 80) << "asleep on battery";
    device->PlugCharger(true);
    device->Suspend();
    device->RunFor(10 * kMinute);
    device->Wake();
    EXPECT_EQ(Read().first, 90) << "asleep on the charger";
}

TEST_F(BatteryTest, ASetLevelHoldsForItsWholeStepAndARestartKeepsTheLevel) {
    device->RunFor(30 * kMinute);
    // Replaces the 75 % reached after 30 minutes and starts a new 6 minute step from this moment.
    device->SetBatteryLevel(50);
    EXPECT_TRUE(Logged("person battery-set level=50"));
    EXPECT_EQ(Read(), Reading(50, 0));
    device->RunFor(6 * kMinute - 1);
    EXPECT_EQ(Read().first, 50);
    // Restarting one millisecond before the step ends shows that the elapsed part of the step
    // survives as well as the level: a single millisecond more brings 49.
    device->Reboot();
    EXPECT_EQ(Read().first, 50) << "the battery is the hardware's";
    device->RunFor(1);
    EXPECT_EQ(Read().first, 49);
    device->SetBatteryLevel(150);
    EXPECT_EQ(Read().first, 100) << "a level beyond full is full";
    device->SetBatteryLevel(-3);
    EXPECT_EQ(Read(), Reading(0, BATTERY_FLAG_CRITICAL));
}

TEST_F(BatteryTest, ADeviceThatGivesNoPercentageStillGivesTheFlags) {
    // Only the percentage is withheld; the flags still come from the level underneath, here 80 and
    // so high.
    battery["reports_percent"] = "no";
    Boot("minimal.profile");
    EXPECT_EQ(Read(), Reading(BATTERY_PERCENTAGE_UNKNOWN, BATTERY_FLAG_HIGH));
    device->PlugCharger(true);
    EXPECT_EQ(Read(), Reading(BATTERY_PERCENTAGE_UNKNOWN, BATTERY_FLAG_HIGH | BATTERY_FLAG_CHARGING));
}

TEST_F(BatteryTest, ARecordTooShortGetsItsPartAndBadCallsFail) {
    struct Case {
        const char* name;
        bool record;
        DWORD length;
        // The smaller of the length passed and the 56 bytes of the full record, or 0 when the call
        // fails.
        DWORD copied;
        DWORD error;
    };
    const Case cases[] = {
        {"the first four bytes of an older record", true, 4, 4, 0},
        {"a longer buffer gets the record", true, 100, 56, 0},
        {"no record", false, 56, 0, ERROR_INVALID_PARAMETER},
        {"no length", true, 0, 0, ERROR_INVALID_PARAMETER},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BYTE buffer[100];
        std::memset(buffer, 0xAB, sizeof buffer);
        // Starts at a value no case expects, so a result that was never stored cannot pass.
        DWORD copied = 99, error = 0;
        device->Call([&] {
            // Cleared first because a call that succeeds need not reset the last error, and the
            // good cases expect 0.
            SetLastError(0);
            copied = GetSystemPowerStatusEx2(c.record ? reinterpret_cast<PSYSTEM_POWER_STATUS_EX2>(buffer) : nullptr,
                                             c.length, TRUE);
            error = GetLastError();
        });
        EXPECT_EQ(copied, c.copied);
        EXPECT_EQ(error, c.error);
        if (c.copied > 0) {
            // The percentage is the third byte of the record, after the line status and the
            // battery flag, so even the 4 byte copy includes it.
            EXPECT_EQ(buffer[2], 80) << "the percentage";
            EXPECT_EQ(buffer[c.copied], 0xAB) << "nothing written past what was copied";
        }
    }
    // Added after the table because it makes the call fail even with good arguments.
    device->faults.Add("GetSystemPowerStatusEx2", "*");
    SYSTEM_POWER_STATUS_EX2 status;
    DWORD copied = 99, error = 0;
    device->Call([&] {
        copied = GetSystemPowerStatusEx2(&status, sizeof status, FALSE);
        error = GetLastError();
    });
    EXPECT_EQ(copied, 0u);
    EXPECT_EQ(error, static_cast<DWORD>(ERROR_GEN_FAILURE));
}

TEST_F(BatteryTest, VoltageCurrentAndTemperatureFollowTheChargeAndTheCharger) {
    battery["capacity_mah"] = "1500";
    battery["temperature"] = "230";
    Boot("minimal.profile");
    // Voltage is in mV, current in mA and temperature in tenths of a degree Celsius. Each percent
    // adds 6 mV to 3600, so 80 % gives 4080. The charger adds 80 mV, capped at 4200: 50 % gives
    // 3900 + 80 = 3980, while 99 % would give 4274 and reads 4200. Over the profile's 230,
    // charging adds 50 and resting full on the charger adds 20.
    struct Case {
        const char* name;
        int level;
        bool charger;
        sim::Ms run;  // on from the set level
        DWORD voltage;
        int current;
        DWORD temperature;
    };
    // 3.6 V empty to 4.2 V full; 10 % an hour of 1500 mAh is 150 mA out, 60 % an hour 900 mA in.
    const Case cases[] = {
        {"on battery at 80 %", 80, false, 0, 4080, -150, 230},
        {"an hour on battery later", 80, false, 60 * kMinute, 4020, -150, 230},
        {"on battery, empty", 0, false, 0, 3600, -150, 230},
        {"charging at 50 %: the charger lifts the voltage, the cell warms", 50, true, 0, 3980, 900, 280},
        {"charging nearly full: no higher than full", 99, true, 0, 4200, 900, 280},
        {"full on the charger: no current, cooling", 100, true, 0, 4200, 0, 250},
        {"charged to full over time", 90, true, 10 * kMinute, 4200, 0, 250},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The cases share one device whose clock runs on, so each sets both charger and level and
        // takes nothing from the case before.
        device->PlugCharger(c.charger);
        device->SetBatteryLevel(c.level);
        device->RunFor(c.run);
        SYSTEM_POWER_STATUS_EX2 status = Status();
        EXPECT_EQ(status.BatteryVoltage, c.voltage);
        // Read as signed because a draining battery reports a negative current.
        EXPECT_EQ(static_cast<int32_t>(status.BatteryCurrent), c.current);
        EXPECT_EQ(status.BatteryAverageCurrent, status.BatteryCurrent);
        EXPECT_EQ(status.BatteryTemperature, c.temperature);
    }
}

// The flag from the profile replaces the usual ones instead of joining them: 0x0C is charging (8)
// plus critical (4), without high. It needs both a full level and the charger; either one alone
// gives the ordinary flags.
TEST_F(BatteryTest, ADriverThatTellsChargedByItsOwnFlagReportsExactlyThatFlagWhenFullOnTheCharger) {
    battery["full_flag"] = "0x0C";
    Boot("minimal.profile");
    struct Case {
        const char* name;
        int level;
        bool charger;
        Reading reading;
    };
    const Case cases[] = {
        {"full on the charger", 100, true, {100, BATTERY_FLAG_CHARGING | BATTERY_FLAG_CRITICAL}},
        {"charging", 90, true, {90, BATTERY_FLAG_HIGH | BATTERY_FLAG_CHARGING}},
        {"full on battery", 100, false, {100, BATTERY_FLAG_HIGH}},
        {"low on battery", 20, false, {20, BATTERY_FLAG_LOW}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        device->PlugCharger(c.charger);
        device->SetBatteryLevel(c.level);
        EXPECT_EQ(Read(), c.reading);
    }
    device->PlugCharger(true);
    device->SetBatteryLevel(99);
    // One minute at 60 % an hour is the missing percent, so full is reached by the clock and not
    // by setting the level.
    device->RunFor(kMinute);
    EXPECT_EQ(Read(), Reading(100, 0x0C)) << "reached full by charging";
}

}  // namespace

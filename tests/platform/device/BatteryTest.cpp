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
    void Adjust(sim::Profile& p) override {
        for (const auto& [key, value] : battery) p.Set("battery", key, value);
    }
    SYSTEM_POWER_STATUS_EX2 Status() {
        SYSTEM_POWER_STATUS_EX2 status;
        std::memset(&status, 0xAB, sizeof status);
        DWORD copied = 0;
        device->Call([&] { copied = GetSystemPowerStatusEx2(&status, sizeof status, FALSE); });
        EXPECT_EQ(copied, sizeof status);
        return status;
    }
    Reading Read() {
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
    device->RunFor(6 * kMinute - 1);
    EXPECT_EQ(Read().first, 100);
    device->RunFor(1);
    EXPECT_EQ(Read().first, 99);
}

TEST_F(BatteryTest, ASuspendedDeviceDoesNotDrainButCharges) {
    device->Suspend();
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
    device->SetBatteryLevel(50);
    EXPECT_TRUE(Logged("person battery-set level=50"));
    EXPECT_EQ(Read(), Reading(50, 0));
    device->RunFor(6 * kMinute - 1);
    EXPECT_EQ(Read().first, 50);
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
        DWORD copied = 99, error = 0;
        device->Call([&] {
            SetLastError(0);
            copied = GetSystemPowerStatusEx2(c.record ? reinterpret_cast<PSYSTEM_POWER_STATUS_EX2>(buffer) : nullptr,
                                             c.length, TRUE);
            error = GetLastError();
        });
        EXPECT_EQ(copied, c.copied);
        EXPECT_EQ(error, c.error);
        if (c.copied > 0) {
            EXPECT_EQ(buffer[2], 80) << "the percentage";
            EXPECT_EQ(buffer[c.copied], 0xAB) << "nothing written past what was copied";
        }
    }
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

}  // namespace

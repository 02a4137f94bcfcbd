// The rules of the statistics on their own, with exact times: the battery
// readings, the steps of the discharge profile and its thresholds, full
// charges and cycles, restarts, running time and the estimate.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "service/windows/UptimeRules.h"

namespace {

// Calls the rule functions directly on records and readings built by hand, with elapsed times and
// moments passed in, so that expected values are exact to the millisecond. Profile holds a record
// and its battery and steps both together; the tables give each case a new one, so no case
// inherits from the one before. Records begin at kNow while the calls under test get kLater, so a
// field that equals kLater was written by that call. The third member of a SYSTEMTIME is the
// weekday: this is Monday, 2 June.
const SYSTEMTIME kNow = {2008, 6, 1, 2, 8, 30, 0, 0};
const SYSTEMTIME kLater = {2008, 6, 1, 2, 9, 15, 5, 250};

// The weekday is left out of the comparison, unlike in uptime_records::SameMoment, which compares
// it as part of the text.
bool SameMoment(const SYSTEMTIME& a, const SYSTEMTIME& b) {
    return a.wYear == b.wYear && a.wMonth == b.wMonth && a.wDay == b.wDay && a.wHour == b.wHour &&
           a.wMinute == b.wMinute && a.wSecond == b.wSecond && a.wMilliseconds == b.wMilliseconds;
}

// Takes plain ints for the levels; brace initialisation would refuse to narrow them without the
// casts. Levels from 0 to 100 fit a signed char.
LevelStep Step(WORD cycle, int from, int to, DWORD duration) {
    return LevelStep{cycle, static_cast<signed char>(from), static_cast<signed char>(to), duration};
}

// The pairs come in the order of the record, so comparing them checks the number and the order of
// the steps too, but not their cycles or durations.
std::vector<std::pair<int, int>> Levels(const UptimeRecord& record) {
    std::vector<std::pair<int, int>> levels;
    for (DWORD i = 0; i < record.stepCount; ++i) levels.push_back({record.steps[i].from, record.steps[i].to});
    return levels;
}

// A record of cycle 3 and a battery on battery power, stepped as the tracking steps them.
struct Profile {
    UptimeRecord record{};
    BatteryState battery{};

    // Cycle 3 leaves room for steps of older cycles (1 and 2) beside those of the current one. The
    // battery starts valid at 80 %, so a first StepTo(80, ...) is no change of level.
    Profile() {
        StartFreshRecord(&record, &kNow);
        record.cycle = 3;
        record.sinceFullCharge = 3600000;
        battery.valid = true;
        battery.level = 80;
    }
    // Does not check for room: the caller keeps stepCount below MAX_LEVEL_STEPS.
    void Add(const LevelStep& step) { record.steps[record.stepCount++] = step; }
    // One step of elapsed ms after which the battery reads level.
    void StepTo(int level, DWORD elapsedMs) {
        // Must be taken before the level is overwritten, or the update could not tell a fall or a
        // rise from a steady level.
        BYTE previous = battery.level;
        // Sets the level alone, without TakeBatteryReading; valid, onAC and fullyCharged stay as
        // the test left them.
        battery.level = static_cast<BYTE>(level);
        // Running time goes in before the profile is updated. The other way round, a step that
        // sees a full battery would end with elapsedMs since the full charge instead of 0.
        AddRunningTime(&record, &battery, elapsedMs);
        UpdateDischargeProfile(&record, &battery, previous, elapsedMs, &kLater);
    }
    // Seconds at the current level, then the drop to level in a last step of lastMs.
    void DropAfter(int level, int seconds, DWORD lastMs) {
        // The old level is held for seconds * 1000 + lastMs in all, because the step that sees the
        // drop still counts for the level before it. DropAfter(79, 10, 1) from 80 % makes 10001
        // ms.
        for (int i = 0; i < seconds; ++i) StepTo(battery.level, 1000);
        StepTo(level, lastMs);
    }
    // Looks at the levels and not at the cycle; null when there is no such step. The pointer goes
    // into the record, where a later drop can move or remove steps, so look the step up again
    // after stepping.
    const LevelStep* Find(int from, int to) const {
        for (DWORD i = 0; i < record.stepCount; ++i)
            if (record.steps[i].from == from && record.steps[i].to == to) return &record.steps[i];
        return nullptr;
    }
};

// The limit is strict: 10000 ms make no step, 10001 ms do. It applies to the new stretch by
// itself, so 9 s on top of 5 s already recorded add nothing and the step stays at 5000. Time of
// this cycle is added up (5000 + 11000 = 16000), while time of an older cycle is replaced (11000).
TEST(UptimeRulesTest, ADropIsAStepOnlyAfterMoreThanTenSecondsAtTheLevel) {
    struct Case {
        const char* name;
        int seconds;         // whole seconds at 80 % before the step that sees 79 %
        DWORD lastMs;        // that step's running time, which counts for 80 %
        bool earlier;        // an 80→79 step is already there, with 5 s
        WORD earlierCycle;
        DWORD expected;      // 0: no step
    } cases[] = {
        {"9 s", 8, 1000, false, 0, 0},
        {"10 s", 9, 1000, false, 0, 0},
        {"10.001 s", 10, 1, false, 0, 10001},
        {"11 s", 10, 1000, false, 0, 11000},
        {"11 s and 5 s of this cycle before", 10, 1000, true, 3, 16000},
        {"11 s and 5 s of an older cycle", 10, 1000, true, 2, 11000},
        {"9 s and 5 s of this cycle before", 8, 1000, true, 3, 5000},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Profile profile;
        if (c.earlier) profile.Add(Step(c.earlierCycle, 80, 79, 5000));
        profile.DropAfter(79, c.seconds, c.lastMs);
        const LevelStep* step = profile.Find(80, 79);
        if (c.expected == 0) {
            EXPECT_TRUE(step == nullptr || step->duration == 5000);
        } else {
            ASSERT_NE(step, nullptr);
            EXPECT_EQ(step->duration, c.expected);
            // Holds for the step of cycle 2 as well: measured again, it passes to the record's
            // cycle.
            EXPECT_EQ(step->cycle, 3);
        }
        // One step at most, since an earlier 80→79 step is reused and not entered a second time.
        EXPECT_EQ(profile.record.stepCount, c.earlier || c.expected != 0 ? 1u : 0u);
        // Applies to a stretch too short to be a step as well: its time is dropped, not carried to
        // the next level.
        EXPECT_EQ(profile.record.timeAtLevel, 0u) << "the new level starts at nothing";
    }
}

TEST(UptimeRulesTest, TimeAtALevelCountsOnlyOnBatteryAndStartsAgainWhenTheLevelRises) {
    Profile profile;
    profile.StepTo(80, 4000);
    EXPECT_EQ(profile.record.timeAtLevel, 4000u);
    profile.battery.onAC = true;
    profile.StepTo(80, 30000);
    EXPECT_EQ(profile.record.timeAtLevel, 4000u) << "not while the charger is in";
    // The rise clears the 4000 ms gathered at 80 %, and the second of this step does not count for
    // 81 % either.
    profile.StepTo(81, 1000);
    EXPECT_EQ(profile.record.timeAtLevel, 0u);
    profile.battery.onAC = false;
    // Five steps of 1 s and a last one of 1 s are 6000 ms at 81 %, under the limit for a step.
    profile.DropAfter(80, 5, 1000);
    EXPECT_EQ(profile.record.stepCount, 0u) << "6 s at 81 %";
    EXPECT_EQ(profile.record.sinceFullCharge, 3600000u + 4000 + 30000 + 1000 + 6000) << "running time counts always";
}

// A drop removes a step when its cycle is not the current one and its from lies above the new
// level; a from equal to the new level stays. The first profile shows this with a drop too short
// to be recorded, the second with one that is.
TEST(UptimeRulesTest, ADropRemovesTheStepsOfOlderCyclesAboveTheNewLevel) {
    Profile profile;
    profile.Add(Step(2, 90, 89, 300000));  // older, above: measured again by this discharge
    profile.Add(Step(3, 85, 84, 300000));  // this cycle: stays
    profile.Add(Step(1, 80, 79, 300000));  // older, from 80: above 79, goes
    profile.Add(Step(2, 79, 78, 300000));  // older, from 79: not above 79, stays
    profile.Add(Step(2, 60, 59, 300000));  // older, below: stays
    profile.battery.level = 80;
    profile.DropAfter(79, 3, 1000);  // too short to be a step, but it still removes
    std::vector<std::pair<int, int>> expected = {{85, 84}, {79, 78}, {60, 59}};
    EXPECT_EQ(Levels(profile.record), expected);
    // The three steps left of five move up to slots 0 to 2. Slot 3 held 79→78 before, so a from of
    // 0 shows that it was cleared and not just left past the count.
    EXPECT_EQ(profile.record.steps[3].from, 0) << "a removed step leaves no stale entry";

    Profile measured;
    measured.Add(Step(2, 90, 89, 300000));
    measured.Add(Step(1, 80, 79, 300000));
    measured.Add(Step(2, 60, 59, 300000));
    // Twenty seconds and the last one make 21000 ms, enough for a step.
    measured.DropAfter(79, 20, 1000);
    // The step found is this cycle's now and starts from its own time.
    expected = {{80, 79}, {60, 59}};
    // The 80→79 step of cycle 1 would have been removed like 90→89, but the drop measured it
    // again, so it stays.
    EXPECT_EQ(Levels(measured.record), expected);
    EXPECT_EQ(measured.record.steps[0].cycle, 3);
    // The 300000 ms of the old cycle are not added, or this would be 321000.
    EXPECT_EQ(measured.record.steps[0].duration, 21000u);
}

TEST(UptimeRulesTest, WithAllStepsUsedANewKindOfStepIsLeftOutAndKnownOnesGrow) {
    Profile profile;
    // Fills the record with falls of one to three percent, all of cycle 3 so that no drop frees a
    // slot. 79→78 is left out to be the new kind later. There are 297 such falls between 100 and
    // 0, 296 without that one; the outer loop ends only while MAX_LEVEL_STEPS is no larger, so a
    // bigger table needs wider falls here.
    for (int from = 100; profile.record.stepCount < MAX_LEVEL_STEPS; --from)
        for (int to = from - 1; to >= 0 && to >= from - 3 && profile.record.stepCount < MAX_LEVEL_STEPS; --to)
            if (!(from == 79 && to == 78)) profile.Add(Step(3, from, to, 1000));
    ASSERT_NE(profile.Find(80, 79), nullptr);
    profile.battery.level = 80;
    profile.DropAfter(79, 20, 1000);
    // The 1000 ms it was filled with and 21000 ms of this stretch.
    EXPECT_EQ(profile.Find(80, 79)->duration, 22000u);
    // 21 s would be enough for a step, so it is the lack of a free slot that keeps 79→78 out.
    profile.DropAfter(78, 20, 1000);
    EXPECT_EQ(profile.Find(79, 78), nullptr);
    EXPECT_EQ(profile.record.stepCount, static_cast<DWORD>(MAX_LEVEL_STEPS));
    // Puts the level back without a step, so the rules see no rise; the 31000 ms below are the new
    // stretch alone.
    profile.battery.level = 80;
    profile.DropAfter(79, 30, 1000);
    EXPECT_EQ(profile.Find(80, 79)->duration, 22000u + 31000) << "a known step keeps accumulating";
}

// The time since the last full charge decides, again with a strict limit: 10001 ms start a cycle,
// 10000 do not. The time, the level time and the date are reset in either case. After cycle 32752
// the number goes back to 0.
TEST(UptimeRulesTest, AFullBatteryStartsANewCycleOnceAfterMoreThanTenSeconds) {
    struct Case {
        WORD cycle;
        DWORD sinceFullCharge;
        WORD expected;
    } cases[] = {{3, 10001, 4}, {3, 10000, 3}, {3, 0, 3}, {32751, 20000, 32752}, {32752, 20000, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE("cycle " + std::to_string(c.cycle) + " after " + std::to_string(c.sinceFullCharge) + " ms");
        Profile profile;
        profile.record.cycle = c.cycle;
        profile.record.sinceFullCharge = c.sinceFullCharge;
        profile.record.timeAtLevel = 5000;
        profile.battery.level = 100;
        profile.battery.onAC = true;
        profile.battery.fullyCharged = true;
        // Called without AddRunningTime and with 0 ms elapsed, so that sinceFullCharge meets the
        // limit at exactly the value of the table.
        UpdateDischargeProfile(&profile.record, &profile.battery, 100, 0, &kLater);
        EXPECT_EQ(profile.record.cycle, c.expected);
        EXPECT_EQ(profile.record.sinceFullCharge, 0u);
        EXPECT_EQ(profile.record.timeAtLevel, 0u);
        EXPECT_TRUE(SameMoment(profile.record.lastFullCharge, kLater));
        // Full on the charger for another minute: the same charge.
        for (int i = 0; i < 60; ++i) profile.StepTo(100, 1000);
        EXPECT_EQ(profile.record.cycle, c.expected);
    }
}

// Sensors 0 and 2 take the level from the percentage, sensor 1 from the flags: high is 100, low
// 50, critical 10. Full needs the charger and a level of 100 throughout; beyond that, sensor 0
// wants the charging flag absent and sensor 2 wants the flag to be exactly 0x0C.
TEST(UptimeRulesTest, AReadingGivesTheLevelAndTheChargeStateByTheChargeSensor) {
    enum { OFF = AC_LINE_OFFLINE, ON = AC_LINE_ONLINE, UNKNOWN = BATTERY_PERCENTAGE_UNKNOWN };
    struct Case {
        const char* name;
        int sensor;
        int flag;
        int percent;
        int line;
        bool succeeded;
        bool valid;
        int level;  // what the state says after the reading; it read 42 % before
        bool full;
    } cases[] = {
        {"a percentage", 0, BATTERY_FLAG_HIGH, 80, OFF, true, true, 80, false},
        {"full on the charger", 0, BATTERY_FLAG_HIGH, 100, ON, true, true, 100, true},
        {"still charging", 0, BATTERY_FLAG_HIGH | BATTERY_FLAG_CHARGING, 100, ON, true, true, 100, false},
        {"the odd full flag without its sensor", 0, 0x0C, 100, ON, true, true, 100, false},
        {"the full flag", 2, 0x0C, 100, ON, true, true, 100, true},
        {"not exactly the full flag", 2, 0x0D, 100, ON, true, true, 100, false},
        {"the full flag below 100 %", 2, 0x0C, 99, ON, true, true, 99, false},
        {"the full flag off the charger", 2, 0x0C, 100, OFF, true, true, 100, false},
        {"flags only: high", 1, BATTERY_FLAG_HIGH, UNKNOWN, OFF, true, true, 100, false},
        {"flags only: high, full", 1, BATTERY_FLAG_HIGH, UNKNOWN, ON, true, true, 100, true},
        {"flags only: a percentage is not looked at", 1, BATTERY_FLAG_HIGH, 70, OFF, true, true, 100, false},
        {"flags only: low", 1, BATTERY_FLAG_LOW, UNKNOWN, OFF, true, true, 50, false},
        {"flags only: critical", 1, BATTERY_FLAG_CRITICAL, UNKNOWN, OFF, true, true, 10, false},
        {"flags only: none between low and high", 1, 0, UNKNOWN, OFF, true, false, 42, false},
        {"no percentage", 0, BATTERY_FLAG_HIGH, UNKNOWN, OFF, true, false, 42, false},
        {"no flag", 1, BATTERY_FLAG_UNKNOWN, UNKNOWN, OFF, true, false, 42, false},
        {"a percentage above 100", 2, BATTERY_FLAG_HIGH, 101, ON, true, false, 42, false},
        {"the call failed", 0, BATTERY_FLAG_HIGH, 80, OFF, false, false, 42, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BatterySettings settings{};
        settings.ChargeSensor = static_cast<WORD>(c.sensor);
        SYSTEM_POWER_STATUS_EX2 status{};
        status.BatteryFlag = static_cast<BYTE>(c.flag);
        status.BatteryLifePercent = static_cast<BYTE>(c.percent);
        status.ACLineStatus = static_cast<BYTE>(c.line);
        status.BatteryVoltage = 4000;
        // The status field is unsigned; the state must give the same bits back as a negative
        // number.
        status.BatteryCurrent = static_cast<DWORD>(-120);
        status.BatteryTemperature = 25;
        BatteryState battery{};
        // No row of the table yields 42 % or 3900, so finding them afterwards proves that the
        // reading was not taken over.
        battery.level = 42;
        battery.voltage = 3900;
        TakeBatteryReading(&battery, &settings, &status, c.succeeded);
        EXPECT_EQ(battery.valid, c.valid);
        EXPECT_EQ(battery.level, c.level);
        EXPECT_EQ(battery.fullyCharged, c.full);
        if (c.valid) {
            EXPECT_EQ(battery.onAC, c.line == ON);
            EXPECT_EQ(battery.voltage, 4000);
            EXPECT_EQ(battery.current, -120);
            EXPECT_EQ(battery.temperature, 25);
        } else {
            EXPECT_EQ(battery.voltage, 3900) << "an unusable reading keeps the last values";
        }
        // Without any usable reading before, the level says so.
        BatteryState first{};
        // An unusable reading keeps a level already known, as the 42 above, but turns
        // LEVEL_NOT_READ into LEVEL_UNUSABLE: a reading was tried and gave nothing.
        first.level = LEVEL_NOT_READ;
        TakeBatteryReading(&first, &settings, &status, c.succeeded);
        EXPECT_EQ(first.level, c.valid ? c.level : static_cast<int>(LEVEL_UNUSABLE));
    }
}

TEST(UptimeRulesTest, AnUnusableReadingIsNoLevelChange) {
    Profile profile;
    profile.Add(Step(2, 79, 75, 300000));
    profile.Add(Step(2, 78, 77, 300000));
    // Three seconds at 80 % make no step, and the drop sets the time at the level to 0, from where
    // the unusable readings must not move it.
    profile.DropAfter(79, 2, 1000);
    profile.battery.valid = false;
    for (int i = 0; i < 30; ++i) profile.StepTo(79, 1000);
    EXPECT_EQ(profile.record.timeAtLevel, 0u) << "its steps add no time at the level";
    profile.battery.valid = true;
    // Falls from 79, the level kept through the unusable readings, so the older 79→75 goes and
    // 78→77 stays. Had those 30 s counted, 31 s at 79 % would have left a 79→78 step as well.
    profile.StepTo(78, 1000);
    std::vector<std::pair<int, int>> expected = {{78, 77}};
    EXPECT_EQ(Levels(profile.record), expected) << "the drop from the last usable level is seen";
}

TEST(UptimeRulesTest, RunningTimeLeavesOutSuspendsAndStopsAtTheLongestTheFileHolds) {
    struct Case {
        DWORD last, now, elapsed;
    } cases[] = {{1000, 2100, 1100}, {1000, 8000, 7000}, {1000, 8001, 0}, {5000, 4000, 0}, {0xFFFFF000u, 0x10, 0}};
    for (const Case& c : cases) EXPECT_EQ(StepElapsedMs(c.last, c.now), c.elapsed) << c.last << " to " << c.now;
    EXPECT_EQ(AddMs(LONGEST_MS - 5, 5), LONGEST_MS);
    EXPECT_EQ(AddMs(LONGEST_MS - 5, 6), LONGEST_MS);
    EXPECT_EQ(AddMs(7, 8), 15u);
    UptimeRecord record{};
    BatteryState battery{};
    // 1000 ms below the limit, so adding 1100 would pass it. sinceFullCharge starts at 0 and takes
    // the full 1100: the counters stop separately.
    record.sinceRestart = LONGEST_MS - 1000;
    AddRunningTime(&record, &battery, 1100);
    EXPECT_EQ(record.sinceRestart, LONGEST_MS) << "49 days and more of uptime is not a few minutes";
    EXPECT_EQ(record.sinceFullCharge, 1100u);
}

// A stored count of 0 means that none was known: the count read is taken over and the uptime
// starts at 0, but no restart is dated. From a known count, a different number is a restart, even
// a lower one or 0. With equal counts the uptime goes on.
TEST(UptimeRulesTest, ARestartIsADifferentBootCountAfterOneWasKnown) {
    struct Case {
        DWORD stored, read;
        bool restart;
        DWORD sinceRestart;
    } cases[] = {{0, 5, false, 0}, {5, 6, true, 0}, {6, 6, false, 90000}, {6, 1, true, 0}, {7, 0, true, 0}, {0, 0, false, 90000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.stored) + " then " + std::to_string(c.read));
        UptimeRecord record{};
        record.bootCount = c.stored;
        record.sinceRestart = 90000;
        FollowBootCount(&record, c.read, &kLater);
        EXPECT_EQ(record.bootCount, c.read);
        EXPECT_EQ(record.sinceRestart, c.sinceRestart);
        // The record starts zeroed, so a year of 0 means that lastRestart was not touched.
        EXPECT_EQ(record.lastRestart.wYear, c.restart ? kLater.wYear : 0);
    }
}

TEST(UptimeRulesTest, ClearingTheStatisticsKeepsTheCycleAndTheRestart) {
    Profile profile;
    profile.record.lastRestart = kNow;
    profile.record.sinceRestart = 5000;
    profile.record.bootCount = 4;
    profile.record.timeAtLevel = 7000;
    profile.Add(Step(3, 80, 79, 300000));
    ClearBatteryStatistics(&profile.record, &kLater);
    EXPECT_EQ(profile.record.stepCount, 0u);
    // The slot itself is cleared, not just the count.
    EXPECT_EQ(profile.record.steps[0].duration, 0u);
    EXPECT_EQ(profile.record.sinceFullCharge, 0u);
    EXPECT_EQ(profile.record.timeAtLevel, 0u);
    EXPECT_TRUE(SameMoment(profile.record.lastFullCharge, kLater));
    // The start of the record stays at kNow; what moves to the moment of clearing is the last full
    // charge.
    EXPECT_TRUE(SameMoment(profile.record.started, kNow));
    EXPECT_EQ(profile.record.cycle, 3);
    EXPECT_EQ(profile.record.sinceRestart, 5000u);
    EXPECT_EQ(profile.record.bootCount, 4u);
}

// Each step gives its time per percent, and the mean is taken over the steps, of older cycles too:
// (60000 + 60000 + 90000) / 3 = 70000. Dividing the whole time by the four percent fallen would
// give 67500. The mean is multiplied by the percent left above the critical charge, with 65000 ms
// as the least, and total adds the time since the full charge.
TEST(UptimeRulesTest, TheEstimateIsTheMeanTimePerPercentDownToTheCriticalCharge) {
    Profile profile;
    profile.record.sinceFullCharge = 7200000;
    BatteryEstimate estimate{};
    EXPECT_FALSE(EstimateFromProfile(&profile.record, 50, 10, &estimate)) << "no steps";
    profile.Add(Step(3, 80, 79, 60000));
    profile.Add(Step(3, 79, 77, 120000));  // a fall of two percent in one step: 60 s each
    profile.Add(Step(2, 40, 39, 90000));
    struct Case {
        int level, critical;
        bool estimated;
        DWORD remaining;
    } cases[] = {
        {50, 10, true, 40 * 70000},
        {11, 10, true, 70000},
        {10, 10, true, 65000},  // below 65 s
        {5, 10, true, 65000},   // below the critical charge
        {100, 0, true, 7000000},
        {LEVEL_UNUSABLE, 0, false, 0},
        {LEVEL_NOT_READ, 0, false, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("level " + std::to_string(c.level) + ", critical " + std::to_string(c.critical));
        BatteryEstimate estimate{};
        ASSERT_EQ(EstimateFromProfile(&profile.record, c.level, c.critical, &estimate), c.estimated);
        if (!c.estimated) continue;
        EXPECT_EQ(estimate.remaining, c.remaining);
        EXPECT_EQ(estimate.total, c.remaining + 7200000);
    }
    // A short mean still gives at least 65 s.
    Profile quick;
    // 80 % at 100 ms each would be 8000 ms.
    quick.Add(Step(3, 80, 79, 100));
    ASSERT_TRUE(EstimateFromProfile(&quick.record, 80, 0, &estimate));
    EXPECT_EQ(estimate.remaining, 65000u);
    // A profile of weeks per percent stops at the longest count rather than wrapping.
    Profile slow;
    slow.record.sinceFullCharge = 1000;
    // The product with 80 and then the sum with sinceFullCharge both go past what a DWORD of
    // milliseconds should hold here, so each has to stop at LONGEST_MS.
    slow.Add(Step(3, 80, 79, LONGEST_MS));
    ASSERT_TRUE(EstimateFromProfile(&slow.record, 80, 0, &estimate));
    EXPECT_EQ(estimate.remaining, LONGEST_MS);
    EXPECT_EQ(estimate.total, LONGEST_MS);
}

}  // namespace

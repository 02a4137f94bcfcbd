// The statistics as the service keeps them on a device: restarts seen by the
// boot count, suspends left out of the running time, the discharge profile
// over a falling battery, the charge sensors, settings after a reload, and
// the file saved, retried and kept whole across a power cut.
#include <string>

#include "service/windows/UptimeFixture.h"
#include "service/windows/UptimeRecords.h"
#include "service/windows/UptimeRules.h"

namespace {

using uptime_records::Difference;
using uptime_records::MsOf;

// Drives the service on a simulated device and checks the statistics it keeps in memory and in its
// file. A test writes the configuration and, where it needs a history, an old record before the
// service starts, then lets simulated time pass and compares a snapshot from Statistics with the
// one taken at loading or with the decoded file. Running time is judged by differences of the
// battery state's lastTick, clock time by differences of local time, so the two can be told apart.
// Bounds leave room for the service's polling, which adds time in steps and not continuously.
constexpr sim::Ms kMinute = 60 * 1000;

// The fields are signed chars, which braces would not fill from an int without the casts;
// percentages from 0 to 100 fit.
LevelStep Step(WORD cycle, int from, int to, DWORD duration) {
    return LevelStep{cycle, static_cast<signed char>(from), static_cast<signed char>(to), duration};
}

// Matches on the two levels alone and ignores the cycle. The result points into the record passed
// in, so callers keep that record in a local variable while they use it; null means there is no
// such step.
const LevelStep* FindStep(const UptimeRecord& record, int from, int to) {
    for (DWORD i = 0; i < record.stepCount; ++i)
        if (record.steps[i].from == from && record.steps[i].to == to) return &record.steps[i];
    return nullptr;
}

struct UptimeTrackingTest : UptimeFixture {
    // Starts the service and takes its statistics as it loaded them, before its first step.
    Snapshot StartAndLoad(const std::string& config = "Options 0000\r\n") {
        WriteConfig(config);
        service = StartService();
        Snapshot loaded{};
        // The start date has year 0 until the service has a record, so the loop waits for that in
        // pieces of 1 ms. A coarser wait could run past the first step, and the level check below
        // would then fail.
        InService([&] {
            while (CurrentUptimeRecord()->started.wYear == 0) Sleep(1);
            loaded.record = *CurrentUptimeRecord();
            loaded.battery = *CurrentBatteryState();
            loaded.settings = *CurrentBatterySettings();
            loaded.tick = GetTickCount();
            GetLocalTime(&loaded.localTime);
        });
        EXPECT_EQ(loaded.battery.level, LEVEL_NOT_READ) << "taken before the first step";
        return loaded;
    }
    // Reads the file from the device's storage at each call, so it shows what was really saved and
    // not what the service holds in memory. A missing or unreadable file fails the test but still
    // returns a record to go on with.
    UptimeRecord Saved() {
        std::string bytes;
        UptimeRecord record{};
        EXPECT_TRUE(sim::storage::ReadWholeFile(device, kUptimePath, &bytes));
        EXPECT_TRUE(DecodeUptimeFile(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()),
                                     &record));
        return record;
    }
    UptimeRecord OldRecord() {
        UptimeRecord record{};
        record.cycle = 2;
        // The third field of SYSTEMTIME is the day of the week, so this is Monday, 7 March 2005,
        // 09:00. Dates far from the device's clock make an old record easy to tell from a fresh
        // one.
        record.started = SYSTEMTIME{2005, 3, 1, 7, 9, 0, 0, 0};
        record.lastFullCharge = SYSTEMTIME{2005, 3, 1, 14, 8, 0, 0, 0};
        record.sinceFullCharge = 2 * 3600 * 1000;
        record.sinceRestart = 5 * 3600 * 1000;
        // Has to equal the device's boot count, or loading would count as a restart, which sets
        // lastRestart and puts sinceRestart back to 0.
        record.bootCount = 1;  // the phone edition's first boot
        record.timeAtLevel = 0;
        return record;
    }
};

TEST_F(UptimeTrackingTest, ARestartIsSeenByTheBootCountAndTheUptimeCountsFromTheServicesStart) {
    SetBootCount(5);
    Snapshot first = StartAndLoad();
    EXPECT_EQ(first.record.bootCount, 5u);
    EXPECT_EQ(first.record.lastRestart.wYear, 0) << "a first run shows no restart";
    device.RunFor(40000);
    EXPECT_EQ(Saved().bootCount, 5u);
    EXPECT_EQ(Saved().lastRestart.wYear, 0);
    // Taken from the file because that is all a reboot leaves: the time since the full charge must
    // go on from the saved value.
    UptimeRecord before = Saved();

    device.Reboot();  // boot count 6
    // If the uptime counted from the boot, this minute would lift it above 60,000 ms, well beyond
    // the upper bound of 21,000 checked below.
    device.RunFor(kMinute);  // the device runs a minute before the service starts
    Snapshot loaded = StartAndLoad();
    EXPECT_EQ(loaded.record.bootCount, 6u);
    EXPECT_NE(loaded.record.lastRestart.wYear, 0);
    int64_t restartMs = MsOf(loaded.record.lastRestart);
    EXPECT_GE(MsOf(loaded.localTime), restartMs);
    EXPECT_LE(MsOf(loaded.localTime) - restartMs, 2) << "the restart is dated at the service's start";
    EXPECT_EQ(loaded.record.sinceRestart, 0u);
    EXPECT_EQ(loaded.record.sinceFullCharge, before.sinceFullCharge) << "the battery's time goes on";

    device.RunFor(20000);
    Snapshot later = Statistics();
    // Exact, because the record grows by the same tick differences that move lastTick on. The
    // bounds that follow are loose, since the last step can lie a little before the end of the 20
    // seconds.
    EXPECT_EQ(later.record.sinceRestart, later.battery.lastTick - loaded.battery.lastTick);
    EXPECT_GT(later.record.sinceRestart, 18000u);
    EXPECT_LT(later.record.sinceRestart, 21000u) << "not the minute before the service started";
    EXPECT_TRUE(uptime_records::SameMoment(later.record.lastRestart, loaded.record.lastRestart));
}

TEST_F(UptimeTrackingTest, AnHourAsleepIsNoRunningTime) {
    StartWith("0000");
    device.RunFor(40000);
    Snapshot awake = Statistics();
    device.Suspend();
    device.RunFor(60 * kMinute);
    device.Wake();
    device.RunFor(10000);
    Snapshot after = Statistics();
    EXPECT_GE(MsOf(after.localTime) - MsOf(awake.localTime), 60 * 60 * 1000 + 10000) << "the clock went on";
    // Ten seconds awake plus one step of 1100 ms give the limit of 11,100. An hour of sleep
    // counted by mistake would add 3,600,000.
    DWORD running = after.battery.lastTick - awake.battery.lastTick;
    EXPECT_LE(running, 11100u);
    EXPECT_EQ(after.record.sinceRestart - awake.record.sinceRestart, running);
    EXPECT_EQ(after.record.sinceFullCharge - awake.record.sinceFullCharge, running);
}

TEST_F(UptimeTrackingTest, AFallingBatteryAddsItsStepsToTheProfileAndTheFile) {
    UptimeRecord old = OldRecord();
    old.stepCount = 3;
    old.steps[0] = Step(1, 90, 89, 300000);  // an older discharge, above: this one measures it again
    old.steps[1] = Step(2, 80, 79, 100000);  // this cycle's, from before the service started
    old.steps[2] = Step(1, 70, 69, 300000);  // an older discharge, below: kept
    WriteUptimeFile(old);
    // Configuration values are hexadecimal: 0014 is 20 %, the lower end passed to
    // EstimateFromProfile further down.
    StartAndLoad("Options 0000\r\nCriticalCharge 0014\r\n");
    // The profile's battery falls from 80 % to 79 % at its 6th minute.
    device.RunFor(7 * kMinute);
    Snapshot after = Statistics();
    BatteryEstimate estimate{}, expected{};
    bool estimated = false;
    InService([&] { estimated = EstimateBatteryLife(&estimate); });
    EXPECT_EQ(after.battery.level, 79);
    const LevelStep* step = FindStep(after.record, 80, 79);
    ASSERT_NE(step, nullptr);
    EXPECT_EQ(step->cycle, 2);
    // This cycle's earlier time and the 6 minutes since the service's first
    // reading, seen at the next poll.
    EXPECT_NEAR(step->duration, 100000.0 + 6 * kMinute, 7700);
    EXPECT_EQ(FindStep(after.record, 90, 89), nullptr);
    EXPECT_NE(FindStep(after.record, 70, 69), nullptr);
    // Three steps were loaded: the one from 80 to 79 grew in place, the one from 90 to 89 was
    // dropped and the one from 70 to 69 stayed.
    EXPECT_EQ(after.record.stepCount, 2u);
    ASSERT_TRUE(estimated);
    // Computed by the service's own function from the same record, so this checks which level and
    // critical charge the service puts in, not the arithmetic.
    ASSERT_TRUE(EstimateFromProfile(&after.record, 79, 20, &expected));
    EXPECT_EQ(estimate.remaining, expected.remaining) << "down to the configured critical charge";
    // Leaves time for a save. The level stays at 79 % meanwhile, so the finished step from 80 to
    // 79 must have the same duration in the file.
    device.RunFor(40000);
    UptimeRecord file = Saved();
    const LevelStep* saved = FindStep(file, 80, 79);
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->duration, step->duration);
}

TEST_F(UptimeTrackingTest, WithAllStepsUsedANewKindOfStepIsLeftOutAndAKnownOneGrows) {
    UptimeRecord old = OldRecord();
    // Fills the table with distinct pairs, three per starting level from 100 down, and leaves out
    // only the one from 79 to 78. The pair from 80 to 79 is number 61, after 20 levels of three,
    // so the table must hold at least that many for the test to find a known step to grow. The
    // inner loop checks the limit too, as it can reach it between two pairs.
    for (int from = 100; old.stepCount < MAX_LEVEL_STEPS; --from)
        for (int to = from - 1; to >= from - 3 && old.stepCount < MAX_LEVEL_STEPS; --to)
            if (!(from == 79 && to == 78)) old.steps[old.stepCount++] = Step(2, from, to, 1000);
    WriteUptimeFile(old);
    StartAndLoad();
    device.RunFor(13 * kMinute);  // 80 % to 79 % at 6 minutes, 79 % to 78 % at 12
    Snapshot after = Statistics();
    EXPECT_EQ(after.battery.level, 78);
    EXPECT_EQ(after.record.stepCount, static_cast<DWORD>(MAX_LEVEL_STEPS));
    EXPECT_EQ(FindStep(after.record, 79, 78), nullptr);
    ASSERT_NE(FindStep(after.record, 80, 79), nullptr);
    // The 1000 ms from the old record plus about six minutes measured now; five minutes is a lower
    // bound with room to spare.
    EXPECT_GT(FindStep(after.record, 80, 79)->duration, 1000u + 5 * kMinute);
}

struct FlagsOnlyBatteryTest : UptimeTrackingTest {
    // A driver that gives no percentage, on a full battery falling a percent a minute.
    std::string ProfileLines() const override {
        return "[battery]\nreports_percent = no\nlevel = 100\ndrain_per_hour = 60\n";
    }
};

TEST_F(FlagsOnlyBatteryTest, ChargeSensor1ShowsOnlyTheLevelsItsFlagsGive) {
    StartAndLoad("Options 0000\r\nChargeSensor 0001\r\n");
    // High above 66 %: 100 %; no flag between 33 % and 66 %: the last level stays.
    for (int second = 10; second <= 40 * 60; second += 10) {
        device.RunFor(10000);
        Snapshot now = Statistics();
        ASSERT_EQ(now.battery.level, 100) << "at " << second << " s";
        // At a percent a minute the battery is at 67 % after 33 minutes and at 65 % after 35. The
        // high flag goes away in between, at a moment that depends on polling, so validity is not
        // checked there, while the level must stay 100 throughout.
        if (second <= 33 * 60 || second >= 35 * 60) {
            EXPECT_EQ(now.battery.valid, second <= 33 * 60) << "at " << second << " s";
        }
    }
}

TEST_F(FlagsOnlyBatteryTest, WithoutItsSensorADriverWithoutPercentageGivesNoLevel) {
    StartAndLoad();
    device.RunFor(30000);
    Snapshot now = Statistics();
    EXPECT_FALSE(now.battery.valid);
    // Differs from LEVEL_NOT_READ, which StartAndLoad has just seen: a reading was made, but it
    // gave no level.
    EXPECT_EQ(now.battery.level, LEVEL_UNUSABLE);
    BatteryEstimate estimate;
    // Starts as true, so that false can only come from the call.
    bool estimated = true;
    InService([&] { estimated = EstimateBatteryLife(&estimate); });
    EXPECT_FALSE(estimated);
}

struct FullFlagBatteryTest : UptimeTrackingTest {
    // A driver that tells a full battery on the charger by the flag 0x0C alone.
    std::string ProfileLines() const override { return "[battery]\nfull_flag = 0x0C\nlevel = 98\n"; }
};

TEST_F(FullFlagBatteryTest, ChargeSensor2TakesTheFlag0x0CForFull) {
    struct Case {
        const char* sensor;
        bool full;
    } cases[] = {{"0002", true}, {"0000", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string("ChargeSensor ") + c.sensor);
        // Written anew for each case, so that the second starts from cycle 2 again and not from
        // what the first one saved. The file, the level and the charger must all be in place
        // before the service starts.
        WriteUptimeFile(OldRecord());
        device.SetBatteryLevel(98);
        device.PlugCharger(true);
        Snapshot loaded = StartAndLoad(std::string("Options 0000\r\nChargeSensor ") + c.sensor + "\r\n");
        device.RunFor(3 * kMinute);  // a percent a minute on the charger: full after two
        Snapshot after = Statistics();
        EXPECT_EQ(after.battery.level, 100);
        EXPECT_TRUE(after.battery.onAC);
        EXPECT_EQ(after.battery.fullyCharged, c.full);
        // The cycle goes up once, from 2 to 3, although the battery is found full at many steps
        // during the last minute.
        EXPECT_EQ(after.record.cycle, c.full ? 3 : 2);
        if (c.full) {
            EXPECT_LT(after.record.sinceFullCharge, 1200u) << "full at every step";
            EXPECT_LE(MsOf(after.localTime) - MsOf(after.record.lastFullCharge), 1100);
        } else {
            // Without the sensor's flag, 100 % on the charger is not a full charge: the time since
            // the last one keeps growing with the ticks.
            EXPECT_EQ(after.record.sinceFullCharge - loaded.record.sinceFullCharge,
                      after.battery.lastTick - loaded.battery.lastTick);
        }
        // Ends this case's service and gives it a second to go, before the next case replaces the
        // file and starts another.
        device.PlugCharger(false);
        PostToService(WM_BTN_QUIT, 0);
        device.RunFor(1000);
    }
}

TEST_F(UptimeTrackingTest, AReloadHandsOnTheBatterySettingsAndKeepsTheStatistics) {
    Snapshot loaded = StartAndLoad("Options 0000\r\nChargeSensor 0001\r\nTemp100C 0064\r\n");
    EXPECT_EQ(loaded.settings.ChargeSensor, 1);
    EXPECT_EQ(loaded.settings.Temp100C, 100);
    device.RunFor(20000);
    Snapshot before = Statistics();
    // The values are 16-bit hexadecimal, and the temperatures are signed: FFFB is -5 and 006E is
    // 110, while 000F is a critical charge of 15 %. Each differs from the value loaded before, so
    // stale settings would show.
    WriteConfig("Options 0000\r\nChargeSensor 0002\r\nCriticalCharge 000F\r\nTemp0C FFFB\r\nTemp100C 006E\r\n"
                "TempScale 0001\r\n");
    PostToService(WM_BTN_RELOAD, 0);
    device.RunFor(2000);
    Snapshot after = Statistics();
    EXPECT_EQ(after.settings.ChargeSensor, 2);
    EXPECT_EQ(after.settings.CriticalCharge, 15);
    EXPECT_EQ(after.settings.Temp0C, -5);
    EXPECT_EQ(after.settings.Temp100C, 110);
    EXPECT_EQ(after.settings.TempScale, 1);
    // An unchanged start date proves that the reload did not begin a new record.
    EXPECT_TRUE(uptime_records::SameMoment(after.record.started, before.record.started));
    EXPECT_GE(after.record.sinceRestart, before.record.sinceRestart);
}

TEST_F(UptimeTrackingTest, AFailedSaveIsTriedAgainAtTheNextStep) {
    // A save writes the .new file first and then moves it into place, so refusing to create that
    // file fails the save before the old one is touched.
    device.faults.Add("CreateFileW", "\\Program Files\\Morvik\\Morvik.uptime.new", 1);
    StartWith("0000");
    device.RunFor(40000);
    size_t refused = Find("fault CreateFileW \"\\Program Files\\Morvik\\Morvik.uptime.new\"");
    ASSERT_NE(refused, std::string::npos);
    // Searched from the refusal onwards, so that only the retry's move can match.
    size_t moved = Find("file-move from=\"\\Program Files\\Morvik\\Morvik.uptime.new\"", refused);
    ASSERT_NE(moved, std::string::npos);
    EXPECT_EQ(TimeOf(moved) - TimeOf(refused), 1100u) << "one step later";
    EXPECT_EQ(Find("fault", moved), std::string::npos);
}

TEST_F(UptimeTrackingTest, APowerCutDuringASaveLeavesTheOldStatisticsForTheRestartedService) {
    UptimeRecord old = OldRecord();
    old.stepCount = 1;
    old.steps[0] = Step(2, 85, 84, 400000);
    WriteUptimeFile(old);
    StartWith("0000");
    // The first save reaches storage half way through its new file.
    device.faults.CutPowerAfter(1000);
    device.RunFor(40000);
    EXPECT_TRUE(Logged("fault power-lost \"\\Program Files\\Morvik\\Morvik.uptime.new\""));
    // Power has to be back before the reboot, so that the restarted service can read its file and
    // save again.
    device.faults.RestorePower();
    device.Reboot();
    Snapshot loaded = StartAndLoad();
    // The restart itself changes three fields: the boot count goes from 1 to 2, the uptime returns
    // to 0 and the restart gets a date. That date is copied from the loaded record, since it is
    // not known beforehand, and is checked on its own below. Everything else must match the record
    // from before the cut.
    UptimeRecord expected = old;
    expected.bootCount = 2;
    expected.lastRestart = loaded.record.lastRestart;
    expected.sinceRestart = 0;
    EXPECT_EQ(Difference(loaded.record, expected), "") << "the old statistics, whole";
    EXPECT_NE(loaded.record.lastRestart.wYear, 0);
    device.RunFor(40000);
    EXPECT_GT(Saved().sinceRestart, 30000u) << "and saves go on";
}

}  // namespace

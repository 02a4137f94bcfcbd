// A seeded week of a device in use: discharges and charges, suspends,
// restarts of the service and of the device, now and then a reset of the
// statistics. Every save of the uptime file is checked against a small model
// of its rules, and every start of the service must read back exactly what
// it last wrote. MORVIK_UPTIME_SEED plays another week.
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "device/BatteryState.h"
#include "service/windows/UptimeFixture.h"
#include "service/windows/UptimeRecords.h"
#include "service/windows/UptimeRules.h"

namespace {

using uptime_records::Difference;
using uptime_records::SameMoment;

constexpr uint32_t kDefaultSeed = 20240611;
constexpr sim::Ms kSecond = 1000, kMinute = 60 * kSecond, kHour = 60 * kMinute, kWeek = 7 * 24 * kHour;
constexpr int kDrainPerHour = 40, kChargePerHour = 120;
// A reading the steps use is at most one poll (six steps of 1.1 s) old.
constexpr sim::Ms kStaleMs = 8000;
constexpr int64_t kUnitsPerPercent = 1000000;

uint32_t Seed() {
    const char* chosen = std::getenv("MORVIK_UPTIME_SEED");
    return chosen != nullptr && *chosen ? static_cast<uint32_t>(std::strtoul(chosen, nullptr, 10)) : kDefaultSeed;
}

int PercentOnBattery(int64_t charge) { return static_cast<int>((charge + kUnitsPerPercent - 1) / kUnitsPerPercent); }

// What the test did to the battery, in the device's running time.
struct BatteryEvent {
    sim::Ms running;
    bool charger;      // after the event
    bool fullBefore;   // the battery was full on the charger just before it
    int percentBefore;
};

// The statistics the model last knew for sure: a save, the load at a start,
// the record right after a reset; with the tick of the step they stand for.
struct Reference {
    UptimeRecord record{};
    DWORD tick = 0;
    sim::Ms running = 0;
    int64_t charge = 0;  // the battery's charge then
    bool charger = false;
    bool fullOnCharger = false;
    int level = LEVEL_NOT_READ;  // the reading the service went on from
    bool onAC = false;
};

struct UptimeLongRunTest : UptimeFixture {
    std::string ProfileLines() const override {
        return "[battery]\nlevel = 100\ndrain_per_hour = " + std::to_string(kDrainPerHour) +
               "\ncharge_per_hour = " + std::to_string(kChargePerHour) + "\n";
    }

    std::mt19937 random;
    Reference reference;
    UptimeRecord lastSaved{};
    bool rebootedSinceSave = false;
    std::vector<BatteryEvent> events;
    std::string failure;
    int saves = 0, wraps = 0, fullCharges = 0, serviceStarts = 0, deviceRestarts = 0, resets = 0, quietChecks = 0;
    size_t mostSteps = 0;

    sim::Ms Pick(sim::Ms low, sim::Ms high) { return low + random() % (high - low + 1); }
    DWORD Tick() { return static_cast<DWORD>(device.tickAtBoot + device.scheduler.Now()); }
    int64_t Charge() { return sim::device::ChargeNow(device); }
    bool Charger() { return sim::device::Battery(device).charger; }
    bool FullOnCharger() { return Charger() && Charge() >= 100 * kUnitsPerPercent; }

    void Fail(const std::string& what) {
        if (failure.empty()) failure = "save " + std::to_string(saves) + " at " + std::to_string(device.Now()) + " ms: " + what;
    }
    void Expect(bool holds, const std::string& what) {
        if (!holds) Fail(what);
    }

    void TakeReference(const UptimeRecord& record, DWORD tick, const BatteryState& battery) {
        reference.record = record;
        reference.tick = tick;
        reference.level = battery.level;
        reference.onAC = battery.onAC;
        reference.running = device.scheduler.Now() - (Tick() - tick);
        reference.charge = Charge();
        reference.charger = Charger();
        reference.fullOnCharger = FullOnCharger();
    }

    // ---- the model, at each save ----

    // The battery events in the window a step after the reference can have
    // seen: from one stale reading before it to now.
    std::vector<BatteryEvent> EventsSinceReference() const {
        std::vector<BatteryEvent> found;
        sim::Ms from = reference.running > kStaleMs ? reference.running - kStaleMs : 0;
        for (const BatteryEvent& event : events)
            if (event.running >= from) found.push_back(event);
        return found;
    }

    void CheckTable(const UptimeRecord& saved) {
        Expect(saved.stepCount <= MAX_LEVEL_STEPS, "too many steps");
        for (DWORD i = 0; i < saved.stepCount; ++i) {
            const LevelStep& step = saved.steps[i];
            Expect(step.to >= 0 && step.from > step.to && step.from <= 100, "a step that does not fall");
            for (DWORD j = 0; j < i; ++j)
                Expect(saved.steps[j].from != step.from || saved.steps[j].to != step.to, "a step twice");
        }
        Expect(saved.timeAtLevel <= saved.sinceFullCharge, "more time at the level than since the full charge");
    }

    void CheckRunningTimes(const UptimeRecord& saved, DWORD delta, bool fullSeen) {
        const UptimeRecord& before = reference.record;
        Expect(saved.sinceRestart == before.sinceRestart + delta, "the uptime did not grow by the running time");
        Expect(saved.bootCount == before.bootCount && SameMoment(saved.lastRestart, before.lastRestart) &&
                   SameMoment(saved.started, before.started),
               "the restart or the start changed between starts of the service");
        if (!fullSeen) {
            Expect(saved.sinceFullCharge == before.sinceFullCharge + delta,
                   "the time since the full charge did not grow by the running time");
            Expect(saved.cycle == before.cycle, "a new cycle without a full charge");
            return;
        }
        ++fullCharges;
        Expect(saved.sinceFullCharge <= delta, "a full charge, but its time goes on");
        WORD next = NextChargeCycle(before.cycle);
        if (before.sinceFullCharge > SHORTEST_COUNTED_MS) Expect(saved.cycle == next, "a full charge, but no new cycle");
        else if (before.sinceFullCharge + delta <= SHORTEST_COUNTED_MS) Expect(saved.cycle == before.cycle, "a cycle too soon");
        else Expect(saved.cycle == before.cycle || saved.cycle == next, "a cycle out of turn");
        if (saved.cycle == 0 && before.cycle == LAST_CHARGE_CYCLE) ++wraps;
    }

    const LevelStep* StepIn(const UptimeRecord& record, const LevelStep& step) {
        for (DWORD i = 0; i < record.stepCount; ++i)
            if (record.steps[i].from == step.from && record.steps[i].to == step.to) return &record.steps[i];
        return nullptr;
    }

    void CheckSteps(const UptimeRecord& saved, DWORD delta, int lowestPercent) {
        const UptimeRecord& before = reference.record;
        uint64_t grown = 0;
        for (DWORD i = 0; i < saved.stepCount; ++i) {
            const LevelStep& step = saved.steps[i];
            const LevelStep* old = StepIn(before, step);
            if (old != nullptr && old->cycle == step.cycle && old->duration == step.duration) continue;
            Expect(step.cycle == saved.cycle || step.cycle == before.cycle, "a step of an old cycle grew");
            DWORD earlier = old != nullptr && old->cycle == step.cycle ? old->duration : 0;
            Expect(step.duration >= earlier, "a step shrank");
            Expect(step.duration - earlier > SHORTEST_COUNTED_MS, "a step of ten seconds or less");
            grown += step.duration - earlier;
        }
        // Time at a level is running time, and goes into a step or is let go.
        Expect(grown + saved.timeAtLevel <= static_cast<uint64_t>(before.timeAtLevel) + delta,
               "steps and the time at the level hold more than the running time");
        for (DWORD i = 0; i < before.stepCount; ++i) {
            const LevelStep& step = before.steps[i];
            if (StepIn(saved, step) != nullptr) continue;
            Expect(step.cycle != saved.cycle, "a step of this cycle went");
            Expect(step.from > lowestPercent, "a step went that the battery did not fall below");
        }
    }

    // What the readings the service went on from say of the profile: on one
    // level without a full charge the time at it grows by the running time on
    // battery and not at all on the charger, and the steps stay; a rise starts
    // it again; a fall leaves no step of an older cycle above the new level.
    void CheckReadings(const UptimeRecord& saved, const BatteryState& battery, DWORD delta, bool anyEvent,
                       bool fullSeen) {
        const UptimeRecord& before = reference.record;
        if (!anyEvent && !Charger()) {
            int64_t staleCharge = Charge() + kDrainPerHour * kUnitsPerPercent * 6600 / static_cast<int64_t>(kHour);
            Expect(battery.valid && battery.level >= PercentOnBattery(Charge()) &&
                       battery.level <= PercentOnBattery(staleCharge),
                   "the level read is not the battery's");
        }
        if (reference.level > 100) return;
        if (battery.level > reference.level) Expect(saved.timeAtLevel <= delta, "a rise kept the time at the level");
        if (battery.level < reference.level && saved.cycle == before.cycle)
            for (DWORD i = 0; i < saved.stepCount; ++i)
                Expect(saved.steps[i].cycle == saved.cycle || saved.steps[i].from <= battery.level,
                       "a step of an older cycle above the level fallen to");
        if (anyEvent || fullSeen || battery.level != reference.level || battery.onAC != reference.onAC) return;
        ++quietChecks;
        DWORD expected = battery.onAC ? before.timeAtLevel : before.timeAtLevel + delta;
        Expect(saved.timeAtLevel == expected, "the time at a steady level went astray");
        bool same = saved.stepCount == before.stepCount;
        for (DWORD i = 0; same && i < saved.stepCount; ++i)
            same = uptime_records::StepText(saved.steps[i]) == uptime_records::StepText(before.steps[i]);
        Expect(same, "the steps changed without a fall");
    }

    void OnSave() {
        std::string bytes;
        if (!sim::storage::ReadWholeFile(device, kUptimePath, &bytes)) return Fail("the file is missing");
        ++saves;
        UptimeRecord saved{};
        if (bytes.size() != UPTIME_FILE_BYTES ||
            !DecodeUptimeFile(reinterpret_cast<const BYTE*>(bytes.data()), UPTIME_FILE_BYTES, &saved))
            return Fail("the service wrote a file it does not read");
        BYTE again[UPTIME_FILE_BYTES];
        EncodeUptimeFile(&saved, again);
        Expect(std::string(reinterpret_cast<const char*>(again), sizeof again) == bytes, "the file reads otherwise");
        CheckTable(saved);
        DWORD delta = Tick() - reference.tick;
        std::vector<BatteryEvent> recent = EventsSinceReference();
        bool fullPossible = reference.fullOnCharger || FullOnCharger();
        int lowest = std::min(PercentOnBattery(reference.charge), PercentOnBattery(Charge()));
        for (const BatteryEvent& event : recent) {
            fullPossible = fullPossible || event.fullBefore;
            lowest = std::min(lowest, event.percentBefore);
        }
        bool fullSeen = !SameMoment(saved.lastFullCharge, reference.record.lastFullCharge);
        Expect(!fullSeen || fullPossible, "a full charge that the battery never had");
        // Full on the charger for the whole time between the saves: every step saw it.
        if (reference.fullOnCharger && FullOnCharger() && recent.empty() && delta > kStaleMs)
            Expect(fullSeen && saved.sinceFullCharge == 0 && saved.timeAtLevel == 0, "a full battery not seen");
        CheckRunningTimes(saved, delta, fullSeen);
        CheckSteps(saved, delta, lowest);
        // The save runs in the service's step: its readings are at hand.
        const BatteryState battery = *CurrentBatteryState();
        CheckReadings(saved, battery, delta, !recent.empty(), fullSeen);
        mostSteps = std::max<size_t>(mostSteps, saved.stepCount);
        lastSaved = saved;
        rebootedSinceSave = false;
        TakeReference(saved, Tick(), battery);
    }

    // ---- what the person and the device do ----

    void SetCharger(bool charger) {
        if (Charger() == charger) return;
        events.push_back(BatteryEvent{device.scheduler.Now(), charger, FullOnCharger(), PercentOnBattery(Charge())});
        device.PlugCharger(charger);
    }

    // Starts the service and checks what it loaded against the last file.
    void StartAndCheckLoad() {
        WriteConfig("Options 0000\r\nCriticalCharge 0005\r\n");
        service = StartService();
        ++serviceStarts;
        UptimeRecord loaded{};
        BatteryState battery{};
        SYSTEMTIME now{};
        InService([&] {
            while (CurrentUptimeRecord()->started.wYear == 0) Sleep(1);
            loaded = *CurrentUptimeRecord();
            battery = *CurrentBatteryState();
            GetLocalTime(&now);
        });
        Expect(battery.level == LEVEL_NOT_READ, "the load was taken after a step");
        UptimeRecord expected = lastSaved;
        DWORD bootCount = 0;
        device.Call([&] {
            HKEY key;
            DWORD size = sizeof bootCount;
            if (RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"Comm", 0, 0, &key) != ERROR_SUCCESS) return;
            RegQueryValueExW(key, L"BootCount", nullptr, nullptr, reinterpret_cast<BYTE*>(&bootCount), &size);
            RegCloseKey(key);
        });
        if (bootCount != expected.bootCount) {
            Expect(rebootedSinceSave, "the boot count changed without a restart");
            if (expected.bootCount != 0) expected.lastRestart = loaded.lastRestart;
            expected.sinceRestart = 0;
            expected.bootCount = bootCount;
            int64_t late = uptime_records::MsOf(now) - uptime_records::MsOf(loaded.lastRestart);
            Expect(late >= 0 && late <= 2, "the restart is not dated at the start");
        }
        std::string difference = Difference(loaded, expected);
        Expect(difference.empty(), "the service read back otherwise than it wrote:\n" + difference);
        TakeReference(loaded, battery.lastTick, battery);
    }

    void QuitService() {
        PostToService(WM_BTN_QUIT, 0);
        device.RunFor(2000);
        Expect(!device.Running(service), "the service did not quit");
    }

    void RestartDevice() {
        device.Reboot();
        rebootedSinceSave = true;
        ++deviceRestarts;
        device.RunFor(Pick(5 * kSecond, kMinute));
        StartAndCheckLoad();
    }

    void ResetStatistics() {
        ++resets;
        UptimeRecord after{};
        BatteryState battery{};
        InService([&] {
            ResetBatteryStatistics();
            after = *CurrentUptimeRecord();
            battery = *CurrentBatteryState();
        });
        Expect(after.stepCount == 0 && after.sinceFullCharge == 0 && after.timeAtLevel == 0, "a reset kept statistics");
        TakeReference(after, battery.lastTick, battery);
    }

    // The person's habits: the charger in when the battery runs low, out some
    // time after it is full; the device mostly asleep.
    void Episode() {
        int percent = PercentOnBattery(Charge());
        if (!Charger() && percent < 15) SetCharger(true);
        switch (random() % 40) {
            case 0: case 1: case 2: SetCharger(!Charger()); break;
            case 3: QuitService(); device.RunFor(Pick(kSecond, 30 * kSecond)); StartAndCheckLoad(); break;
            case 4: RestartDevice(); break;
            case 5: ResetStatistics(); break;
            case 6: case 7: case 8: case 9: case 10: case 11: case 12: case 13: case 14: case 15:
                device.Suspend();
                device.RunFor(Pick(10 * kMinute, 6 * kHour));
                device.Wake();
                break;
            default: device.RunFor(Pick(30 * kSecond, 12 * kMinute)); break;
        }
        if (FullOnCharger() && random() % 3 == 0) SetCharger(false);
        device.journal.KeepFrom(device.journal.Size());
    }
};

TEST_F(UptimeLongRunTest, AWeekOfUseKeepsTheFileToItsRules) {
    const uint32_t seed = Seed();
    SCOPED_TRACE("seed " + std::to_string(seed) + " (MORVIK_UPTIME_SEED=" + std::to_string(seed) + " plays it again)");
    std::printf("uptime long run: seed %u\n", seed);
    random.seed(seed);
    // Two full charges from the last cycle number.
    UptimeRecord initial{};
    initial.cycle = LAST_CHARGE_CYCLE - 1;
    initial.started = SYSTEMTIME{2005, 3, 1, 14, 16, 0, 0, 0};
    initial.lastFullCharge = initial.started;
    initial.sinceFullCharge = 20 * kMinute;
    initial.bootCount = 1;
    initial.stepCount = 2;
    initial.steps[0] = LevelStep{LAST_CHARGE_CYCLE - 2, 90, 89, 200000};
    initial.steps[1] = LevelStep{LAST_CHARGE_CYCLE - 2, 30, 29, 250000};
    WriteUptimeFile(initial);
    lastSaved = initial;
    device.journal.echo = [this](const std::string& line) {
        if (line.find("file-move from=\"\\Program Files\\Morvik\\Morvik.uptime.new\"") != std::string::npos) OnSave();
    };
    StartAndCheckLoad();
    int day = 0;
    while (device.Now() < kWeek && failure.empty()) {
        Episode();
        // Every day ends with a restart of the service, and two of them with one of the device.
        int today = static_cast<int>(device.Now() / (24 * kHour));
        if (today == day) continue;
        day = today;
        if (day == 3 || day == 6) RestartDevice();
        else if (failure.empty()) {
            QuitService();
            StartAndCheckLoad();
        }
    }
    device.journal.echo = nullptr;
    ASSERT_EQ(failure, "");
    std::printf("uptime long run: %d saves, %d service starts, %d device restarts, %d resets, %d full charges, "
                "%d wraps, %d quiet intervals, at most %zu steps\n",
                saves, serviceStarts, deviceRestarts, resets, fullCharges, wraps, quietChecks, mostSteps);
    // The week reached what the model is about.
    EXPECT_GT(saves, 500);
    EXPECT_GE(deviceRestarts, 2);
    EXPECT_GE(wraps, 1) << "the cycle number went back to 0";
    EXPECT_GT(quietChecks, saves / 4);
    EXPECT_GT(mostSteps, 20u);
}

}  // namespace

// Uptime records for the tests and the fuzz target: their differences field
// by field (the record's padding means nothing), and records as the service
// makes them, by running its own rules over a seeded walk.
#pragma once

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>

#include "service/windows/UptimeRules.h"
#include "service/windows/UptimeTracking.h"

namespace uptime_records {

inline std::string MomentText(const SYSTEMTIME& t) {
    char text[64];
    std::snprintf(text, sizeof text, "%04u-%02u-%02u(%u) %02u:%02u:%02u.%03u", t.wYear, t.wMonth, t.wDay,
                  t.wDayOfWeek, t.wHour, t.wMinute, t.wSecond, t.wMilliseconds);
    return text;
}

inline bool SameMoment(const SYSTEMTIME& a, const SYSTEMTIME& b) { return MomentText(a) == MomentText(b); }

// Milliseconds since 1970 of a valid moment.
inline int64_t MsOf(const SYSTEMTIME& t) {
    using namespace std::chrono;
    sys_days day = year_month_day{year{t.wYear}, month{t.wMonth}, std::chrono::day{t.wDay}};
    return day.time_since_epoch().count() * 86400000ll + t.wHour * 3600000ll + t.wMinute * 60000ll +
           t.wSecond * 1000ll + t.wMilliseconds;
}

inline std::string StepText(const LevelStep& step) {
    return "cycle " + std::to_string(step.cycle) + " " + std::to_string(step.from) + "->" + std::to_string(step.to) +
           " " + std::to_string(step.duration) + " ms";
}

// Empty when the records hold the same statistics: the fields and the steps
// that count (entries past the count mean nothing).
inline std::string Difference(const UptimeRecord& a, const UptimeRecord& b) {
    std::string out;
    auto number = [&out](const char* name, uint64_t x, uint64_t y) {
        if (x != y) out += std::string(name) + " " + std::to_string(x) + " / " + std::to_string(y) + "\n";
    };
    auto moment = [&out](const char* name, const SYSTEMTIME& x, const SYSTEMTIME& y) {
        if (!SameMoment(x, y)) out += std::string(name) + " " + MomentText(x) + " / " + MomentText(y) + "\n";
    };
    number("cycle", a.cycle, b.cycle);
    moment("started", a.started, b.started);
    moment("lastFullCharge", a.lastFullCharge, b.lastFullCharge);
    number("sinceFullCharge", a.sinceFullCharge, b.sinceFullCharge);
    moment("lastRestart", a.lastRestart, b.lastRestart);
    number("sinceRestart", a.sinceRestart, b.sinceRestart);
    number("bootCount", a.bootCount, b.bootCount);
    number("timeAtLevel", a.timeAtLevel, b.timeAtLevel);
    number("stepCount", a.stepCount, b.stepCount);
    for (DWORD i = 0; i < a.stepCount && i < b.stepCount && i < MAX_LEVEL_STEPS; ++i)
        if (StepText(a.steps[i]) != StepText(b.steps[i]))
            out += "step " + std::to_string(i) + " " + StepText(a.steps[i]) + " / " + StepText(b.steps[i]) + "\n";
    return out;
}

// Records the service can write: a fresh one at a moment the clock can show,
// then the service's own rules over a seeded walk of steps, readings, full
// charges, restarts and resets, with long stretches so that the extremes
// (255 steps, saturated times, the last cycle) are reached too.
class RecordWalk {
public:
    explicit RecordWalk(uint32_t seed) : random_(seed) {
        StartFreshRecord(&record_, &now_);
        settings_.ChargeSensor = 0;
    }
    const UptimeRecord& Record() const { return record_; }

    // One more thing happens to the record.
    void Next() {
        switch (Pick(100)) {
            case 0: FollowBootCount(&record_, Pick(4) == 0 ? 0 : static_cast<DWORD>(random_()), Moment()); break;
            case 1: ClearBatteryStatistics(&record_, Moment()); break;
            case 2: record_.cycle = static_cast<WORD>(LAST_CHARGE_CYCLE - Pick(3)); break;
            case 3: Step(static_cast<DWORD>(random_()) | 0x80000000u, Level(), false); break;  // a very long stretch
            case 4: Step(1000 + Pick(6000), 100, true); break;  // full on the charger
            case 5: FillSteps(); break;
            default: Step(Pick(7001), Level(), Pick(5) == 0); break;
        }
    }

private:
    uint32_t Pick(uint32_t count) { return static_cast<uint32_t>(random_() % count); }
    int Level() {
        int level = battery_.level <= 100 ? battery_.level : 100;
        int move = static_cast<int>(Pick(9)) - 6;  // mostly down, now and then up
        level += move;
        return level < 0 ? 0 : level > 100 ? 100 : level;
    }
    const SYSTEMTIME* Moment() {
        // Any moment of the clock's range, weekday and all.
        static const WORD kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
        now_.wYear = static_cast<WORD>(Pick(10) == 0 ? (Pick(2) ? 1601 : 30827) : 1990 + Pick(60));
        now_.wMonth = static_cast<WORD>(1 + Pick(12));
        now_.wDay = static_cast<WORD>(1 + Pick(kDays[now_.wMonth - 1]));
        now_.wDayOfWeek = static_cast<WORD>(Pick(7));
        now_.wHour = static_cast<WORD>(Pick(24));
        now_.wMinute = static_cast<WORD>(Pick(60));
        now_.wSecond = static_cast<WORD>(Pick(60));
        now_.wMilliseconds = static_cast<WORD>(Pick(1000));
        return &now_;
    }
    // Falls of one, two and three percent from every level, each after a rise
    // to it and more than ten seconds there: more kinds of step than the record holds.
    void FillSteps() {
        for (int from = 100; from >= 3; --from)
            for (int fall = 1; fall <= 3; ++fall) {
                Step(1000, from, false);
                Step(7000, from, false);
                Step(7000, from - fall, false);
            }
    }
    void Step(DWORD elapsedMs, int level, bool onAC) {
        BYTE previous = battery_.level;
        SYSTEM_POWER_STATUS_EX2 status{};
        status.ACLineStatus = onAC ? AC_LINE_ONLINE : AC_LINE_OFFLINE;
        status.BatteryFlag = level > 66 ? BATTERY_FLAG_HIGH : 0;
        if (onAC && level < 100) status.BatteryFlag |= BATTERY_FLAG_CHARGING;
        status.BatteryLifePercent = static_cast<BYTE>(level);
        AddRunningTime(&record_, &battery_, elapsedMs);
        TakeBatteryReading(&battery_, &settings_, &status, Pick(30) != 0);
        UpdateDischargeProfile(&record_, &battery_, previous, elapsedMs, Moment());
    }

    std::mt19937 random_;
    SYSTEMTIME now_ = {2008, 6, 0, 1, 8, 30, 0, 0};
    UptimeRecord record_{};
    BatteryState battery_{};
    BatterySettings settings_{};
};

}  // namespace uptime_records

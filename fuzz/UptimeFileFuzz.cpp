// Feeds arbitrary bytes to the uptime file's reader, as the file and straight
// to its decoder: it must stay inside the record whatever the file holds, the
// two must agree, what it takes must be a record the service writes (its
// bytes read back the same) whose steps all fall, and the estimate made from
// those steps must be a time the uptime window can show, at every level and
// critical charge.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "FuzzDevice.h"
#include "service/windows/UptimeFile.h"
#include "service/windows/UptimeRules.h"
#include "tests/service/windows/UptimeRecords.h"

namespace {

[[noreturn]] void Finding(const char* what, const std::string& detail = "") {
    std::fprintf(stderr, "%s\n%s\n", what, detail.c_str());
    std::abort();
}

void CheckTaken(const UptimeRecord& record) {
    if (record.stepCount > MAX_LEVEL_STEPS) Finding("more steps than the record holds");
    for (DWORD i = 0; i < record.stepCount; ++i) {
        const LevelStep& step = record.steps[i];
        if (step.to < 0 || step.from <= step.to || step.from > 100)
            Finding("a step that does not fall", uptime_records::StepText(step));
    }
    if (record.timeAtLevel > record.sinceFullCharge) Finding("more time at the level than since the full charge");
    BYTE bytes[UPTIME_FILE_BYTES];
    EncodeUptimeFile(&record, bytes);
    UptimeRecord again{};
    if (!DecodeUptimeFile(bytes, sizeof bytes, &again)) Finding("what was taken does not read back");
    std::string difference = uptime_records::Difference(record, again);
    if (!difference.empty()) Finding("what was taken reads back otherwise", difference);
    const int levels[] = {0, 1, 50, 99, 100, LEVEL_UNUSABLE, LEVEL_NOT_READ};
    for (int critical = 0; critical <= 20; critical += 20)
        for (int level : levels) {
            BatteryEstimate estimate = {0, 0};
            bool estimated = EstimateFromProfile(&record, level, critical, &estimate);
            if (estimated != (record.stepCount > 0 && level <= 100)) Finding("an estimate without steps or level");
            if (estimated && (estimate.remaining < 65000 || estimate.total < estimate.remaining))
                Finding("an estimate below 65 s or a total below the remaining time");
        }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static FuzzProcess fuzz("uptime");
    std::string bytes(reinterpret_cast<const char*>(data), size);
    UptimeRecord decoded{};
    decoded.cycle = 0x5A5A;
    bool taken = DecodeUptimeFile(data, static_cast<DWORD>(size), &decoded);
    if (!taken && decoded.cycle != 0x5A5A) Finding("a refused file changed the record");
    if (taken) CheckTaken(decoded);
    // The same bytes as the file in the installation folder, with no old file beside it.
    if (!sim::storage::WriteWholeFile(fuzz.Device(), L"\\Windows\\" UPTIME_FILE_NAME, bytes))
        Finding("cannot lay the file");
    fuzz.Run([&] {
        UptimeRecord loaded{};
        bool fromFile = LoadUptimeFile(&loaded);
        if (fromFile != taken) Finding("the file and its bytes read differently");
        if (fromFile && !uptime_records::Difference(loaded, decoded).empty())
            Finding("the file and its bytes give different records", uptime_records::Difference(loaded, decoded));
    });
    return 0;
}

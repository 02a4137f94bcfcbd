// The uptime file: its layout, every record the service can write coming
// back unchanged, hostile files never taken for more than they hold, the
// reader's way to the old file a save left aside, and a save cut off at any
// byte leaving the old statistics or the new ones.
#include <cstdio>
#include <cstring>
#include <functional>
#include <string>

#include "service/windows/UptimeFixture.h"
#include "service/windows/UptimeRecords.h"

namespace {

using uptime_records::Difference;

// Checks the uptime record's way to bytes and back, first on strings in memory and then through
// files on a simulated device. Sample gives the record that most tests start from; Encoded and
// Decode wrap the service's own encoder and decoder, while At and Put read and change single
// fields at fixed offsets. Difference returns an empty string for equal records, which is how
// results are compared. The device tests lay the uptime file and its old copy, then load or save
// with the service's code, in the last test with the power cut at a chosen byte.
const SYSTEMTIME kStarted = {2008, 5, 4, 1, 7, 15, 30, 125};
// SYSTEMTIME has the weekday before the day of the month: 5, 5, 2 is month 5, a Friday, day 2. The
// decoder checks month, weekday and day ranges, so swapping the two could make a time it refuses.
const SYSTEMTIME kCharged = {2008, 5, 5, 2, 22, 0, 1, 999};
const SYSTEMTIME kRestarted = {2008, 5, 6, 3, 6, 45, 0, 0};

// A record with a value of its own in every field.
UptimeRecord Sample() {
    // The multi-byte values have differing bytes, so a swapped byte order shows. The record must
    // also be one the reader takes unchanged: each step falls within 100 to 0, and timeAtLevel is
    // below sinceFullCharge, since the reader would otherwise drop the step or cut the time.
    UptimeRecord record{};
    record.cycle = 0x1234;
    record.started = kStarted;
    record.lastFullCharge = kCharged;
    record.sinceFullCharge = 0x01020304;
    record.lastRestart = kRestarted;
    record.sinceRestart = 0x05060708;
    record.bootCount = 0x090A0B0C;
    record.timeAtLevel = 0x00F0E0D0;
    record.stepCount = 3;
    record.steps[0] = LevelStep{0x1234, 100, 99, 0x11223344};
    record.steps[1] = LevelStep{0x1233, 42, 0, 0xFFFFFFFF};
    record.steps[2] = LevelStep{0, 1, 0, 1};
    return record;
}

// The buffer is not cleared first, so each byte, unused steps included, has to come from the
// encoder. The length is passed along because the data contains zero bytes, which would otherwise
// end the string.
std::string Encoded(const UptimeRecord& record) {
    BYTE bytes[UPTIME_FILE_BYTES];
    EncodeUptimeFile(&record, bytes);
    return std::string(reinterpret_cast<const char*>(bytes), sizeof bytes);
}

bool Decode(const std::string& bytes, UptimeRecord* record) {
    return DecodeUptimeFile(reinterpret_cast<const BYTE*>(bytes.data()), static_cast<DWORD>(bytes.size()), record);
}

// Builds the value from the highest byte down: bytes 34 12 give 0x12, then 0x1234. Without the
// cast to unsigned char, a byte such as 0xFF could be sign-extended and fill the higher bits with
// ones.
uint32_t At(const std::string& bytes, size_t offset, int size) {
    uint32_t value = 0;
    for (int i = size - 1; i >= 0; --i) value = value << 8 | static_cast<unsigned char>(bytes[offset + i]);
    return value;
}

// The reverse of At: 0x0100 in two bytes is stored as 00 01. It overwrites in place, so the string
// must already reach offset + size.
void Put(std::string& bytes, size_t offset, int size, uint32_t value) {
    for (int i = 0; i < size; ++i) bytes[offset + i] = static_cast<char>(value >> (8 * i));
}

TEST(UptimeFileTest, TheRecordIsWrittenFieldByFieldLittleEndianAtItsOffsets) {
    std::string bytes = Encoded(Sample());
    // A header of 78 bytes and 255 steps of 8 bytes: 78 + 2040 = 2118. The size does not depend on
    // how many steps are in use.
    ASSERT_EQ(bytes.size(), 2118u);
    struct Field {
        size_t offset;
        int size;
        uint32_t value;
    } fields[] = {
        {0, 2, 1},          {2, 2, 0x1234},      {4, 2, 2008},        {6, 2, 5},     {8, 2, 4},
        {10, 2, 1},         {12, 2, 7},          {14, 2, 15},         {16, 2, 30},   {18, 2, 125},
        {20, 2, 2008},      {34, 2, 999},        {36, 2, 0},          {38, 4, 0x01020304},
        {42, 2, 2008},      {46, 2, 6},        {48, 2, 3},          {58, 4, 0x05060708}, {62, 4, 0},    {66, 4, 0x090A0B0C},
        {70, 4, 0x00F0E0D0}, {74, 4, 3},
        {78, 2, 0x1234},    {80, 1, 100},        {81, 1, 99},         {82, 4, 0x11223344},
        {86, 2, 0x1233},    {88, 1, 42},         {89, 1, 0},          {90, 4, 0xFFFFFFFF},
        {94, 2, 0},         {96, 1, 1},          {97, 1, 0},          {98, 4, 1},
    };
    for (const Field& field : fields) EXPECT_EQ(At(bytes, field.offset, field.size), field.value) << "at " << field.offset;
    // The three steps in use end at 78 + 3 * 8 = 102.
    for (size_t i = 102; i < bytes.size(); ++i) ASSERT_EQ(bytes[i], 0) << "an unused step at " << i;
}

TEST(UptimeFileTest, EveryRecordTheServiceCanWriteComesBackUnchanged) {
    const uint32_t seed = 4611;
    SCOPED_TRACE("seed " + std::to_string(seed));
    int full = 0, saturated = 0;
    for (uint32_t walk = 0; walk < 20; ++walk) {
        // Each walk has its own seed, 4611 to 4630; the trace gives the first and the failure
        // message the walk to add to it.
        uptime_records::RecordWalk records(seed + walk);
        for (int step = 0; step < 1000; ++step) {
            records.Next();
            const UptimeRecord& written = records.Record();
            std::string bytes = Encoded(written);
            UptimeRecord read{};
            ASSERT_TRUE(Decode(bytes, &read)) << "walk " << walk << ", step " << step;
            // Every field is in the bytes: the same bytes are the same record.
            if (Encoded(read) != bytes) FAIL() << "walk " << walk << ", step " << step << Difference(read, written);
            // Each comparison adds 0 or 1. The counts are checked after the loop, because walks
            // that never filled the step list or reached LONGEST_MS would pass without having
            // tried those limits.
            full += written.stepCount == MAX_LEVEL_STEPS;
            saturated += written.sinceRestart == LONGEST_MS;
        }
    }
    // The walks reach the edges of what the service writes.
    EXPECT_GT(full, 0);
    EXPECT_GT(saturated, 0);
    UptimeRecord sample = Sample(), read{};
    ASSERT_TRUE(Decode(Encoded(sample), &read));
    // Compares the records themselves, since equal bytes alone would not show a field that the
    // encoder left out.
    EXPECT_EQ(Difference(read, sample), "");
}

// What a reader makes of a file that is not as the service writes it.
TEST(UptimeFileTest, AHostileFileIsTakenForNoMoreThanItHolds) {
    const std::string good = Encoded(Sample());
    using Edit = std::function<void(std::string&)>;
    using Expect = std::function<void(UptimeRecord&)>;  // the sample, as the reader should give it
    // Offset of a step in the file: step(1) is 86. Within a step, the cycle is at +0, the level it
    // starts from at +2, the level it ends at at +3 and the time at +4.
    auto step = [](int index) { return 78 + 8 * index; };
    // Two kinds of outcome: a short file, another version, more than 255 steps or an impossible
    // time refuses the whole file, while a bad step or too long a time at the level is repaired. A
    // dropped step lets later ones move up: with step 1 going from 41 to 41, step 2 takes its
    // place and the count falls to 2. Levels are read as signed, so 0xFF is -1. A restart time of
    // all zeros means none was seen, but year 0 with month 5 is refused.
    struct Case {
        const char* name;
        Edit edit;
        bool taken;
        Expect expect;
    } cases[] = {
        {"empty", [](std::string& b) { b.clear(); }, false, nullptr},
        {"only the version", [](std::string& b) { b.resize(2); }, false, nullptr},
        {"one byte short", [](std::string& b) { b.resize(2117); }, false, nullptr},
        {"a byte more", [](std::string& b) { b += 'x'; }, true, [](UptimeRecord&) {}},
        {"version 0", [](std::string& b) { Put(b, 0, 2, 0); }, false, nullptr},
        {"version 2", [](std::string& b) { Put(b, 0, 2, 2); }, false, nullptr},
        {"version in big-endian", [](std::string& b) { Put(b, 0, 2, 0x0100); }, false, nullptr},
        {"256 steps", [](std::string& b) { Put(b, 74, 4, 256); }, false, nullptr},
        {"a huge step count", [](std::string& b) { Put(b, 74, 4, 0xFFFFFFFF); }, false, nullptr},
        {"255 steps, the rest zero",
         [](std::string& b) { Put(b, 74, 4, 255); }, true,
         [](UptimeRecord& r) { r.stepCount = 3; }},  // zero steps do not fall: left out
        {"a step that does not fall",
         [&](std::string& b) { Put(b, step(1) + 2, 1, 41); Put(b, step(1) + 3, 1, 41); }, true,
         [](UptimeRecord& r) { r.steps[1] = r.steps[2]; r.stepCount = 2; }},
        {"a step that rises",
         [&](std::string& b) { Put(b, step(0) + 3, 1, 100); }, true,
         [](UptimeRecord& r) { r.steps[0] = r.steps[1]; r.steps[1] = r.steps[2]; r.stepCount = 2; }},
        {"a step from 101",
         [&](std::string& b) { Put(b, step(2) + 2, 1, 101); }, true, [](UptimeRecord& r) { r.stepCount = 2; }},
        {"a step from 127 to -128",
         [&](std::string& b) { Put(b, step(2) + 2, 1, 127); Put(b, step(2) + 3, 1, 0x80); }, true,
         [](UptimeRecord& r) { r.stepCount = 2; }},
        {"a step to -1",
         [&](std::string& b) { Put(b, step(1) + 3, 1, 0xFF); }, true,
         [](UptimeRecord& r) { r.steps[1] = r.steps[2]; r.stepCount = 2; }},
        {"more time at the level than since the full charge",
         [](std::string& b) { Put(b, 70, 4, 0x01020305); }, true,
         [](UptimeRecord& r) { r.timeAtLevel = r.sinceFullCharge; }},
        {"the reserved words and stale steps set",
         [&](std::string& b) { Put(b, 36, 2, 0xFFFF); Put(b, 62, 4, 0xFFFFFFFF); Put(b, step(3) + 2, 1, 50); }, true,
         [](UptimeRecord&) {}},
        {"a cycle past the last", [](std::string& b) { Put(b, 2, 2, 0xFFFF); }, true,
         [](UptimeRecord& r) { r.cycle = 0xFFFF; }},
        {"no restart seen", [](std::string& b) { for (int i = 42; i < 58; ++i) b[i] = 0; }, true,
         [](UptimeRecord& r) { r.lastRestart = SYSTEMTIME{}; }},
        {"a start in month 13", [](std::string& b) { Put(b, 6, 2, 13); }, false, nullptr},
        {"a full charge on 31 April", [](std::string& b) { Put(b, 22, 2, 4); Put(b, 26, 2, 31); }, false, nullptr},
        {"29 February 2007", [](std::string& b) { Put(b, 20, 2, 2007); Put(b, 22, 2, 2); Put(b, 26, 2, 29); },
         false, nullptr},
        {"29 February 2008", [](std::string& b) { Put(b, 22, 2, 2); Put(b, 26, 2, 29); }, true,
         [](UptimeRecord& r) { r.lastFullCharge.wMonth = 2; r.lastFullCharge.wDay = 29; }},
        {"hour 24", [](std::string& b) { Put(b, 12, 2, 24); }, false, nullptr},
        {"weekday 7", [](std::string& b) { Put(b, 24, 2, 7); }, false, nullptr},
        {"1000 ms", [](std::string& b) { Put(b, 56, 2, 1000); }, false, nullptr},
        {"year 1600", [](std::string& b) { Put(b, 4, 2, 1600); }, false, nullptr},
        {"a restart in year 0 of month 5", [](std::string& b) { Put(b, 42, 2, 0); }, false, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string bytes = good;
        c.edit(bytes);
        UptimeRecord read = Sample();
        read.cycle = 7;  // untouched when refused
        bool taken = Decode(bytes, &read);
        ASSERT_EQ(taken, c.taken);
        if (!taken) {
            EXPECT_EQ(read.cycle, 7);
            continue;
        }
        // Starts from the unedited sample, so expect needs to state only what the edit changes for
        // the reader. It is null for refused files, which have left the loop body by now.
        UptimeRecord expected = Sample();
        c.expect(expected);
        EXPECT_EQ(Difference(read, expected), "");
        UptimeRecord again{};
        ASSERT_TRUE(Decode(Encoded(read), &again)) << "what was taken is a record the service writes";
        EXPECT_EQ(Difference(again, read), "");
        BatteryEstimate estimate;
        // A file that was taken must also suit the estimator. When that gives no estimate, there
        // is nothing to check.
        if (EstimateFromProfile(&read, 100, 0, &estimate)) {
            EXPECT_GE(estimate.remaining, 65000u);
        }
    }
}

struct UptimeFileOnDeviceTest : UptimeFixture {
    // A bare device, which restarts quickly, and keeps no boot count.
    std::string BaseProfile() const override { return "minimal"; }
    static constexpr const wchar_t* kNewPath = L"\\Program Files\\Morvik\\Morvik.uptime.new";
    static constexpr const wchar_t* kOldPath = L"\\Program Files\\Morvik\\Morvik.uptime.old";

    // A file counts as existing when it can be read; its content is dropped.
    bool Exists(const wchar_t* path) {
        std::string content;
        return sim::storage::ReadWholeFile(device, path, &content);
    }
    // Deletes the host's file directly and ignores the result, so a file that is already missing
    // is no failure.
    void Remove(const wchar_t* path) { std::remove(device.HostPath(path).c_str()); }
    // A failed ASSERT_TRUE returns from this helper only; the calling test is marked as failed but
    // goes on.
    void Lay(const wchar_t* path, const std::string& bytes) {
        ASSERT_TRUE(sim::storage::WriteWholeFile(device, path, bytes));
    }
    // Clears all three paths first, so nothing from an earlier round, such as a half-written new
    // file, can affect the next. An empty string means that the file is absent, not that it has no
    // bytes.
    void LayOnly(const std::string& file, const std::string& aside) {
        for (const wchar_t* path : {kUptimePath, kNewPath, kOldPath}) Remove(path);
        if (!file.empty()) Lay(kUptimePath, file);
        if (!aside.empty()) Lay(kOldPath, aside);
    }
};

TEST_F(UptimeFileOnDeviceTest, TheReaderTakesTheOldFileAsideWhenTheFileIsMissingShortOrForeign) {
    UptimeRecord newer = Sample(), older = Sample();
    older.cycle = 9;
    const std::string newBytes = Encoded(newer), oldBytes = Encoded(older);
    std::string foreign = newBytes;
    // Only the version differs, so the length cannot be the reason for refusing this file.
    Put(foreign, 0, 2, 2);
    struct Case {
        const char* name;
        std::string file, aside;
        int expected;  // 0 none, 1 the new record, 2 the old one
    } cases[] = {
        {"the file", newBytes, "", 1},
        {"the file before a stale old one", newBytes, oldBytes, 1},
        {"no file", "", oldBytes, 2},
        {"a short file", newBytes.substr(0, 1000), oldBytes, 2},
        {"a foreign file", foreign, oldBytes, 2},
        {"a foreign file alone", foreign, "", 0},
        {"nothing", "", "", 0},
        {"both foreign", foreign, foreign, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        LayOnly(c.file, c.aside);
        UptimeRecord read{};
        // Neither record has cycle 77, so finding it afterwards shows that a failed load wrote
        // nothing to the cycle.
        read.cycle = 77;
        bool loaded = LoadFile(&read);
        EXPECT_EQ(loaded, c.expected != 0);
        if (c.expected == 0) {
            EXPECT_EQ(read.cycle, 77);
        }
        if (c.expected == 1) {
            EXPECT_EQ(Difference(read, newer), "");
        }
        if (c.expected == 2) {
            EXPECT_EQ(Difference(read, older), "");
        }
    }
}

TEST_F(UptimeFileOnDeviceTest, ASaveCutOffAtAnyByteLeavesTheOldStatisticsOrTheNew) {
    UptimeRecord older = Sample(), newer = Sample();
    // The new record differs in its cycle, its time and its number of steps, so a mixture of the
    // two files matches neither record.
    newer.cycle = 0x1235;
    newer.sinceRestart += 31900;
    newer.stepCount = 4;
    newer.steps[3] = LevelStep{0x1235, 99, 98, 400000};
    auto save = [&] {
        // Stays false if the power cut ends the call before it returns, which then counts as not
        // saved.
        bool saved = false;
        device.Call([&] { saved = SaveUptimeFile(&newer); }, kInstalledProbe);
        return saved;
    };
    // Over an old file at every byte; the first file, which has no old one to
    // keep, where its structure changes.
    struct Case {
        const char* name;
        std::string old;
        bool everyByte;
    } cases[] = {{"over an old file", Encoded(older), true}, {"the first file", "", false}};
    for (const Case& c : cases) {
        LayOnly(c.old, "");
        // A first save without a fault measures how many bytes a whole save passes. The total
        // exceeds the file's 2118, so the cuts below also fall outside the data.
        uint64_t before = device.faults.BytesReached();
        ASSERT_TRUE(save());
        uint64_t total = device.faults.BytesReached() - before;
        ASSERT_GT(total, static_cast<uint64_t>(UPTIME_FILE_BYTES));
        // The last round, with cut equal to total, allows as many bytes as the measured save used.
        for (uint64_t cut = 0; cut <= total; ++cut) {
            // Every cut within the data leaves the same files: a part of the
            // side file beside the old one.
            bool inTheData = cut > 2 && cut + 4 < total;
            // For the first file this leaves nine cuts: 0 to 2, the middle, and the last five from
            // total - 4 to total.
            if (!c.everyByte && inTheData && cut != total / 2) continue;
            SCOPED_TRACE(std::string(c.name) + ", power lost after " + std::to_string(cut) + " of " +
                         std::to_string(total) + " bytes");
            // Laid again in each round, because the round before may have left the new record. The
            // cut is set afterwards, so that it is the save that runs into it.
            LayOnly(c.old, "");
            device.faults.CutPowerAfter(cut);
            bool saved = save();
            device.faults.RestorePower();
            // The power has to be back before the restart; the load then shows what the storage
            // kept, not what the interrupted program still held.
            device.Reboot();
            UptimeRecord read{};
            bool loaded = LoadFile(&read);
            bool isNew = loaded && Difference(read, newer).empty();
            bool isOld = loaded && Difference(read, older).empty();
            if (c.old.empty()) EXPECT_TRUE(!loaded || isNew) << "a fresh start or the new statistics";
            else EXPECT_TRUE(isOld || isNew) << "a mix or nothing";
            // Holds in both directions: a save that reports failure although the new record can be
            // read fails the test as well.
            EXPECT_EQ(saved, isNew) << "saved is said only when the new file is read";
            if (inTheData && cut != total / 2) continue;
            // Saves over whatever the cut left, without laying the files again, so leftover side
            // files must not hinder the next save and must be gone after it.
            ASSERT_TRUE(save()) << "the next save puts things right";
            ASSERT_TRUE(LoadFile(&read));
            EXPECT_EQ(Difference(read, newer), "");
            EXPECT_FALSE(Exists(kNewPath));
            EXPECT_FALSE(Exists(kOldPath));
        }
    }
}

}  // namespace

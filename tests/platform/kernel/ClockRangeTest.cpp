// The system time reaches from the start of 1601 to the end of 30827, as the
// platform's SYSTEMTIME does: conversions outside fail as on the device, and
// the person's clock refuses to go beyond; nothing wraps or overflows.
#include "KernelFixture.h"

#include <limits>

namespace {

uint64_t Value(const FILETIME& file) { return (static_cast<uint64_t>(file.dwHighDateTime) << 32) | file.dwLowDateTime; }
FILETIME Record(uint64_t value) { return FILETIME{static_cast<DWORD>(value), static_cast<DWORD>(value >> 32)}; }

const SYSTEMTIME kFirst{1601, 1, 1, 1, 0, 0, 0, 0};
const SYSTEMTIME kLast{30827, 12, 0, 31, 23, 59, 59, 999};

uint64_t SystemFileTime() { return SystemMs() * 10000; }

struct ClockRangeTest : KernelFixture {};

TEST_F(ClockRangeTest, ConversionsEndAtTheEdgesOfTheRange) {
    device.Call([] {
        FILETIME first{}, last{};
        ASSERT_TRUE(SystemTimeToFileTime(&kFirst, &first));
        ASSERT_TRUE(SystemTimeToFileTime(&kLast, &last));
        EXPECT_EQ(Value(first), 0u);
        struct Case {
            const char* what;
            uint64_t fileTime;
            WORD year;  // 0: refused
        } cases[] = {
            {"the first moment", 0, 1601},
            {"the last millisecond", Value(last), 30827},
            {"the last unit of that millisecond", Value(last) + 9999, 30827},
            {"the first unit after", Value(last) + 10000, 0},
            {"the largest signed value", std::numeric_limits<int64_t>::max(), 0},
            {"the high bit set", 0x8000000000000000ull, 0},
            {"every bit set", std::numeric_limits<uint64_t>::max(), 0},
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.what);
            FILETIME in = Record(c.fileTime);
            SYSTEMTIME out{};
            SetLastError(0);
            EXPECT_EQ(FileTimeToSystemTime(&in, &out) != FALSE, c.year != 0);
            if (c.year == 0) {
                EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
                continue;
            }
            EXPECT_EQ(out.wYear, c.year);
        }
        SYSTEMTIME out{};
        FILETIME in = Record(Value(last));
        ASSERT_TRUE(FileTimeToSystemTime(&in, &out));
        EXPECT_EQ(out.wMonth, 12);
        EXPECT_EQ(out.wDay, 31);
        EXPECT_EQ(out.wMilliseconds, 999);
        EXPECT_EQ(out.wDayOfWeek, 5);  // a Friday

        SYSTEMTIME beyond[] = {{30828, 1, 0, 1, 0, 0, 0, 0}, {1600, 12, 0, 31, 23, 59, 59, 999}, {0xFFFF, 1, 0, 1, 0, 0, 0, 0}};
        for (const SYSTEMTIME& moment : beyond) {
            FILETIME file{};
            SetLastError(0);
            EXPECT_FALSE(SystemTimeToFileTime(&moment, &file)) << moment.wYear;
            EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        }
    });
}

// The person's moves, from the boot moment (2008-06-02 08:30 UTC): what is
// refused leaves the clock where it was and says so in the journal.
TEST_F(ClockRangeTest, ThePersonsClockStaysWithinTheRange) {
    uint64_t boot = 0, last = 0;
    device.Call([&] {
        boot = SystemFileTime();
        FILETIME file{};
        ASSERT_TRUE(SystemTimeToFileTime(&kLast, &file));
        last = Value(file);
    });
    int64_t toLast = static_cast<int64_t>((last - boot) / 10000);
    int64_t toFirst = -static_cast<int64_t>(boot / 10000);
    struct Case {
        const char* what;
        int64_t deltaMs;
        bool moves;
    } cases[] = {
        {"to the last millisecond", toLast, true},
        {"one past the last", toLast + 1, false},
        {"to the first millisecond", toFirst, true},
        {"one before the first", toFirst - 1, false},
        {"the largest move forward", std::numeric_limits<int64_t>::max(), false},
        {"the largest move back", std::numeric_limits<int64_t>::min(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t from = device.journal.Size();
        uint64_t before = 0, after = 0;
        device.Call([&] { before = SystemFileTime(); });
        EXPECT_EQ(device.MoveClock(c.deltaMs), c.moves);
        device.Call([&] { after = SystemFileTime(); });
        std::string moved = (c.deltaMs >= 0 ? "+" : "") + std::to_string(c.deltaMs) + "ms";
        if (c.moves) {
            EXPECT_EQ(static_cast<int64_t>(after - before) / 10000, c.deltaMs);
            EXPECT_NE(device.journal.Find("person set-clock " + moved, from), std::string::npos);
            EXPECT_TRUE(device.MoveClock(-c.deltaMs));
        } else {
            EXPECT_EQ(after, before);
            EXPECT_NE(device.journal.Find("person set-clock-refused " + moved, from), std::string::npos);
        }
    }
    SYSTEMTIME notADay{2009, 2, 0, 29, 12, 0, 0, 0};
    EXPECT_FALSE(device.SetClock(notADay));
    EXPECT_TRUE(Logged("person set-clock-refused \"2009-02-29 12:00:00.000\""));
    EXPECT_TRUE(device.SetClock(kLast));
    uint64_t now = 0;
    device.Call([&] { now = SystemFileTime(); });
    EXPECT_EQ(now, last);
}

// With the time-zone bias a local moment inside the range can lie outside it
// in UTC; the clock then stays, and near the ends the local time stops there.
TEST(ClockRangeZone, ALocalTimeBeyondTheRangeInUtcIsRefused) {
    sim::Device device;
    sim::Profile profile;
    ASSERT_TRUE(profile.Parse("[clock]\nbias_minutes = 60\n", ".", nullptr));
    ASSERT_TRUE(device.Boot(profile, TestDeviceFolder("kernel")));
    device.Call([] {
        SYSTEMTIME late{30827, 12, 0, 31, 23, 30, 0, 0};
        SetLastError(0);
        EXPECT_FALSE(SetLocalTime(&late)) << "UTC would be an hour later, in 30828";
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        SYSTEMTIME early{1601, 1, 0, 1, 0, 30, 0, 0};
        ASSERT_TRUE(SetLocalTime(&early));
        SYSTEMTIME utc{}, local{};
        GetSystemTime(&utc);
        EXPECT_EQ(utc.wHour, 1);
        EXPECT_EQ(utc.wMinute, 30);
        // UTC 01:30 on the first day: local is 00:30; back 45 minutes and
        // the local time would be before 1601.
        SYSTEMTIME first = utc;
        first.wHour = 0;
        first.wMinute = 45;
        ASSERT_TRUE(SetSystemTime(&first));
        GetLocalTime(&local);
        EXPECT_EQ(local.wYear, 1601);
        EXPECT_EQ(local.wHour, 0);
        EXPECT_EQ(local.wMinute, 0);
        FILETIME zero{0, 0}, localFile{};
        SetLastError(0);
        EXPECT_FALSE(FileTimeToLocalFileTime(&zero, &localFile));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    });
}

}  // namespace

namespace {

// A field too large for its 16 bits is refused, not cut down to a moment
// that happens to be valid.
TEST(ClockRangeBoot, AProfilesStartMomentOutsideTheRangeIsRefused) {
    for (const char* start : {"67137-01-01 00:00:00", "30828-01-01", "2008-06-02 08:30:65536"}) {
        SCOPED_TRACE(start);
        sim::Device device;
        sim::Profile profile;
        std::string error;
        // The profile's reader already refuses it; a profile made otherwise does not boot.
        bool accepted = profile.Parse(std::string("[clock]\nstart = ") + start + "\n", ".", &error) &&
                        device.Boot(profile, TestDeviceFolder("kernel"), true, &error);
        EXPECT_FALSE(accepted);
        EXPECT_NE(error.find(start), std::string::npos) << error;
    }
}

}  // namespace

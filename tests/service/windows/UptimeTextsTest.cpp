// The uptime window's texts in the product's words: durations in days, hours
// and minutes, how long ago a moment was, the moment itself, and the
// temperature from the configured calibration.
#include "service/windows/UptimeWindowFixture.h"

#include "service/windows/UptimeTexts.h"

namespace {

// Runs the text formatters inside the simulated service and compares what they write with exact
// strings. The helpers of the fixture pass a zeroed buffer through InService and hand back a copy,
// so a test has to start the service before it calls one of them. Moments are taken from the
// device's own clock and shifted by LocalNowPlus, which keeps the expected ages independent of the
// day the tests run. Each test ends by quitting the service and checking for leaks.
constexpr ULONGLONG kMinute = 60000, kHour = 60 * kMinute, kDay = 24 * kHour;

struct UptimeTextsTest : UptimeWindowFixture {
    std::wstring Duration(ULONGLONG ms, MinutesShown minutes) {
        WCHAR text[UPTIME_VALUE_CHARS] = {};
        InService([&] { FormatDuration(text, UPTIME_VALUE_CHARS, ms, minutes); });
        return text;
    }
    // The local time now, moved by deltaMs, as the service sees it.
    SYSTEMTIME LocalNowPlus(LONGLONG deltaMs) {
        SYSTEMTIME moment = {};
        InService([&] {
            SYSTEMTIME now;
            GetLocalTime(&now);
            FILETIME file;
            SystemTimeToFileTime(&now, &file);
            // FILETIME counts units of 100 ns, hence the factor 10000: an hour back is -3,600,000
            // ms or -36,000,000,000 units. A negative product is converted to unsigned for the
            // sum, where the wrap-around modulo 2^64 amounts to a subtraction.
            ULONGLONG value = (ULONGLONG{file.dwHighDateTime} << 32 | file.dwLowDateTime) + deltaMs * 10000;
            file.dwLowDateTime = static_cast<DWORD>(value);
            file.dwHighDateTime = static_cast<DWORD>(value >> 32);
            FileTimeToSystemTime(&file, &moment);
        });
        return moment;
    }
    std::wstring Ago(const SYSTEMTIME& moment) {
        // Starts empty, so L"" comes back both when the formatter writes an empty text and when it
        // writes nothing.
        WCHAR text[UPTIME_VALUE_CHARS] = {};
        InService([&] { FormatTimeAgo(text, UPTIME_VALUE_CHARS, &moment); });
        return text;
    }
    std::wstring Moment(const SYSTEMTIME& moment) {
        WCHAR text[UPTIME_VALUE_CHARS] = {};
        InService([&] { FormatMoment(text, UPTIME_VALUE_CHARS, &moment); });
        return text;
    }
};

TEST_F(UptimeTextsTest, ADurationShowsDaysAndHoursAndItsMinutesUnderADayOrWhenAsked) {
    StartWith("0000");
    // Units are cut off, not rounded: one millisecond short of an hour is 59 min, and a day with
    // 59 minutes is 1 d 0 h once minutes are left out. The 60-day case is 5,184,300,000 ms; cut to
    // 32 bits it would be 889,332,704 ms and read 10 d 7 h 2 min.
    struct Case {
        ULONGLONG ms;
        MinutesShown minutes;
        const wchar_t* text;
    } cases[] = {
        {25 * kHour + kMinute, MINUTES_ALWAYS, L"1 d 1 h 1 min"},
        {kHour - 1, MINUTES_ALWAYS, L"59 min"},
        {2 * kDay, MINUTES_UNDER_A_DAY, L"2 d 0 h"},
        {kHour - 1, MINUTES_UNDER_A_DAY, L"59 min"},
        {kHour, MINUTES_UNDER_A_DAY, L"1 h 0 min"},
        {kDay + 59 * kMinute, MINUTES_UNDER_A_DAY, L"1 d 0 h"},
        {0, MINUTES_ALWAYS, L"0 min"},
        {65000, MINUTES_UNDER_A_DAY, L"1 min"},  // the shortest estimate
        {60 * kDay + 5 * kMinute, MINUTES_ALWAYS, L"60 d 0 h 5 min"},  // past 32 bits of milliseconds
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(Duration(c.ms, c.minutes), c.text);
    }
    QuitAndExpectNoLeaks();
}

TEST_F(UptimeTextsTest, HowLongAgoCountsFromNowAndAMomentAheadIsNow) {
    StartWith("0000");
    // The cast has to come before the minus, because the constants are unsigned: negated as they
    // are, they would wrap to a huge value that the braces refuse for a LONGLONG.
    struct Case {
        LONGLONG deltaMs;
        const wchar_t* text;
    } cases[] = {
        {-static_cast<LONGLONG>(2 * kHour + 5 * kMinute), L"2 h 5 min ago"},
        {-static_cast<LONGLONG>(3 * kDay + 4 * kHour + 30 * kMinute), L"3 d 4 h ago"},
        {-static_cast<LONGLONG>(60 * kDay), L"60 d 0 h ago"},
        {static_cast<LONGLONG>(kHour), L"0 min ago"},  // the clock was set back since
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.deltaMs);
        EXPECT_EQ(Ago(LocalNowPlus(c.deltaMs)), c.text);
    }
    EXPECT_EQ(Ago(SYSTEMTIME{}), L"") << "no valid time";
    QuitAndExpectNoLeaks();
}

TEST_F(UptimeTextsTest, AMomentOfTodayShowsItsTimeAndAnEarlierOneItsDateToo) {
    StartWith("0000");
    SYSTEMTIME now = LocalNowPlus(0);  // 2008-06-02 08:30 at boot, UTC as the local time
    // The texts below depend on this hour. From 08:30, eight hours back is 00:30 of the same day
    // and nine hours back is 23:30 of the day before, so "Today" goes by the calendar date and not
    // by a span of 24 hours.
    ASSERT_EQ(now.wHour, 8);
    EXPECT_EQ(Moment(LocalNowPlus(-static_cast<LONGLONG>(8 * kHour))), L"Today, 12:30 AM");
    EXPECT_EQ(Moment(LocalNowPlus(-static_cast<LONGLONG>(9 * kHour))), L"6/1/2008, 11:30 PM");
    EXPECT_EQ(Moment(SYSTEMTIME{}), L"") << "no valid time";
    QuitAndExpectNoLeaks();
}

struct GermanUptimeTextsTest : UptimeTextsTest {
    std::string ProfileName() const override { return ProfileNamed("ppc-german.profile"); }
};

TEST_F(GermanUptimeTextsTest, TheLanguageAndTheLocaleGiveTheirOwnWords) {
    // Combines the German device profile with the language setting: the units are abbreviated in
    // German, and times and dates come in the 24-hour, day-first form.
    StartWith("0000", "Language 0407\r\n");
    EXPECT_EQ(Duration(25 * kHour + kMinute, MINUTES_ALWAYS), L"1 T 1 Std. 1 Min.");
    EXPECT_EQ(Ago(LocalNowPlus(-static_cast<LONGLONG>(2 * kDay))), L"vor 2 T 0 Std.");
    EXPECT_EQ(Moment(LocalNowPlus(-static_cast<LONGLONG>(kHour))), L"Heute, 07:30");
    EXPECT_EQ(Moment(LocalNowPlus(-static_cast<LONGLONG>(kDay))), L"01.06.2008, 08:30");
    QuitAndExpectNoLeaks();
}

// The temperature needs no device state beyond the language: the calibration
// is passed in.
TEST_F(UptimeTextsTest, TheTemperatureFollowsTheCalibrationAndLeavesOutWhatItCannotTell) {
    StartWith("0000");
    // With 10 standing for 0 degrees and 110 for 100 degrees, a raw 35 gives (35 - 10) * 100 /
    // (110 - 10) = 25.0 °C, and scale 1 turns that into 25 * 9 / 5 + 32 = 77.0 °F. The other way
    // round it is (35 - 110) * 100 / (10 - 110) = 75.0. Results of exactly 100 and -100 degrees
    // are still shown, and equal calibration points would mean a division by zero.
    struct Case {
        SHORT temp0C, temp100C;
        WORD scale;
        LONG raw;
        const wchar_t* text;  // null: no temperature line
    } cases[] = {
        {10, 110, 0, 35, L"25.0 \u00b0C"},
        {10, 110, 1, 35, L"77.0 \u00b0F"},
        {0, 100, 0, 100, L"100.0 \u00b0C"},
        {0, 100, 0, -100, L"-100.0 \u00b0C"},
        {110, 10, 0, 35, L"75.0 \u00b0C"},  // a calibration the other way round still divides
        {0, 100, 0, 0, nullptr},            // no reading
        {0, 100, 0, 101, nullptr},          // implausible
        {0, 100, 0, -101, nullptr},
        {50, 50, 0, 35, nullptr},           // a calibration without a span
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.temp0C << " " << c.temp100C << " raw " << c.raw);
        BatterySettings settings = {0, 0, c.temp0C, c.temp100C, c.scale};
        // The marker shows that a refused reading leaves the caller's buffer as it was, rather
        // than emptying it.
        WCHAR text[UPTIME_VALUE_CHARS] = L"untouched";
        bool shown = true;
        InService([&] { shown = FormatTemperature(text, UPTIME_VALUE_CHARS, c.raw, &settings); });
        EXPECT_EQ(shown, c.text != nullptr);
        EXPECT_EQ(std::wstring(text), c.text != nullptr ? c.text : L"untouched");
    }
    QuitAndExpectNoLeaks();
}

}  // namespace

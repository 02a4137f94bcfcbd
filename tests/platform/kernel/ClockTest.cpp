/*
 * Checks how the virtual clock feeds the two times a program can read: the tick count, which
 * follows running time and wraps at 32 bits, and the system time, which can be set and also
 * advances while the device is suspended. Most tests read both inside device.Call, where Sleep
 * moves the clock, and compare the values outside. The tests that need another start value or bias
 * boot their own device from a parsed profile, since the fixture has already booted its own. The
 * suspend test works through the journal instead: a sampler program logs both times and the test
 * reads them back.
 */
#include "TestDeviceFolder.h"
#include "KernelFixture.h"

#include <sstream>

namespace {

struct ClockTest : KernelFixture {};

TEST_F(ClockTest, SleepAdvancesOnlyTheVirtualClock) {
    DWORD before = 0, after = 0;
    device.Call([&] {
        before = GetTickCount();
        Sleep(86400u * 1000u);
        after = GetTickCount();
    });
    EXPECT_EQ(after - before, 86400u * 1000u);
}

TEST(ClockWrap, TheTickCountWrapsAtTwoToThe32) {
    sim::Device device;
    sim::Profile profile;
    // 0xFFFFFF00 is 256 ms short of the wrap. Sleeping 0x200 (512) ms passes it and leaves 0x100,
    // and the unsigned subtraction below still gives 0x200.
    ASSERT_TRUE(profile.Parse("[clock]\ntick_start = 0xFFFFFF00\n", ".", nullptr));
    ASSERT_TRUE(device.Boot(profile, TestDeviceFolder("kernel")));
    DWORD before = 0, after = 0;
    device.Call([&] {
        before = GetTickCount();
        Sleep(0x200);
        after = GetTickCount();
    });
    EXPECT_EQ(before, 0xFFFFFF00u);
    EXPECT_EQ(after, 0x100u);
    EXPECT_EQ(after - before, 0x200u);
}

TEST(ClockZone, LocalTimeFollowsTheProfilesBias) {
    sim::Device device;
    sim::Profile profile;
    // The bias is what is added to local time to get UTC, so -60 puts local time an hour ahead:
    // 23:30 on 31 December becomes 00:30 on 1 January, which changes day, month and year at once.
    ASSERT_TRUE(profile.Parse("[clock]\nstart = 2008-12-31 23:30:00\nbias_minutes = -60\n", ".", nullptr));
    ASSERT_TRUE(device.Boot(profile, TestDeviceFolder("kernel")));
    SYSTEMTIME utc{}, local{};
    device.Call([&] {
        GetSystemTime(&utc);
        GetLocalTime(&local);
    });
    EXPECT_EQ(utc.wYear, 2008);
    EXPECT_EQ(utc.wHour, 23);
    EXPECT_EQ(local.wYear, 2009);
    EXPECT_EQ(local.wMonth, 1);
    EXPECT_EQ(local.wDay, 1);
    EXPECT_EQ(local.wHour, 0);
    EXPECT_EQ(local.wMinute, 30);
    EXPECT_EQ(local.wDayOfWeek, 4);  // 1 January 2009 was a Thursday
}

// Logs system time and tick count every 500 ms. Forty rounds last 20 seconds of running time, so
// the program is still sampling when the suspend test ends.
int SamplerProgram(HINSTANCE, HINSTANCE, LPWSTR, int) {
    for (int i = 0; i < 40; ++i) {
        sim::Dev().Log("sample", std::to_string(SystemMs()) + " " + std::to_string(GetTickCount()));
        Sleep(500);
    }
    return 0;
}

TEST_F(ClockTest, SuspendedDeviceRunsNoThreadAndOnlyTheSystemTimeAdvances) {
    sim::Device::RegisterProgram(L"sampler", &SamplerProgram);
    device.InstallProgram(L"\\Windows\\sampler.exe", L"sampler");
    device.Start(L"\\Windows\\sampler.exe");
    // Samples fall at 0, 500 and 1000 ms, so the suspend comes 200 ms into the third sleep.
    device.RunFor(1200);
    device.Suspend();
    // Taken after Suspend, so that whatever it journals lies before this index and any later line
    // would show up as growth.
    size_t asleep = device.journal.Size();
    device.RunFor(10000);
    EXPECT_EQ(device.journal.Size(), asleep) << "a thread ran while the device slept";
    device.Wake();
    // The sampler's sleep, 200 ms of it gone at the suspend, ends 300 ms
    // after waking: the system time shows the ten seconds, the tick count not.
    device.RunFor(300);
    size_t first = device.journal.Find("sampler.exe sample", asleep);
    ASSERT_NE(first, std::string::npos);
    size_t previous = device.journal.Find("sampler.exe sample", 0);
    // Steps forward to the last sample before the suspend. The loop ends because the search at
    // last finds first itself, which is not less than first.
    while (device.journal.Find("sampler.exe sample", previous + 1) < first)
        previous = device.journal.Find("sampler.exe sample", previous + 1);
    auto fields = [&](size_t line) {
        std::istringstream in(device.journal.Line(line));
        std::string stamp, actor, kind;
        uint64_t system = 0, ticks = 0;
        in >> stamp >> actor >> kind >> system >> ticks;
        return std::pair(system, ticks);
    };
    // 500 ms of sleep plus the 10000 ms suspended make 10500 in system time; the tick count sees
    // only the 500.
    EXPECT_EQ(fields(first).first - fields(previous).first, 10500u);
    EXPECT_EQ(fields(first).second - fields(previous).second, 500u);
}

TEST_F(ClockTest, SettingTheClockMovesSystemTimeButNotTheTickCount) {
    uint64_t before = 0, forward = 0, back = 0;
    DWORD ticks = 0, ticksAfter = 0;
    device.Call([&] {
        before = SystemMs();
        ticks = GetTickCount();
        SYSTEMTIME now;
        GetSystemTime(&now);
        now.wYear += 1;
        ASSERT_TRUE(SetSystemTime(&now));
        forward = SystemMs();
        // One year was added above, so taking off two lands a year before the starting moment.
        now.wYear -= 2;
        ASSERT_TRUE(SetSystemTime(&now));
        back = SystemMs();
        ticksAfter = GetTickCount();
        SYSTEMTIME bad = now;
        bad.wMonth = 13;
        EXPECT_FALSE(SetSystemTime(&bad));
    });
    // A year is 365 or 366 days, so a bound of 364 holds whether or not a leap day lies between.
    EXPECT_GT(forward, before + 364ull * 86400 * 1000);
    EXPECT_LT(back, before - 364ull * 86400 * 1000);
    EXPECT_EQ(ticks, ticksAfter);
    EXPECT_TRUE(Logged("test.exe set-clock +"));
}

TEST_F(ClockTest, FileTimeAndSystemTimeConvertBothWays) {
    struct Case {
        WORD year, month, day, hour, minute, second, ms, dayOfWeek;
    } cases[] = {{1601, 1, 1, 0, 0, 0, 0, 1}, {2000, 2, 29, 12, 0, 0, 5, 2}, {2038, 1, 19, 3, 14, 8, 999, 2}};
    device.Call([&] {
        for (const Case& c : cases) {
            // The day of the week goes in as 0, so the value checked below must have been worked
            // out from the date.
            SYSTEMTIME in{c.year, c.month, 0, c.day, c.hour, c.minute, c.second, c.ms}, out{};
            FILETIME file;
            ASSERT_TRUE(SystemTimeToFileTime(&in, &file));
            ASSERT_TRUE(FileTimeToSystemTime(&file, &out));
            EXPECT_EQ(out.wYear, c.year);
            EXPECT_EQ(out.wMonth, c.month);
            EXPECT_EQ(out.wDay, c.day);
            EXPECT_EQ(out.wMilliseconds, c.ms);
            EXPECT_EQ(out.wDayOfWeek, c.dayOfWeek);
        }
        SYSTEMTIME notADay{2001, 2, 0, 29, 0, 0, 0, 0};
        FILETIME file;
        EXPECT_FALSE(SystemTimeToFileTime(&notADay, &file));
    });
}

}  // namespace

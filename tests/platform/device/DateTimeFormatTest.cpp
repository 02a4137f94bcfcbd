/*
 * Pins down what the locale-aware date and time calls of the simulated device return. One test
 * walks a table of locales, flags and pictures and compares the exact text, another covers size
 * queries, short buffers and refused arguments, and the last boots a German variant of a phone
 * profile to see that default ids, clock and registry agree. The first two pass their own times
 * in, so the device's clock plays no part in them, while the last passes none and depends on the
 * time the device has after booting. The calls under test run inside device.Call.
 */
#include <string>

#include "DeviceFixture.h"
#include "device/Profile.h"

namespace {

// A null picture leaves the choice to the locale and the flags; a given picture replaces the
// locale's. The text is stored without counting its terminating null, which the test adds itself.
struct FormatCase {
    LCID lcid;
    bool date;  // GetDateFormatW, else GetTimeFormatW
    DWORD flags;
    const wchar_t* picture;
    SYSTEMTIME time;
    const wchar_t* text;
};

// 2008-06-02 was a Monday; the day of the week given here is wrong on purpose.
constexpr SYSTEMTIME kMorning{2008, 6, 5, 2, 8, 5, 9, 0};
// The third field is the day of the week, and 0 would be a Sunday. The table still expects
// "mercredi" for this date and "Samstag" for kMidnight, so the name has to be worked out from
// year, month and day.
constexpr SYSTEMTIME kEvening{2008, 12, 0, 24, 23, 59, 1, 0};
constexpr SYSTEMTIME kMidnight{2009, 3, 0, 7, 0, 7, 0, 0};

// Some rows hold finer rules. Russian writes the month as "июня" beside a day but "Июнь" when it
// stands without one. A doubled quote gives one quote, inside quoted text and outside it.
// TIME_FORCE24HOURFORMAT changes the hour to 0 but keeps the AM. TIME_NOTIMEMARKER removes the
// marker together with the space next to it, so "tt h:mm" becomes "8:05".
const FormatCase kCases[] = {
    {1033, true, DATE_SHORTDATE, nullptr, kMorning, L"6/2/2008"},
    {1033, true, DATE_LONGDATE, nullptr, kMorning, L"Monday, June 02, 2008"},
    {1033, true, 0, nullptr, kEvening, L"12/24/2008"},
    {1031, true, DATE_SHORTDATE, nullptr, kMorning, L"02.06.2008"},
    {1031, true, DATE_LONGDATE, nullptr, kMidnight, L"Samstag, 7. März 2009"},
    {1036, true, DATE_SHORTDATE, nullptr, kMorning, L"02/06/2008"},
    {1036, true, DATE_LONGDATE, nullptr, kEvening, L"mercredi 24 décembre 2008"},
    {3082, true, DATE_LONGDATE, nullptr, kMorning, L"lunes, 02 de junio de 2008"},
    {1049, true, DATE_SHORTDATE, nullptr, kMorning, L"02.06.2008"},
    {1049, true, DATE_LONGDATE, nullptr, kMorning, L"2 июня 2008 г."},
    {1049, true, 0, L"MMMM yyyy", kMorning, L"Июнь 2008"},
    {1031, true, 0, L"ddd d MMM yy", kMidnight, L"Sa 7 Mrz 09"},
    {1033, true, 0, L"y-M-dd 'it''s' ''", kMidnight, L"9-3-07 it's '"},
    {1033, false, 0, nullptr, kMorning, L"8:05:09 AM"},
    {1033, false, TIME_NOSECONDS, nullptr, kEvening, L"11:59 PM"},
    {1033, false, TIME_NOSECONDS | TIME_NOTIMEMARKER, nullptr, kMidnight, L"12:07"},
    {1033, false, TIME_FORCE24HOURFORMAT, nullptr, kMidnight, L"0:07:00 AM"},
    {1031, false, 0, nullptr, kMorning, L"08:05:09"},
    {1031, false, TIME_NOSECONDS, nullptr, kEvening, L"23:59"},
    {3082, false, 0, nullptr, kMorning, L"8:05:09"},
    {1049, false, TIME_NOSECONDS, nullptr, kMidnight, L"0:07"},
    {1033, false, 0, L"hh' h 'm t", kEvening, L"11 h 59 P"},
    {1033, false, TIME_NOTIMEMARKER, L"tt h:mm", kMorning, L"8:05"},
};

TEST(DateTimeFormatTest, WritesEachLocalesPictures) {
    DeviceFixture fixture;
    fixture.BootProfile("minimal");
    fixture.device.Call([&] {
        for (const FormatCase& c : kCases) {
            WCHAR text[64];
            int written = c.date ? GetDateFormatW(c.lcid, c.flags, &c.time, c.picture, text, 64)
                                 : GetTimeFormatW(c.lcid, c.flags, &c.time, c.picture, text, 64);
            // The returned count includes the terminating null, hence the minus one. A failed call
            // returns 0, and then an empty string is compared instead of characters from the unset
            // buffer.
            EXPECT_EQ(std::wstring(text, written > 0 ? written - 1 : 0), c.text) << c.lcid << " " << c.flags;
            EXPECT_EQ(written, static_cast<int>(std::wstring(c.text).size()) + 1);
        }
    });
}

TEST(DateTimeFormatTest, SizeQueryShortBufferAndRefusals) {
    DeviceFixture fixture;
    fixture.BootProfile("minimal");
    fixture.device.Call([&] {
        WCHAR text[8] = L"keep";
        // "6/2/2008" has 8 characters, and the null makes 9. The buffer of 8 used next is
        // therefore exactly one short.
        EXPECT_EQ(GetDateFormatW(1033, DATE_SHORTDATE, &kMorning, nullptr, nullptr, 0), 9);
        EXPECT_EQ(GetDateFormatW(1033, DATE_SHORTDATE, &kMorning, nullptr, text, 8), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
        // "8:05:09 AM" needs 11 characters with its null.
        EXPECT_EQ(GetTimeFormatW(1033, 0, &kMorning, nullptr, text, 8), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INSUFFICIENT_BUFFER));
        // 2009 is no leap year, so February has no 29th, and hours end at 23. Each value spoils
        // just the part that its own call formats.
        SYSTEMTIME badDay{2009, 2, 0, 29, 0, 0, 0, 0}, badHour{2009, 2, 0, 1, 24, 0, 0, 0};
        EXPECT_EQ(GetDateFormatW(1033, 0, &badDay, nullptr, text, 8), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        EXPECT_EQ(GetTimeFormatW(1033, 0, &badHour, nullptr, text, 8), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        EXPECT_EQ(GetDateFormatW(2057, 0, &kMorning, nullptr, text, 8), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_PARAMETER));
        // Flags that pick a locale picture and a picture of the caller's exclude each other, which
        // has its own error code.
        EXPECT_EQ(GetDateFormatW(1033, DATE_LONGDATE, &kMorning, L"d", text, 8), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_FLAGS));
    });
}

// The device's own locale: the default ids, the local time now, the registry and the locale calls agree.
TEST(DateTimeFormatTest, TheProfilesLocaleIsTheDefault) {
    // The fixture boots a profile by name, so this test loads one itself in order to change it
    // between loading and booting.
    sim::Device device;
    sim::Profile profile;
    std::string error;
    ASSERT_TRUE(profile.Load(sim::Device::ProfilesFolder() + "/ppc-phone-wm5.profile", &error)) << error;
    profile.Set("locale", "lcid", "1031");
    // The bias is what must be added to local time to get UTC, so -120 puts local time two hours
    // ahead: the 10:30:00 expected below is 08:30 UTC.
    profile.Set("clock", "bias_minutes", "-120");
    ASSERT_TRUE(device.Boot(profile, TestDeviceFolder("device") + "-german", true, &error)) << error;
    device.Call([&] {
        WCHAR text[64];
        EXPECT_EQ(GetUserDefaultLCID(), 1031u);
        // A null time asks for the current local time.
        ASSERT_GT(GetDateFormatW(LOCALE_USER_DEFAULT, DATE_LONGDATE, nullptr, nullptr, text, 64), 0);
        EXPECT_EQ(std::wstring(text), L"Montag, 2. Juni 2008");
        ASSERT_GT(GetTimeFormatW(LOCALE_SYSTEM_DEFAULT, 0, nullptr, nullptr, text, 64), 0);
        EXPECT_EQ(std::wstring(text), L"10:30:00");
        ASSERT_GT(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDAYNAME1, text, 64), 0);
        EXPECT_EQ(std::wstring(text), L"Montag");
        HKEY key;
        // The size goes in as the room available, so it must be set before the query.
        DWORD lcid = 0, size = sizeof lcid;
        ASSERT_EQ(RegOpenKeyExW(HKEY_LOCAL_MACHINE, L"nls", 0, KEY_READ, &key), ERROR_SUCCESS);
        EXPECT_EQ(RegQueryValueExW(key, L"DefaultLCID", nullptr, nullptr, reinterpret_cast<BYTE*>(&lcid), &size),
                  ERROR_SUCCESS);
        EXPECT_EQ(lcid, 1031u);
        RegCloseKey(key);
    });
}

}  // namespace

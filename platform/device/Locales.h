// The locales the device can be set to ([locale] lcid): their date and time
// pictures and their month and day names, as the platform's locale calls and
// its date and time formatting read them.
#pragma once

#include <string>

#include "MorvikPlatform.h"

namespace sim {
class Device;
}

namespace sim::device {

struct Locale {
    LCID lcid;
    const wchar_t* shortDate;
    const wchar_t* longDate;
    const wchar_t* time;
    const wchar_t* am;
    const wchar_t* pm;
    const wchar_t* months[12];
    // The form after a day number ("2 июня"); the same as months where the language has none.
    const wchar_t* genitiveMonths[12];
    const wchar_t* shortMonths[12];
    const wchar_t* days[7];  // Sunday first, as SYSTEMTIME's wDayOfWeek counts
    const wchar_t* shortDays[7];
};

// The locale by its exact id, or null for one the device does not have.
const Locale* FindLocale(LCID lcid);
// The profile's locale ([locale] lcid, English US without one).
LCID DeviceLcid(const Device& device);
// LOCALE_USER_DEFAULT, LOCALE_SYSTEM_DEFAULT and LOCALE_NEUTRAL are the device's own.
const Locale* ResolveLocale(const Device& device, LCID lcid);

// The text and its terminator into the caller's buffer, the count it needs
// when size is 0, or 0 with ERROR_INSUFFICIENT_BUFFER when it does not fit.
int DeliverLocaleText(const std::wstring& text, LPWSTR buffer, int size);

// The long date in the device's own locale, as the shell shows it.
std::wstring LocaleLongDate(const Device& device, const SYSTEMTIME& date);

// At every boot: "DefaultLCID" under HKEY_LOCAL_MACHINE\nls follows the profile.
void LocaleBoot(Device& device);

}  // namespace sim::device

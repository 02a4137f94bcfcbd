// The locale calls: the device's locale id and what GetLocaleInfoW tells of a
// locale (its pictures, its names, its id), from the same tables the date and
// time formatting reads, so that a program that builds its own text from
// them writes what GetDateFormatW would.
#include <cwchar>
#include <string>

#include "device/Locales.h"
#include "sim/Device.h"

namespace sim::device {

namespace {

// The answer for a kind of information; false for one the stand-in does not model.
bool LocaleText(const Locale& locale, LCTYPE type, std::wstring* text) {
    if (type >= LOCALE_SDAYNAME1 && type <= LOCALE_SDAYNAME7) {
        *text = locale.days[(type - LOCALE_SDAYNAME1 + 1) % 7];  // these count from Monday
    } else if (type >= LOCALE_SABBREVDAYNAME1 && type <= LOCALE_SABBREVDAYNAME7) {
        *text = locale.shortDays[(type - LOCALE_SABBREVDAYNAME1 + 1) % 7];
    } else if (type >= LOCALE_SMONTHNAME1 && type <= LOCALE_SMONTHNAME12) {
        *text = locale.months[type - LOCALE_SMONTHNAME1];
    } else if (type >= LOCALE_SABBREVMONTHNAME1 && type <= LOCALE_SABBREVMONTHNAME12) {
        *text = locale.shortMonths[type - LOCALE_SABBREVMONTHNAME1];
    } else if (type == LOCALE_ILANGUAGE) {
        wchar_t digits[8];
        std::swprintf(digits, 8, L"%04X", static_cast<unsigned>(locale.lcid));
        *text = digits;
    } else {
        switch (type) {
            case LOCALE_SSHORTDATE: *text = locale.shortDate; break;
            case LOCALE_SLONGDATE: *text = locale.longDate; break;
            case LOCALE_STIMEFORMAT: *text = locale.time; break;
            case LOCALE_S1159: *text = locale.am; break;
            case LOCALE_S2359: *text = locale.pm; break;
            default: return false;
        }
    }
    return true;
}

}  // namespace

int DeliverLocaleText(const std::wstring& text, LPWSTR buffer, int size) {
    int needed = static_cast<int>(text.size()) + 1;
    if (size == 0) return needed;
    if (size < needed) {
        SetLastError(ERROR_INSUFFICIENT_BUFFER);
        return 0;
    }
    text.copy(buffer, text.size());
    buffer[text.size()] = L'\0';
    return needed;
}

}  // namespace sim::device

LCID WINAPI GetUserDefaultLCID() { return sim::device::DeviceLcid(sim::Dev()); }

LCID WINAPI GetSystemDefaultLCID() { return sim::device::DeviceLcid(sim::Dev()); }

int WINAPI GetLocaleInfoW(LCID lcid, LCTYPE type, LPWSTR buffer, int size) {
    sim::Device& device = sim::Dev();
    const sim::device::Locale* locale = sim::device::ResolveLocale(device, lcid);
    std::wstring text;
    if (locale == nullptr || size < 0 || (buffer == nullptr && size != 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    if (!sim::device::LocaleText(*locale, type & ~LOCALE_NOUSEROVERRIDE, &text)) {
        device.NoteUnmodelled("GetLocaleInfoW", "LCTYPE " + sim::Hex(type, 8));
        SetLastError(ERROR_INVALID_FLAGS);
        return 0;
    }
    return sim::device::DeliverLocaleText(text, buffer, size);
}

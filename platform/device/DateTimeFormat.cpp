// GetDateFormatW and GetTimeFormatW: a SYSTEMTIME (or the local time now)
// written by a picture, the locale's own or the caller's. Pictures follow the
// platform: d, M, y (date) and h, H, m, s, t (time) in runs of one to four,
// text in single quotes ('' a quote), every other character as it stands.
// The time flags drop an element together with the separator before it, so
// "h:mm:ss tt" without seconds and marker reads "h:mm".
#include <string>
#include <vector>

#include "device/Locales.h"
#include "sim/Device.h"

namespace sim {
bool ToFileTime(const SYSTEMTIME& time, uint64_t* fileTime);  // kernel/TimeApi.cpp
}

namespace sim::device {

namespace {

// GetDateFormatW refuses a bit outside this set with ERROR_INVALID_FLAGS, so a flag must be added
// here before it can have an effect; kTimeFlags does the same for GetTimeFormatW.
constexpr DWORD kDateFlags = DATE_SHORTDATE | DATE_LONGDATE | DATE_USE_ALT_CALENDAR | LOCALE_NOUSEROVERRIDE;
constexpr DWORD kTimeFlags =
    TIME_NOMINUTESORSECONDS | TIME_NOSECONDS | TIME_NOTIMEMARKER | TIME_FORCE24HOURFORMAT | LOCALE_NOUSEROVERRIDE;

int Fail(DWORD error) {
    SetLastError(error);
    return 0;
}

// Pads with zeros on the left and never cuts: 7 in two digits gives "07", 2024 in one digit still
// gives "2024".
std::wstring Number(unsigned value, size_t digits) {
    std::wstring text = std::to_wstring(value);
    if (text.size() < digits) text.insert(0, digits - text.size(), L'0');
    return text;
}

// One piece of a picture: a run of one letter, or literal text.
struct Piece {
    wchar_t letter = 0;  // 0: literal
    size_t count = 0;
    std::wstring text;
};

// Characters in letters become elements, the rest literal text. "h:mm tt" splits into h (count 1),
// ":", m (count 2), " " and t (count 2).
std::vector<Piece> Split(std::wstring_view picture, std::wstring_view letters) {
    std::vector<Piece> pieces;
    // Neighbouring literal characters join into one piece, quoted or not. DropElements relies on
    // this: it removes a whole separator by taking away a single piece.
    auto literal = [&pieces](wchar_t c) {
        if (pieces.empty() || pieces.back().letter != 0) pieces.push_back(Piece{});
        pieces.back().text += c;
    };
    for (size_t i = 0; i < picture.size();) {
        wchar_t c = picture[i];
        if (c == L'\'' && i + 1 < picture.size() && picture[i + 1] == L'\'') {
            literal(c);
            i += 2;
        } else if (c == L'\'') {
            // Inside quotes the letters lose their meaning, so "h 'o''clock'" gives h and the
            // literal " o'clock". A quote that is not closed takes the rest of the picture; i then
            // ends one past the size, which the outer loop's < test still stops.
            for (++i; i < picture.size(); ++i) {
                if (picture[i] != L'\'') literal(picture[i]);
                else if (i + 1 < picture.size() && picture[i + 1] == L'\'') literal(picture[++i]);
                else break;
            }
            ++i;
        } else if (letters.find(c) != std::wstring_view::npos) {
            size_t run = 1;
            while (i + run < picture.size() && picture[i + run] == c) ++run;
            pieces.push_back(Piece{c, run, {}});
            i += run;
        } else {
            literal(c);
            ++i;
        }
    }
    return pieces;
}

// Decides the form of a full month name: with d or dd anywhere in the picture it is the genitive,
// as in "d MMMM", and without one, as in "MMMM yyyy" or "dddd MMMM", the plain form.
bool HasDayNumber(const std::vector<Piece>& pieces) {
    for (const Piece& piece : pieces)
        if (piece.letter == L'd' && piece.count <= 2) return true;
    return false;
}

// The weekday (0 to 6) and the month (1 to 12) index the locale's tables unchecked, so the date
// must already be valid. Runs longer than four letters are written like four.
std::wstring DateElement(const Piece& piece, const SYSTEMTIME& date, const Locale& locale, bool genitive) {
    switch (piece.letter) {
        case L'd':
            if (piece.count <= 2) return Number(date.wDay, piece.count);
            return piece.count == 3 ? locale.shortDays[date.wDayOfWeek] : locale.days[date.wDayOfWeek];
        case L'M':
            if (piece.count <= 2) return Number(date.wMonth, piece.count);
            if (piece.count == 3) return locale.shortMonths[date.wMonth - 1];
            return genitive ? locale.genitiveMonths[date.wMonth - 1] : locale.months[date.wMonth - 1];
        case L'y':
            // For 2005, y gives "5", yy gives "05" and three or more letters give "2005".
            if (piece.count == 1) return Number(date.wYear % 100, 1);
            return piece.count == 2 ? Number(date.wYear % 100, 2) : Number(date.wYear, 1);
        default:
            return L"";  // g, the era: the Gregorian calendar names none
    }
}

std::wstring WriteDate(std::wstring_view picture, const SYSTEMTIME& date, const Locale& locale) {
    // g is listed so that a run of it becomes an element that writes nothing; otherwise it would
    // show as literal text.
    std::vector<Piece> pieces = Split(picture, L"dMyg");
    bool genitive = HasDayNumber(pieces);
    std::wstring text;
    for (const Piece& piece : pieces) text += piece.letter == 0 ? piece.text : DateElement(piece, date, locale, genitive);
    return text;
}

// Leaving out the minutes takes the seconds with them. The hour is not droppable, so h and H stay
// under every flag.
bool Dropped(wchar_t letter, DWORD flags) {
    if (letter == L't') return (flags & TIME_NOTIMEMARKER) != 0;
    if (letter == L's') return (flags & (TIME_NOSECONDS | TIME_NOMINUTESORSECONDS)) != 0;
    if (letter == L'm') return (flags & TIME_NOMINUTESORSECONDS) != 0;
    return false;
}

// The pieces without the dropped elements and the separator before each (after it, for a leading one).
std::vector<Piece> DropElements(std::vector<Piece> pieces, DWORD flags) {
    std::vector<Piece> kept;
    bool dropSeparatorAfter = false;
    for (Piece& piece : pieces) {
        if (piece.letter == 0) {
            if (!dropSeparatorAfter) kept.push_back(std::move(piece));
            dropSeparatorAfter = false;
            continue;
        }
        if (!Dropped(piece.letter, flags)) {
            kept.push_back(std::move(piece));
            continue;
        }
        // Checked before the separator is removed: true when no element has been kept yet. In "tt
        // h:mm" without the marker nothing precedes tt, so the space after it goes instead,
        // leaving "h:mm".
        bool first = true;
        for (const Piece& before : kept) first = first && before.letter == 0;
        // With TIME_NOMINUTESORSECONDS "h:mm:ss tt" loses a ":" at mm and another at ss, and
        // leaves "h tt".
        if (!kept.empty() && kept.back().letter == 0) kept.pop_back();
        dropSeparatorAfter = first;
    }
    return kept;
}

std::wstring TimeElement(const Piece& piece, const SYSTEMTIME& time, const Locale& locale, DWORD flags) {
    const wchar_t* marker = time.wHour < 12 ? locale.am : locale.pm;
    // Hours 0 and 12 both read 12, and 13 reads 1.
    unsigned hour12 = time.wHour % 12 == 0 ? 12 : time.wHour % 12;
    size_t digits = piece.count >= 2 ? 2 : 1;
    switch (piece.letter) {
        // The 24-hour flag changes h alone, since H counts to 23 anyway. The marker stays unless
        // TIME_NOTIMEMARKER is given too.
        case L'h': return Number((flags & TIME_FORCE24HOURFORMAT) != 0 ? time.wHour : hour12, digits);
        case L'H': return Number(time.wHour, digits);
        case L'm': return Number(time.wMinute, digits);
        case L's': return Number(time.wSecond, digits);
        // Only t gets here, as WriteTime splits on no other letters; a single t writes the
        // marker's first character.
        default: return piece.count == 1 ? std::wstring(marker).substr(0, 1) : std::wstring(marker);
    }
}

std::wstring WriteTime(std::wstring_view picture, const SYSTEMTIME& time, const Locale& locale, DWORD flags) {
    std::wstring text;
    for (const Piece& piece : DropElements(Split(picture, L"hHmst"), flags))
        text += piece.letter == 0 ? piece.text : TimeElement(piece, time, locale, flags);
    return text;
}

// The caller's time, or the local time now; false for a field out of its range.
bool TakeTime(const SYSTEMTIME* given, bool date, SYSTEMTIME* time) {
    if (given == nullptr) {
        GetLocalTime(time);
        return true;
    }
    *time = *given;
    // The date fields are not looked at, because WriteTime reads none of them; a time with a
    // zeroed date is accepted.
    if (!date)
        return time->wHour <= 23 && time->wMinute <= 59 && time->wSecond <= 59 && time->wMilliseconds <= 999;
    // The day of the week is the date's own, whatever the caller wrote there.
    SYSTEMTIME midnight{time->wYear, time->wMonth, 0, time->wDay, 0, 0, 0, 0};
    uint64_t fileTime;
    // The conversion doubles as the check of the date. It is given midnight, so odd clock fields
    // from the caller cannot make a good date fail.
    if (!ToFileTime(midnight, &fileTime)) return false;
    FILETIME record{static_cast<DWORD>(fileTime), static_cast<DWORD>(fileTime >> 32)};
    SYSTEMTIME computed;
    FileTimeToSystemTime(&record, &computed);
    // DateElement indexes the day names with this value, so it must come from the conversion and
    // not from the caller.
    time->wDayOfWeek = computed.wDayOfWeek;
    return true;
}

}  // namespace

// The date does not pass through TakeTime here, so the caller must supply a valid month and the
// right day of the week. Without a locale the result is empty.
std::wstring LocaleLongDate(const Device& device, const SYSTEMTIME& date) {
    const Locale* locale = ResolveLocale(device, LOCALE_USER_DEFAULT);
    return locale == nullptr ? std::wstring() : WriteDate(locale->longDate, date, *locale);
}

}  // namespace sim::device

using namespace sim::device;

int WINAPI GetDateFormatW(LCID lcid, DWORD flags, const SYSTEMTIME* date, LPCWSTR format, LPWSTR buffer, int size) {
    const Locale* locale = ResolveLocale(sim::Dev(), lcid);
    SYSTEMTIME time;
    // A null buffer is accepted only with size 0, the platform's way of asking for the length
    // needed.
    if (locale == nullptr || size < 0 || (buffer == nullptr && size != 0)) return Fail(ERROR_INVALID_PARAMETER);
    // The short and long flags exclude each other, and choose between the locale's own pictures,
    // so they are refused beside a caller's picture.
    if ((flags & ~kDateFlags) != 0 || (flags & DATE_SHORTDATE && flags & DATE_LONGDATE) ||
        (format != nullptr && (flags & (DATE_SHORTDATE | DATE_LONGDATE | LOCALE_NOUSEROVERRIDE)) != 0))
        return Fail(ERROR_INVALID_FLAGS);
    if (!TakeTime(date, true, &time)) return Fail(ERROR_INVALID_PARAMETER);
    // With neither flag set, the short date is used.
    const wchar_t* picture = format != nullptr ? format : (flags & DATE_LONGDATE) != 0 ? locale->longDate : locale->shortDate;
    return DeliverLocaleText(WriteDate(picture, time, *locale), buffer, size);
}

int WINAPI GetTimeFormatW(LCID lcid, DWORD flags, const SYSTEMTIME* given, LPCWSTR format, LPWSTR buffer, int size) {
    const Locale* locale = ResolveLocale(sim::Dev(), lcid);
    SYSTEMTIME time;
    if (locale == nullptr || size < 0 || (buffer == nullptr && size != 0)) return Fail(ERROR_INVALID_PARAMETER);
    // Unlike the date flags, the ones that drop elements or force 24 hours are allowed with a
    // caller's picture, since WriteTime applies them to whichever picture it gets.
    if ((flags & ~kTimeFlags) != 0 || (format != nullptr && (flags & LOCALE_NOUSEROVERRIDE) != 0))
        return Fail(ERROR_INVALID_FLAGS);
    if (!TakeTime(given, false, &time)) return Fail(ERROR_INVALID_PARAMETER);
    return DeliverLocaleText(WriteTime(format != nullptr ? format : locale->time, time, *locale, flags), buffer, size);
}

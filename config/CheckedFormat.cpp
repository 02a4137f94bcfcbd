/*
 * Turns format texts into messages while checking each conversion against the arguments really
 * passed. ScanConversion is the one parser: the formatter, NextConversion and TextFitsSignature
 * all rely on it, so a text checked in advance is read the same way when it is formatted.
 * FormatCheckedText hands each fitting conversion on alone, reals to FormatReal and the rest to
 * wsprintfW, and gathers the pieces through Put. FormatString looks up text and signature by
 * string number and chooses between formatting and plain copying.
 */
#include "config/CheckedFormat.h"

#include "config/LanguageFile.h"
#include "config/StringNumbers.h"

namespace {

// One conversion of a format text: "%[-#0][width][.precision][l|h]type".
struct Conversion {
    int length;    // characters of the conversion in the text
    char kind;     // ARG_INTEGER, ARG_TEXT, ARG_REAL, or 0 when it fits no argument
    bool percent;  // "%%"
    bool leftAlign;
    bool zeroPad;
    int width;
    int precision;  // -1 when not given
};

bool IsDigit(WCHAR c) { return c >= L'0' && c <= L'9'; }

// Expects p at a '%'. The returned length stays within the text, so callers can step on by it;
// kind stays 0 for whatever must be shown as plain text.
Conversion ScanConversion(const WCHAR* p) {
    Conversion conversion = {1, 0, false, false, false, 0, -1};
    int i = 1;
    if (p[i] == L'%') {
        conversion.length = 2;
        conversion.percent = true;
        return conversion;
    }
    // Leading zeros are taken as flags, so "%08d" gives zeroPad and a width of 8.
    while (p[i] == L'-' || p[i] == L'#' || p[i] == L'0') {
        if (p[i] == L'-') conversion.leftAlign = true;
        if (p[i] == L'0') conversion.zeroPad = true;
        ++i;
    }
    int digits = 0;
    while (IsDigit(p[i])) {
        // Digits past the fourth are counted but not added, which keeps the value from
        // overflowing; more than three already mark the field as too wide.
        if (digits < 4) conversion.width = conversion.width * 10 + (p[i] - L'0');
        ++i, ++digits;
    }
    bool tooWide = digits > 3;
    if (p[i] == L'.') {
        ++i;
        digits = 0;
        conversion.precision = 0;
        while (IsDigit(p[i])) {
            if (digits < 4) conversion.precision = conversion.precision * 10 + (p[i] - L'0');
            ++i, ++digits;
        }
        tooWide = tooWide || digits > 3;
    }
    bool narrowPrefix = false;
    if (p[i] == L'l') ++i;
    else if (p[i] == L'h') ++i, narrowPrefix = true;
    WCHAR type = p[i];
    // The text ends inside the conversion. The terminator is left out of the length so that the
    // caller's loop still finds it: "%5" at the end gives 2.
    if (type == 0) {
        conversion.length = i;
        return conversion;
    }
    conversion.length = i + 1;
    // Flags repeated without end or wide fields make no sense in a message
    // and would not fit the conversion buffer: shown as text.
    if (tooWide || conversion.length > 12) return conversion;
    switch (type) {
        case L'd': case L'i': case L'u': case L'x': case L'X': case L'c':
            conversion.kind = ARG_INTEGER;
            break;
        case L's':
            // "%hs" would read an 8-bit string.
            if (!narrowPrefix) conversion.kind = ARG_TEXT;
            break;
        case L'f':
            if (!narrowPrefix && (conversion.precision < 0 || conversion.precision <= 6)) conversion.kind = ARG_REAL;
            break;
        default:
            break;
    }
    return conversion;
}

void Put(WCHAR* out, int capacity, int* length, WCHAR c) {
    // The last place stays free for the terminator. Characters beyond it are dropped, and length
    // remains the number really stored.
    if (*length < capacity - 1) out[(*length)++] = c;
}

// "%f" as the device's C library writes it; the device's wsprintfW has no
// floating point. Values beyond what a message shows are cut to a range that
// keeps the integer part exact.
int FormatReal(WCHAR* out, double value, const Conversion& conversion) {
    int precision = conversion.precision < 0 ? 6 : conversion.precision;
    bool negative = value < 0;
    if (negative) value = -value;
    // Only a NaN differs from itself; converting one to an integer below would be undefined.
    if (!(value == value)) value = 0;  // not a number
    if (value > 1e15) value = 1e15;
    double scale = 1;
    for (int i = 0; i < precision; ++i) scale *= 10;
    double scaled = value * scale + 0.5;
    unsigned long long whole = static_cast<unsigned long long>(scaled);
    unsigned long long integer = whole;
    unsigned long long fraction = 0;
    // Splits the rounded number at the decimal point: 3.14159 with precision 2 gives whole 314,
    // integer 3 and fraction 14.
    if (precision > 0) {
        unsigned long long divisor = static_cast<unsigned long long>(scale);
        integer = whole / divisor;
        fraction = whole % divisor;
    }
    // Digits are gathered from last to first and written out in reverse at the end.
    WCHAR digits[48];
    int count = 0;
    for (int i = 0; i < precision; ++i) {
        digits[count++] = static_cast<WCHAR>(L'0' + fraction % 10);
        fraction /= 10;
    }
    if (precision > 0) digits[count++] = L'.';
    do {
        digits[count++] = static_cast<WCHAR>(L'0' + integer % 10);
        integer /= 10;
    } while (integer > 0);
    // The sign depends on the rounded value, so -0.001 with "%.1f" gives "0.0". It is counted here
    // so that the padding allows for it.
    if (negative && whole != 0) digits[count++] = L'-';
    int length = 0;
    int padding = conversion.width > count ? conversion.width - count : 0;
    if (!conversion.leftAlign && !conversion.zeroPad)
        while (padding-- > 0) out[length++] = L' ';
    // The sign must stand before padding zeros, so it is written now and taken off the gathered
    // digits: -3.14159 with "%08.2f" becomes "-0003.14".
    if (negative && whole != 0) {
        out[length++] = L'-';
        --count;
    }
    if (!conversion.leftAlign && conversion.zeroPad)
        while (padding-- > 0) out[length++] = L'0';
    while (count > 0) out[length++] = digits[--count];
    if (conversion.leftAlign)
        while (padding-- > 0) out[length++] = L' ';
    out[length] = 0;
    return length;
}

}  // namespace

FormatArg IntegerArg(int number) {
    FormatArg arg = {ARG_INTEGER, number, NULL, 0};
    return arg;
}

FormatArg TextArg(const WCHAR* text) {
    FormatArg arg = {ARG_TEXT, 0, text, 0};
    return arg;
}

FormatArg RealArg(double real) {
    FormatArg arg = {ARG_REAL, 0, NULL, real};
    return arg;
}

int FormatCheckedText(WCHAR* out, int capacity, const WCHAR* text, const char* signature, const FormatArg* args,
                      int argCount) {
    if (capacity <= 0) return 0;
    int length = 0;
    int signatureLength = 0;
    while (signature != NULL && signature[signatureLength] != 0) ++signatureLength;
    int position = 0;
    for (const WCHAR* p = text; *p != 0;) {
        if (*p != L'%') {
            Put(out, capacity, &length, *p++);
            continue;
        }
        Conversion conversion = ScanConversion(p);
        if (conversion.percent) {
            Put(out, capacity, &length, L'%');
            p += conversion.length;
            continue;
        }
        // A conversion that does not fit uses up its position too, so later ones keep their own
        // arguments. With signature "is" and the arguments 5 and "ab", the text "%s %s" becomes
        // "%s ab".
        int index = position++;
        // The order matters: index is checked against both counts before signature[index] and
        // args[index] are read.
        bool fits = conversion.kind != 0 && index < signatureLength && index < argCount &&
                    signature[index] == conversion.kind && args[index].kind == conversion.kind &&
                    (conversion.kind != ARG_TEXT || args[index].text != NULL);
        if (!fits) {
            for (int i = 0; i < conversion.length; ++i) Put(out, capacity, &length, p[i]);
            p += conversion.length;
            continue;
        }
        // The conversion alone, with the one argument it fits; wsprintfW
        // writes at most 1024 characters.
        WCHAR single[16];
        // ScanConversion gives no kind to conversions longer than 12 characters, so the copy and
        // its terminator fit into 16.
        for (int i = 0; i < conversion.length; ++i) single[i] = p[i];
        single[conversion.length] = 0;
        WCHAR piece[1025];
        int written = 0;
        if (conversion.kind == ARG_REAL) written = FormatReal(piece, args[index].real, conversion);
        else if (conversion.kind == ARG_TEXT) written = wsprintfW(piece, single, args[index].text);
        else written = wsprintfW(piece, single, args[index].number);
        for (int i = 0; i < written; ++i) Put(out, capacity, &length, piece[i]);
        p += conversion.length;
    }
    out[length] = 0;
    return length;
}

// Sets length only when it returns a conversion; on null the old value stays.
const WCHAR* NextConversion(const WCHAR* text, int* length) {
    for (const WCHAR* p = text; *p != 0;) {
        if (*p != L'%') {
            ++p;
            continue;
        }
        Conversion conversion = ScanConversion(p);
        if (!conversion.percent) {
            *length = conversion.length;
            return p;
        }
        p += conversion.length;
    }
    return NULL;
}

bool TextFitsSignature(const WCHAR* text, const char* signature, WCHAR* bad) {
    int signatureLength = 0;
    while (signature != NULL && signature[signatureLength] != 0) ++signatureLength;
    int position = 0;
    int length = 0;
    for (const WCHAR* p = NextConversion(text, &length); p != NULL; p = NextConversion(p + length, &length)) {
        int index = position++;
        char kind = ScanConversion(p).kind;
        // A text may use fewer conversions than the signature lists, but not more, and not another
        // kind at a position: "%d %d" fails against "is" at its second conversion.
        if (kind != 0 && index < signatureLength && signature[index] == kind) continue;
        if (bad != NULL) {
            // A longer conversion is cut to 15 characters to leave room for the terminator.
            int n = length < 15 ? length : 15;
            for (int i = 0; i < n; ++i) bad[i] = p[i];
            bad[n] = 0;
        }
        return false;
    }
    return true;
}

int FormatString(WCHAR* out, int capacity, WORD number, const FormatArg* args, int argCount) {
    const WCHAR* text = GetString(number);
    const StringNumberInfo* info = FindStringNumber(number);
    // Tested before formatting because FormatCheckedText would shorten "%%" to "%" even in a text
    // without arguments.
    if (info != NULL && info->arguments == NOT_A_FORMAT) {
        int length = 0;
        for (const WCHAR* p = text; *p != 0; ++p) Put(out, capacity, &length, *p);
        if (capacity > 0) out[length] = 0;
        return length;
    }
    return FormatCheckedText(out, capacity, text, info != NULL ? info->arguments : "", args, argCount);
}

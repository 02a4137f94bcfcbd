// wsprintfW with the device's meaning: in a wide format %s is a wide string
// and %S an 8-bit one, %c a wide character and %C an 8-bit one. Integers are
// 32-bit unless I64 says otherwise; there is no floating point, so a %f (or
// any conversion the device does not know) is copied to the output as it
// stands and takes no argument. The output holds at most 1024 characters
// including the terminator; the result is the count written without it.
#include <cstdarg>
#include <cstdint>

#include "MorvikPlatform.h"

namespace {

// Turns a wide format and its arguments into text in one pass. Format copies ordinary characters
// and, at a percent sign, gathers flags, width, precision and size into a Conversion, takes the
// argument that the type calls for and hands both to a Put function. All text goes through one
// Output, which alone writes to the buffer and counts, so the limit is kept in a single place.
// Arguments are read strictly in format order, so a conversion that reads the wrong size would
// upset the ones after it.
const int kOutputLimit = 1024;  // characters, terminator included

// Putting more after the limit is harmless: the excess is dropped and not counted. The real size
// of the caller's buffer is not known here, so the caller must provide enough room.
class Output {
public:
    explicit Output(LPWSTR buffer) : buffer_(buffer) {}
    void Put(WCHAR c) {
        // Stops after 1023 characters, which leaves index 1023 for the terminator that Finish
        // writes.
        if (count_ < kOutputLimit - 1) buffer_[count_++] = c;
    }
    void Repeat(WCHAR c, int times) {
        for (int i = 0; i < times; ++i) Put(c);
    }
    int Finish() {
        buffer_[count_] = 0;
        return count_;
    }

private:
    LPWSTR buffer_;
    int count_ = 0;
};

// Format makes a new one for each percent sign, so no flag carries over to the next conversion.
struct Conversion {
    bool left = false;    // '-'
    bool zero = false;    // '0'
    bool prefix = false;  // '#'
    int width = 0;
    int precision = -1;  // -1: none given
    // Long and Wide matter only for characters and strings; integers read 32 bits with either, as
    // with Default.
    enum Size { Default, Short, Long, Wide, Int64 } size = Default;
};

// 8-bit characters are the device's ANSI code page.
WCHAR FromNarrow(char c) {
    WCHAR wide = 0;
    if (static_cast<unsigned char>(c) < 0x80) return static_cast<WCHAR>(c);
    // A byte the code page cannot convert keeps its own value. Going through unsigned char
    // prevents sign extension: 0xE9 becomes 0x00E9, not 0xFFE9.
    if (MultiByteToWideChar(CP_ACP, 0, &c, 1, &wide, 1) != 1) return static_cast<WCHAR>(static_cast<unsigned char>(c));
    return wide;
}

// Width is a minimum, so longer text is not cut. The pad character is used on the left only; fill
// on the right is spaces.
void PutPadded(Output& out, const Conversion& conversion, const WCHAR* text, int length, WCHAR pad) {
    int fill = conversion.width > length ? conversion.width - length : 0;
    if (!conversion.left) out.Repeat(pad, fill);
    for (int i = 0; i < length; ++i) out.Put(text[i]);
    if (conversion.left) out.Repeat(L' ', fill);
}

void PutNumber(Output& out, const Conversion& conversion, uint64_t magnitude, bool negative, int base, bool upper) {
    WCHAR digits[32];
    int count = 0;
    const char* set = upper ? "0123456789ABCDEF" : "0123456789abcdef";
    // Gives the digits last first, and none at all for zero. The minimum of 1 then supplies the
    // single 0, while an explicit precision of 0 prints zero as no digits.
    while (magnitude != 0) {
        digits[count++] = static_cast<WCHAR>(set[magnitude % base]);
        magnitude /= base;
    }
    int minimum = conversion.precision >= 0 ? conversion.precision : 1;
    // Zero has a count of 0 and so gets no 0x.
    bool hasPrefix = conversion.prefix && base == 16 && count > 0;
    // sign or prefix, zeros to the precision, then the digits
    WCHAR text[80];
    int length = 0;
    if (negative) text[length++] = L'-';
    if (hasPrefix) {
        text[length++] = L'0';
        text[length++] = upper ? L'X' : L'x';
    }
    int lead = length;
    for (int i = count; i < minimum && length < 70; ++i) text[length++] = L'0';
    for (int i = count - 1; i >= 0; --i) text[length++] = digits[i];
    // For %05d and -42 the text is -42 with lead 1, so the output is the sign, two zeros and 42:
    // -0042. A precision or the left flag switches this off and spaces are used.
    if (conversion.zero && !conversion.left && conversion.precision < 0 && conversion.width > length) {
        // Zero padding goes between the sign or prefix and the digits.
        for (int i = 0; i < lead; ++i) out.Put(text[i]);
        out.Repeat(L'0', conversion.width - length);
        for (int i = lead; i < length; ++i) out.Put(text[i]);
        return;
    }
    PutPadded(out, conversion, text, length, L' ');
}

// A null pointer prints as (null) and still obeys width and precision: %.3s gives (nu.
void PutWideString(Output& out, const Conversion& conversion, const WCHAR* text) {
    static const WCHAR kNull[] = L"(null)";
    if (text == nullptr) text = kNull;
    int length = 0;
    while (text[length] != 0 && (conversion.precision < 0 || length < conversion.precision)) ++length;
    PutPadded(out, conversion, text, length, conversion.zero && !conversion.left ? L'0' : L' ');
}

// Pads by itself because the bytes are converted only as they are put. One byte gives one
// character, so the byte count serves for the width.
void PutNarrowString(Output& out, const Conversion& conversion, const char* text) {
    if (text == nullptr) text = "(null)";
    int length = 0;
    while (text[length] != 0 && (conversion.precision < 0 || length < conversion.precision)) ++length;
    int fill = conversion.width > length ? conversion.width - length : 0;
    WCHAR pad = conversion.zero && !conversion.left ? L'0' : L' ';
    if (!conversion.left) out.Repeat(pad, fill);
    for (int i = 0; i < length; ++i) out.Put(FromNarrow(text[i]));
    if (conversion.left) out.Repeat(L' ', fill);
}

int Format(LPWSTR buffer, LPCWSTR format, va_list arguments) {
    Output out(buffer);
    if (format == nullptr) return out.Finish();
    const WCHAR* p = format;
    while (*p != 0) {
        if (*p != L'%') {
            out.Put(*p++);
            continue;
        }
        // Kept so that an unknown conversion can be copied from its percent sign on.
        const WCHAR* start = p++;
        // Only a second percent sign directly after the first is an escape; %5% ends up in the
        // unknown case and is copied whole.
        if (*p == L'%') {
            out.Put(*p++);
            continue;
        }
        Conversion conversion;
        // Flags may come in any order. In %05d the 0 is taken here and 5 is the width; in %10d the
        // 1 ends the loop, so its 0 belongs to the width.
        for (;; ++p) {
            if (*p == L'-')
                conversion.left = true;
            else if (*p == L'0')
                conversion.zero = true;
            else if (*p == L'#')
                conversion.prefix = true;
            else
                break;
        }
        while (*p >= L'0' && *p <= L'9') conversion.width = conversion.width * 10 + (*p++ - L'0');
        if (*p == L'.') {
            ++p;
            // A point without digits means precision 0, which is not the same as -1.
            conversion.precision = 0;
            while (*p >= L'0' && *p <= L'9') conversion.precision = conversion.precision * 10 + (*p++ - L'0');
        }
        if (*p == L'h' || *p == L'l' || *p == L'w') {
            conversion.size = *p == L'h' ? Conversion::Short : *p == L'l' ? Conversion::Long : Conversion::Wide;
            ++p;
        } else if (p[0] == L'I' && p[1] == L'6' && p[2] == L'4') {
            conversion.size = Conversion::Int64;
            p += 3;
        }
        WCHAR type = *p;
        bool known = true;
        switch (type) {
            case L'd':
            case L'i': {
                int64_t value;
                if (conversion.size == Conversion::Int64)
                    value = va_arg(arguments, int64_t);
                else if (conversion.size == Conversion::Short)
                    value = static_cast<short>(va_arg(arguments, int));
                else
                    value = va_arg(arguments, int32_t);
                // Negating after the cast to unsigned also works for the smallest int64_t, whose
                // magnitude has no signed form.
                uint64_t magnitude = value < 0 ? 0 - static_cast<uint64_t>(value) : static_cast<uint64_t>(value);
                PutNumber(out, conversion, magnitude, value < 0, 10, false);
                break;
            }
            case L'u':
            case L'x':
            case L'X': {
                uint64_t value;
                if (conversion.size == Conversion::Int64)
                    value = va_arg(arguments, uint64_t);
                else if (conversion.size == Conversion::Short)
                    value = static_cast<unsigned short>(va_arg(arguments, unsigned));
                else
                    value = va_arg(arguments, uint32_t);
                PutNumber(out, conversion, value, false, type == L'u' ? 10 : 16, type == L'X');
                break;
            }
            case L'p': {
                Conversion pointer = conversion;
                // Fills with zeros to eight digits, so 0x1234 prints as 00001234.
                pointer.precision = 8;
                PutNumber(out, pointer, reinterpret_cast<uintptr_t>(va_arg(arguments, void*)), false, 16, true);
                break;
            }
            case L'c':
            case L'C': {
                // %c is wide in a wide format unless h says 8-bit; %C the other way round.
                bool narrow = type == L'C' ? conversion.size != Conversion::Long && conversion.size != Conversion::Wide
                                           : conversion.size == Conversion::Short;
                // A char argument reaches a variadic function as int and must be read as one.
                int value = va_arg(arguments, int);
                WCHAR c = narrow ? FromNarrow(static_cast<char>(value)) : static_cast<WCHAR>(value);
                Conversion single = conversion;
                single.precision = -1;
                PutPadded(out, single, &c, 1, conversion.zero && !conversion.left ? L'0' : L' ');
                break;
            }
            case L's':
            case L'S': {
                bool narrow = type == L'S' ? conversion.size != Conversion::Long && conversion.size != Conversion::Wide
                                           : conversion.size == Conversion::Short;
                if (narrow)
                    PutNarrowString(out, conversion, va_arg(arguments, const char*));
                else
                    PutWideString(out, conversion, va_arg(arguments, const WCHAR*));
                break;
            }
            default:
                known = false;
                break;
        }
        if (known) {
            ++p;
            continue;
        }
        // Not a conversion the device knows: the text stands as written.
        if (type != 0) ++p;
        // A lone percent sign at the end is copied while p stays on the terminator, so the outer
        // loop stops there. No argument was taken: in %f %d the %d still gets the first one.
        for (const WCHAR* q = start; q < p; ++q) out.Put(*q);
    }
    return out.Finish();
}

}  // namespace

int wsprintfW(LPWSTR buffer, LPCWSTR format, ...) {
    if (buffer == nullptr) return 0;
    va_list arguments;
    va_start(arguments, format);
    int written = Format(buffer, format, arguments);
    va_end(arguments);
    return written;
}

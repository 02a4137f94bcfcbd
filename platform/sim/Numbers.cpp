/*
 * Parses a signed decimal or hexadecimal number digit by digit into 64 bits and tells malformed
 * text from a number too large.
 */
#include "sim/Numbers.h"

namespace sim {

NumberText ReadWholeNumber(const std::string& text, bool hexAllowed, int64_t* value) {
    size_t at = 0;
    bool negative = false;
    if (at < text.size() && (text[at] == '-' || text[at] == '+')) negative = text[at++] == '-';
    uint64_t base = 10;
    // At least one character must follow the prefix; a bare "0x" is read as decimal and fails at
    // the x.
    if (hexAllowed && text.size() > at + 2 && text[at] == '0' && (text[at + 1] == 'x' || text[at + 1] == 'X')) {
        base = 16;
        at += 2;
    }
    if (at == text.size()) return NumberText::NoNumber;
    uint64_t number = 0;
    bool beyond = false;
    for (; at < text.size(); ++at) {
        char c = text[at];
        int digit = c >= '0' && c <= '9'                  ? c - '0'
                    : base == 16 && c >= 'a' && c <= 'f' ? c - 'a' + 10
                    : base == 16 && c >= 'A' && c <= 'F' ? c - 'A' + 10
                                                         : -1;
        if (digit < 0) return NumberText::NoNumber;
        // Tested before multiplying, so the sum cannot wrap. The scan goes on after an overflow,
        // since a later bad character still means NoNumber.
        if (number > (UINT64_MAX - static_cast<uint64_t>(digit)) / base) beyond = true;
        else number = number * base + static_cast<uint64_t>(digit);
    }
    // One past INT64_MAX still fits as INT64_MIN.
    if (beyond || number > static_cast<uint64_t>(INT64_MAX) + (negative ? 1 : 0)) return NumberText::BeyondRange;
    *value = negative ? static_cast<int64_t>(0 - number) : static_cast<int64_t>(number);
    // The result is written only on this path; after a failure the caller's value is unchanged.
    return NumberText::Good;
}

}  // namespace sim

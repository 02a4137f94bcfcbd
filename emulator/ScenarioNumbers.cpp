/*
 * Turns the words of a scenario line into bounded numbers and turns durations back into short text
 * for messages. The parsers leave the digits to sim::ReadWholeNumber and translate its verdict,
 * adding limits of their own. An output is written only on success, so after a failure the
 * caller's variable still holds what it held before.
 */
#include "emulator/ScenarioNumbers.h"

#include <cstdio>

#include "sim/Numbers.h"

namespace emu {

namespace {

std::string OutOfRange(int64_t min, int64_t max) {
    return "is out of range: " + std::to_string(min) + " to " + std::to_string(max);
}

struct Unit {
    const char* name;
    int64_t ms;
};
const Unit kUnits[] = {{"", 1}, {"ms", 1}, {"s", 1000}, {"m", 60 * 1000}, {"h", 3600 * 1000}, {"d", 24 * 3600 * 1000}};

}  // namespace

std::string ParseDecimal(const std::string& text, int64_t min, int64_t max, int64_t* value) {
    int64_t number = 0;
    switch (sim::ReadWholeNumber(text, false, &number)) {
        case sim::NumberText::NoNumber: return "is no decimal number";
        case sim::NumberText::BeyondRange: return OutOfRange(min, max);
        case sim::NumberText::Good: break;
    }
    // A number the reader accepts can still lie outside the caller's limits, and both cases get
    // the same message.
    if (number < min || number > max) return OutOfRange(min, max);
    *value = number;
    return "";
}

bool ParseDuration(const std::string& text, int64_t* milliseconds, std::string* problem) {
    auto fail = [&](const std::string& why) {
        if (problem) *problem = why;
        return false;
    };
    size_t digits = 0;
    while (digits < text.size() && text[digits] >= '0' && text[digits] <= '9') ++digits;
    const Unit* unit = nullptr;
    // The comparison covers everything after the digits, so the empty unit matches only when
    // nothing follows them. "1.5s" leaves ".5s", which matches no unit.
    for (const Unit& candidate : kUnits)
        if (text.compare(digits, std::string::npos, candidate.name) == 0) unit = &candidate;
    if (digits == 0 || unit == nullptr) return fail("write 500, 500ms, 10s, 2m, 1h or 1d");
    // Dividing the limit rather than multiplying the count keeps the product below from
    // overflowing. For days the limit is 922337203685477 / 86400000 = 10675199, so "10675200d" is
    // refused.
    int64_t most = kLongestDurationMs / unit->ms;
    int64_t count = 0;
    if (sim::ReadWholeNumber(text.substr(0, digits), false, &count) != sim::NumberText::Good || count > most)
        return fail("longer than the device's clock can run: at most " + std::to_string(most) +
                    (*unit->name != 0 ? unit->name : "ms"));
    *milliseconds = count * unit->ms;
    return true;
}

std::string ParseKeyCode(const std::string& text, int64_t* code) {
    int64_t value = 0;
    // Asking for a leading digit turns away a sign before the reader sees it.
    bool digitFirst = !text.empty() && text[0] >= '0' && text[0] <= '9';
    sim::NumberText read = digitFirst ? sim::ReadWholeNumber(text, true, &value) : sim::NumberText::NoNumber;
    if (read == sim::NumberText::NoNumber) return "is no key code";
    if (read == sim::NumberText::BeyondRange || value < 1 || value > 254)
        return "is out of range for a key code: 1 to 254 (0x01 to 0xFE)";
    *code = value;
    return "";
}

// Smaller parts are cut off, not rounded: 125999 ms gives "2m05s", and from an hour on the seconds
// are dropped.
std::string FormatDuration(uint64_t ms) {
    char buffer[64];
    uint64_t seconds = ms / 1000;
    if (seconds >= 3600)
        std::snprintf(buffer, sizeof buffer, "%lluh%02llum", static_cast<unsigned long long>(seconds / 3600),
                      static_cast<unsigned long long>(seconds / 60 % 60));
    else if (seconds >= 60)
        std::snprintf(buffer, sizeof buffer, "%llum%02llus", static_cast<unsigned long long>(seconds / 60),
                      static_cast<unsigned long long>(seconds % 60));
    else
        std::snprintf(buffer, sizeof buffer, "%llu.%03llus", static_cast<unsigned long long>(seconds),
                      static_cast<unsigned long long>(ms % 1000));
    return buffer;
}

}  // namespace emu

// Numbers and durations as scenarios write them: decimal only (a leading zero
// is no octal), and never beyond what the device can take, so that a slip of
// the keyboard is a syntax error rather than a number that wrapped.
#pragma once

#include <cstdint>
#include <string>

namespace emu {

// The device's system clock counts 100-nanosecond steps in 63 bits (from
// 1601 to 30828): no wait, hold or clock move can be longer.
constexpr int64_t kLongestDurationMs = INT64_MAX / 10000;

// A whole decimal number, optionally signed, from min to max. Returns "" on
// success, else what is wrong ("is no decimal number", "is out of range ...").
std::string ParseDecimal(const std::string& text, int64_t min, int64_t max, int64_t* value);

// Durations: "1500", "1500ms", "10s", "2m", "1h", "1d", at most
// kLongestDurationMs. False for anything else; problem (optional) then says
// why, for a message after "bad duration 'TEXT'".
bool ParseDuration(const std::string& text, int64_t* milliseconds, std::string* problem = nullptr);

// A key code written as a number: decimal, or hexadecimal after 0x (0x73, 115).
std::string ParseKeyCode(const std::string& text, int64_t* code);

// A duration for a person to read in a message: "1.500s", "2m05s", "1h30m".
std::string FormatDuration(uint64_t ms);

}  // namespace emu

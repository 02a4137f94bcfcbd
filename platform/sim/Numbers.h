// Whole numbers as people write them in the stand-in's text files and in
// scenarios: decimal, where a leading zero is still decimal (no octal), or
// hexadecimal after 0x where the caller allows it, with an optional sign, and
// checked against 64 bits instead of wrapping or saturating.
#pragma once

#include <cstdint>
#include <string>

namespace sim {

enum class NumberText { Good, NoNumber, BeyondRange };

NumberText ReadWholeNumber(const std::string& text, bool hexAllowed, int64_t* value);

}  // namespace sim

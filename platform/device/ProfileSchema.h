// What a device profile may say: every section and key that the stand-in
// reads, with the kind and the range of its value (platform/profiles/README.md
// lists them for a person). A profile that says anything else is refused, so
// that a misspelt key or an absurd number does not quietly give a device
// other than the one the profile meant.
#pragma once

#include <string>

namespace sim {

enum class ProfileSection {
    Unknown,
    Keyed,  // key = value lines
    Raw,    // lines kept as they stand for the subsystem that reads them
};
ProfileSection ProfileSectionKind(const std::string& section);

// "" when the profile may say `key = value` in the section (both lower-case),
// else what is wrong with it.
std::string CheckProfileValue(const std::string& section, const std::string& key, const std::string& value);

// A number as profiles write it: decimal (leading zeros are still decimal) or
// 0x hexadecimal, with an optional minus sign. False for anything else and
// for a number beyond 64 bits.
bool ParseProfileNumber(const std::string& text, long long* value);

}  // namespace sim

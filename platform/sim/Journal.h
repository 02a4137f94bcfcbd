// The device journal: one line per effect that leaves a program, in order,
// stamped with the virtual time. The line format is documented in
// platform/JOURNAL.md and is stable: tests and scenarios match on it.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace sim {

class Journal {
public:
    // actor: the process label ("Morvik.exe"), "person" or "device".
    void Write(uint64_t timeMs, std::string_view actor, std::string_view kind, std::string_view details);
    const std::vector<std::string>& Lines() const { return lines_; }
    size_t Size() const { return lines_.size(); }
    std::string Text(size_t from = 0) const;
    // Index of the first line at or after `from` that contains `needle`, or npos.
    size_t Find(std::string_view needle, size_t from = 0) const;
    // Called for every new line (the emulator prints the journal as it goes).
    std::function<void(const std::string&)> echo;

private:
    std::vector<std::string> lines_;
};

// Helpers for journal fields.
std::string Quote(std::wstring_view text);       // "text" in UTF-8, with \" \n \r \t \xNN escapes; backslashes stand as they are
std::string Quote(std::string_view text);
std::string Hex(uint64_t value, int digits = 0);  // 0x... upper case
std::string Narrow(std::wstring_view text);       // UTF-16 units to UTF-8
std::wstring Widen(std::string_view text);        // UTF-8 to UTF-16 units

}  // namespace sim

// The device journal: one line per effect that leaves a program, in order,
// stamped with the virtual time. The line format is documented in
// platform/JOURNAL.md and is stable: tests and scenarios match on it.
//
// Lines are numbered from 0 for the life of the device, and a number never
// changes. The journal holds every line unless its owner says which lines it
// still needs (KeepFrom), so that a long run holds only what its readers will
// look at; asking for a line that was let go stops the program with a message.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <string>
#include <string_view>

namespace sim {

class Journal {
public:
    class View;

    // actor: the process label ("Morvik.exe"), "person" or "device".
    void Write(uint64_t timeMs, std::string_view actor, std::string_view kind, std::string_view details);
    // Number of lines written so far; the next line gets this number.
    size_t Size() const { return first_ + lines_.size(); }
    // Number of the oldest line still held.
    size_t First() const { return first_; }
    const std::string& Line(size_t index) const;
    // The lines from `from` to the end, for range-for.
    View Since(size_t from = 0) const;
    std::string Text(size_t from = 0) const;
    // Number of the first line at or after `from` that contains `needle`, or npos.
    size_t Find(std::string_view needle, size_t from = 0) const;
    // The owner needs no line before `index` any more: those lines go
    // (an index beyond the end lets every line written so far go).
    void KeepFrom(size_t index);
    // Called for every new line (the emulator prints the journal as it goes).
    std::function<void(const std::string&)> echo;

private:
    // Stops with a message when a line before `index` was let go.
    void RequireHeld(size_t index, const char* what) const;

    std::deque<std::string> lines_;
    size_t first_ = 0;
};

class Journal::View {
public:
    using Iterator = std::deque<std::string>::const_iterator;
    View(Iterator begin, Iterator end) : begin_(begin), end_(end) {}
    Iterator begin() const { return begin_; }
    Iterator end() const { return end_; }
    size_t size() const { return static_cast<size_t>(end_ - begin_); }

private:
    Iterator begin_, end_;
};

// Helpers for journal fields.
std::string Quote(std::wstring_view text);       // "text" in UTF-8, with \" \n \r \t \xNN escapes; backslashes stand as they are
std::string Quote(std::string_view text);
std::string Hex(uint64_t value, int digits = 0);  // 0x... upper case
std::string Narrow(std::wstring_view text);       // UTF-16 units to UTF-8
std::wstring Widen(std::string_view text);        // UTF-8 to UTF-16 units

}  // namespace sim

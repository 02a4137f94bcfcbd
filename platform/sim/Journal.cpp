/*
 * Builds the journal's lines and holds them in a deque whose front can be dropped, and converts
 * field text between UTF-16 units, UTF-8 and the quoted form. Line n sits at lines_[n - first_]:
 * Write appends at the back, and KeepFrom drops from the front while it advances first_ in step.
 * Readers go through RequireHeld before they subtract first_, since the unsigned difference would
 * wrap for a dropped line. Wide text is quoted by way of Narrow, so both Quote forms share one set
 * of escapes.
 */
#include "sim/Journal.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

namespace sim {

void Journal::Write(uint64_t timeMs, std::string_view actor, std::string_view kind, std::string_view details) {
    char stamp[32];
    // Seconds are padded to seven places and milliseconds to three digits, so 12345 ms gives "
    // 12.345". A larger count widens the field instead of being cut.
    std::snprintf(stamp, sizeof stamp, "%7llu.%03llu", static_cast<unsigned long long>(timeMs / 1000),
                  static_cast<unsigned long long>(timeMs % 1000));
    std::string line;
    line.reserve(32 + actor.size() + kind.size() + details.size());
    line += stamp;
    line += ' ';
    line += actor;
    line += ' ';
    line += kind;
    if (!details.empty()) {
        line += ' ';
        line += details;
    }
    lines_.push_back(std::move(line));
    // The line is stored before echo runs, so Size() already counts it there.
    if (echo) echo(lines_.back());
}

void Journal::RequireHeld(size_t index, const char* what) const {
    // Checks the lower bound only. Since and Find accept a number past the end; Line tests that
    // itself.
    if (index >= first_) return;
    std::fprintf(stderr,
                 "journal: %s line %zu, which was let go: its owner keeps only lines %zu on (KeepFrom)\n", what,
                 index, first_);
    std::abort();
}

const std::string& Journal::Line(size_t index) const {
    RequireHeld(index, "asked for");
    if (index >= Size()) {
        std::fprintf(stderr, "journal: asked for line %zu of a journal of %zu lines\n", index, Size());
        std::abort();
    }
    return lines_[index - first_];
}

Journal::View Journal::Since(size_t from) const {
    RequireHeld(from, "asked for the lines from");
    // The clamp makes a start past the end an empty view: with first_ 10 and Size() 15, from 12
    // begins at 2 and from 99 at 5, the end. Appending to a deque invalidates its iterators, so a
    // view must not be used across a Write.
    size_t begin = std::min(from, Size()) - first_;
    return View(lines_.begin() + static_cast<std::ptrdiff_t>(begin), lines_.end());
}

std::string Journal::Text(size_t from) const {
    std::string text;
    for (const std::string& line : Since(from)) {
        text += line;
        text += '\n';
    }
    return text;
}

size_t Journal::Find(std::string_view needle, size_t from) const {
    RequireHeld(from, "searched from");
    for (size_t i = from; i < Size(); ++i)
        if (lines_[i - first_].find(needle) != std::string::npos) return i;
    return std::string::npos;
}

void Journal::KeepFrom(size_t index) {
    // Keeps first_ from passing Size(): with 15 lines written, index 99 empties the deque and
    // leaves first_ at 15, the number the next line gets.
    size_t end = std::min(index, Size());
    while (first_ < end) {
        lines_.pop_front();
        ++first_;
    }
}

static void AppendUtf8(std::string& out, uint32_t code) {
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (code >> 18));
        out += static_cast<char>(0x80 | ((code >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
}

std::string Narrow(std::wstring_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size(); ++i) {
        // wchar_t may be wider than 16 bits on the host, so only the low unit is kept.
        uint32_t unit = static_cast<uint32_t>(text[i]) & 0xFFFFu;
        if (unit >= 0xD800 && unit < 0xDC00 && i + 1 < text.size()) {
            uint32_t low = static_cast<uint32_t>(text[i + 1]) & 0xFFFFu;
            if (low >= 0xDC00 && low < 0xE000) {
                // The pair D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600.
                AppendUtf8(out, 0x10000 + ((unit - 0xD800) << 10) + (low - 0xDC00));
                ++i;
                continue;
            }
        }
        // An unpaired surrogate also ends here and is written as three bytes, which Widen turns
        // back into the same unit.
        AppendUtf8(out, unit);
    }
    return out;
}

// Decodes UTF-8; every byte that does not start a valid sequence becomes
// U+FFFD, so that decoding what Narrow wrote gives the same text again.
std::wstring Widen(std::string_view text) {
    std::wstring out;
    size_t i = 0;
    while (i < text.size()) {
        unsigned char c = static_cast<unsigned char>(text[i]);
        uint32_t code = c;
        int extra = 0;
        // The smallest code a sequence of this length may carry; it rejects overlong forms such as
        // E0 80 80, which decodes to 0.
        uint32_t minimum = 0;
        if (c < 0x80) extra = 0;
        else if (c >= 0xC2 && c <= 0xDF) code = c & 0x1F, extra = 1, minimum = 0x80;
        else if (c >= 0xE0 && c <= 0xEF) code = c & 0x0F, extra = 2, minimum = 0x800;
        else if (c >= 0xF0 && c <= 0xF4) code = c & 0x07, extra = 3, minimum = 0x10000;
        else extra = -1;
        bool valid = extra >= 0;
        for (int k = 1; valid && k <= extra; ++k) {
            if (i + k >= text.size()) {
                valid = false;
                break;
            }
            unsigned char next = static_cast<unsigned char>(text[i + k]);
            if ((next & 0xC0) != 0x80) valid = false;
            else code = (code << 6) | (next & 0x3F);
        }
        if (valid && (code < minimum || code > 0x10FFFF)) valid = false;
        if (!valid) {
            out += static_cast<wchar_t>(0xFFFD);
            // Only one byte is skipped, so E2 41 gives U+FFFD and then "A".
            ++i;
            continue;
        }
        i += 1 + extra;
        if (code >= 0x10000) {
            code -= 0x10000;
            out += static_cast<wchar_t>(0xD800 + (code >> 10));
            out += static_cast<wchar_t>(0xDC00 + (code & 0x3FF));
        } else {
            out += static_cast<wchar_t>(code);
        }
    }
    return out;
}

static std::string QuoteUtf8(std::string_view utf8) {
    std::string out = "\"";
    // The loop variable is unsigned so that UTF-8 bytes from 0x80 up pass through instead of
    // counting as control characters.
    for (unsigned char c : utf8) {
        if (c == '"') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\n') {
            out += "\\n";
        } else if (c == '\r') {
            out += "\\r";
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20) {
            char buffer[8];
            std::snprintf(buffer, sizeof buffer, "\\x%02X", c);
            out += buffer;
        } else {
            out += static_cast<char>(c);
        }
    }
    out += '"';
    return out;
}

std::string Quote(std::wstring_view text) { return QuoteUtf8(Narrow(text)); }
std::string Quote(std::string_view text) { return QuoteUtf8(text); }

std::string Hex(uint64_t value, int digits) {
    char buffer[32];
    // digits is a minimum width: 0x1F with 8 digits gives 0x0000001F, with 0 digits 0x1F.
    std::snprintf(buffer, sizeof buffer, "0x%0*llX", digits, static_cast<unsigned long long>(value));
    return buffer;
}

}  // namespace sim

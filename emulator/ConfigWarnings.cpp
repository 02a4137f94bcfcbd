#include "emulator/ConfigWarnings.h"

#include <algorithm>
#include <cctype>

#include "config/ConfigReader.h"

namespace emu {

namespace {

// Every keyword the reader knows (config/ConfigReader.cpp); any other line is
// skipped without a message.
const char* const kKeywords[] = {
    "Key",         "Exec",         "MenuActions",    "TMException", "Language", "Options",  "VOptions",
    "Orientation", "ChargeSensor", "CriticalCharge", "Temp0C",      "Temp100C", "TempScale",
};

bool IsWhite(unsigned char c) { return c >= 1 && c <= 0x20; }

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

bool IsKeyword(const std::string& word) {
    for (const char* keyword : kKeywords)
        if (Lower(word) == Lower(keyword)) return true;
    return false;
}

// Letters wrong, missing or extra, and neighbours swapped, each counting one.
size_t Distance(const std::string& a, const std::string& b) {
    std::vector<std::vector<size_t>> d(a.size() + 1, std::vector<size_t>(b.size() + 1));
    for (size_t i = 0; i <= a.size(); ++i) d[i][0] = i;
    for (size_t j = 0; j <= b.size(); ++j) d[0][j] = j;
    for (size_t i = 1; i <= a.size(); ++i)
        for (size_t j = 1; j <= b.size(); ++j) {
            size_t cost = a[i - 1] == b[j - 1] ? 0 : 1;
            d[i][j] = std::min({d[i - 1][j] + 1, d[i][j - 1] + 1, d[i - 1][j - 1] + cost});
            if (i > 1 && j > 1 && a[i - 1] == b[j - 2] && a[i - 2] == b[j - 1])
                d[i][j] = std::min(d[i][j], d[i - 2][j - 2] + 1);
        }
    return d[a.size()][b.size()];
}

// A line as the reader takes it: its number (counted at every line feed) and
// its text, a piece of at most CONFIG_LINE_CHARS up to a CR, an LF or a
// semicolon; a longer line goes on as a piece of its own with the same number.
struct DeviceLine {
    int number;
    std::string text;
    bool continued;  // the rest of a longer line
};

std::vector<DeviceLine> DeviceLines(const std::string& text) {
    std::vector<DeviceLine> lines;
    size_t at = 0;
    int number = 1;
    bool cut = false;  // the last piece stopped at the length, not at its end
    while (true) {
        bool startOfLine = !cut;
        while (at < text.size() && IsWhite(static_cast<unsigned char>(text[at]))) {
            if (text[at] == '\n') ++number;
            if (text[at] == '\r' || text[at] == '\n') startOfLine = true;
            ++at;
        }
        if (at >= text.size()) return lines;
        size_t start = at;
        while (at < text.size() && at - start < CONFIG_LINE_CHARS && text[at] != '\r' && text[at] != '\n' &&
               text[at] != ';')
            ++at;
        size_t end = at;
        cut = end - start == CONFIG_LINE_CHARS;
        if (at < text.size() && text[at] == ';') {
            cut = false;
            while (at < text.size() && text[at] != '\r' && text[at] != '\n') ++at;
        }
        if (end > start) lines.push_back({number, text.substr(start, end - start), !startOfLine});
    }
}

size_t FirstWordLength(const std::string& line) {
    size_t length = 0;
    while (length < line.size() && !IsWhite(static_cast<unsigned char>(line[length]))) ++length;
    return length;
}

int LineAt(const std::string& bytes, size_t offset) {
    return 1 + static_cast<int>(std::count(bytes.begin(), bytes.begin() + static_cast<long>(offset), '\n'));
}

bool HasUtf16Mark(const std::string& bytes) {
    return bytes.size() >= 2 && ((bytes[0] == '\xFF' && bytes[1] == '\xFE') || (bytes[0] == '\xFE' && bytes[1] == '\xFF'));
}

// Text of 16-bit units: in most pairs of bytes at the start one byte is NUL
// and the other is not, as in ASCII letters written as UTF-16.
bool LooksLikeUtf16(const std::string& bytes) {
    size_t pairs = std::min<size_t>(bytes.size() / 2, 128), halfNul = 0;
    for (size_t i = 0; i < pairs; ++i) halfNul += (bytes[2 * i] == 0) != (bytes[2 * i + 1] == 0) ? 1 : 0;
    return pairs >= 4 && halfNul * 4 >= pairs * 3;
}

std::string Quoted(const std::string& text) {
    std::string shown;
    for (unsigned char c : text.substr(0, 40)) {
        if (c >= 0x20 && c < 0x7F) {
            shown += static_cast<char>(c);
        } else {
            static const char kHex[] = "0123456789ABCDEF";
            shown += std::string("\\x") + kHex[c >> 4] + kHex[c & 15];
        }
    }
    return "'" + shown + (text.size() > 40 ? "...'" : "'");
}

void KeywordWarnings(const std::string& text, std::vector<std::string>* warnings) {
    for (const DeviceLine& line : DeviceLines(text)) {
        std::string word = line.text.substr(0, FirstWordLength(line.text));
        std::string where = "line " + std::to_string(line.number) + ": ";
        if (line.continued) {
            warnings->push_back(where + "longer than " + std::to_string(CONFIG_LINE_CHARS) +
                                " characters: the device reads the rest, from " + Quoted(line.text) +
                                ", as a line of its own" + (IsKeyword(word) ? "" : ", and ignores it"));
            continue;
        }
        if (IsKeyword(word)) continue;
        std::string resembled = ResemblingKeyword(word);
        warnings->push_back(where + Quoted(word) + " is no keyword the device knows: it ignores the line" +
                            (resembled.empty() ? "" : " (did you mean " + resembled + "?)"));
    }
}

}  // namespace

std::string ResemblingKeyword(const std::string& word) {
    std::string best;
    size_t bestDistance = 3;
    for (const char* keyword : kKeywords) {
        std::string name = keyword;
        size_t distance = Distance(Lower(word), Lower(name));
        // Half the keyword wrong is another word, not a slip.
        if (distance < bestDistance && distance * 2 < name.size()) {
            best = name;
            bestDistance = distance;
        }
    }
    return best;
}

std::vector<std::string> ConfigFileWarnings(const std::string& bytes, uint64_t size) {
    std::vector<std::string> warnings;
    std::string read = bytes.substr(0, std::min<uint64_t>(size, CONFIG_FILE_BYTES));
    if (size > CONFIG_FILE_BYTES)
        warnings.push_back("the file is " + std::to_string(size) + " bytes long: the device reads only its first " +
                           std::to_string(CONFIG_FILE_BYTES) + ", to line " +
                           std::to_string(LineAt(read, read.size())) + ", and nothing after them");
    size_t nul = read.find('\0');
    if (HasUtf16Mark(read) || LooksLikeUtf16(read)) {
        warnings.push_back(std::string("the file is UTF-16 text") +
                           (HasUtf16Mark(read) ? " (it starts with a UTF-16 byte-order mark)" : "") +
                           ": the device reads 8-bit text (Windows-1252) and stops at the first NUL byte, so it "
                           "reads next to nothing of it; save the file as 8-bit text");
        return warnings;
    }
    if (nul != std::string::npos)
        warnings.push_back("line " + std::to_string(LineAt(read, nul)) + ": a NUL byte (byte " +
                           std::to_string(nul + 1) + " of the file): the device reads the file only up to it, and " +
                           "nothing after it");
    KeywordWarnings(read.substr(0, nul), &warnings);
    return warnings;
}

}  // namespace emu

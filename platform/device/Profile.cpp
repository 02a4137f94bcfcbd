/*
 * Reads a profile, a text of [section] headers and key = value lines, into two stores: values_ for
 * lookups by section and key, and lines_ for a section's lines in order. Load and Parse both end
 * in ParseFile, which goes back to LoadFile for each include, so included text takes effect at the
 * place where it is named. A raw section fills only lines_, while a keyed one fills both. Reading
 * adds to what the profile already holds, and a failed read leaves the entries made before the
 * failing line.
 */
#include "device/Profile.h"

#include <cctype>
#include <filesystem>
#include <sstream>

#include "device/ProfileSchema.h"
#include "sim/HostFile.h"

namespace sim {

namespace {
std::string Trim(const std::string& text) {
    // The kept part is the half-open range from begin to end. Text of nothing but spaces moves
    // begin up to end and gives an empty string.
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Far beyond any profile, and short of what a device file such as /dev/zero would give.
constexpr size_t kLongestProfileBytes = 4 << 20;
}  // namespace

bool Profile::Load(const std::string& filePath, std::string* error) {
    std::vector<std::string> including;
    return LoadFile(filePath, including, error);
}

// The including list holds the files now being read, outermost first; it is what stops a circle of
// includes.
bool Profile::LoadFile(const std::string& filePath, std::vector<std::string>& including, std::string* error) {
    HostFileContent content;
    std::string problem;
    if (!ReadHostFile(filePath, kLongestProfileBytes, &content, &problem)) {
        if (error) *error = "cannot read the profile " + filePath + ": it " + problem;
        return false;
    }
    if (content.Cut()) {
        if (error) *error = filePath + ": a profile is at most " + std::to_string(kLongestProfileBytes) + " bytes long";
        return false;
    }
    std::error_code failure;
    // The canonical path makes two spellings of one file equal, such as "a.profile" and
    // "./a.profile".
    std::string identity = std::filesystem::weakly_canonical(filePath, failure).string();
    for (const std::string& outer : including)
        if (outer == identity) {
            if (error) *error = filePath + ": the profile includes itself (through its includes)";
            return false;
        }
    // The outermost file gets here first, so an include does not replace the profile's path.
    if (path.empty()) path = filePath;
    size_t slash = filePath.find_last_of('/');
    // Relative includes start from the folder of the file that names them: "sets/a.profile" gives
    // "sets", and a bare file name gives ".".
    std::string base = slash == std::string::npos ? "." : filePath.substr(0, slash);
    including.push_back(identity);
    bool loaded = ParseFile(content.bytes, filePath, base, including, error);
    // Once read, a file leaves the list, so two includes side by side may name the same file; only
    // nesting is refused.
    including.pop_back();
    return loaded;
}

// The text itself has no entry in the including list, and its relative includes start from
// baseFolder.
bool Profile::Parse(const std::string& text, const std::string& baseFolder, std::string* error) {
    std::vector<std::string> including;
    return ParseFile(text, path.empty() ? "(profile text)" : path, baseFolder, including, error);
}

bool Profile::ParseFile(const std::string& text, const std::string& fileName, const std::string& baseFolder,
                        std::vector<std::string>& including, std::string* error) {
    std::istringstream in(text);
    // Keys before the first header belong to [device]. The section is local to this call, so an
    // included file starts in [device] again and the including file keeps its own section
    // afterwards.
    std::string line, section = "device";
    int number = 0;
    auto fail = [&](const std::string& problem) {
        if (error) *error = fileName + ":" + std::to_string(number) + ": " + problem;
        return false;
    };
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string trimmed = Trim(line);
        // Blank lines and lines starting with # are dropped before the raw test, so raw sections
        // do not keep them either.
        if (trimmed.empty() || trimmed[0] == '#') {
            continue;
        }
        bool raw = ProfileSectionKind(section) == ProfileSection::Raw;
        // A raw section ends at the next header without a backslash or a
        // quote, so that registry key headers stay inside [registry].
        if (trimmed.front() == '[' && trimmed.back() == ']' &&
            (!raw || (trimmed.find('\\') == std::string::npos && trimmed.find('"') == std::string::npos))) {
            // Section names and keys are stored in lower case, so a lookup has to pass them in
            // lower case.
            section = Lower(Trim(trimmed.substr(1, trimmed.size() - 2)));
            if (ProfileSectionKind(section) == ProfileSection::Unknown)
                return fail("unknown section [" + section + "]");
            continue;
        }
        if (raw) {
            // A raw line keeps its leading and trailing spaces; only a carriage return at its end
            // is gone.
            lines_[section].push_back(line);
            continue;
        }
        // The split is at the first equals sign, so "a = b=c" gives the key "a" and the value
        // "b=c".
        size_t equals = trimmed.find('=');
        if (equals == std::string::npos) return fail("expected key = value: " + trimmed);
        std::string key = Lower(Trim(trimmed.substr(0, equals)));
        std::string value = Trim(trimmed.substr(equals + 1));
        if (section == "device" && key == "include") {
            std::string included = !value.empty() && value[0] == '/' ? value : baseFolder + "/" + value;
            if (!LoadFile(included, including, error)) {
                // Each level puts its own place in front, so a nested error reads like "a:3: in
                // the include: b:7: ...".
                if (error) *error = fileName + ":" + std::to_string(number) + ": in the include: " + *error;
                return false;
            }
            continue;
        }
        if (std::string problem = CheckProfileValue(section, key, value); !problem.empty()) return fail(problem);
        // A later line replaces an earlier value, included ones too, whereas lines_ keeps both.
        values_[section][key] = value;
        lines_[section].push_back(trimmed);
    }
    return true;
}

// Set stores without a check, so this puts all held values through the same test as the parser. A
// value under a section that is not keyed fails as well.
bool Profile::Check(std::string* error) const {
    for (const auto& [section, keys] : values_)
        for (const auto& [key, value] : keys) {
            std::string problem = ProfileSectionKind(section) == ProfileSection::Keyed
                                      ? CheckProfileValue(section, key, value)
                                      : "unknown section [" + section + "]";
            if (!problem.empty()) {
                if (error) *error = (path.empty() ? std::string("the profile") : path) + ": " + problem;
                return false;
            }
        }
    return true;
}

std::string Profile::Get(const std::string& section, const std::string& key, const std::string& fallback) const {
    auto s = values_.find(section);
    if (s == values_.end()) return fallback;
    auto k = s->second.find(key);
    return k == s->second.end() ? fallback : k->second;
}

// An empty value and one that is not a number both give the fallback.
long long Profile::Int(const std::string& section, const std::string& key, long long fallback) const {
    std::string value = Get(section, key);
    if (value.empty()) return fallback;
    long long number = 0;
    return ParseProfileNumber(value, &number) ? number : fallback;
}

// The fallback serves only a missing or empty value. Other text outside the four accepted words is
// false, even when the fallback is true.
bool Profile::Bool(const std::string& section, const std::string& key, bool fallback) const {
    std::string value = Lower(Get(section, key));
    if (value.empty()) return fallback;
    return value == "yes" || value == "true" || value == "1" || value == "on";
}

// A key held with an empty value counts as present here, although Int and Bool would use their
// fallback for it.
bool Profile::Has(const std::string& section, const std::string& key) const {
    auto s = values_.find(section);
    return s != values_.end() && s->second.count(key) != 0;
}

const std::vector<std::string>& Profile::Lines(const std::string& section) const {
    // The result is a reference, so a section without lines needs an empty vector that outlives
    // the call.
    static const std::vector<std::string> none;
    auto s = lines_.find(section);
    return s == lines_.end() ? none : s->second;
}

// Only values_ changes; Lines still gives the text as it was read.
void Profile::Set(const std::string& section, const std::string& key, const std::string& value) {
    values_[section][key] = value;
}

// The line is not parsed, so Get does not see a key added this way.
void Profile::AddLine(const std::string& section, const std::string& line) { lines_[section].push_back(line); }

}  // namespace sim

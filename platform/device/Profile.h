// A device profile: the data file that says what the device is. The format is
// documented in platform/profiles/README.md: INI-like sections of
// "key = value" lines, '#' comments, and raw sections ([registry], [files])
// whose lines are kept as they stand for the subsystem that reads them.
#pragma once

#include <map>
#include <string>
#include <vector>

namespace sim {

class Profile {
public:
    // Loads a file; "include = other.profile" lines pull another file in first
    // (relative to the including file). Returns false and sets error on failure:
    // "file:line: ..." for a line that says what no device has (an unknown
    // section or key, a value out of its range: device/ProfileSchema.h).
    bool Load(const std::string& path, std::string* error);
    bool Parse(const std::string& text, const std::string& baseFolder, std::string* error);
    // Whether every value, also those a test Set, is one a profile may give.
    bool Check(std::string* error) const;

    std::string Get(const std::string& section, const std::string& key, const std::string& fallback = "") const;
    long long Int(const std::string& section, const std::string& key, long long fallback = 0) const;
    bool Bool(const std::string& section, const std::string& key, bool fallback = false) const;
    bool Has(const std::string& section, const std::string& key) const;
    // Raw lines of a section, in order (also for keyed sections).
    const std::vector<std::string>& Lines(const std::string& section) const;
    // Overrides a value (tests adjust a profile before boot).
    void Set(const std::string& section, const std::string& key, const std::string& value);
    void AddLine(const std::string& section, const std::string& line);

    std::string path;

private:
    bool LoadFile(const std::string& path, std::vector<std::string>& including, std::string* error);
    bool ParseFile(const std::string& text, const std::string& fileName, const std::string& baseFolder,
                   std::vector<std::string>& including, std::string* error);

    std::map<std::string, std::map<std::string, std::string>> values_;
    std::map<std::string, std::vector<std::string>> lines_;
};

}  // namespace sim

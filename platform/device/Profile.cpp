#include "device/Profile.h"

#include <cctype>
#include <fstream>
#include <sstream>

namespace sim {

namespace {
std::string Trim(const std::string& text) {
    size_t begin = 0, end = text.size();
    while (begin < end && std::isspace(static_cast<unsigned char>(text[begin]))) ++begin;
    while (end > begin && std::isspace(static_cast<unsigned char>(text[end - 1]))) --end;
    return text.substr(begin, end - begin);
}

std::string Lower(std::string text) {
    for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return text;
}

// Sections whose lines are data for a subsystem, not key = value pairs.
bool IsRawSection(const std::string& section) {
    return section == "registry" || section == "files" || section.rfind("file ", 0) == 0;
}
}  // namespace

bool Profile::Load(const std::string& filePath, std::string* error) {
    std::ifstream in(filePath, std::ios::binary);
    if (!in) {
        if (error) *error = "cannot open profile " + filePath;
        return false;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    if (path.empty()) path = filePath;
    size_t slash = filePath.find_last_of('/');
    std::string base = slash == std::string::npos ? "." : filePath.substr(0, slash);
    return Parse(buffer.str(), base, error);
}

bool Profile::Parse(const std::string& text, const std::string& baseFolder, std::string* error) {
    std::istringstream in(text);
    std::string line, section = "device";
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        if (!line.empty() && line.back() == '\r') line.pop_back();
        std::string trimmed = Trim(line);
        if (trimmed.empty() || trimmed[0] == '#') {
            continue;
        }
        if (trimmed.front() == '[' && trimmed.back() == ']' && !IsRawSection(section)) {
            section = Lower(Trim(trimmed.substr(1, trimmed.size() - 2)));
            continue;
        }
        if (IsRawSection(section)) {
            // A raw section ends at the next line that is a known section header.
            if (trimmed.front() == '[' && trimmed.back() == ']' && trimmed.find('\\') == std::string::npos &&
                trimmed.find('"') == std::string::npos) {
                section = Lower(Trim(trimmed.substr(1, trimmed.size() - 2)));
                continue;
            }
            lines_[section].push_back(line);
            continue;
        }
        size_t equals = trimmed.find('=');
        if (equals == std::string::npos) {
            if (error) *error = "profile line " + std::to_string(number) + ": expected key = value: " + trimmed;
            return false;
        }
        std::string key = Lower(Trim(trimmed.substr(0, equals)));
        std::string value = Trim(trimmed.substr(equals + 1));
        if (section == "device" && key == "include") {
            if (!Load(baseFolder + "/" + value, error)) return false;
            continue;
        }
        values_[section][key] = value;
        lines_[section].push_back(trimmed);
    }
    return true;
}

std::string Profile::Get(const std::string& section, const std::string& key, const std::string& fallback) const {
    auto s = values_.find(section);
    if (s == values_.end()) return fallback;
    auto k = s->second.find(key);
    return k == s->second.end() ? fallback : k->second;
}

long long Profile::Int(const std::string& section, const std::string& key, long long fallback) const {
    std::string value = Get(section, key);
    if (value.empty()) return fallback;
    try {
        return std::stoll(value, nullptr, 0);
    } catch (...) {
        return fallback;
    }
}

bool Profile::Bool(const std::string& section, const std::string& key, bool fallback) const {
    std::string value = Lower(Get(section, key));
    if (value.empty()) return fallback;
    return value == "yes" || value == "true" || value == "1" || value == "on";
}

bool Profile::Has(const std::string& section, const std::string& key) const {
    auto s = values_.find(section);
    return s != values_.end() && s->second.count(key) != 0;
}

const std::vector<std::string>& Profile::Lines(const std::string& section) const {
    static const std::vector<std::string> none;
    auto s = lines_.find(section);
    return s == lines_.end() ? none : s->second;
}

void Profile::Set(const std::string& section, const std::string& key, const std::string& value) {
    values_[section][key] = value;
}

void Profile::AddLine(const std::string& section, const std::string& line) { lines_[section].push_back(line); }

}  // namespace sim

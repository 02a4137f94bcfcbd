// A reader for the 32-bit resource file format (.res) that windres and the
// device's resource compiler write, enough to check compiled resources.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace resfile {

// A resource type or name: a 16-bit number or a text.
struct Name {
    bool numeric = true;
    uint16_t id = 0;
    std::wstring text;

    static Name Id(uint16_t id) { return Name{true, id, {}}; }
    static Name Text(const std::wstring& text) { return Name{false, 0, text}; }
    bool operator==(const Name& other) const {
        return numeric == other.numeric && (numeric ? id == other.id : text == other.text);
    }
};

struct Resource {
    Name type;
    Name name;
    uint16_t memoryFlags = 0;
    uint16_t language = 0;
    std::vector<uint8_t> data;
};

constexpr uint16_t kTypeIcon = 3;       // one image of an icon
constexpr uint16_t kTypeGroupIcon = 14; // an icon: the list of its images

// Parses a whole .res file into its resources (without the empty entry that
// marks the format). On malformed input returns false and says why in error.
bool Parse(const std::vector<uint8_t>& bytes, std::vector<Resource>* resources, std::string* error);

// The first resource of that type and name, or nullptr.
const Resource* Find(const std::vector<Resource>& resources, const Name& type, const Name& name);

uint16_t Word(const std::vector<uint8_t>& bytes, size_t offset);
uint32_t Dword(const std::vector<uint8_t>& bytes, size_t offset);

}  // namespace resfile

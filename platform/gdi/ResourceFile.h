// The 32-bit resource file format (.res) that the resource compilers write:
// the compiled resources of a program, which the stand-in loads icons from as
// the device loads them from the program's file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim::gdi {

// A resource type or name: a 16-bit number or a text.
struct ResourceName {
    bool numeric = true;
    uint16_t id = 0;
    std::wstring text;

    static ResourceName Id(uint16_t id) { return ResourceName{true, id, {}}; }
    static ResourceName Text(const std::wstring& text) { return ResourceName{false, 0, text}; }
    // A name as the API passes it: a number in a pointer below 0x10000
    // (MAKEINTRESOURCE), else a text.
    static ResourceName OfArgument(const wchar_t* name);
    // Text names match without regard to case, as the device's loader matches them.
    bool Matches(const ResourceName& other) const;
};

struct Resource {
    ResourceName type;
    ResourceName name;
    uint16_t memoryFlags = 0;
    uint16_t language = 0;
    std::vector<uint8_t> data;
};

constexpr uint16_t kResourceIcon = 3;        // one image of an icon
constexpr uint16_t kResourceMenu = 4;
constexpr uint16_t kResourceDialog = 5;      // a dialog template
constexpr uint16_t kResourceString = 6;      // a block of 16 strings
constexpr uint16_t kResourceData = 10;       // RCDATA: bytes as the script gives them
constexpr uint16_t kResourceGroupIcon = 14;  // an icon: the list of its images

// Parses a whole .res file (without the empty entry that begins the format).
// On malformed input returns false and says why in error.
bool ParseResources(const std::vector<uint8_t>& bytes, std::vector<Resource>* resources, std::string* error);
// Reads and parses a host file.
bool ReadResourceFile(const std::string& hostPath, std::vector<Resource>* resources, std::string* error);

// The first resource of that type and name, or nullptr.
const Resource* FindResourceIn(const std::vector<Resource>& resources, const ResourceName& type, const ResourceName& name);
const Resource* FindResourceIn(const std::vector<Resource>& resources, uint16_t type, const ResourceName& name);

// String `id` of the string tables: block id / 16 + 1 holds strings id & ~15
// to id | 15, each a count of UTF-16 units and the units. False when the
// string is missing or empty, as the device's loader finds it.
bool FindString(const std::vector<Resource>& resources, uint16_t id, std::wstring* text);

// One image of an icon group, with the bytes of its image resource.
struct IconImage {
    int width = 0;   // 256 where the group entry says 0
    int height = 0;
    int bitCount = 0;
    uint16_t imageId = 0;
    std::vector<uint8_t> data;  // the icon image: a bitmap header, colours, XOR and AND masks (or PNG)
};

// The images of icon group `name`. Fails (false, error) when the group is
// missing, malformed or names an image that is not in the file; *found tells
// a missing group apart from a broken one.
bool IconGroup(const std::vector<Resource>& resources, const ResourceName& name, std::vector<IconImage>* images,
               bool* found, std::string* error);

}  // namespace sim::gdi

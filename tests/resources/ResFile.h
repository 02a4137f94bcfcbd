// The test's view of a compiled resource file, through the stand-in's own
// reader of the format.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gdi/ResourceFile.h"

namespace resfile {

using Name = sim::gdi::ResourceName;
using Resource = sim::gdi::Resource;

constexpr uint16_t kTypeIcon = sim::gdi::kResourceIcon;
constexpr uint16_t kTypeGroupIcon = sim::gdi::kResourceGroupIcon;

inline bool Parse(const std::vector<uint8_t>& bytes, std::vector<Resource>* resources, std::string* error) {
    return sim::gdi::ParseResources(bytes, resources, error);
}

// The first resource of that type and name (names compared exactly), or nullptr.
inline const Resource* Find(const std::vector<Resource>& resources, const Name& type, const Name& name) {
    auto same = [](const Name& a, const Name& b) {
        return a.numeric == b.numeric && (a.numeric ? a.id == b.id : a.text == b.text);
    };
    for (const Resource& resource : resources)
        if (same(resource.type, type) && same(resource.name, name)) return &resource;
    return nullptr;
}

inline uint16_t Word(const std::vector<uint8_t>& bytes, size_t offset) {
    return offset + 2 <= bytes.size() ? static_cast<uint16_t>(bytes[offset] | (bytes[offset + 1] << 8)) : 0;
}

inline uint32_t Dword(const std::vector<uint8_t>& bytes, size_t offset) {
    return offset + 4 <= bytes.size() ? static_cast<uint32_t>(Word(bytes, offset)) | (static_cast<uint32_t>(Word(bytes, offset + 2)) << 16) : 0;
}

}  // namespace resfile

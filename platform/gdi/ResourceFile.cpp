/*
 * Turns the bytes of a resource file into a flat list of entries and looks up icons and strings in
 * that list. Parsing walks the entries in file order, checking each size against the bytes that
 * remain before reading on. The lookups are linear searches through FindResourceIn; FindString and
 * IconGroup then decode the data of the entry found, with bounds checks of their own.
 */
#include "gdi/ResourceFile.h"

#include <fstream>
#include <iterator>

#include "sim/Text.h"

namespace sim::gdi {

namespace {

// Reads the low byte first. Nothing is checked here: the caller must have made sure that offset +
// 1 lies within the bytes.
uint16_t Word(const std::vector<uint8_t>& bytes, size_t offset) {
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

uint32_t Dword(const std::vector<uint8_t>& bytes, size_t offset) {
    return static_cast<uint32_t>(Word(bytes, offset)) | static_cast<uint32_t>(Word(bytes, offset + 2)) << 16;
}

// Rounds up to a multiple of 4: 37 becomes 40, while 40 stays 40.
size_t Align4(size_t offset) { return (offset + 3) & ~static_cast<size_t>(3); }

// Reads a type or name field at offset within [offset, end); moves offset past it.
bool ReadName(const std::vector<uint8_t>& bytes, size_t& offset, size_t end, ResourceName* name) {
    if (offset + 2 > end) return false;
    // A first word of 0xFFFF says that the next word is a number; anything else is already the
    // first unit of a zero-terminated text.
    if (Word(bytes, offset) == 0xFFFF) {
        if (offset + 4 > end) return false;
        *name = ResourceName::Id(Word(bytes, offset + 2));
        offset += 4;
        return true;
    }
    std::wstring text;
    for (;;) {
        // Checked for every unit, so a text without its terminator fails at the end of the header
        // instead of running on into the data.
        if (offset + 2 > end) return false;
        uint16_t unit = Word(bytes, offset);
        offset += 2;
        if (unit == 0) break;
        text += static_cast<wchar_t>(unit);
    }
    *name = ResourceName::Text(text);
    return true;
}

}  // namespace

ResourceName ResourceName::OfArgument(const wchar_t* name) {
    uintptr_t value = reinterpret_cast<uintptr_t>(name);
    // A null pointer also lands here and becomes number 0, so Text never gets a null.
    if ((value >> 16) == 0) return Id(static_cast<uint16_t>(value));
    return Text(name);
}

bool ResourceName::Matches(const ResourceName& other) const {
    // A number never equals a text, even if the text spells the same digits.
    if (numeric != other.numeric) return false;
    return numeric ? id == other.id : SameNoCase(text, other.text);
}

bool ParseResources(const std::vector<uint8_t>& bytes, std::vector<Resource>* resources, std::string* error) {
    // Entries read before an error stay in the list, so callers must go by the return value and
    // not by whether the list is empty.
    resources->clear();
    size_t offset = 0;
    bool first = true;
    while (offset < bytes.size()) {
        const std::string where = "entry at offset " + std::to_string(offset) + ": ";
        // Written as a subtraction because offset is below the size here, so it cannot wrap
        // around.
        if (bytes.size() - offset < 8) {
            *error = where + "the sizes are cut off";
            return false;
        }
        uint32_t dataSize = Dword(bytes, offset);
        uint32_t headerSize = Dword(bytes, offset + 4);
        // The header size counts its own two size words, hence at least 8. That minimum also
        // guarantees that each round of the loop moves forward.
        if (headerSize < 8 || headerSize > bytes.size() - offset) {
            *error = where + "the header size " + std::to_string(headerSize) + " does not fit the file";
            return false;
        }
        size_t headerEnd = offset + headerSize;
        Resource resource;
        size_t field = offset + 8;
        if (!ReadName(bytes, field, headerEnd, &resource.type) || !ReadName(bytes, field, headerEnd, &resource.name)) {
            *error = where + "the type or name runs past the header";
            return false;
        }
        // Data version, memory flags, language, version, characteristics.
        field = offset + Align4(field - offset);
        // The names vary in length, so the fixed fields start at the next multiple of 4. They take
        // 16 bytes: 4 for the data version, 2 for the flags, 2 for the language, then 4 and 4,
        // which puts the flags at +4 and the language at +6.
        if (field + 16 > headerEnd) {
            *error = where + "the header is too short for its fixed fields";
            return false;
        }
        resource.memoryFlags = Word(bytes, field + 4);
        resource.language = Word(bytes, field + 6);
        if (dataSize > bytes.size() - headerEnd) {
            *error = where + "the data size " + std::to_string(dataSize) + " runs past the end of the file";
            return false;
        }
        resource.data.assign(bytes.begin() + static_cast<std::ptrdiff_t>(headerEnd),
                             bytes.begin() + static_cast<std::ptrdiff_t>(headerEnd + dataSize));
        if (first) {
            // The opening entry is only a signature: type 0, name 0 and no data. It is checked and
            // then left out of the list.
            if (!resource.type.Matches(ResourceName::Id(0)) || !resource.name.Matches(ResourceName::Id(0)) ||
                dataSize != 0) {
                *error = "the file does not begin with the empty entry of a 32-bit resource file";
                return false;
            }
            first = false;
        } else {
            resources->push_back(std::move(resource));
        }
        // Entries start on multiples of 4: a header ending at 32 with 5 bytes of data puts the
        // next one at 40. If the last entry lacks its padding, this passes the end and the loop
        // simply stops.
        offset = Align4(headerEnd + dataSize);
    }
    if (first) {
        *error = "the file is empty";
        return false;
    }
    return true;
}

bool ReadResourceFile(const std::string& hostPath, std::vector<Resource>* resources, std::string* error) {
    std::ifstream in(hostPath, std::ios::binary);
    if (!in) {
        *error = "cannot open " + hostPath;
        return false;
    }
    // The extra parentheses around the first iterator keep the line from being parsed as a
    // function declaration.
    std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    return ParseResources(bytes, resources, error);
}

const Resource* FindResourceIn(const std::vector<Resource>& resources, const ResourceName& type, const ResourceName& name) {
    for (const Resource& resource : resources)
        if (resource.type.Matches(type) && resource.name.Matches(name)) return &resource;
    return nullptr;
}

const Resource* FindResourceIn(const std::vector<Resource>& resources, uint16_t type, const ResourceName& name) {
    return FindResourceIn(resources, ResourceName::Id(type), name);
}

bool FindString(const std::vector<Resource>& resources, uint16_t id, std::wstring* text) {
    text->clear();
    // String 37, for example, is in block 37 / 16 + 1 = 3 at index 37 & 15 = 5.
    const Resource* block = FindResourceIn(resources, kResourceString, ResourceName::Id(static_cast<uint16_t>(id / 16 + 1)));
    if (block == nullptr) return false;
    const std::vector<uint8_t>& bytes = block->data;
    size_t offset = 0;
    for (unsigned index = 0; index < 16; ++index) {
        if (offset + 2 > bytes.size()) return false;
        size_t count = Word(bytes, offset);
        offset += 2;
        if (index == (id & 15u)) {
            // The count is in 16-bit units, so the bytes needed are twice that.
            if (count == 0 || offset + 2 * count > bytes.size()) return false;
            for (size_t i = 0; i < count; ++i) text->push_back(static_cast<wchar_t>(Word(bytes, offset + 2 * i)));
            return true;
        }
        // The strings have no index, so the earlier ones must be stepped over one by one; an empty
        // one takes up just its count word.
        offset += 2 * count;
    }
    return false;
}

bool IconGroup(const std::vector<Resource>& resources, const ResourceName& name, std::vector<IconImage>* images,
               bool* found, std::string* error) {
    images->clear();
    const Resource* group = FindResourceIn(resources, kResourceGroupIcon, name);
    *found = group != nullptr;
    if (group == nullptr) {
        *error = "no icon group of that name";
        return false;
    }
    // The group: reserved 0, type 1, count, then 14 bytes per image.
    const std::vector<uint8_t>& data = group->data;
    if (data.size() < 6 || Word(data, 0) != 0 || Word(data, 2) != 1) {
        *error = "the icon group's header is not an icon header";
        return false;
    }
    size_t count = Word(data, 4);
    // Data longer than the list needs is accepted; only a list that is cut short or empty fails.
    if (count == 0 || data.size() < 6 + 14 * count) {
        *error = "the icon group lists " + std::to_string(count) + " images in " + std::to_string(data.size()) +
                 " bytes";
        return false;
    }
    for (size_t i = 0; i < count; ++i) {
        size_t entry = 6 + 14 * i;
        IconImage image;
        // The entry stores each side in one byte, which cannot hold 256, so 0 stands for it.
        image.width = data[entry] == 0 ? 256 : data[entry];
        image.height = data[entry + 1] == 0 ? 256 : data[entry + 1];
        image.bitCount = Word(data, entry + 6);
        uint32_t size = Dword(data, entry + 8);
        image.imageId = Word(data, entry + 12);
        const Resource* bits = FindResourceIn(resources, kResourceIcon, ResourceName::Id(image.imageId));
        // The size in the group must equal the image's real size exactly. One bad image fails the
        // whole group, though images collected before it remain in the output.
        if (bits == nullptr || bits->data.size() != size) {
            *error = "the icon group names image " + std::to_string(image.imageId) +
                     (bits == nullptr ? ", which is missing" : " with a size its data does not have");
            return false;
        }
        image.data = bits->data;
        images->push_back(std::move(image));
    }
    return true;
}

}  // namespace sim::gdi

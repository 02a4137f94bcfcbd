/*
 * Splits the bytes of a compiled 32-bit resource file into its entries and looks one up by type
 * and name. Parse walks the buffer entry by entry, checking the header and data lengths against
 * the bytes left before it copies the data; ReadName decodes the two variable-length fields, and
 * Word and Dword fetch little-endian values. A failed Parse returns false with a message in error,
 * and resources may then still hold the entries read before the damage.
 */
#include "ResFile.h"

namespace resfile {

// There is no range check here: the caller must already know that offset + 2 lies within bytes.
uint16_t Word(const std::vector<uint8_t>& bytes, size_t offset) {
    return static_cast<uint16_t>(bytes[offset] | bytes[offset + 1] << 8);
}

uint32_t Dword(const std::vector<uint8_t>& bytes, size_t offset) {
    return static_cast<uint32_t>(Word(bytes, offset)) | static_cast<uint32_t>(Word(bytes, offset + 2)) << 16;
}

namespace {

size_t Align4(size_t offset) { return (offset + 3) & ~static_cast<size_t>(3); }

// Reads a type or name field starting at offset, within [offset, end);
// moves offset past it.
bool ReadName(const std::vector<uint8_t>& bytes, size_t& offset, size_t end, Name* name) {
    if (offset + 2 > end) return false;
    // 0xFFFF marks a number, held in the next word; any other first word already belongs to a
    // zero-terminated text.
    if (Word(bytes, offset) == 0xFFFF) {
        if (offset + 4 > end) return false;
        *name = Name::Id(Word(bytes, offset + 2));
        offset += 4;
        return true;
    }
    std::wstring text;
    for (;;) {
        if (offset + 2 > end) return false;
        uint16_t c = Word(bytes, offset);
        offset += 2;
        if (c == 0) break;
        text += static_cast<wchar_t>(c);
    }
    *name = Name::Text(text);
    return true;
}

}  // namespace

bool Parse(const std::vector<uint8_t>& bytes, std::vector<Resource>* resources, std::string* error) {
    resources->clear();
    size_t offset = 0;
    bool first = true;
    while (offset < bytes.size()) {
        const std::string where = "entry at offset " + std::to_string(offset) + ": ";
        if (offset + 8 > bytes.size()) {
            *error = where + "the sizes are cut off";
            return false;
        }
        uint32_t dataSize = Dword(bytes, offset);
        uint32_t headerSize = Dword(bytes, offset + 4);
        size_t headerEnd = offset + headerSize;
        if (headerSize < 8 || headerEnd > bytes.size()) {
            *error = where + "the header size " + std::to_string(headerSize) + " does not fit the file";
            return false;
        }
        Resource resource;
        size_t field = offset + 8;
        if (!ReadName(bytes, field, headerEnd, &resource.type) || !ReadName(bytes, field, headerEnd, &resource.name)) {
            *error = where + "the type or name runs past the header";
            return false;
        }
        // Data version, memory flags, language, version, characteristics.
        field = offset + Align4(field - offset);
        if (field + 16 > headerEnd) {
            *error = where + "the header is too short for its fixed fields";
            return false;
        }
        resource.memoryFlags = Word(bytes, field + 4);
        resource.language = Word(bytes, field + 6);
        // headerEnd is known to lie within the file here, so this subtraction cannot wrap below
        // zero.
        if (dataSize > bytes.size() - headerEnd) {
            *error = where + "the data size " + std::to_string(dataSize) + " runs past the end of the file";
            return false;
        }
        resource.data.assign(bytes.begin() + headerEnd, bytes.begin() + headerEnd + dataSize);
        if (first) {
            // A 32-bit resource file begins with an empty entry of type 0 and name 0.
            if (!(resource.type == Name::Id(0)) || !(resource.name == Name::Id(0)) || dataSize != 0) {
                *error = "the file does not begin with the empty entry of a 32-bit resource file";
                return false;
            }
            first = false;
        } else {
            resources->push_back(std::move(resource));
        }
        // Entries start on 4-byte boundaries: a header ending at 76 with 3 data bytes puts the
        // next entry at 80. If the last entry's padding is absent, offset passes the end and the
        // loop stops.
        offset = Align4(headerEnd + dataSize);
    }
    if (first) {
        *error = "the file is empty";
        return false;
    }
    return true;
}

// The first match wins; the pointer refers into resources and lasts only while that vector is
// unchanged.
const Resource* Find(const std::vector<Resource>& resources, const Name& type, const Name& name) {
    for (const Resource& resource : resources)
        if (resource.type == type && resource.name == name) return &resource;
    return nullptr;
}

}  // namespace resfile

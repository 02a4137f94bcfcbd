// Cabinet files made by the tests themselves: one folder of stored (not
// compressed) data in blocks of 32 KB, every block with its checksum, so that
// a test can hand the installer a package of its own making, or one damaged
// in a chosen place. The package the build makes (MSZIP, by gcab) is read by
// the same reader.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "device/Cabinet.h"

namespace cabinet_writer {

struct Entry {
    std::string name, bytes;
};

inline void Put16(std::string& out, uint32_t value) {
    out += static_cast<char>(value & 0xFF);
    out += static_cast<char>(value >> 8 & 0xFF);
}
inline void Put32(std::string& out, uint32_t value) {
    Put16(out, value & 0xFFFF);
    Put16(out, value >> 16);
}

// Where the parts of a written cabinet lie, for tests that damage one.
struct Layout {
    size_t folderAt = 36, filesAt = 0, dataAt = 0;
};

inline std::string Write(const std::vector<Entry>& entries, Layout* layout = nullptr) {
    std::string data;
    std::vector<uint32_t> offsets;
    for (const Entry& entry : entries) {
        offsets.push_back(static_cast<uint32_t>(data.size()));
        data += entry.bytes;
    }
    std::string files;
    for (size_t i = 0; i < entries.size(); ++i) {
        Put32(files, static_cast<uint32_t>(entries[i].bytes.size()));
        Put32(files, offsets[i]);
        Put16(files, 0);       // folder
        Put16(files, 0x3C21);  // date
        Put16(files, 0);       // time
        Put16(files, 0x20);    // archive
        files += entries[i].name;
        files += '\0';
    }
    std::string blocks;
    size_t count = 0;
    for (size_t at = 0; at < data.size(); at += 32768, ++count) {
        std::string chunk = data.substr(at, 32768);
        std::string sizes;
        Put16(sizes, static_cast<uint32_t>(chunk.size()));
        Put16(sizes, static_cast<uint32_t>(chunk.size()));
        Put32(blocks, sim::device::CabinetChecksum(sizes, sim::device::CabinetChecksum(chunk, 0)));
        blocks += sizes + chunk;
    }
    size_t filesAt = 36 + 8, dataAt = filesAt + files.size();
    std::string cabinet = "MSCF";
    Put32(cabinet, 0);
    Put32(cabinet, static_cast<uint32_t>(dataAt + blocks.size()));
    Put32(cabinet, 0);
    Put32(cabinet, static_cast<uint32_t>(filesAt));
    Put32(cabinet, 0);
    cabinet += '\x03';
    cabinet += '\x01';
    Put16(cabinet, 1);
    Put16(cabinet, static_cast<uint32_t>(entries.size()));
    Put16(cabinet, 0);
    Put16(cabinet, 0);
    Put16(cabinet, 0);
    Put32(cabinet, static_cast<uint32_t>(dataAt));
    Put16(cabinet, static_cast<uint32_t>(count));
    Put16(cabinet, 0);  // stored
    cabinet += files + blocks;
    if (layout != nullptr) *layout = Layout{36, filesAt, dataAt};
    return cabinet;
}

}  // namespace cabinet_writer

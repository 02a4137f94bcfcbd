// The reader of Microsoft cabinet files (.cab), as the device's installer
// reads a package: one cabinet (no set spanning several), its folders stored
// or compressed with MSZIP, every data block's checksum checked where the
// cabinet has one. The bytes are outside input: every count, offset and size
// is checked against the file before it is used, and anything the reader does
// not take is refused with a reason a person can read.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace sim::device {

struct CabinetFile {
    std::string name;  // as stored (ANSI, or UTF-8 when its attribute says so)
    std::string bytes;
};

// Limits of what a package may hold: far beyond any real one, and short of
// what would let a damaged file make the installer hold a great deal.
constexpr size_t kMostCabinetBytes = 16u << 20;
constexpr size_t kMostCabinetFiles = 256;
constexpr size_t kMostUncompressedBytes = 32u << 20;

// Reads the cabinet's files; false with *problem (no final full stop, e.g.
// "the data block 2 of folder 0 has a wrong checksum") when it is no cabinet
// the installer can read.
bool ReadCabinet(std::string_view bytes, std::vector<CabinetFile>* files, std::string* problem);

// The checksum of a cabinet's data block, seeded as the format chains it.
uint32_t CabinetChecksum(std::string_view bytes, uint32_t seed);

}  // namespace sim::device

// The cabinet reader: the package the build makes (MSZIP, by gcab) and a
// stored cabinet read back byte for byte; a damaged cabinet is refused with
// what is wrong, wherever the damage is.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>

#include "CabinetWriter.h"
#include "device/Cabinet.h"

namespace {

using sim::device::CabinetFile;
using sim::device::ReadCabinet;

// Opened as binary so that no byte is translated. A file that cannot be opened gives an empty
// string, not an error.
std::string HostFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// The result points into the vector, so it holds only while the vector lives and is not changed.
// Of two files with one name the first is found.
const CabinetFile* Named(const std::vector<CabinetFile>& files, const std::string& name) {
    for (const CabinetFile& file : files)
        if (file.name == name) return &file;
    return nullptr;
}

// Bytes that do not repeat, so that stored and compressed data differ.
std::string Noise(size_t size) {
    std::string bytes(size, '\0');
    // A fixed seed gives the same bytes on every run. The output is taken from bit 16 upwards
    // because the low bits of such a generator repeat after very few steps.
    uint32_t state = 12345;
    for (char& c : bytes) {
        state = state * 1103515245 + 12345;
        c = static_cast<char>(state >> 16);
    }
    return bytes;
}

TEST(CabinetTest, ThePackageTheBuildMakesReadsWithItsFilesAsBuilt) {
    std::vector<CabinetFile> files;
    std::string problem;
    ASSERT_TRUE(ReadCabinet(HostFile(MORVIK_PACKAGE_PATH), &files, &problem)) << problem;
    const CabinetFile* language = Named(files, "Morvik.lng");
    const CabinetFile* description = Named(files, "_setup.xml");
    ASSERT_NE(language, nullptr);
    ASSERT_NE(description, nullptr);
    EXPECT_EQ(language->bytes, HostFile(MORVIK_LNG_PATH)) << "the language file spans several MSZIP blocks";
    EXPECT_EQ(description->bytes, HostFile(MORVIK_BUILD_DIR "/package/_setup.xml"));
    EXPECT_NE(Named(files, "Morvik.exe"), nullptr);
    EXPECT_NE(Named(files, "MorvikSetupDLL.dll"), nullptr);
}

TEST(CabinetTest, AStoredCabinetReadsBackByteForByteAcrossItsBlocks) {
    // A block holds at most 32768 bytes, so 70000 need at least three. The empty entry checks that
    // a file without data is still listed.
    std::vector<cabinet_writer::Entry> entries = {{"a.txt", "hello"}, {"big.bin", Noise(70000)}, {"empty", ""}};
    std::vector<CabinetFile> files;
    std::string problem;
    ASSERT_TRUE(ReadCabinet(cabinet_writer::Write(entries), &files, &problem)) << problem;
    ASSERT_EQ(files.size(), 3u);
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(files[i].name, entries[i].name);
        EXPECT_EQ(files[i].bytes, entries[i].bytes);
    }
}

TEST(CabinetTest, ADamagedCabinetIsRefusedWithWhatIsWrong) {
    // Filled in by the writer with the offsets of the folder, file and data records, so the cases
    // can aim at a field without counting bytes.
    cabinet_writer::Layout at;
    const std::string good = cabinet_writer::Write({{"a.txt", "hello"}, {"b.bin", Noise(40000)}}, &at);
    // Cabinet numbers are little-endian, low byte first: 300 is 0x012C and is stored as 2C 01.
    auto set16 = [](std::string& bytes, size_t offset, uint32_t value) {
        bytes[offset] = static_cast<char>(value & 0xFF);
        bytes[offset + 1] = static_cast<char>(value >> 8);
    };
    auto set32 = [&](std::string& bytes, size_t offset, uint32_t value) {
        set16(bytes, offset, value & 0xFFFF);
        set16(bytes, offset + 2, value >> 16);
    };
    // Each case spoils one thing and names a part of the message expected for it. Plain offsets
    // lie in the fixed header: 16 is the file list's offset, 25 the major version, 26 and 28 the
    // folder and file counts, 30 the flags. A data block starts with 8 bytes, the checksum and two
    // sizes, hence the + 8 before its data. The checksum covers the sizes too, so the 40000 byte
    // case also requires the size to be judged before the checksum.
    struct Case {
        const char* what;
        std::function<void(std::string&)> damage;
        const char* reason;
    } cases[] = {
        {"no cabinet", [](std::string& b) { b[0] = 'X'; }, "no cabinet file"},
        {"cut in its header", [](std::string& b) { b.resize(20); }, "header is cut short"},
        {"cut in its data", [](std::string& b) { b.resize(b.size() - 100); }, "the file has"},
        {"another version", [](std::string& b) { b[25] = 2; }, "not 1.3"},
        {"one of a set", [&](std::string& b) { set16(b, 30, 2); }, "set of cabinets"},
        {"no folder", [&](std::string& b) { set16(b, 26, 0); }, "0 folders"},
        {"too many files", [&](std::string& b) { set16(b, 28, 300); }, "300 files"},
        {"a method it does not read", [&](std::string& b) { set16(b, at.folderAt + 6, 3); }, "method (3)"},
        {"the file list outside it", [&](std::string& b) { set32(b, 16, 0x7FFFFFFF); }, "file list lies outside"},
        {"a file in a folder it lacks", [&](std::string& b) { set16(b, at.filesAt + 8, 0xFFFD); }, "folder it does not have"},
        {"a file past its folder's data",
         [&](std::string& b) { set32(b, at.filesAt, 0xFFFFFFF0u); }, "runs past the end of its folder's data"},
        {"a name longer than any", [&](std::string& b) { b.insert(at.filesAt + 16, std::string(300, 'x')); },
         "name of its file 0 is missing or too long"},
        {"a flipped data byte", [&](std::string& b) { b[at.dataAt + 8 + 3] ^= 1; }, "wrong checksum"},
        {"a block larger than 32 KB", [&](std::string& b) { set16(b, at.dataAt + 6, 40000); }, "says it holds 40000 bytes"},
        {"data blocks past its end", [&](std::string& b) { set16(b, at.folderAt + 4, 9); }, "runs past the cabinet's end"},
    };
    for (const Case& c : cases) {
        // A fresh copy for each case, so that damage does not add up and hide which check refused
        // it.
        std::string bytes = good;
        c.damage(bytes);
        std::vector<CabinetFile> files;
        std::string problem;
        EXPECT_FALSE(ReadCabinet(bytes, &files, &problem)) << c.what;
        EXPECT_NE(problem.find(c.reason), std::string::npos) << c.what << ": " << problem;
    }
}

TEST(CabinetTest, DamagedCompressedDataIsRefusedAndNotInflatedPastItsBlock) {
    // The offset read below is the low half of the first folder's data offset. That holds while
    // the package's header has no optional fields, which puts the folder at byte 36, and its data
    // starts below 64 KB.
    std::string package = HostFile(MORVIK_PACKAGE_PATH);
    // The first data block's compressed bytes, checksum cleared so that the
    // damage reaches the decompression.
    uint32_t dataAt = static_cast<uint8_t>(package[36]) | static_cast<uint8_t>(package[37]) << 8;
    package[dataAt] = package[dataAt + 1] = package[dataAt + 2] = package[dataAt + 3] = 0;
    std::string flipped = package;
    // Skips the 8 byte block header and the two bytes "CK", so the mark stays intact and the
    // damage falls on the first byte of the compressed stream.
    flipped[dataAt + 8 + 2] ^= 0x55;
    std::string unmarked = package;
    unmarked[dataAt + 8] = 'X';  // no "CK"
    // Both kinds of damage must end in the same message: a broken stream behind a good mark, and a
    // missing mark before a good stream.
    for (const std::string& bytes : {flipped, unmarked}) {
        std::vector<CabinetFile> files;
        std::string problem;
        EXPECT_FALSE(ReadCabinet(bytes, &files, &problem));
        EXPECT_NE(problem.find("cannot be decompressed"), std::string::npos) << problem;
    }
}

}  // namespace

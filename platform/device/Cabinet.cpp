/*
 * Unpacks a cabinet held in memory into a list of named files. ReadCabinet drives it in the order
 * the format needs: the header first, as its counts, offsets and reserve sizes steer all later
 * reads, then the folder list, the file list, and the data of a folder when a file first refers to
 * it. A folder is one run of uncompressed data built from its blocks, and a file is a slice of it.
 * Every step reports through a bool and a problem text, and the first failure ends the reading.
 */
#include "device/Cabinet.h"

#include <zlib.h>

#include <algorithm>

namespace sim::device {

namespace {

constexpr uint16_t kPreviousCabinet = 0x0001, kNextCabinet = 0x0002, kReservePresent = 0x0004;
constexpr uint16_t kStored = 0, kMsZip = 1;
constexpr size_t kHeaderBytes = 36, kFolderBytes = 8, kFileBytes = 16, kDataBytes = 8;
// Serves twice: the most a single block may expand to, and how far back an MSZIP block may refer
// into the data before it.
constexpr size_t kMostBlockBytes = 32768;
constexpr size_t kMostNameBytes = 255;
constexpr size_t kMostFolders = 64;
// The reserved areas are at most what their counts can say (65535 and 255).

// Little-endian fields of the file, each read checked against its end.
class Fields {
public:
    // Holds only a view, so the cabinet's bytes must outlive this object and each view that
    // Bytes() hands out.
    explicit Fields(std::string_view bytes) : bytes_(bytes) {}
    // Keeps at_ at or below the size, which the subtraction in Bytes() relies on. Seeking to
    // exactly the end is allowed; only the next read fails. A refused seek leaves the position
    // alone.
    bool Seek(size_t offset) {
        if (offset > bytes_.size()) return false;
        at_ = offset;
        return true;
    }
    size_t At() const { return at_; }
    bool Skip(size_t count) { return Seek(at_ + count); }
    bool Byte(uint8_t* value) {
        if (at_ >= bytes_.size()) return false;
        *value = static_cast<uint8_t>(bytes_[at_++]);
        return true;
    }
    // The low byte comes first: 34 12 in the file gives 0x1234. A failed read may already have
    // moved past the first byte, so callers give up instead of retrying.
    bool Word(uint16_t* value) {
        uint8_t low, high;
        if (!Byte(&low) || !Byte(&high)) return false;
        *value = static_cast<uint16_t>(low | high << 8);
        return true;
    }
    // The high half is widened before the shift, as a promoted 16-bit value shifted by 16 could
    // overflow a signed int.
    bool Long(uint32_t* value) {
        uint16_t low, high;
        if (!Word(&low) || !Word(&high)) return false;
        *value = low | static_cast<uint32_t>(high) << 16;
        return true;
    }
    // Takes a name up to its zero byte and steps past that byte. 255 characters before the zero
    // pass and 256 fail; a name with no zero before the end fails too.
    bool Text(std::string* text) {
        size_t end = bytes_.find('\0', at_);
        if (end == std::string_view::npos || end - at_ > kMostNameBytes) return false;
        *text = std::string(bytes_.substr(at_, end - at_));
        at_ = end + 1;
        return true;
    }
    bool Bytes(size_t count, std::string_view* out) {
        // Compares with what is left instead of adding to at_, so a large count cannot wrap
        // around.
        if (count > bytes_.size() - at_) return false;
        *out = bytes_.substr(at_, count);
        at_ += count;
        return true;
    }

private:
    std::string_view bytes_;
    size_t at_ = 0;
};

// Both reserve sizes stay 0 unless the header's reserve flag is set, so the later reads can use
// them unconditionally.
struct Header {
    uint32_t size = 0, filesOffset = 0;
    uint16_t folders = 0, files = 0, flags = 0;
    uint16_t folderReserve = 0;
    uint8_t dataReserve = 0;
};

// dataOffset counts from the start of the cabinet; only the low four bits of compression name the
// method.
struct Folder {
    uint32_t dataOffset = 0;
    uint16_t blocks = 0, compression = 0;
};

// The offset counts into the folder's uncompressed data, not into the cabinet, so it can be
// checked only once the folder has been unpacked.
struct Entry {
    uint32_t size = 0, offset = 0;
    uint16_t folder = 0;
    std::string name;
};

// Returns false in every case, so a caller can set the text and leave in one statement. The
// problem pointer must not be null.
bool Fail(std::string* problem, std::string text) {
    *problem = std::move(text);
    return false;
}

bool ReadHeader(Fields& fields, size_t available, Header* header, std::string* problem) {
    std::string_view signature;
    uint32_t reserved;
    uint8_t minor, major;
    uint16_t setId, index;
    if (!fields.Bytes(4, &signature) || signature != "MSCF") return Fail(problem, "it is no cabinet file");
    // The fixed fields take 36 bytes, signature included, so after this check the reads down to
    // index cannot fail and their results are not tested.
    if (available < kHeaderBytes) return Fail(problem, "its header is cut short");
    fields.Long(&reserved);
    fields.Long(&header->size);
    fields.Long(&reserved);
    fields.Long(&header->filesOffset);
    fields.Long(&reserved);
    fields.Byte(&minor);
    fields.Byte(&major);
    fields.Word(&header->folders);
    fields.Word(&header->files);
    fields.Word(&header->flags);
    fields.Word(&setId);
    fields.Word(&index);
    if (major != 1 || minor != 3)
        return Fail(problem, "it is a cabinet of version " + std::to_string(major) + "." + std::to_string(minor) +
                                 ", not 1.3");
    // A file longer than the stated size is accepted; ReadCabinet then cuts its view to that size,
    // so trailing bytes are never read as cabinet data.
    if (header->size < kHeaderBytes || header->size > available)
        return Fail(problem, "it says it is " + std::to_string(header->size) + " bytes long, but the file has " +
                                 std::to_string(available));
    if (header->flags & (kPreviousCabinet | kNextCabinet))
        return Fail(problem, "it is one part of a set of cabinets, which the installer does not read");
    if (header->folders == 0 || header->folders > kMostFolders)
        return Fail(problem, "it has " + std::to_string(header->folders) + " folders");
    if (header->files == 0 || header->files > kMostCabinetFiles)
        return Fail(problem, "it has " + std::to_string(header->files) + " files");
    // These sizes are present only with the flag. Skipping the header's own reserve leaves the
    // position at the folder list, where ReadCabinet picks it up.
    if (header->flags & kReservePresent) {
        uint16_t headerReserve;
        uint8_t folderReserve;
        if (!fields.Word(&headerReserve) || !fields.Byte(&folderReserve) || !fields.Byte(&header->dataReserve) ||
            !fields.Skip(headerReserve))
            return Fail(problem, "its reserved header area runs past its end");
        header->folderReserve = folderReserve;
    }
    return true;
}

bool ReadFolders(Fields& fields, const Header& header, std::vector<Folder>* folders, std::string* problem) {
    for (uint16_t i = 0; i < header.folders; ++i) {
        Folder folder;
        if (!fields.Long(&folder.dataOffset) || !fields.Word(&folder.blocks) || !fields.Word(&folder.compression) ||
            !fields.Skip(header.folderReserve))
            return Fail(problem, "its folder list runs past its end");
        if ((folder.compression & 0x000F) != kStored && (folder.compression & 0x000F) != kMsZip)
            return Fail(problem, "its folder " + std::to_string(i) + " is compressed with a method (" +
                                     std::to_string(folder.compression & 0x000F) +
                                     ") the installer does not read; it reads stored and MSZIP data");
        folders->push_back(folder);
    }
    return true;
}

bool ReadEntries(Fields& fields, const Header& header, std::vector<Entry>* entries, std::string* problem) {
    // The file list is found by its offset, not by where the folder list ended.
    if (!fields.Seek(header.filesOffset) || header.filesOffset < kHeaderBytes)
        return Fail(problem, "its file list lies outside it");
    for (uint16_t i = 0; i < header.files; ++i) {
        Entry entry;
        // Read only to move on to the name; the values are dropped.
        uint16_t date, time, attributes;
        if (!fields.Long(&entry.size) || !fields.Long(&entry.offset) || !fields.Word(&entry.folder) ||
            !fields.Word(&date) || !fields.Word(&time) || !fields.Word(&attributes))
            return Fail(problem, "its file list runs past its end");
        if (!fields.Text(&entry.name) || entry.name.empty())
            return Fail(problem, "the name of its file " + std::to_string(i) + " is missing or too long");
        if (entry.folder >= header.folders)
            return Fail(problem, "its file \"" + entry.name + "\" lies in a folder it does not have (it may be "
                                                              "continued from or into another cabinet)");
        entries->push_back(entry);
    }
    return true;
}

// One MSZIP block: "CK", then a deflate stream that may refer back to the 32
// KB of the folder's data before it.
bool InflateBlock(std::string_view block, size_t expected, const std::string& before, std::string* out) {
    if (block.size() < 2 || block[0] != 'C' || block[1] != 'K') return false;
    z_stream stream{};
    // Negative window bits select a raw deflate stream, as an MSZIP block has no zlib header or
    // trailer.
    if (inflateInit2(&stream, -MAX_WBITS) != Z_OK) return false;
    size_t history = std::min<size_t>(before.size(), kMostBlockBytes);
    bool good = history == 0 ||
                inflateSetDictionary(&stream, reinterpret_cast<const Bytef*>(before.data() + before.size() - history),
                                     static_cast<uInt>(history)) == Z_OK;
    // One spare byte lets a stream that is a byte too long end normally and then fail the size
    // comparison below, instead of merely filling the buffer.
    std::string inflated(expected + 1, '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(block.data() + 2));
    stream.avail_in = static_cast<uInt>(block.size() - 2);
    stream.next_out = reinterpret_cast<Bytef*>(inflated.data());
    stream.avail_out = static_cast<uInt>(inflated.size());
    int result = good ? inflate(&stream, Z_FINISH) : Z_DATA_ERROR;
    size_t produced = stream.total_out;
    inflateEnd(&stream);
    if (result != Z_STREAM_END || produced != expected) return false;
    // The caller passes the same string as before and out. That works because zlib has finished
    // with the history by now, and appending, which may move the string's storage, comes last. A
    // failed block adds nothing.
    out->append(inflated.data(), produced);
    return true;
}

bool ReadFolderData(Fields& fields, const Header& header, const Folder& folder, size_t index, size_t* budget,
                    std::string* data, std::string* problem) {
    std::string where = " of folder " + std::to_string(index);
    if (!fields.Seek(folder.dataOffset) || folder.dataOffset < kHeaderBytes)
        return Fail(problem, "the data" + where + " lies outside the cabinet");
    for (uint16_t block = 0; block < folder.blocks; ++block) {
        std::string name = "the data block " + std::to_string(block) + where;
        uint32_t checksum;
        uint16_t stored, expected;
        std::string_view head, reserve, bytes;
        // The checksum covers the two sizes after it as well as the data.
        size_t start = fields.At();
        if (!fields.Long(&checksum) || !fields.Bytes(4, &head)) return Fail(problem, name + " runs past the cabinet's end");
        // Goes back over the four bytes just taken as head, to read them again as the two sizes.
        fields.Seek(start + 4);
        fields.Word(&stored);
        fields.Word(&expected);
        if (!fields.Bytes(header.dataReserve, &reserve) || !fields.Bytes(stored, &bytes))
            return Fail(problem, name + " runs past the cabinet's end");
        if (expected > kMostBlockBytes || expected == 0)
            return Fail(problem, name + " says it holds " + std::to_string(expected) + " bytes");
        // A stored checksum of 0 means the block carries none, so it is not checked.
        if (checksum != 0) {
            // Reserve and data are joined because the checksum works in four-byte words: summed
            // apart, a reserve of, say, 3 bytes would shift the grouping. The head is exactly one
            // word, so it can be chained on through the seed.
            std::string covered = std::string(reserve) + std::string(bytes);
            if (CabinetChecksum(head, CabinetChecksum(covered, 0)) != checksum)
                return Fail(problem, name + " has a wrong checksum: the cabinet is damaged");
        }
        // Charged before the block is unpacked, so the limit holds back the memory as well. The
        // budget is shared by all folders of the cabinet.
        if (*budget < expected) return Fail(problem, "it holds more than " + std::to_string(kMostUncompressedBytes) + " bytes");
        *budget -= expected;
        if ((folder.compression & 0x000F) == kStored) {
            if (stored != expected) return Fail(problem, name + " is stored, but its two sizes differ");
            data->append(bytes);
        } else if (!InflateBlock(bytes, expected, *data, data)) {
            return Fail(problem, name + " cannot be decompressed: the cabinet is damaged");
        }
    }
    return true;
}

}  // namespace

// XORs little-endian words into the seed; empty input returns the seed itself. For 01 02 03 04 05
// 06 and seed 0, the word is 0x04030201, the rest is 0x0506, and the result is 0x04030707.
uint32_t CabinetChecksum(std::string_view bytes, uint32_t seed) {
    uint32_t sum = seed;
    size_t words = bytes.size() / 4;
    // Goes through uint8_t so that a byte of 0x80 or more is not sign-extended over the higher
    // bits.
    auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])); };
    for (size_t i = 0; i < words; ++i)
        sum ^= byte(4 * i) | byte(4 * i + 1) << 8 | byte(4 * i + 2) << 16 | byte(4 * i + 3) << 24;
    // The last one to three bytes count from the highest of them down.
    uint32_t rest = 0;
    for (size_t i = 4 * words; i < bytes.size(); ++i) rest = rest << 8 | byte(i);
    return sum ^ rest;
}

// Files come out in the order of the cabinet's list. The output is cleared first, but a failure
// partway leaves the files already taken out in it, so the result counts only when this returns
// true.
bool ReadCabinet(std::string_view bytes, std::vector<CabinetFile>* files, std::string* problem) {
    files->clear();
    if (bytes.size() > kMostCabinetBytes)
        return Fail(problem, "it is larger than " + std::to_string(kMostCabinetBytes) + " bytes");
    Fields fields(bytes);
    Header header;
    std::vector<Folder> folders;
    std::vector<Entry> entries;
    if (!ReadHeader(fields, bytes.size(), &header, problem)) return false;
    Fields within(bytes.substr(0, header.size));
    within.Seek(fields.At());
    if (!ReadFolders(within, header, &folders, problem) || !ReadEntries(within, header, &entries, problem))
        return false;
    std::vector<std::string> data(folders.size());
    // Kept apart from the data because a folder with no blocks is read and still empty. A folder
    // that no file refers to is never unpacked, so damage in it goes unreported.
    std::vector<bool> read(folders.size(), false);
    size_t budget = kMostUncompressedBytes;
    for (const Entry& entry : entries) {
        size_t index = entry.folder;
        if (!read[index] && !ReadFolderData(within, header, folders[index], index, &budget, &data[index], problem))
            return false;
        read[index] = true;
        const std::string& folderData = data[index];
        // Subtracting after the first test avoids overflow in offset + size. With 100 bytes of
        // data, offset 90 and size 20 fail as 20 > 10, while offset 100 and size 0 give an empty
        // file.
        if (entry.offset > folderData.size() || entry.size > folderData.size() - entry.offset)
            return Fail(problem, "its file \"" + entry.name + "\" runs past the end of its folder's data");
        files->push_back(CabinetFile{entry.name, folderData.substr(entry.offset, entry.size)});
    }
    return true;
}

}  // namespace sim::device

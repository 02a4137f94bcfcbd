/*
 * Reads the start of a host file and works out its size from two sources: what the system reports
 * and what was read.
 */
#include "sim/HostFile.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

namespace sim {

namespace fs = std::filesystem;

// content must not be null, error may be. A refusal before the reading leaves content as it was; a
// failed read may leave part of the file in bytes.
bool ReadHostFile(const std::string& path, size_t limit, HostFileContent* content, std::string* error) {
    auto fail = [&](const std::string& why) {
        if (error) *error = why;
        return false;
    };
    std::error_code failure;
    fs::file_status status = fs::status(path, failure);
    if (!fs::exists(status)) return fail("does not exist");
    if (fs::is_directory(status)) return fail("is a folder, not a file");
    // The type is checked before the open, since opening a FIFO for reading would wait for a
    // writer.
    if (!fs::is_regular_file(status)) {
        const char* kind = fs::is_fifo(status) ? "a FIFO"
                           : fs::is_character_file(status) || fs::is_block_file(status) ? "a device"
                           : fs::is_socket(status) ? "a socket"
                           : "something";
        return fail(std::string("is ") + kind + ", not a regular file");
    }
    uint64_t reported = fs::file_size(path, failure);
    if (failure) reported = 0;
    std::ifstream in(path, std::ios::binary);
    if (!in) return fail("cannot be opened for reading");
    // Read up to the limit whatever size the file reports: some (as under
    // /proc) report none and still hold text.
    content->bytes.clear();
    char chunk[65536];
    while (content->bytes.size() < limit && in) {
        size_t wanted = std::min(sizeof chunk, limit - content->bytes.size());
        in.read(chunk, static_cast<std::streamsize>(wanted));
        content->bytes.append(chunk, static_cast<size_t>(in.gcount()));
    }
    if (in.bad()) return fail("cannot be read");
    // A look past the limit shows whether more follows: with limit 10, a file that reports 0 but
    // holds 25 gives 10 bytes and size 11, so Cut() is true.
    bool more = content->bytes.size() == limit && in.peek() != std::char_traits<char>::eof();
    content->size = std::max<uint64_t>(reported, content->bytes.size() + (more ? 1 : 0));
    return true;
}

}  // namespace sim

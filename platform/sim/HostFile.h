// Files a person names on the host (a scenario, a profile, a file to check):
// only a regular file is read, and never more than a limit, so that a folder
// does not read as an empty file and a device such as /dev/zero or a FIFO
// does not read without end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sim {

struct HostFileContent {
    std::string bytes;  // at most the limit
    uint64_t size = 0;  // the whole file's size, which may be more
    bool Cut() const { return size > bytes.size(); }
};

// Reads the first `limit` bytes of the file. False with the reason, to follow
// the file's name ("is a folder, not a file", "does not exist", ...), when it
// cannot be read.
bool ReadHostFile(const std::string& path, size_t limit, HostFileContent* content, std::string* error);

}  // namespace sim

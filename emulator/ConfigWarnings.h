// What the device silently makes of a configuration file, for check-config:
// the reader shows no message for a file cut short, for NUL bytes, for UTF-16
// text or for a keyword it does not know; it reads what it can and goes on.
// These warnings say so; the device's reading stays as it is.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace emu {

// bytes: the start of the file, at least as much of it as the device reads
// (CONFIG_FILE_BYTES); size: the whole file's size. One sentence a warning,
// "line N: ..." where it is about one line, in the order of the file.
std::vector<std::string> ConfigFileWarnings(const std::string& bytes, uint64_t size);

// The keyword of the device's configuration that the word most resembles
// (one or two letters wrong, missing, extra or swapped), or "" when none does.
std::string ResemblingKeyword(const std::string& word);

}  // namespace emu

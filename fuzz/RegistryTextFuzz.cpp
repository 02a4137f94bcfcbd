// Feeds arbitrary text to the reader of the registry's text file (which a
// person may edit by hand), then writes it out and reads that back: what the
// reader keeps must come back the same.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

#include "storage/StorageState.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string text(reinterpret_cast<const char*>(data), size);
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) lines.push_back(line);
    std::vector<std::string> problems;
    sim::storage::Registry first;
    first.Parse(lines, &problems);
    std::string written = first.Text();
    std::vector<std::string> again;
    std::istringstream in2(written);
    for (std::string line; std::getline(in2, line);) again.push_back(line);
    sim::storage::Registry second;
    std::vector<std::string> secondProblems;
    second.Parse(again, &secondProblems);
    if (second.Text() != written || !secondProblems.empty()) {
        std::fprintf(stderr, "the registry's own text does not read back the same\n");
        std::abort();
    }
    return 0;
}

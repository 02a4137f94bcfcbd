// A snapshot of a device's storage: its file tree (every folder, and every
// file with its size and a hash of its bytes) and its registry (every key and
// value with its data), taken by a scenario's `snapshot NAME` and compared
// with the device later by `compare-snapshot NAME`, so that a scenario can
// name every difference an installation and a removal leave behind.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "sim/Device.h"

namespace emu {

struct DeviceSnapshot {
    std::map<std::string, std::string> files;     // device path -> "folder" or "<bytes> bytes <hash>"
    std::map<std::string, std::string> keys;      // key path -> ""
    std::map<std::string, std::string> values;    // key path|value name -> its data as the registry file writes it
};

DeviceSnapshot TakeSnapshot(sim::Device& device);
// The differences from before to after, in the order of the paths, one line
// each: `folder-added "\Program Files\Morvik"`, `file-removed "..."`,
// `file-changed "..."`, `key-added "HKEY_LOCAL_MACHINE\..."`,
// `value-changed key="..." value="..." from=<data> to=<data>`, ...
std::vector<std::string> CompareSnapshots(const DeviceSnapshot& before, const DeviceSnapshot& after);

}  // namespace emu

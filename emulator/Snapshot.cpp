/*
 * Records a device's files and registry as sorted maps of text and names what differs between two
 * such records. TakeSnapshot walks the "root" folder under the device's folder, then two registry
 * trees. CompareSnapshots puts files, keys and values through one shared comparison, each with its
 * own wording. A snapshot holds only text, so later changes to the device do not touch it.
 */
#include "emulator/Snapshot.h"

#include <filesystem>
#include <fstream>

#include "storage/StorageState.h"

namespace emu {

namespace {

// FNV-1a over the file's bytes: enough to tell a changed file from the same one.
std::string HashOf(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    uint64_t hash = 0xcbf29ce484222325ull;
    char buffer[4096];
    // The last block is usually short: read then fails, but gcount still tells how many bytes
    // arrived. A file of 10000 bytes comes as 4096, 4096 and 1808, and the next count of 0 ends
    // the loop.
    while (in.read(buffer, sizeof buffer) || in.gcount() > 0) {
        for (std::streamsize i = 0; i < in.gcount(); ++i) {
            // Without the cast, a byte from 0x80 up could be sign-extended where char is signed
            // and would alter the upper bits of the hash too.
            hash ^= static_cast<uint8_t>(buffer[i]);
            hash *= 0x100000001b3ull;
        }
    }
    char text[20];
    std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
    return text;
}

// A deleted key is skipped with everything below it. A key without a parent is the top of its
// tree: it gets no entry of its own, but its values are recorded.
void AddKeys(const sim::storage::RegKey& key, const std::string& path, DeviceSnapshot* snapshot) {
    if (key.deleted) return;
    if (key.parent != nullptr) snapshot->keys[path] = "";
    for (const sim::storage::RegValue& value : key.values)
        snapshot->values[path + "|" + sim::Narrow(value.name)] = sim::storage::DataText(value.type, value.data);
    for (const auto& child : key.children) AddKeys(*child, path + "\\" + sim::Narrow(child->name), snapshot);
}

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

// Removed and changed entries come first, in path order, and added ones follow. The side that does
// not exist is passed as empty text, which the describing functions rely on.
template <class Describe>
void Differences(const std::map<std::string, std::string>& before, const std::map<std::string, std::string>& after,
                 Describe describe, std::vector<std::string>* lines) {
    for (const auto& [path, was] : before) {
        auto now = after.find(path);
        if (now == after.end()) lines->push_back(describe("removed", path, was, ""));
        else if (now->second != was) lines->push_back(describe("changed", path, was, now->second));
    }
    for (const auto& [path, now] : after)
        if (before.find(path) == before.end()) lines->push_back(describe("added", path, "", now));
}

}  // namespace

DeviceSnapshot TakeSnapshot(sim::Device& device) {
    DeviceSnapshot snapshot;
    std::filesystem::path root = std::filesystem::path(device.folder) / "root";
    std::error_code failure;
    // The error-code forms end the walk instead of throwing when a folder cannot be opened, so a
    // missing root gives no file entries.
    for (auto entry = std::filesystem::recursive_directory_iterator(root, failure);
         entry != std::filesystem::recursive_directory_iterator(); entry.increment(failure)) {
        if (failure) break;
        std::string path = "\\" + std::filesystem::relative(entry->path(), root).string();
        // Host separators become the device's, so "Windows/quit.exe" is recorded as
        // "\Windows\quit.exe".
        for (char& c : path)
            if (c == '/') c = '\\';
        snapshot.files[path] = entry->is_directory() ? "folder"
                                                     : std::to_string(entry->file_size()) + " bytes " + HashOf(entry->path());
    }
    const sim::storage::Registry& registry = sim::storage::State(device).registry;
    AddKeys(*registry.localMachine, "HKEY_LOCAL_MACHINE", &snapshot);
    AddKeys(*registry.currentUser, "HKEY_CURRENT_USER", &snapshot);
    return snapshot;
}

std::vector<std::string> CompareSnapshots(const DeviceSnapshot& before, const DeviceSnapshot& after) {
    std::vector<std::string> lines;
    Differences(before.files, after.files,
                [](const char* how, const std::string& path, const std::string& was, const std::string& now) {
                    // An added entry has no earlier text, so its kind is read from the new one;
                    // otherwise the earlier text decides.
                    bool folder = (was.empty() ? now : was) == "folder";
                    return std::string(folder ? "folder-" : "file-") + how + " " + Quoted(path);
                },
                &lines);
    Differences(before.keys, after.keys,
                [](const char* how, const std::string& path, const std::string&, const std::string&) {
                    return std::string("key-") + how + " " + Quoted(path);
                },
                &lines);
    Differences(before.values, after.values,
                [](const char* how, const std::string& path, const std::string& was, const std::string& now) {
                    // AddKeys joined key path and value name with a bar. Searching from the end
                    // finds that bar even if the key path holds one, provided the value name has
                    // none.
                    size_t bar = path.rfind('|');
                    std::string line = std::string("value-") + how + " key=" + Quoted(path.substr(0, bar)) +
                                       " value=" + Quoted(path.substr(bar + 1));
                    // Data is shown only when both sides have some, so added and removed values
                    // are named without it.
                    if (!was.empty() && !now.empty()) line += " from=" + was + " to=" + now;
                    return line;
                },
                &lines);
    return lines;
}

}  // namespace emu

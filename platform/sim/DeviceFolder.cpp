/*
 * Guards, lays out and clears the host folder a device lives in. PrepareDeviceFolder asks
 * DeviceFolderRefusal before it changes the disk, so a refused folder loses nothing; then it
 * clears, makes root and writes the marker, carrying one error code through the steps so that the
 * first failure stops the rest. The table kOwnEntries serves both recognition and removal: a name
 * in it counts as the device's own and goes at a fresh boot.
 */
#include "sim/DeviceFolder.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace sim {

namespace fs = std::filesystem;

namespace {

// Everything the stand-in makes in a device folder (platform/storage/README.md).
struct OwnEntry {
    const char* name;
    bool folder;
};
// The marker stands last because RemoveOwnEntries goes in this order and stops at the first
// failure: a half-cleared folder still has its marker and is recognised at the next try.
const OwnEntry kOwnEntries[] = {
    {"root", true},
    {"registry.txt", false},
    {"attributes.txt", false},
    {"removed-cards", true},
    {kDeviceFolderMarker, false},
};

const char* const kMarkerText =
    "root/ is the device's file system, registry.txt its registry, attributes.txt\n"
    "what the host's files cannot hold, removed-cards/ the storage cards that are out.\n"
    "A fresh boot removes these and this file, and nothing else in the folder.\n";

const OwnEntry* FindOwnEntry(const std::string& name) {
    for (const OwnEntry& entry : kOwnEntries)
        if (name == entry.name) return &entry;
    return nullptr;
}

bool HasMarker(const fs::path& folder) {
    std::error_code failure;
    fs::path marker = folder / kDeviceFolderMarker;
    // symlink_status does not follow links, so a link under the marker's name is no marker; a
    // missing file ends here too.
    if (!fs::is_regular_file(fs::symlink_status(marker, failure))) return false;
    std::ifstream in(marker, std::ios::binary);
    std::string first;
    std::getline(in, first);
    return first == kDeviceFolderMarkerLine;
}

// A folder that the stand-in made before it wrote its marker holds root/ and
// registry.txt, perhaps attributes.txt and removed-cards/, and nothing else.
// Only the stand-in lays out a folder so; it is taken as a device folder.
bool IsUnmarkedDeviceFolder(const fs::path& folder) {
    bool root = false, registry = false;
    std::error_code failure;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, failure)) {
        std::string name = entry.path().filename().string();
        const OwnEntry* own = FindOwnEntry(name);
        // DeviceFolderRefusal comes here only after HasMarker said no, so an entry with the
        // marker's name does not count as one and the folder is turned down.
        if (own == nullptr || name == kDeviceFolderMarker) return false;
        fs::file_status status = entry.symlink_status(failure);
        if (own->folder ? !fs::is_directory(status) : !fs::is_regular_file(status)) return false;
        root = root || name == "root";
        registry = registry || name == "registry.txt";
    }
    return !failure && root && registry;
}

// The folder as an absolute path without "." and ".." parts or a trailing slash.
fs::path Absolute(const std::string& folder) {
    std::error_code failure;
    fs::path path = fs::weakly_canonical(fs::absolute(folder, failure), failure);
    if (failure) path = fs::absolute(folder, failure).lexically_normal();
    // A trailing slash leaves an empty last element, which would spoil the element by element
    // comparison in HoldsTheHomeFolder.
    if (!path.has_filename() && path != path.root_path()) path = path.parent_path();
    return path;
}

// The file system's root, the home folder and every folder that holds it are
// never a device folder, whatever they hold.
bool HoldsTheHomeFolder(const fs::path& folder) {
    if (folder == folder.root_path()) return true;
    const char* home = std::getenv("HOME");
    if (home == nullptr || *home == 0) return false;
    fs::path homeFolder = Absolute(home);
    // Compares whole path elements: with the home /home/user, the folder /home runs out first and
    // is refused, while /home/user/dev stops at dev and /home/us at us, so neither counts as
    // holding the home.
    auto [mine, theirs] = std::mismatch(folder.begin(), folder.end(), homeFolder.begin(), homeFolder.end());
    return mine == folder.end();
}

// A few of the names in the folder that are none of the stand-in's, for the message.
std::string ForeignNames(const fs::path& folder) {
    std::string names;
    int shown = 0;
    std::error_code failure;
    for (const fs::directory_entry& entry : fs::directory_iterator(folder, failure)) {
        std::string name = entry.path().filename().string();
        if (FindOwnEntry(name) != nullptr) continue;
        // The fourth foreign name only ends the list, as in "a, b, c, ...".
        if (shown == 3) return names + ", ...";
        names += (shown++ == 0 ? "" : ", ") + name;
    }
    return names;
}

void RemoveOwnEntries(const fs::path& folder, std::error_code& failure) {
    for (const OwnEntry& entry : kOwnEntries) {
        // A missing entry is no error for remove_all, and a link is removed itself, not what it
        // points to.
        fs::remove_all(folder / entry.name, failure);
        if (failure) return;
    }
}

}  // namespace

std::string DeviceFolderRefusal(const std::string& folder) {
    if (folder.empty()) return "no device folder given";
    fs::path path = Absolute(folder);
    if (HoldsTheHomeFolder(path))
        return "refusing to use " + folder + " as the device folder: it is the file system's root or holds the "
               "home folder";
    std::error_code failure;
    fs::file_status status = fs::status(path, failure);
    if (!fs::exists(status)) return "";
    if (!fs::is_directory(status)) return "refusing to use " + folder + " as the device folder: it is no folder";
    if (fs::is_empty(path, failure) || HasMarker(path) || IsUnmarkedDeviceFolder(path)) return "";
    std::string foreign = ForeignNames(path);
    return "refusing to use " + folder + " as the device folder: it is not empty and holds no " +
           kDeviceFolderMarker + ", so it is no device folder (a fresh boot would empty it)" +
           (foreign.empty() ? "" : "; it holds " + foreign) +
           ". Give a new or empty folder, or remove this one if it is a device folder of an older stand-in";
}

bool PrepareDeviceFolder(const std::string& folder, bool fresh, std::string* error) {
    std::string refusal = DeviceFolderRefusal(folder);
    if (!refusal.empty()) {
        if (error) *error = refusal;
        return false;
    }
    fs::path path(folder);
    std::error_code failure;
    if (fresh) RemoveOwnEntries(path, failure);
    // create_directories makes the folder itself along the way and accepts one that exists.
    if (!failure) fs::create_directories(path / "root", failure);
    // Holds after a fresh clearing, for a new folder and for a device folder from before the
    // marker; a marker that was kept is not rewritten.
    if (!failure && !HasMarker(path)) {
        std::ofstream marker(path / kDeviceFolderMarker, std::ios::binary | std::ios::trunc);
        marker << kDeviceFolderMarkerLine << "\n" << kMarkerText;
        // Closing flushes the buffer, so a write that fails only then, as on a full disk, still
        // shows in the stream's state below.
        marker.close();
        if (!marker) failure = std::make_error_code(std::errc::io_error);
    }
    if (failure) {
        if (error) *error = "cannot make the device folder " + folder + ": " + failure.message();
        return false;
    }
    return true;
}

void RemoveDeviceFolder(const std::string& folder) {
    fs::path path(folder);
    // Only the marker counts here: the older layout that IsUnmarkedDeviceFolder accepts is left
    // alone.
    if (!HasMarker(path)) return;
    std::error_code failure;
    RemoveOwnEntries(path, failure);
    if (!failure) fs::remove(path, failure);  // only when nothing else is left in it
}

}  // namespace sim

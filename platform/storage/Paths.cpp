// Device paths on the host: the device root is <device folder>/root, and a
// device path's parts are matched without regard to case, as the device's
// file system does. Both separators are accepted; "." parts are dropped and
// ".." goes up a folder, stopping at the root, so that no path leaves it.
#include <filesystem>
#include <fstream>
#include <sstream>

#include "sim/Device.h"
#include "sim/Text.h"
#include "storage/StorageState.h"

namespace sim::storage {

namespace {
// The parts come back in order with "." and ".." already worked out on the text alone, so
// `\a\..\..\b/` gives just "b". No folder is looked up here.
std::vector<std::wstring> Split(std::wstring_view path) {
    std::vector<std::wstring> parts;
    size_t position = 0;
    // The test includes position == size, so an empty path takes one round, yields an empty part
    // and ends with position at 1.
    while (position <= path.size()) {
        size_t next = path.find_first_of(L"\\/", position);
        if (next == std::wstring::npos) next = path.size();
        std::wstring part(path.substr(position, next - position));
        // Moved on before the tests below, since their continue would otherwise read the same part
        // for ever.
        position = next + 1;
        if (part.empty() || part == L".") continue;
        if (part == L"..") {
            // Up one folder, but never above the root.
            if (!parts.empty()) parts.pop_back();
            continue;
        }
        parts.push_back(part);
    }
    return parts;
}
}  // namespace

// The root is a lone backslash; other paths have no trailing one. For parts that ResolveParts
// matched, the spelling is the host's, not the caller's.
std::wstring ResolvedPath::DevicePath() const {
    if (parts.empty()) return L"\\";
    std::wstring out;
    for (const auto& part : parts) out += L"\\" + part;
    return out;
}

namespace {

// A folder that cannot be opened gives an empty list, because the iterator is built with an error
// code instead of throwing.
std::vector<FolderEntry> ListHostFolder(const std::string& hostFolder) {
    namespace fs = std::filesystem;
    std::vector<FolderEntry> entries;
    std::error_code failure;
    for (const auto& entry : fs::directory_iterator(hostFolder, failure))
        entries.push_back({Widen(entry.path().filename().string()), entry.is_directory(failure)});
    return entries;
}

// Each part matched against its folder's entries: from the host each time,
// or from the kept listings.
ResolvedPath ResolveParts(const sim::Device& device, std::wstring_view devicePath, bool kept) {
    namespace fs = std::filesystem;
    ResolvedPath result;
    result.parts = Split(devicePath);
    fs::path current = fs::path(device.folder) / "root";
    result.parentExists = true;
    result.exists = true;
    result.directory = true;
    std::vector<FolderEntry> fresh;
    // With a host folder "temp" and nothing in it, `\TEMP\New.txt` ends with parentExists true,
    // exists false and host `root/temp/New.txt`: found parts take the host's spelling, missing
    // ones keep the caller's.
    for (size_t i = 0; i < result.parts.size(); ++i) {
        std::wstring& part = result.parts[i];
        const FolderEntry* found = nullptr;
        // After a part is missing, or is a file, nothing more is listed; the remaining parts are
        // only appended to the host path.
        if (result.exists && result.directory) {
            const std::vector<FolderEntry>* entries = &fresh;
            if (kept) entries = &ListFolder(device, current.string());
            else fresh = ListHostFolder(current.string());
            for (const FolderEntry& entry : *entries)
                if (SameNoCase(entry.name, part)) {
                    found = &entry;
                    break;
                }
        }
        // The host may tell case apart, so the path must go on with the stored name or the next
        // folder would not be found.
        if (found != nullptr) part = found->name;
        // The last part is left out of this test: it may be missing while its parent exists, which
        // is the case of a file about to be created.
        if (i + 1 < result.parts.size() && !(found != nullptr && found->directory)) result.parentExists = false;
        if (found == nullptr) result.exists = false;
        result.directory = found != nullptr && found->directory;
        current /= Narrow(part);
    }
    if (result.parts.empty()) result.parentExists = true;
    if (!result.exists) result.directory = false;
    result.host = current.string();
    return result;
}

}  // namespace

// Lists every folder on the way afresh, so the result does not hang on the change counter and
// works without storage state.
ResolvedPath Resolve(const sim::Device& device, std::wstring_view devicePath) {
    return ResolveParts(device, devicePath, false);
}

// Cheaper for repeated lookups, but only as fresh as the last counted change. Without storage
// state it falls back to the host, as ListFolder needs that state.
ResolvedPath ResolveToLook(const sim::Device& device, std::wstring_view devicePath) {
    return ResolveParts(device, devicePath, device.storage != nullptr);
}

// Requires device.storage. The reference points into the kept listings, so use it before a later
// call can clear them.
const std::vector<FolderEntry>& ListFolder(const sim::Device& device, const std::string& hostFolder) {
    StorageState& state = *device.storage;
    // One counter covers all folders: any counted change drops every listing, not just that of the
    // folder concerned.
    if (state.listedAt != state.changes) {
        state.listings.clear();
        state.listedAt = state.changes;
    }
    auto kept = state.listings.find(hostFolder);
    if (kept == state.listings.end()) kept = state.listings.emplace(hostFolder, ListHostFolder(hostFolder)).first;
    return kept->second;
}

// Works on the text only and keeps the caller's case: `a/./B\` becomes `\a\B`, and an empty path
// becomes the root.
std::wstring Canonical(std::wstring_view devicePath) {
    std::wstring out;
    for (const auto& part : Split(devicePath)) out += L"\\" + part;
    return out.empty() ? L"\\" : out;
}

// Only case is evened out, so pass a path that has been through Canonical if separators or dots
// may differ.
std::wstring PathKey(std::wstring_view canonical) { return LowerNoCase(canonical); }

// A folder counts as inside itself. The separator test after the prefix keeps `\Temp2` out of
// `\Temp`; the root needs its own case because its key already ends in the separator.
bool IsInside(std::wstring_view path, std::wstring_view folder) {
    std::wstring p = PathKey(path), f = PathKey(folder);
    if (f == L"\\") return true;
    return p == f || (p.size() > f.size() && p.compare(0, f.size(), f) == 0 && p[f.size()] == L'\\');
}

std::string HostPathOf(const Device& device, std::wstring_view devicePath) {
    return Resolve(device, devicePath).host;
}

// Returns false for a missing path or a folder, and then leaves content untouched.
bool ReadWholeFile(const Device& device, std::wstring_view devicePath, std::string* content) {
    std::string host = HostPathOf(device, devicePath);
    std::error_code failure;
    if (!std::filesystem::is_regular_file(host, failure)) return false;
    std::ifstream in(host, std::ios::binary);
    if (!in) return false;
    std::stringstream buffer;
    // An empty file sets the fail bit on buffer, which is why the result does not depend on it;
    // content becomes empty and the call succeeds.
    buffer << in.rdbuf();
    *content = buffer.str();
    return true;
}

bool MakeFolders(Device& device, std::wstring_view folderPath) {
    // Part by part, so that an existing folder is reused in whatever case it is spelled.
    std::wstring folder;
    std::error_code failure;
    for (const auto& part : Split(folderPath)) {
        folder += L"\\" + part;
        ResolvedPath resolved = Resolve(device, folder);
        // A file standing where a folder is needed ends the call; folders made in earlier rounds
        // stay.
        if (resolved.exists && !resolved.directory) return false;
        if (!resolved.exists && !std::filesystem::create_directory(resolved.host, failure)) return false;
    }
    return true;
}

bool WriteWholeFile(Device& device, std::wstring_view devicePath, const std::string& content) {
    std::vector<std::wstring> parts = Split(devicePath);
    // The root has no file name to write to.
    if (parts.empty()) return false;
    std::wstring folder;
    for (size_t i = 0; i + 1 < parts.size(); ++i) folder += L"\\" + parts[i];
    if (!MakeFolders(device, folder)) return false;
    // Resolved only after the folders exist, so that the host path uses their stored spelling and
    // an existing file is overwritten whatever case the caller used.
    std::string host = HostPathOf(device, devicePath);
    if (device.storage) NoteFilesChanged(device);
    std::ofstream out(host, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out << content;
    return static_cast<bool>(out);
}

}  // namespace sim::storage

// The file calls. Files are real host files under the device root; every call
// reads or writes the host file at once, so that a person sees what the device
// wrote. Open files and searches are kernel objects in the caller's handle
// table; the table of open files across all processes enforces share modes.
#include <algorithm>
#include <filesystem>
#include <fstream>

#include "device/Drivers.h"
#include "sim/Device.h"
#include "sim/Text.h"
#include "storage/StorageState.h"

using sim::Caller;
using sim::Dev;
using sim::storage::FileRecord;
using sim::storage::FindSearch;
using sim::storage::OpenFile;
using sim::storage::ResolvedPath;

namespace fs = std::filesystem;

namespace sim::storage {
// The shared table holds plain pointers, so a file must take itself out before it dies; otherwise
// the next sharing check would follow a dead pointer.
OpenFile::~OpenFile() {
    if (!table) return;
    auto& files = table->files;
    files.erase(std::remove(files.begin(), files.end(), this), files.end());
}
}  // namespace sim::storage

namespace {

// The attribute bits a record may keep. CreateFileW and SetFileAttributesW mask the caller's value
// with this set.
constexpr DWORD kStoredAttributes = FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM |
                                    FILE_ATTRIBUTE_ARCHIVE | FILE_ATTRIBUTE_TEMPORARY;
// Flags that are accepted without a note. Any other flag is noted as unmodelled, and the open
// still goes on.
constexpr DWORD kHarmlessFlags = FILE_FLAG_WRITE_THROUGH | FILE_FLAG_RANDOM_ACCESS | FILE_FLAG_SEQUENTIAL_SCAN;

sim::StorageState& State() { return sim::storage::State(Dev()); }

// Sets the last error and hands back the caller's failure value, so that a failing call is one
// return statement whether it yields FALSE, an invalid handle or a null pointer.
template <class T>
T Fail(DWORD error, T result) {
    SetLastError(error);
    return result;
}

// Checks a single name, not a path: separators, wildcards, control characters and an empty name
// are refused.
bool ValidName(std::wstring_view name) {
    for (wchar_t c : name)
        if (c < 0x20 || std::wstring_view(L"\\/:*?\"<>|").find(c) != std::wstring_view::npos) return false;
    return !name.empty();
}

// True for a path of exactly one part that names a card now present. Moving, removing and changing
// attributes are refused for such a folder.
bool IsCardRoot(const ResolvedPath& path) {
    if (path.parts.size() != 1) return false;
    sim::storage::Store* card = sim::storage::FindCard(Dev(), path.parts[0]);
    return card != nullptr && card->present;
}

// Where a missing entry fails: its folder or the entry itself.
DWORD MissingError(const ResolvedPath& path) { return path.parentExists ? ERROR_FILE_NOT_FOUND : ERROR_PATH_NOT_FOUND; }

// A size that cannot be read counts as 0, so a file that vanished from the host reads as empty.
uint64_t HostSize(const std::string& host) {
    std::error_code failure;
    uint64_t size = fs::file_size(host, failure);
    return failure ? 0 : size;
}

// Open files on one host file (a removed card's files count no more).
std::vector<OpenFile*> OpensOf(const std::string& host) {
    std::vector<OpenFile*> found;
    // Files are matched by their host path string, so Resolve must give one string for one file
    // however the caller typed its name.
    for (OpenFile* file : State().open->files)
        if (!file->gone && file->host == host) found.push_back(file);
    return found;
}

// MoveFileW asks this for single files as well as folders, and so relies on IsInside counting the
// path itself.
bool AnyOpenInside(const std::wstring& devicePath) {
    for (OpenFile* file : State().open->files)
        if (!file->gone && sim::storage::IsInside(file->path, devicePath)) return true;
    return false;
}

bool Conflicts(const OpenFile& other, DWORD access, DWORD share) {
    // Opens without data access neither take part in sharing nor restrict it.
    constexpr DWORD kData = GENERIC_READ | GENERIC_WRITE;
    if (!(access & kData) || !(other.access & kData)) return false;
    // Sharing is tested both ways: the earlier open must share what the new one wants, and the new
    // one must share what the earlier already has. If a reader that shares only reading is open, a
    // writer fails on the earlier open's share mode; if that reader shares writing too, a writer
    // with share mode 0 still fails, because it does not share reading.
    if ((access & GENERIC_READ) && !(other.share & FILE_SHARE_READ)) return true;
    if ((access & GENERIC_WRITE) && !(other.share & FILE_SHARE_WRITE)) return true;
    if ((other.access & GENERIC_READ) && !(share & FILE_SHARE_READ)) return true;
    if ((other.access & GENERIC_WRITE) && !(share & FILE_SHARE_WRITE)) return true;
    return false;
}

// Every open of the file counts, including earlier ones by the same process.
bool SharingAllows(const std::string& host, DWORD access, DWORD share) {
    for (OpenFile* other : OpensOf(host))
        if (Conflicts(*other, access, share)) return false;
    return true;
}

DWORD AttributesAt(const ResolvedPath& path) { return sim::storage::AttributesOf(Dev(), path); }

// Used where contents or existence are at stake. MoveFileW and SetFileAttributesW test only the
// ROM bit, so a read-only file can still be renamed and its read-only bit cleared.
bool Protected(const ResolvedPath& path) {
    return (AttributesAt(path) & (FILE_ATTRIBUTE_READONLY | FILE_ATTRIBUTE_INROM)) != 0;
}

// Stamps the write time, and the creation time only for a new entry, so truncating or writing
// keeps the original creation time. The records are saved at once.
void Touch(const std::wstring& devicePath, bool created) {
    sim::Device& device = Dev();
    FileRecord& record = sim::storage::RecordOf(device, devicePath);
    uint64_t now = device.FileTimeNow();
    if (created) record.created = now;
    record.written = now;
    sim::storage::SaveRecords(device);
}

// Drops the records of a path and of everything below it. If one stayed behind, a later file of
// the same name would take over the old attributes.
void ForgetRecords(const std::wstring& devicePath) {
    auto& records = State().records;
    for (auto it = records.begin(); it != records.end();)
        if (sim::storage::IsInside(it->second.path, devicePath)) it = records.erase(it);
        else ++it;
    sim::storage::SaveRecords(Dev());
}

void MoveRecords(const std::wstring& from, const std::wstring& to) {
    auto& records = State().records;
    // Moved records are collected first and put back after the walk; one inserted during the walk
    // could be met again.
    std::vector<FileRecord> moved;
    for (auto it = records.begin(); it != records.end();)
        if (sim::storage::IsInside(it->second.path, from)) {
            FileRecord record = it->second;
            // Replaces only the leading part: moving \A to \B turns \A\x.txt into \B followed by
            // \x.txt.
            record.path = to + record.path.substr(from.size());
            moved.push_back(record);
            it = records.erase(it);
        } else {
            ++it;
        }
    for (const FileRecord& record : moved) records[sim::storage::PathKey(record.path)] = record;
    sim::storage::SaveRecords(Dev());
}

// A change of the file system's structure (a file made, truncated, deleted,
// moved) reaches storage only while the device has power; it counts as one
// byte of a power cut's budget. Without power the call fails and changes nothing.
bool Reaches(const std::wstring& devicePath) {
    // Callers ask this after their own checks and just before the host change, so that a call
    // refused for another reason spends none of the budget. The last error is already set when it
    // returns false, and callers return without setting another.
    sim::storage::NoteFilesChanged(Dev());
    if (Dev().faults.Reach(1, devicePath) == 1) return true;
    SetLastError(ERROR_GEN_FAILURE);
    return false;
}

// Bytes the store of a path can still take.
uint64_t FreeFor(const std::wstring& devicePath) {
    sim::Device& device = Dev();
    sim::storage::Store* store = sim::storage::StoreOf(device, devicePath);
    // A path that belongs to no store has no room, so a file cannot grow there.
    return store == nullptr ? 0 : sim::storage::FreeBytes(device, *store);
}

// For a folder this is the sum of the regular files at any depth; the folders themselves count
// nothing.
uint64_t BytesOf(const std::string& host) {
    std::error_code failure;
    if (!fs::is_directory(host, failure)) return HostSize(host);
    uint64_t total = 0;
    for (const auto& entry : fs::recursive_directory_iterator(host, failure))
        if (entry.is_regular_file(failure)) total += entry.file_size(failure);
    return total;
}

std::shared_ptr<OpenFile> FileOf(HANDLE handle) {
    return Caller().LookupAs<OpenFile>(handle, sim::ObjectType::File);
}

// A usable open file, or null with the last error set.
std::shared_ptr<OpenFile> UsableFile(HANDLE handle) {
    auto file = FileOf(handle);
    if (!file) return Fail(ERROR_INVALID_HANDLE, std::shared_ptr<OpenFile>());
    // The handle of a file on a removed card still resolves, but each use of it fails with this
    // error rather than as an invalid handle.
    if (file->gone) return Fail(ERROR_DEVICE_REMOVED, std::shared_ptr<OpenFile>());
    return file;
}

bool WildcardMatch(std::wstring_view pattern, std::wstring_view name) {
    // As a whole pattern, *.* also matches names without a dot.
    if (pattern == L"*.*") pattern = L"*";
    // star is the place of the last * seen and resume the place in the name where its match ends.
    // Going back to the last * alone is enough, since an earlier one could gain nothing by taking
    // more.
    size_t p = 0, n = 0, star = std::wstring_view::npos, resume = 0;
    while (n < name.size()) {
        if (p < pattern.size() && (pattern[p] == L'?' || sim::FoldCase(pattern[p]) == sim::FoldCase(name[n]))) {
            ++p;
            ++n;
        } else if (p < pattern.size() && pattern[p] == L'*') {
            // A * first matches nothing; it grows only when what follows fails.
            star = p++;
            resume = n;
        } else if (star != std::wstring_view::npos) {
            // Lets the last * take one more character and tries again. With *ab and "aab", the b
            // fails against the second a, resume becomes 1, and "ab" then matches from there.
            p = star + 1;
            n = ++resume;
        } else {
            return false;
        }
    }
    while (p < pattern.size() && pattern[p] == L'*') ++p;
    // Pattern left over here, other than stars, means the name was too short.
    return p == pattern.size();
}

void SetFileTime(FILETIME* out, uint64_t value) {
    out->dwLowDateTime = static_cast<DWORD>(value);
    out->dwHighDateTime = static_cast<DWORD>(value >> 32);
}

WIN32_FIND_DATAW FindDataOf(const ResolvedPath& path) {
    sim::Device& device = Dev();
    WIN32_FIND_DATAW data{};
    data.dwFileAttributes = AttributesAt(path);
    const FileRecord* record = sim::storage::FindRecord(device, path.DevicePath());
    // An entry without recorded times, such as a file put into the host folder by hand, shows the
    // boot time as its creation. A missing write time falls back to the creation time, and the
    // access time repeats the write time.
    uint64_t created = record && record->created ? record->created : device.bootFileTime;
    uint64_t written = record && record->written ? record->written : created;
    SetFileTime(&data.ftCreationTime, created);
    SetFileTime(&data.ftLastWriteTime, written);
    SetFileTime(&data.ftLastAccessTime, written);
    uint64_t size = path.directory ? 0 : HostSize(path.host);
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size);
    std::wstring name = path.Name();
    // A longer name is cut to leave room for the terminating zero.
    size_t length = std::min<size_t>(name.size(), MAX_PATH - 1);
    std::copy(name.begin(), name.begin() + static_cast<std::ptrdiff_t>(length), data.cFileName);
    data.cFileName[length] = 0;
    return data;
}

}  // namespace

HANDLE WINAPI CreateFileW(LPCWSTR fileName, DWORD access, DWORD shareMode, LPSECURITY_ATTRIBUTES, DWORD disposition,
                          DWORD flagsAndAttributes, HANDLE templateFile) {
    sim::Device& device = Dev();
    if (fileName == nullptr) return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    // Device names ("CIF1:") are not files: the device's driver of that name opens them.
    if (sim::device::IsDeviceName(fileName))
        return sim::device::OpenDevice(fileName, access, shareMode, disposition, flagsAndAttributes);
    std::wstring asked = sim::storage::Canonical(fileName);
    if (access & ~(GENERIC_READ | GENERIC_WRITE)) device.NoteUnmodelled("CreateFileW", "access " + sim::Hex(access, 8));
    if (shareMode & ~(FILE_SHARE_READ | FILE_SHARE_WRITE))
        device.NoteUnmodelled("CreateFileW", "share mode " + sim::Hex(shareMode, 8));
    // The upper half holds flags and the lower half attributes, which matter only when a file is
    // created.
    DWORD flags = flagsAndAttributes & 0xFFFF0000u;
    if (flags & ~kHarmlessFlags) device.NoteUnmodelled("CreateFileW", "flags " + sim::Hex(flags, 8));
    if (templateFile != nullptr) device.NoteUnmodelled("CreateFileW", "template file");
    if (disposition < CREATE_NEW || disposition > TRUNCATE_EXISTING) return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    // The injected fault comes before the path is looked up, so it strikes whether or not the file
    // exists.
    if (device.faults.Fire("CreateFileW", asked)) return Fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
    ResolvedPath path = sim::storage::Resolve(device, fileName);
    // A path without parts is the root; like an existing folder, it cannot be opened as a file.
    if (path.parts.empty() || (path.exists && path.directory)) return Fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
    if (!path.parentExists) return Fail(ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);
    // Held back until the end, because calls in between may change the thread's last error.
    DWORD lastError = 0;
    if (path.exists) {
        if (disposition == CREATE_NEW) return Fail(ERROR_FILE_EXISTS, INVALID_HANDLE_VALUE);
        if (!SharingAllows(path.host, access, shareMode)) return Fail(ERROR_SHARING_VIOLATION, INVALID_HANDLE_VALUE);
        bool truncates = disposition == CREATE_ALWAYS || disposition == TRUNCATE_EXISTING;
        if (disposition == TRUNCATE_EXISTING && !(access & GENERIC_WRITE))
            return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
        // Truncation counts as a write here: CREATE_ALWAYS with read access alone would still
        // empty the file.
        if (((access & GENERIC_WRITE) || truncates) && Protected(path)) return Fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
        if (truncates) {
            if (!Reaches(path.DevicePath())) return INVALID_HANDLE_VALUE;
            std::error_code failure;
            fs::resize_file(path.host, 0, failure);
            if (failure) return Fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
            device.Log("file-truncate", "path=" + sim::Quote(path.DevicePath()));
            Touch(path.DevicePath(), false);
        }
        // The open succeeds all the same; this code only tells the caller that the file was
        // already there.
        if (disposition == CREATE_ALWAYS || disposition == OPEN_ALWAYS) lastError = ERROR_ALREADY_EXISTS;
    } else {
        if (disposition == OPEN_EXISTING || disposition == TRUNCATE_EXISTING)
            return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
        if (!ValidName(path.Name())) return Fail(ERROR_INVALID_NAME, INVALID_HANDLE_VALUE);
        if (!Reaches(path.DevicePath())) return INVALID_HANDLE_VALUE;
        // Only makes the empty host file and closes it again; later calls open the host file anew
        // each time they need it.
        std::ofstream created(path.host, std::ios::binary);
        if (!created) return Fail(ERROR_ACCESS_DENIED, INVALID_HANDLE_VALUE);
        created.close();
        // ARCHIVE is left out of the test, so a call that asks for nothing more stores no explicit
        // attributes. HIDDEN, for example, is stored as HIDDEN with ARCHIVE added.
        DWORD attributes = flagsAndAttributes & kStoredAttributes & ~FILE_ATTRIBUTE_ARCHIVE;
        if (attributes) {
            FileRecord& record = sim::storage::RecordOf(device, path.DevicePath());
            record.attributes = attributes | FILE_ATTRIBUTE_ARCHIVE;
            record.explicitAttributes = true;
        }
        // Saves the records, so the attributes must be set before this.
        Touch(path.DevicePath(), true);
        device.Log("file-create", "path=" + sim::Quote(path.DevicePath()));
    }
    auto file = std::make_shared<OpenFile>();
    file->table = State().open;
    file->path = path.DevicePath();
    file->host = path.host;
    file->access = access;
    file->share = shareMode;
    // The table gets a plain pointer and does not keep the file alive; the handle added next does.
    // From here on the file takes part in sharing checks.
    State().open->files.push_back(file.get());
    HANDLE handle = Caller().AddHandle(file);
    SetLastError(lastError);
    return handle;
}

BOOL WINAPI ReadFile(HANDLE handle, LPVOID buffer, DWORD bytesToRead, LPDWORD bytesRead, LPVOID overlapped) {
    // Cleared before any check, so a failed read reports 0 bytes.
    if (bytesRead != nullptr) *bytesRead = 0;
    if (overlapped != nullptr) Dev().NoteUnmodelled("ReadFile", "overlapped");
    auto file = UsableFile(handle);
    if (!file) return FALSE;
    if (!(file->access & GENERIC_READ)) return Fail(ERROR_ACCESS_DENIED, FALSE);
    if (buffer == nullptr && bytesToRead != 0) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    if (Dev().faults.Fire("ReadFile", file->path)) return Fail(ERROR_ACCESS_DENIED, FALSE);
    // Asked of the host on every read, so that growth through another handle is seen.
    uint64_t size = HostSize(file->host);
    DWORD count = 0;
    // Reading at or past the end succeeds with 0 bytes. With size 10 and position 8, a request for
    // 5 bytes gets 2.
    if (file->position < size && bytesToRead > 0) {
        count = static_cast<DWORD>(std::min<uint64_t>(bytesToRead, size - file->position));
        std::ifstream in(file->host, std::ios::binary);
        in.seekg(static_cast<std::streamoff>(file->position));
        in.read(static_cast<char*>(buffer), count);
        // The position advances by what the host delivered, not by what was asked.
        count = static_cast<DWORD>(in.gcount());
    }
    file->position += count;
    if (bytesRead != nullptr) *bytesRead = count;
    return TRUE;
}

BOOL WINAPI WriteFile(HANDLE handle, LPCVOID buffer, DWORD bytesToWrite, LPDWORD bytesWritten, LPVOID overlapped) {
    sim::Device& device = Dev();
    if (bytesWritten != nullptr) *bytesWritten = 0;
    if (overlapped != nullptr) device.NoteUnmodelled("WriteFile", "overlapped");
    auto file = UsableFile(handle);
    if (!file) return FALSE;
    if (!(file->access & GENERIC_WRITE)) return Fail(ERROR_ACCESS_DENIED, FALSE);
    if (buffer == nullptr && bytesToWrite != 0) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    if (device.faults.Fire("WriteFile", file->path)) return Fail(ERROR_DISK_FULL, FALSE);
    // An empty write succeeds here without extending the file, even when the position lies past
    // the end, and leaves no journal line.
    if (bytesToWrite == 0) return TRUE;
    // A full store takes what fits and fails the rest; a power cut stops the
    // write after the bytes that reached storage before it.
    uint64_t size = HostSize(file->host);
    uint64_t end = file->position + bytesToWrite;
    uint64_t fitting = bytesToWrite;
    // Overwriting inside the file needs no free space. Past the end, the gap up to the position
    // uses space too: with size 100, 5 bytes free and position 90, a write of 30 has room for 15;
    // from position 103 it has room for 2, and from 120 for none.
    if (end > size) {
        uint64_t free = FreeFor(file->path);
        uint64_t room = size + free > file->position ? size + free - file->position : 0;
        fitting = std::min<uint64_t>(bytesToWrite, room);
    }
    sim::storage::NoteFilesChanged(device);
    // May be less than fitting when power fails during the write; the bytes before the cut are
    // still written below.
    DWORD count = static_cast<DWORD>(device.faults.Reach(fitting, file->path));
    if (count > 0) {
        std::error_code failure;
        // Growing the file first fills the gap between the old end and the position with zeros.
        if (file->position > size) fs::resize_file(file->host, file->position, failure);
        // Opening for input as well keeps the contents; output alone would truncate the file.
        std::fstream io(file->host, std::ios::in | std::ios::out | std::ios::binary);
        if (!io) return Fail(ERROR_ACCESS_DENIED, FALSE);
        io.seekp(static_cast<std::streamoff>(file->position));
        io.write(static_cast<const char*>(buffer), count);
        io.close();
        // Tested after close, because buffered bytes may fail only when they are flushed.
        if (!io) return Fail(ERROR_ACCESS_DENIED, FALSE);
        device.Log("file-write", "path=" + sim::Quote(file->path) + " offset=" + std::to_string(file->position) +
                                     " bytes=" + std::to_string(count));
        file->position += count;
        Touch(file->path, false);
    }
    // The partial count is reported even when the call then fails.
    if (bytesWritten != nullptr) *bytesWritten = count;
    // The power cut must be tested first, since it also leaves count below bytesToWrite. If 15 of
    // 30 bytes fit, a count of 10 means lost power and a count of 15 a full store.
    if (count < fitting) return Fail(ERROR_GEN_FAILURE, FALSE);
    if (count < bytesToWrite) return Fail(ERROR_DISK_FULL, FALSE);
    return TRUE;
}

DWORD WINAPI SetFilePointer(HANDLE handle, LONG distance, PLONG distanceHigh, DWORD method) {
    auto file = UsableFile(handle);
    if (!file) return INVALID_SET_FILE_POINTER;
    // Without a high part the distance is a signed 32-bit value. With one, both halves form a
    // signed 64-bit value, and the low half is taken as unsigned so that its sign does not spread:
    // high -1 and low -10 together mean -10.
    int64_t offset = distanceHigh == nullptr
                         ? static_cast<int64_t>(distance)
                         : static_cast<int64_t>((static_cast<uint64_t>(static_cast<uint32_t>(*distanceHigh)) << 32) |
                                                static_cast<uint32_t>(distance));
    int64_t base = 0;
    if (method == FILE_CURRENT) base = static_cast<int64_t>(file->position);
    else if (method == FILE_END) base = static_cast<int64_t>(HostSize(file->host));
    else if (method != FILE_BEGIN) return Fail(ERROR_INVALID_PARAMETER, INVALID_SET_FILE_POINTER);
    int64_t target = base + offset;
    // A refused seek leaves the position as it was. A target past the end is allowed; the file
    // grows only with a later WriteFile or SetEndOfFile.
    if (target < 0) return Fail(ERROR_NEGATIVE_SEEK, INVALID_SET_FILE_POINTER);
    file->position = static_cast<uint64_t>(target);
    if (distanceHigh != nullptr) *distanceHigh = static_cast<LONG>(file->position >> 32);
    SetLastError(NO_ERROR);  // the low part may itself be 0xFFFFFFFF
    return static_cast<DWORD>(file->position);
}

DWORD WINAPI GetFileSize(HANDLE handle, LPDWORD sizeHigh) {
    auto file = UsableFile(handle);
    if (!file) return INVALID_FILE_SIZE;
    uint64_t size = HostSize(file->host);
    if (sizeHigh != nullptr) *sizeHigh = static_cast<DWORD>(size >> 32);
    // A size whose low half is 0xFFFFFFFF looks like the failure value; the cleared last error
    // tells them apart.
    SetLastError(NO_ERROR);
    return static_cast<DWORD>(size);
}

BOOL WINAPI SetEndOfFile(HANDLE handle) {
    sim::Device& device = Dev();
    auto file = UsableFile(handle);
    if (!file) return FALSE;
    if (!(file->access & GENERIC_WRITE)) return Fail(ERROR_ACCESS_DENIED, FALSE);
    if (device.faults.Fire("SetEndOfFile", file->path)) return Fail(ERROR_DISK_FULL, FALSE);
    uint64_t size = HostSize(file->host);
    // Only growth needs space: size 100 and position 150 need 50 free bytes. The first test also
    // keeps the unsigned subtraction from wrapping.
    if (file->position > size && file->position - size > FreeFor(file->path)) return Fail(ERROR_DISK_FULL, FALSE);
    // Setting the end where it already is spends none of the power budget, but is still logged and
    // stamped below.
    if (file->position != size && !Reaches(file->path)) return FALSE;
    std::error_code failure;
    fs::resize_file(file->host, file->position, failure);
    if (failure) return Fail(ERROR_ACCESS_DENIED, FALSE);
    device.Log("file-set-end", "path=" + sim::Quote(file->path) + " size=" + std::to_string(file->position));
    Touch(file->path, false);
    return TRUE;
}

BOOL WINAPI FlushFileBuffers(HANDLE handle) {
    // Every write already reached the host file; without power none is confirmed.
    sim::Device& device = Dev();
    auto file = UsableFile(handle);
    if (!file) return FALSE;
    if (!(file->access & GENERIC_WRITE)) return Fail(ERROR_ACCESS_DENIED, FALSE);
    if (device.faults.Fire("FlushFileBuffers", file->path)) return Fail(ERROR_DISK_FULL, FALSE);
    if (device.faults.PowerLost()) return Fail(ERROR_GEN_FAILURE, FALSE);
    return TRUE;
}

BOOL WINAPI DeleteFileW(LPCWSTR fileName) {
    sim::Device& device = Dev();
    if (fileName == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    if (device.faults.Fire("DeleteFileW", sim::storage::Canonical(fileName))) return Fail(ERROR_ACCESS_DENIED, FALSE);
    ResolvedPath path = sim::storage::Resolve(device, fileName);
    if (!path.exists) return Fail(MissingError(path), FALSE);
    if (path.directory || Protected(path)) return Fail(ERROR_ACCESS_DENIED, FALSE);
    // Any open file blocks deletion, whatever its share mode, even one opened without data access.
    if (!OpensOf(path.host).empty()) return Fail(ERROR_SHARING_VIOLATION, FALSE);
    if (!Reaches(path.DevicePath())) return FALSE;
    std::error_code failure;
    // remove also returns false, with no error code, when nothing was there; both cases fail the
    // call.
    if (!fs::remove(path.host, failure)) return Fail(ERROR_ACCESS_DENIED, FALSE);
    device.Log("file-delete", "path=" + sim::Quote(path.DevicePath()));
    ForgetRecords(path.DevicePath());
    return TRUE;
}

BOOL WINAPI MoveFileW(LPCWSTR existingName, LPCWSTR newName) {
    sim::Device& device = Dev();
    if (existingName == nullptr || newName == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    if (device.faults.Fire("MoveFileW", sim::storage::Canonical(existingName))) return Fail(ERROR_ACCESS_DENIED, FALSE);
    ResolvedPath from = sim::storage::Resolve(device, existingName);
    ResolvedPath to = sim::storage::Resolve(device, newName);
    if (!from.exists) return Fail(MissingError(from), FALSE);
    if (from.parts.empty() || IsCardRoot(from) || (AttributesAt(from) & FILE_ATTRIBUTE_INROM))
        return Fail(ERROR_ACCESS_DENIED, FALSE);
    // A rename that only changes the case finds its own entry as the target, and must be let
    // through.
    if (to.exists && !sim::SameNoCase(from.DevicePath(), to.DevicePath())) return Fail(ERROR_ALREADY_EXISTS, FALSE);
    if (!to.parentExists) return Fail(ERROR_PATH_NOT_FOUND, FALSE);
    if (!ValidName(to.Name())) return Fail(ERROR_INVALID_NAME, FALSE);
    // IsInside counts the path itself, so the change of case needs its exception here too.
    if (sim::storage::IsInside(to.DevicePath(), from.DevicePath()) && !sim::SameNoCase(from.DevicePath(), to.DevicePath()))
        return Fail(ERROR_ACCESS_DENIED, FALSE);  // a folder into itself
    // An open file keeps its device and host paths, which would go stale if its folder moved under
    // it.
    if (AnyOpenInside(from.DevicePath())) return Fail(ERROR_SHARING_VIOLATION, FALSE);
    // Within one store a move takes no new space; between stores the target needs room for the
    // whole tree.
    if (sim::storage::StoreOf(device, from.DevicePath()) != sim::storage::StoreOf(device, to.DevicePath()) &&
        BytesOf(from.host) > FreeFor(to.DevicePath()))
        return Fail(ERROR_DISK_FULL, FALSE);
    if (!Reaches(from.DevicePath())) return FALSE;
    std::error_code failure;
    fs::rename(from.host, to.host, failure);
    if (failure) return Fail(ERROR_ACCESS_DENIED, FALSE);
    device.Log("file-move", "from=" + sim::Quote(from.DevicePath()) + " to=" + sim::Quote(to.DevicePath()));
    // The records follow only after the host rename succeeded, so a failed move keeps attributes
    // and times with the old path.
    MoveRecords(from.DevicePath(), to.DevicePath());
    return TRUE;
}

BOOL WINAPI CopyFileW(LPCWSTR existingName, LPCWSTR newName, BOOL failIfExists) {
    sim::Device& device = Dev();
    if (existingName == nullptr || newName == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    if (device.faults.Fire("CopyFileW", sim::storage::Canonical(existingName))) return Fail(ERROR_ACCESS_DENIED, FALSE);
    ResolvedPath from = sim::storage::Resolve(device, existingName);
    ResolvedPath to = sim::storage::Resolve(device, newName);
    if (!from.exists) return Fail(MissingError(from), FALSE);
    if (from.directory) return Fail(ERROR_ACCESS_DENIED, FALSE);
    if (!to.parentExists) return Fail(ERROR_PATH_NOT_FOUND, FALSE);
    if (to.exists && failIfExists) return Fail(ERROR_FILE_EXISTS, FALSE);
    if (to.exists && (to.directory || Protected(to))) return Fail(ERROR_ACCESS_DENIED, FALSE);
    if (!ValidName(to.Name())) return Fail(ERROR_INVALID_NAME, FALSE);
    // The copy reads the source shared for reading and writes the target alone.
    if (!SharingAllows(from.host, GENERIC_READ, FILE_SHARE_READ)) return Fail(ERROR_SHARING_VIOLATION, FALSE);
    // The target may not be open at all, whatever the share modes.
    if (to.exists && !OpensOf(to.host).empty()) return Fail(ERROR_SHARING_VIOLATION, FALSE);
    // A copy onto itself needs its own test, since the ones above pass when nobody has the file
    // open.
    if (to.exists && from.host == to.host) return Fail(ERROR_SHARING_VIOLATION, FALSE);
    uint64_t bytes = HostSize(from.host), replaced = to.exists ? HostSize(to.host) : 0;
    // Only the growth needs room: 50 bytes over an old 30 need 20. Comparing first keeps the
    // unsigned difference from wrapping.
    if (bytes > replaced && bytes - replaced > FreeFor(to.DevicePath())) return Fail(ERROR_DISK_FULL, FALSE);
    if (!Reaches(to.DevicePath())) return FALSE;
    std::error_code failure;
    fs::copy_file(from.host, to.host, fs::copy_options::overwrite_existing, failure);
    if (failure) return Fail(ERROR_ACCESS_DENIED, FALSE);
    // The copy keeps the source's attributes and last write time.
    const FileRecord* source = sim::storage::FindRecord(device, from.DevicePath());
    // Taken by value, so that the copy does not depend on a pointer into the records while
    // RecordOf may add one.
    FileRecord copy = source ? *source : FileRecord();
    // Stored explicitly because FindDataOf would otherwise fall back to the creation time, which
    // for the copy is now.
    uint64_t written = copy.written ? copy.written : device.bootFileTime;
    FileRecord& record = sim::storage::RecordOf(device, to.DevicePath());
    record.attributes = copy.attributes;
    record.explicitAttributes = copy.explicitAttributes;
    record.created = device.FileTimeNow();
    record.written = written;
    sim::storage::SaveRecords(device);
    device.Log("file-copy", "from=" + sim::Quote(from.DevicePath()) + " to=" + sim::Quote(to.DevicePath()) +
                                " bytes=" + std::to_string(bytes));
    return TRUE;
}

BOOL WINAPI CreateDirectoryW(LPCWSTR pathName, LPSECURITY_ATTRIBUTES) {
    sim::Device& device = Dev();
    if (pathName == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    if (device.faults.Fire("CreateDirectoryW", sim::storage::Canonical(pathName))) return Fail(ERROR_ACCESS_DENIED, FALSE);
    ResolvedPath path = sim::storage::Resolve(device, pathName);
    // A file of that name counts as well as a folder.
    if (path.exists) return Fail(ERROR_ALREADY_EXISTS, FALSE);
    if (!path.parentExists) return Fail(ERROR_PATH_NOT_FOUND, FALSE);
    if (!ValidName(path.Name())) return Fail(ERROR_INVALID_NAME, FALSE);
    if (!Reaches(path.DevicePath())) return FALSE;
    std::error_code failure;
    // create_directory returns false without an error code when the folder already exists; that
    // fails the call too.
    if (!fs::create_directory(path.host, failure)) return Fail(ERROR_ACCESS_DENIED, FALSE);
    Touch(path.DevicePath(), true);
    device.Log("dir-create", "path=" + sim::Quote(path.DevicePath()));
    return TRUE;
}

BOOL WINAPI RemoveDirectoryW(LPCWSTR pathName) {
    sim::Device& device = Dev();
    if (pathName == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    if (device.faults.Fire("RemoveDirectoryW", sim::storage::Canonical(pathName))) return Fail(ERROR_ACCESS_DENIED, FALSE);
    ResolvedPath path = sim::storage::Resolve(device, pathName);
    if (!path.exists) return Fail(MissingError(path), FALSE);
    if (!path.directory) return Fail(ERROR_DIRECTORY, FALSE);
    if (path.parts.empty() || IsCardRoot(path) || Protected(path)) return Fail(ERROR_ACCESS_DENIED, FALSE);
    std::error_code failure;
    // Asked before Reaches, so a folder with contents costs no budget. If the host cannot tell,
    // is_empty returns false and the folder counts as not empty.
    if (!fs::is_empty(path.host, failure)) return Fail(ERROR_DIR_NOT_EMPTY, FALSE);
    if (!Reaches(path.DevicePath())) return FALSE;
    if (!fs::remove(path.host, failure)) return Fail(ERROR_ACCESS_DENIED, FALSE);
    device.Log("dir-remove", "path=" + sim::Quote(path.DevicePath()));
    ForgetRecords(path.DevicePath());
    return TRUE;
}

DWORD WINAPI GetFileAttributesW(LPCWSTR fileName) {
    if (fileName == nullptr) return Fail(ERROR_INVALID_PARAMETER, INVALID_FILE_ATTRIBUTES);
    ResolvedPath path = sim::storage::Resolve(Dev(), fileName);
    if (!path.exists) return Fail(MissingError(path), INVALID_FILE_ATTRIBUTES);
    return AttributesAt(path);
}

BOOL WINAPI SetFileAttributesW(LPCWSTR fileName, DWORD attributes) {
    sim::Device& device = Dev();
    if (fileName == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    if (device.faults.Fire("SetFileAttributesW", sim::storage::Canonical(fileName))) return Fail(ERROR_ACCESS_DENIED, FALSE);
    ResolvedPath path = sim::storage::Resolve(device, fileName);
    if (!path.exists) return Fail(MissingError(path), FALSE);
    if (path.parts.empty() || IsCardRoot(path) || (AttributesAt(path) & FILE_ATTRIBUTE_INROM))
        return Fail(ERROR_ACCESS_DENIED, FALSE);
    // NORMAL and DIRECTORY are accepted but not kept: setting NORMAL alone stores 0 and so clears
    // the stored bits. Any bit outside this set fails the call.
    DWORD settable = kStoredAttributes | FILE_ATTRIBUTE_NORMAL | FILE_ATTRIBUTE_DIRECTORY;
    if (attributes & ~settable) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    if (!Reaches(path.DevicePath())) return FALSE;
    DWORD kept = attributes & kStoredAttributes;
    FileRecord& record = sim::storage::RecordOf(device, path.DevicePath());
    record.attributes = kept;
    // Set even when no bit is kept, so that attributes cleared by a caller differ from ones never
    // set.
    record.explicitAttributes = true;
    sim::storage::SaveRecords(device);
    // Logs the attributes as they now read back, not the value the caller passed.
    device.Log("file-attributes", "path=" + sim::Quote(path.DevicePath()) + " attributes=" +
                                      sim::Hex(AttributesAt(path), 8));
    return TRUE;
}

HANDLE WINAPI FindFirstFileW(LPCWSTR fileName, LPWIN32_FIND_DATAW findData) {
    sim::Device& device = Dev();
    if (fileName == nullptr || findData == nullptr) return Fail(ERROR_INVALID_PARAMETER, INVALID_HANDLE_VALUE);
    std::wstring asked = sim::storage::Canonical(fileName);
    if (device.faults.Fire("FindFirstFileW", asked)) return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
    std::wstring text(fileName);
    // A name that ends in a separator has no pattern to search for; that is tested on the text as
    // passed, and the root on its canonical form.
    if (text.empty() || text.back() == L'\\' || text.back() == L'/' || asked == L"\\")
        return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
    // \Docs\*.txt splits into the folder \Docs and the pattern *.txt; \* leaves an empty folder
    // text.
    size_t slash = asked.find_last_of(L'\\');
    std::wstring pattern = asked.substr(slash + 1);
    ResolvedPath folder = sim::storage::ResolveToLook(device, asked.substr(0, slash));
    if (!folder.exists || !folder.directory) return Fail(ERROR_PATH_NOT_FOUND, INVALID_HANDLE_VALUE);
    // The whole result, sizes and times included, is gathered now. FindNextFileW only walks it, so
    // later changes in the folder do not show in a running search.
    auto search = std::make_shared<FindSearch>();
    search->pattern = asked;
    std::vector<ResolvedPath> matches;
    for (const sim::storage::FolderEntry& entry : sim::storage::ListFolder(device, folder.host)) {
        if (!WildcardMatch(pattern, entry.name)) continue;
        // Starts from the folder's resolved path and adds the entry, so a match needs no lookup of
        // its own.
        ResolvedPath child = folder;
        child.parts.push_back(entry.name);
        child.host = (fs::path(folder.host) / sim::Narrow(entry.name)).string();
        child.exists = true;
        child.parentExists = true;
        child.directory = entry.directory;
        matches.push_back(child);
    }
    // The host lists in no fixed order; the device answers in name order.
    std::sort(matches.begin(), matches.end(), [](const ResolvedPath& a, const ResolvedPath& b) {
        return sim::LowerNoCase(a.Name()) < sim::LowerNoCase(b.Name());
    });
    for (const ResolvedPath& match : matches) search->entries.push_back(FindDataOf(match));
    if (search->entries.empty()) return Fail(ERROR_FILE_NOT_FOUND, INVALID_HANDLE_VALUE);
    *findData = search->entries[0];
    // The first entry has already been handed out.
    search->next = 1;
    return Caller().AddHandle(search);
}

BOOL WINAPI FindNextFileW(HANDLE find, LPWIN32_FIND_DATAW findData) {
    auto search = Caller().LookupAs<FindSearch>(find, sim::ObjectType::Find);
    if (!search) return Fail(ERROR_INVALID_HANDLE, FALSE);
    if (findData == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    // The search stays open at its end; further calls give the same error until FindClose.
    if (search->next >= search->entries.size()) return Fail(ERROR_NO_MORE_FILES, FALSE);
    *findData = search->entries[search->next++];
    return TRUE;
}

BOOL WINAPI FindClose(HANDLE find) {
    // The type is checked first, so the handle of a file is refused and stays open.
    if (!Caller().LookupAs<FindSearch>(find, sim::ObjectType::Find)) return Fail(ERROR_INVALID_HANDLE, FALSE);
    Caller().RemoveHandle(find);
    return TRUE;
}

BOOL WINAPI GetDiskFreeSpaceExW(LPCWSTR directoryName, PULARGE_INTEGER freeBytesAvailable, PULARGE_INTEGER totalBytes,
                                PULARGE_INTEGER totalFreeBytes) {
    sim::Device& device = Dev();
    // Without a directory name the answer is for the main store.
    std::wstring where = L"\\";
    // A card that fails to answer (worn out, badly seated).
    if (device.faults.Fire("GetDiskFreeSpaceExW", sim::storage::Canonical(directoryName != nullptr ? directoryName : L"\\")))
        return Fail(ERROR_GEN_FAILURE, FALSE);
    if (directoryName != nullptr) {
        ResolvedPath path = sim::storage::ResolveToLook(device, directoryName);
        if (!path.exists) return Fail(MissingError(path), FALSE);
        where = path.DevicePath();
    }
    // The store is chosen by the path, so a folder on a card reports the card's figures.
    sim::storage::Store* store = sim::storage::StoreOf(device, where);
    if (store == nullptr) return Fail(ERROR_PATH_NOT_FOUND, FALSE);
    uint64_t free = sim::storage::FreeBytes(device, *store);
    // Both free counts are the same number, since no quota per caller is kept. Each output may be
    // null.
    if (freeBytesAvailable != nullptr) freeBytesAvailable->QuadPart = free;
    if (totalFreeBytes != nullptr) totalFreeBytes->QuadPart = free;
    if (totalBytes != nullptr) totalBytes->QuadPart = store->totalBytes;
    return TRUE;
}

BOOL WINAPI GetStoreInformation(LPSTORE_INFORMATION info) {
    // The object store is the main store; its sizes are 32-bit on the device.
    sim::Device& device = Dev();
    if (info == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    sim::storage::Store* store = sim::storage::StoreOf(device, L"\\");
    if (store == nullptr) return Fail(ERROR_INVALID_PARAMETER, FALSE);
    uint64_t free = sim::storage::FreeBytes(device, *store);
    // Larger sizes are held at the 32-bit maximum; a plain cast would turn 5 GiB into 1 GiB.
    info->dwStoreSize = static_cast<DWORD>(std::min<uint64_t>(store->totalBytes, 0xFFFFFFFFu));
    info->dwFreeSize = static_cast<DWORD>(std::min<uint64_t>(free, 0xFFFFFFFFu));
    return TRUE;
}

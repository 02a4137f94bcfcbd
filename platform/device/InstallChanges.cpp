/*
 * Carries out the steps of an installation on files, shortcuts, folders and the registry so that
 * they can be taken back. The changing methods append to changes_, in order, what was made
 * together with what it replaced: the name of a file moved aside, or a value's old type and data.
 * The caller then ends with Commit, which drops the backups, or with Undo, which walks the list
 * backwards and returns what it could not take back. Both empty the list, so Made has to be asked
 * before them. Registry paths are given as one string that starts with the root's full name.
 */
#include "device/InstallChanges.h"

#include "sim/Device.h"
#include "sim/Text.h"
#include "storage/StorageState.h"

namespace sim::device {

namespace {

constexpr const wchar_t* kBackupEnding = L".install-backup";

bool Exists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

// Empty parts are dropped, so leading, trailing and doubled backslashes do not matter: "\Program
// Files\App\" gives "Program Files" and "App".
std::vector<std::wstring> Parts(const std::wstring& path) {
    std::vector<std::wstring> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t slash = path.find(L'\\', start);
        if (slash == std::wstring::npos) slash = path.size();
        if (slash > start) parts.push_back(path.substr(start, slash - start));
        start = slash + 1;
    }
    return parts;
}

// Takes the two full names in any case. Null stands for any other root, and callers turn it into
// ERROR_INVALID_PARAMETER or a plain false.
HKEY RootOf(const std::wstring& name) {
    if (SameNoCase(name, L"HKEY_LOCAL_MACHINE")) return HKEY_LOCAL_MACHINE;
    if (SameNoCase(name, L"HKEY_CURRENT_USER")) return HKEY_CURRENT_USER;
    return nullptr;
}

// The key's path below its root, and the root.
HKEY SplitKey(const std::wstring& keyPath, std::wstring* below) {
    // "HKEY_LOCAL_MACHINE\Software\App" gives the root and "Software\App". A root without a
    // backslash after it is refused.
    size_t slash = keyPath.find(L'\\');
    if (slash == std::wstring::npos) return nullptr;
    *below = keyPath.substr(slash + 1);
    return RootOf(keyPath.substr(0, slash));
}

// *created: whether the file came to be, so that a failure is known to have
// left nothing when it did not.
bool WriteAll(const std::wstring& path, const std::string& bytes, bool* created, DWORD* error) {
    // CREATE_NEW fails when the path is taken, so a file reported as created is surely this call's
    // own. Replace has moved any older file aside by then.
    HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    *created = file != INVALID_HANDLE_VALUE;
    if (file == INVALID_HANDLE_VALUE) {
        *error = GetLastError();
        return false;
    }
    DWORD written = 0;
    // Empty content needs no write: the file's creation is enough, and written stays 0, equal to
    // the size.
    BOOL done = bytes.empty() || ::WriteFile(file, bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
    *error = done ? 0 : GetLastError();
    // Closed after the error was read, since closing may change the last error.
    CloseHandle(file);
    return done && written == bytes.size();
}

}  // namespace

// The first part of the path is looked up as a card's folder. True means the card is known but not
// inserted, so a missing file there does not show that it is gone.
bool OnAbsentCard(const std::wstring& path) {
    std::vector<std::wstring> parts = Parts(path);
    if (parts.empty()) return false;
    storage::Store* card = storage::FindCard(Dev(), parts[0]);
    return card != nullptr && !card->present;
}

// The caller closes the key it gets. On success *error is ERROR_SUCCESS; with create set, a
// missing key is made instead of failing.
HKEY OpenRegistryKey(const std::wstring& keyPath, bool create, DWORD* error) {
    std::wstring below;
    HKEY root = SplitKey(keyPath, &below);
    if (root == nullptr) {
        *error = ERROR_INVALID_PARAMETER;
        return nullptr;
    }
    HKEY key = nullptr;
    LONG result = create ? RegCreateKeyExW(root, below.c_str(), 0, nullptr, 0, 0, nullptr, &key, nullptr)
                         : RegOpenKeyExW(root, below.c_str(), 0, 0, &key);
    *error = static_cast<DWORD>(result);
    return result == ERROR_SUCCESS ? key : nullptr;
}

// Asking for entry 0 is enough: the key is empty when both enumerations say there are no more
// items. Any other result, such as a name too long for the buffer, counts as not empty, so that
// DeleteEmptyKey keeps the key in doubt.
bool KeyIsEmpty(const std::wstring& keyPath) {
    DWORD error = 0;
    HKEY key = OpenRegistryKey(keyPath, false, &error);
    if (key == nullptr) return false;
    WCHAR name[256];
    DWORD length = 256;
    bool noKeys = RegEnumKeyExW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_NO_MORE_ITEMS;
    // The first enumeration may have overwritten the length, which is both input and output.
    length = 256;
    bool noValues = RegEnumValueW(key, 0, name, &length, nullptr, nullptr, nullptr, nullptr) == ERROR_NO_MORE_ITEMS;
    RegCloseKey(key);
    return noKeys && noValues;
}

bool DeleteEmptyKey(const std::wstring& keyPath) {
    std::wstring below;
    HKEY root = SplitKey(keyPath, &below);
    // Emptiness is checked first, so a key that something else has put entries into stays.
    if (root == nullptr || !KeyIsEmpty(keyPath)) return false;
    return RegDeleteKeyW(root, below.c_str()) == ERROR_SUCCESS;
}

bool DeleteRegistryValue(const std::wstring& keyPath, const std::wstring& name, DWORD* error) {
    HKEY key = OpenRegistryKey(keyPath, false, error);
    // The aim is that the value is gone, so a missing key, like a missing value below, counts as
    // success.
    if (key == nullptr) return *error == ERROR_FILE_NOT_FOUND;
    LONG result = RegDeleteValueW(key, name.c_str());
    RegCloseKey(key);
    *error = static_cast<DWORD>(result);
    return result == ERROR_SUCCESS || result == ERROR_FILE_NOT_FOUND;
}

std::vector<BYTE> StringData(const std::wstring& text) {
    std::vector<uint8_t> bytes;
    // The terminating null is part of the stored data, as is usual for registry strings.
    storage::AppendUtf16(bytes, text + L'\0');
    return std::vector<BYTE>(bytes.begin(), bytes.end());
}

std::vector<BYTE> NumberData(DWORD number) {
    // Low byte first: 0x12345678 becomes 78 56 34 12.
    return {static_cast<BYTE>(number), static_cast<BYTE>(number >> 8), static_cast<BYTE>(number >> 16),
            static_cast<BYTE>(number >> 24)};
}

// Builds the path from the top down, since a folder needs its parent. If \A exists, making \A\B
// notes \A\B alone, so Undo leaves \A in place. After a failure the folders made so far stay noted
// for Undo.
bool InstallChanges::MakeFolders(const std::wstring& folder, DWORD* error) {
    std::wstring path;
    for (const std::wstring& part : Parts(folder)) {
        path += L"\\" + part;
        if (Exists(path)) continue;
        if (!CreateDirectoryW(path.c_str(), nullptr)) {
            *error = GetLastError();
            return false;
        }
        changes_.push_back(Change{InstalledItem{InstalledItem::Kind::FolderMade, path, L""}});
    }
    return true;
}

InstallChanges::Outcome InstallChanges::WriteFile(const std::wstring& path, const std::string& bytes, DWORD* error) {
    // The empty target tells Replace to write a file, which is why a shortcut's target must not be
    // empty.
    return Replace(path, bytes, L"", error);
}

InstallChanges::Outcome InstallChanges::MakeShortcut(const std::wstring& path, const std::wstring& target,
                                                     DWORD* error) {
    return Replace(path, "", target, error);
}

// Moves what is at the path aside, notes the change, then writes the new file or shortcut.
// Outcome::InUse is returned when the move met a sharing violation; nothing has been noted then
// and the old file is still in its place.
InstallChanges::Outcome InstallChanges::Replace(const std::wstring& path, const std::string& bytes,
                                                const std::wstring& target, DWORD* error) {
    Change change;
    change.item = InstalledItem{target.empty() ? InstalledItem::Kind::File : InstalledItem::Kind::Shortcut, path, L""};
    if (Exists(path)) {
        // Aside, not deleted: a failure later puts it back.
        change.backup = path + kBackupEnding;
        // A leftover backup would make the move fail, because MoveFileW does not overwrite.
        if (Exists(change.backup)) DeleteFileW(change.backup.c_str());
        if (!MoveFileW(path.c_str(), change.backup.c_str())) {
            *error = GetLastError();
            return *error == ERROR_SHARING_VIOLATION ? Outcome::InUse : Outcome::Failed;
        }
    }
    // Noted before it is written, so that a write cut short is taken back too.
    changes_.push_back(change);
    // Stays true for a shortcut, whose call does not tell whether a file was left behind. The
    // change then remains noted, and Undo checks for itself whether the file exists.
    bool created = true;
    bool done = target.empty() ? WriteAll(path, bytes, &created, error)
                               : SHCreateShortcut(const_cast<LPWSTR>(path.c_str()), const_cast<LPWSTR>(target.c_str()));
    // WriteAll has already set the error for a file; the shortcut call leaves it in the last
    // error.
    if (!done && !target.empty()) *error = GetLastError();
    // A file that never came to be leaves only what was moved aside to put back.
    if (!done && !created && change.backup.empty()) changes_.pop_back();
    return done ? Outcome::Done : Outcome::Failed;
}

bool InstallChanges::SetValue(const std::wstring& keyPath, const std::wstring& name, DWORD type,
                              const std::vector<BYTE>& data, DWORD* error) {
    std::wstring below;
    HKEY root = SplitKey(keyPath, &below);
    if (root == nullptr) {
        *error = ERROR_INVALID_PARAMETER;
        return false;
    }
    // Key by key, so that each one this installation makes is known.
    std::wstring path = keyPath.substr(0, keyPath.find(L'\\')), sub;
    HKEY key = nullptr;
    for (const std::wstring& part : Parts(below)) {
        path += L"\\" + part;
        // path keeps the root's name, as Undo needs it, while sub is relative to the root for the
        // registry call. For "HKEY_LOCAL_MACHINE\Software\App" sub is "Software", then
        // "Software\App".
        sub += (sub.empty() ? L"" : L"\\") + part;
        // One key is open at a time, and the last one made or opened stays open for the value.
        if (key != nullptr) RegCloseKey(key);
        key = nullptr;
        DWORD disposition = 0;
        LONG result = RegCreateKeyExW(root, sub.c_str(), 0, nullptr, 0, 0, nullptr, &key, &disposition);
        if (result != ERROR_SUCCESS) {
            *error = static_cast<DWORD>(result);
            return false;
        }
        // A key that was already there is not noted, so Undo does not try to delete it.
        if (disposition == REG_CREATED_NEW_KEY)
            changes_.push_back(Change{InstalledItem{InstalledItem::Kind::Key, path, L""}});
    }
    Change change;
    change.item = InstalledItem{InstalledItem::Kind::Value, keyPath, name};
    DWORD size = 0;
    // The first query gets the type and size, the second the data into a buffer of that size, so
    // that Undo can restore the value as it was.
    if (RegQueryValueExW(key, name.c_str(), nullptr, &change.oldType, nullptr, &size) == ERROR_SUCCESS) {
        change.valueExisted = true;
        change.oldData.resize(size);
        RegQueryValueExW(key, name.c_str(), nullptr, &change.oldType, change.oldData.data(), &size);
    }
    LONG result = RegSetValueExW(key, name.c_str(), 0, type, data.data(), static_cast<DWORD>(data.size()));
    RegCloseKey(key);
    *error = static_cast<DWORD>(result);
    // The value is noted after it was set, so a failure here leaves nothing of it to undo. Keys
    // made on the way are already in the list.
    if (result != ERROR_SUCCESS) return false;
    changes_.push_back(change);
    return true;
}

// Until this call the replaced files still exist under their backup names; afterwards Undo has
// nothing left to work on.
void InstallChanges::Commit() {
    for (const Change& change : changes_)
        if (!change.backup.empty()) DeleteFileW(change.backup.c_str());
    changes_.clear();
}

// True means the item is gone or the earlier content is back; false makes Undo report it as left.
bool InstallChanges::UndoOne(const Change& change) {
    const std::wstring& path = change.item.path;
    DWORD error = 0;
    switch (change.item.kind) {
        case InstalledItem::Kind::File:
        case InstalledItem::Kind::Shortcut:
            // Without the card the file would look missing and pass as removed, though it is still
            // on the card.
            if (OnAbsentCard(path)) return false;
            // The new file has to go first, since the backup cannot be moved onto a taken name.
            // One that is already missing is no failure.
            if (Exists(path) && !DeleteFileW(path.c_str())) return false;
            return change.backup.empty() || MoveFileW(change.backup.c_str(), path.c_str());
        case InstalledItem::Kind::FolderMade:
            // A folder that has gained other contents cannot be removed and is reported as left.
            return !OnAbsentCard(path) && (!Exists(path) || RemoveDirectoryW(path.c_str()));
        case InstalledItem::Kind::Key:
            return DeleteEmptyKey(path);
        case InstalledItem::Kind::Value: {
            if (!change.valueExisted) return DeleteRegistryValue(path, change.item.value, &error);
            // Opened with create, so that the old value can be put back even if its key has been
            // deleted since.
            HKEY key = OpenRegistryKey(path, true, &error);
            if (key == nullptr) return false;
            LONG result = RegSetValueExW(key, change.item.value.c_str(), 0, change.oldType, change.oldData.data(),
                                         static_cast<DWORD>(change.oldData.size()));
            RegCloseKey(key);
            return result == ERROR_SUCCESS;
        }
    }
    return false;
}

std::vector<InstalledItem> InstallChanges::Undo() {
    std::vector<InstalledItem> left;
    // Newest first, so that files go before their folder and values before their key. A value set
    // from A to B and then to C goes back to B, then to A.
    for (auto change = changes_.rbegin(); change != changes_.rend(); ++change) {
        if (UndoOne(*change)) continue;
        // Inserting at the front restores the order of installation: if the first and third of
        // three changes fail, the list is third, then first and third.
        left.insert(left.begin(), change->item);
        // What was moved aside stays too: it is no file of the device any more.
        if (!change->backup.empty())
            left.insert(left.begin() + 1, InstalledItem{InstalledItem::Kind::File, change->backup, L""});
    }
    changes_.clear();
    return left;
}

std::vector<InstalledItem> InstallChanges::Made() const {
    std::vector<InstalledItem> made;
    // Items come in the order they were made, without their backups; a value or file changed twice
    // appears twice.
    for (const Change& change : changes_) made.push_back(change.item);
    return made;
}

}  // namespace sim::device

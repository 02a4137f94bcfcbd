// The changes an installation makes to the device, each one kept so that an
// installation that fails half-way (cancelled, a card full or removed, a file
// that stays in use) can be taken back: a file that was there is moved aside
// first and put back, a registry value that was there gets its old data
// again, and what was made goes. The changes are made through the device's
// own calls, so that sharing, free space, faults and the journal apply.
#pragma once

#include <string>
#include <vector>

#include "MorvikPlatform.h"
#include "device/InstallRecord.h"

namespace sim::device {

class InstallChanges {
public:
    enum class Outcome { Done, InUse, Failed };

    // Makes the folder and the ones above it that are missing.
    bool MakeFolders(const std::wstring& folder, DWORD* error);
    // Writes a file or (target not empty) a shortcut to the target.
    Outcome WriteFile(const std::wstring& path, const std::string& bytes, DWORD* error);
    Outcome MakeShortcut(const std::wstring& path, const std::wstring& target, DWORD* error);
    // Sets a value under HKEY_LOCAL_MACHINE or HKEY_CURRENT_USER, making the
    // keys it lacks. keyPath is the key's full path ("HKEY_LOCAL_MACHINE\...").
    bool SetValue(const std::wstring& keyPath, const std::wstring& name, DWORD type, const std::vector<BYTE>& data,
                  DWORD* error);

    // The installation stands: what was moved aside goes for good.
    void Commit();
    // Takes every change back, the last first; returns what could not be
    // taken back (a file on a card that went), as items of the record.
    std::vector<InstalledItem> Undo();
    // What was made, in order, for the record.
    std::vector<InstalledItem> Made() const;

private:
    struct Change {
        InstalledItem item;
        std::wstring backup;         // a file moved aside, to be put back
        bool valueExisted = false;   // a value replaced: its old type and data
        DWORD oldType = 0;
        std::vector<BYTE> oldData;
    };
    Outcome Replace(const std::wstring& path, const std::string& bytes, const std::wstring& target, DWORD* error);
    bool UndoOne(const Change& change);
    std::vector<Change> changes_;
};

// A path on a storage card that is out of the device: nothing can be done
// there until it is back.
bool OnAbsentCard(const std::wstring& path);
// Opens or creates a registry key by its full path; null on failure. The
// helpers of the installer and Remove Programs.
HKEY OpenRegistryKey(const std::wstring& keyPath, bool create, DWORD* error);
bool KeyIsEmpty(const std::wstring& keyPath);
// Deletes the key when it holds no values and no keys.
bool DeleteEmptyKey(const std::wstring& keyPath);
bool DeleteRegistryValue(const std::wstring& keyPath, const std::wstring& name, DWORD* error);
// REG_SZ data: UTF-16LE with its terminator; REG_DWORD: four bytes, low first.
std::vector<BYTE> StringData(const std::wstring& text);
std::vector<BYTE> NumberData(DWORD number);

}  // namespace sim::device

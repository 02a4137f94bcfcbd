// The device's list of installed programs, as its installer keeps it: for
// each program the key HKEY_LOCAL_MACHINE\SOFTWARE\Apps\<name> ("Instl" 1,
// "InstlDir" its folder) and a record of everything the installation made,
// \Windows\AppMgr\<name>.dat, beside the installer's copy of the package's
// setup library, \Windows\AppMgr\<name>.dll. Remove Programs removes exactly
// what the record lists. The record is text (UTF-8), one item a line:
//
//   MORVIK-SIM-INSTALLED 1
//   name = Morvik
//   folder = \Program Files\Morvik
//   setup = \Windows\AppMgr\Morvik.dll
//   state = installed                 (or incomplete: what is listed is what is left)
//   folder-made \Program Files\Morvik
//   file \Program Files\Morvik\Morvik.exe
//   shortcut \Windows\StartUp\Morvik.lnk
//   key HKEY_LOCAL_MACHINE\SOFTWARE\Morvik
//   value HKEY_LOCAL_MACHINE\SOFTWARE\Morvik|Version
#pragma once

#include <string>
#include <vector>

namespace sim::device {

struct InstalledItem {
    enum class Kind { FolderMade, File, Shortcut, Key, Value };
    Kind kind = Kind::File;
    std::wstring path;   // a device path, or a registry key's full path
    std::wstring value;  // Value: the value's name
    bool operator==(const InstalledItem& other) const;
};

struct InstallRecord {
    std::wstring name;
    std::wstring folder;
    std::wstring setupLibrary;  // the installer's copy; empty: the package has none
    bool complete = true;
    std::vector<InstalledItem> items;  // in the order they were made
    // Adds an item unless it is listed already.
    void Add(const InstalledItem& item);
};

std::wstring RecordPath(const std::wstring& appName);         // \Windows\AppMgr\<name>.dat
std::wstring SetupLibraryCopy(const std::wstring& appName);   // \Windows\AppMgr\<name>.dll
constexpr const wchar_t* kAppsKey = L"SOFTWARE\\Apps";        // under HKEY_LOCAL_MACHINE
constexpr const wchar_t* kAppManagerFolder = L"\\Windows\\AppMgr";

std::string RecordText(const InstallRecord& record);
// False when the text is no record.
bool ParseRecord(const std::string& text, InstallRecord* record);

}  // namespace sim::device

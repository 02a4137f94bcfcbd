// The install description of a package (its "_setup.xml"), in the style of
// the device's provisioning XML, as far as the device's installer reads it:
// the program's name and installation folder, the files and where they go,
// shortcuts, registry values and the setup library. The subset is described
// in platform/device/INSTALLER.md. Every path is a folder macro followed by
// plain names, so that nothing a package says can reach outside the folders
// the installer allows.
#pragma once

#include <string>
#include <vector>

#include "MorvikPlatform.h"
#include "device/SetupXml.h"

namespace sim::device {

// A folder the description names: a macro ("CE1" for %CE1%, "InstallDir" for
// %InstallDir%) and the folders below it.
struct PackageFolder {
    std::string macro;
    std::vector<std::wstring> parts;
};

struct PackageFile {
    PackageFolder folder;
    std::wstring name;
    std::string source;  // its name in the cabinet
};

struct PackageShortcut {
    PackageFolder folder;
    std::wstring name;          // the shortcut file's name (".lnk")
    PackageFolder targetFolder;  // the program it starts
    std::wstring targetName;
};

struct PackageValue {
    bool machine = true;               // HKEY_LOCAL_MACHINE, else HKEY_CURRENT_USER
    std::vector<std::wstring> keyParts;  // below the root
    std::wstring name;
    DWORD type = REG_SZ;  // REG_SZ or REG_DWORD
    std::wstring text;    // REG_SZ: the text, its macros expanded at install when translated
    DWORD number = 0;     // REG_DWORD
    bool translated = false;
};

struct InstallDescription {
    std::wstring appName;
    PackageFolder installFolder;  // a %CEn% macro and at least one folder below it
    int osMajor = 0, osMinor = 0;  // the oldest system the package runs on (0.0: any)
    std::vector<PackageFolder> madeFolders;
    std::vector<PackageFile> files;
    std::vector<PackageShortcut> shortcuts;
    std::vector<PackageValue> values;
    std::string setupLibrary;  // its name in the cabinet; empty: the package has none
};

// What a folder macro stands for: the device folder and whether an
// installation onto a storage card moves it there (only %CE1%, the programs'
// folder). False for a macro the installer does not know.
bool FolderMacro(const std::string& macro, std::wstring* folder, bool* movesToCard);

// The device folder a package's folder stands for, installing onto the card
// named (empty: main memory) into the installation folder given.
std::wstring ResolvePackageFolder(const PackageFolder& folder, const std::wstring& card, const std::wstring& installFolder);

// Reads a parsed description; false with *problem when it is not one the
// installer can carry out exactly.
bool ReadInstallDescription(const XmlElement& root, InstallDescription* description, std::string* problem);

}  // namespace sim::device

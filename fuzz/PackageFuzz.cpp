// Feeds arbitrary bytes to the device's installer as a package: the cabinet,
// its install description and their checks against each other must stay
// inside their buffers and limits whatever the file holds, and a package that
// reads may only ever name places inside the folders the installer allows,
// in main memory or on a card, and files the cabinet holds.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "device/Package.h"
#include "sim/Journal.h"

namespace {

using sim::device::PackageFolder;

void Stop(const std::string& what, const std::wstring& path) {
    std::fprintf(stderr, "a package that read %s: %s\n", what.c_str(), sim::Narrow(path).c_str());
    std::abort();
}

// The folders a package may reach, as the installer resolves them, in main
// memory and on a card.
void CheckInside(const sim::device::InstallDescription& description, const PackageFolder& folder,
                 const std::wstring& name) {
    static const wchar_t* kAllowed[] = {L"\\Program Files\\", L"\\Storage Card\\Program Files\\", L"\\Windows\\",
                                        L"\\My Documents\\"};
    for (const wchar_t* card : {L"", L"Storage Card"}) {
        std::wstring installFolder = sim::device::ResolvePackageFolder(description.installFolder, card, L"");
        std::wstring path = sim::device::ResolvePackageFolder(folder, card, installFolder) + L"\\" + name;
        bool inside = false;
        for (const wchar_t* allowed : kAllowed) inside = inside || path.rfind(allowed, 0) == 0;
        if (!inside) Stop("reaches outside the allowed folders", path);
        if (path.find(L"\\..\\") != std::wstring::npos || path.find(L"\\.\\") != std::wstring::npos ||
            path.find(L"\\\\") != std::wstring::npos || path.find(L'/') != std::wstring::npos)
            Stop("names a path that is not plain", path);
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    sim::device::Package package;
    std::string problem;
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (!sim::device::ReadPackage(bytes, &package, &problem)) {
        if (problem.empty()) Stop("was refused without a reason", L"");
        return 0;
    }
    const sim::device::InstallDescription& description = package.description;
    CheckInside(description, description.installFolder, L"x");
    for (const auto& file : description.files) {
        CheckInside(description, file.folder, file.name);
        if (package.File(file.source) == nullptr) Stop("names a file the cabinet lacks", sim::Widen(file.source));
    }
    for (const auto& shortcut : description.shortcuts) {
        CheckInside(description, shortcut.folder, shortcut.name);
        CheckInside(description, shortcut.targetFolder, shortcut.targetName);
    }
    for (const auto& folder : description.madeFolders) CheckInside(description, folder, L"x");
    if (!description.setupLibrary.empty() && package.File(description.setupLibrary) == nullptr)
        Stop("names a setup library the cabinet lacks", sim::Widen(description.setupLibrary));
    return 0;
}

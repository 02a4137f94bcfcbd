// SHGetSpecialFolderPath: the shell's folders by their CSIDL number. On the
// Pocket PC and the Smartphone the shell's desktop folder is the documents
// folder, where the shell's own programs keep the person's files; the Start
// menu and its programs lie under \Windows. A folder number the stand-in does
// not know is reported as unmodelled. The subject of a fault is the folder's
// path ("\My Documents").
#include <string>

#include "sim/Device.h"
#include "sim/Text.h"

namespace {

struct SpecialFolder {
    int csidl;
    const wchar_t* path;
};

constexpr SpecialFolder kFolders[] = {
    {CSIDL_DESKTOP, L"\\My Documents"},
    {CSIDL_PERSONAL, L"\\My Documents"},
    {CSIDL_PROGRAMS, L"\\Windows\\Start Menu\\Programs"},
    {CSIDL_STARTMENU, L"\\Windows\\Start Menu"},
};

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Makes the folder and any missing folder above it.
bool MakeFolders(const std::wstring& path) {
    for (size_t slash = path.find(L'\\', 1);; slash = path.find(L'\\', slash + 1)) {
        std::wstring part = path.substr(0, slash);
        DWORD attributes = GetFileAttributesW(part.c_str());
        if (attributes == INVALID_FILE_ATTRIBUTES && !CreateDirectoryW(part.c_str(), nullptr)) return false;
        if (attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY)) return false;
        if (slash == std::wstring::npos) return true;
    }
}

}  // namespace

BOOL WINAPI SHGetSpecialFolderPath(HWND, LPWSTR path, int folder, BOOL create) {
    sim::Device& device = sim::Dev();
    if (path == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    for (const SpecialFolder& known : kFolders) {
        if (known.csidl != folder) continue;
        std::wstring text = known.path;
        if (device.faults.Fire("SHGetSpecialFolderPath", text)) return Fail(ERROR_PATH_NOT_FOUND);
        if (create && !MakeFolders(text)) return Fail(ERROR_ACCESS_DENIED);
        text.copy(path, text.size());
        path[text.size()] = 0;
        return TRUE;
    }
    device.NoteUnmodelled("SHGetSpecialFolderPath", "folder " + sim::Hex(static_cast<uint32_t>(folder), 4));
    return Fail(ERROR_INVALID_PARAMETER);
}

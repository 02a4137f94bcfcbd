// SHGetSpecialFolderPath: the device's folders by their CSIDL numbers, as a
// Windows Mobile device names them. A profile may give a folder another
// path, or one the device otherwise has none for, in its [folders] section
// by the name below (`personal = \Storage\My Documents`). The desktop is a
// folder of the shell's name space with no path of its own on these devices,
// so it is refused unless the profile gives it one; a number the stand-in
// does not know is journaled as unmodelled and refused too. The subject of a
// fault is the folder's path ("\My Documents").
#include <string>

#include "sim/Device.h"
#include "sim/Text.h"

namespace {

struct Folder {
    int csidl;
    const char* name;
    const wchar_t* path;  // null: none of its own
};

const Folder kFolders[] = {
    {CSIDL_DESKTOP, "desktop", nullptr},
    {CSIDL_PROGRAMS, "programs", L"\\Windows\\Start Menu\\Programs"},
    {CSIDL_PERSONAL, "personal", L"\\My Documents"},
    {CSIDL_FAVORITES, "favorites", L"\\Windows\\Favorites"},
    {CSIDL_STARTUP, "startup", L"\\Windows\\StartUp"},
    {CSIDL_RECENT, "recent", L"\\Windows\\Recent"},
    {CSIDL_STARTMENU, "startmenu", L"\\Windows\\Start Menu"},
    {CSIDL_MYMUSIC, "mymusic", L"\\My Documents\\My Music"},
    {CSIDL_MYVIDEO, "myvideo", L"\\My Documents\\My Videos"},
    {CSIDL_DESKTOPDIRECTORY, "desktopdirectory", L"\\Windows\\Desktop"},
    {CSIDL_FONTS, "fonts", L"\\Windows\\Fonts"},
    {CSIDL_APPDATA, "appdata", L"\\Application Data"},
    {CSIDL_WINDOWS, "windows", L"\\Windows"},
    {CSIDL_PROGRAM_FILES, "program_files", L"\\Program Files"},
    {CSIDL_MYPICTURES, "mypictures", L"\\My Documents\\My Pictures"},
};

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

// Makes the folder and the folders above it that are missing; false when
// one cannot be made or a file stands in its place.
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

BOOL WINAPI SHGetSpecialFolderPath(HWND owner, LPWSTR path, int folder, BOOL create) {
    sim::Device& device = sim::Dev();
    if (path == nullptr) return Fail(ERROR_INVALID_PARAMETER);
    path[0] = 0;
    const Folder* known = nullptr;
    for (const Folder& entry : kFolders)
        if (entry.csidl == folder) known = &entry;
    if (known == nullptr) {
        device.NoteUnmodelled("SHGetSpecialFolderPath", "folder " + sim::Hex(static_cast<DWORD>(folder), 4));
        return Fail(ERROR_INVALID_PARAMETER);
    }
    std::wstring found = known->path == nullptr ? std::wstring() : known->path;
    if (device.profile.Has("folders", known->name)) found = sim::Widen(device.profile.Get("folders", known->name));
    if (found.empty() || found.size() >= MAX_PATH) return Fail(ERROR_FILE_NOT_FOUND);
    if (device.faults.Fire("SHGetSpecialFolderPath", found)) return Fail(ERROR_PATH_NOT_FOUND);
    if (create && !MakeFolders(found)) return Fail(ERROR_ACCESS_DENIED);
    std::copy(found.begin(), found.end(), path);
    path[found.size()] = 0;
    return TRUE;
}

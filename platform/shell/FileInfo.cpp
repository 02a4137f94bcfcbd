// SHGetFileInfo with SHGFI_ICON: the icon the shell shows for a file, large
// (the device's icon size) or with SHGFI_SMALLICON small. A program file
// shows the first icon of its program's resources, or the shell's icon of a
// program when it has none; a folder, and any other file, the shell's own
// icons of them; a storage card's folder (a folder that is also temporary,
// as the device marks the cards in its root) the shell's storage card. The icon is made for the caller, counts among its GDI
// objects and is the caller's to destroy with DestroyIcon.
//
// What the shell does beyond that is not modelled: a shortcut's icon (its
// target's), the system image list (SHGFI_SYSICONINDEX), display and type
// names and attributes.
#include "device/DeviceIcons.h"
#include "kernel/Image.h"
#include "shell/ShellServices.h"
#include "sim/Device.h"
#include "sim/Text.h"

namespace sim::shell {

namespace {

constexpr UINT kModelledFlags = SHGFI_ICON | SHGFI_SMALLICON;

bool EndsWithNoCase(const std::wstring& text, const std::wstring& end) {
    return text.size() >= end.size() && SameNoCase(std::wstring_view(text).substr(text.size() - end.size()), end);
}

// The linked program a file names, or an empty text for a file that names none.
std::wstring ProgramOfFile(Device& device, const std::wstring& path) {
    std::string content, kind;
    std::wstring program;
    if (!storage::ReadWholeFile(device, path, &content) || !ParseImage(content, &kind, &program) || kind != "program")
        return L"";
    return program;
}

HICON ShellIcon(Device& device, uint16_t group, int width, int height, DWORD* error) {
    gdi::ResourceName name = gdi::ResourceName::Id(group);
    return gdi::ProgramIcon(device, Caller().id, L"shell32", &name, width, height, error);
}

HICON FileIcon(Device& device, const std::wstring& path, DWORD attributes, int width, int height, DWORD* error) {
    constexpr DWORD kCard = FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_TEMPORARY;
    if ((attributes & kCard) == kCard) return ShellIcon(device, device::kStorageCardIcon, width, height, error);
    if (attributes & FILE_ATTRIBUTE_DIRECTORY) return ShellIcon(device, device::kFolderIcon, width, height, error);
    std::wstring program = ProgramOfFile(device, path);
    if (!program.empty()) {
        HICON own = gdi::ProgramIcon(device, Caller().id, program, nullptr, width, height, error);
        if (own != nullptr) return own;
    }
    bool isProgram = !program.empty() || EndsWithNoCase(path, L".exe");
    return ShellIcon(device, isProgram ? device::kProgramFileIcon : device::kDocumentIcon, width, height, error);
}

DWORD_PTR Fail(DWORD error) {
    SetLastError(error);
    return 0;
}

}  // namespace
}  // namespace sim::shell

DWORD_PTR WINAPI SHGetFileInfo(LPCWSTR path, DWORD, SHFILEINFO* info, UINT infoSize, UINT flags) {
    using namespace sim::shell;
    sim::Device& device = sim::Dev();
    if ((flags & ~kModelledFlags) != 0 || (flags & SHGFI_ICON) == 0) {
        device.NoteUnmodelled("SHGetFileInfo", "flags " + sim::Hex(flags, 8));
        return Fail(ERROR_NOT_SUPPORTED);
    }
    if (path == nullptr || info == nullptr || infoSize < sizeof(SHFILEINFO)) return Fail(ERROR_INVALID_PARAMETER);
    std::wstring file = path;
    if (EndsWithNoCase(file, L".lnk")) {
        device.NoteUnmodelled("SHGetFileInfo", "the icon of a shortcut");
        return Fail(ERROR_NOT_SUPPORTED);
    }
    if (device.faults.Fire("SHGetFileInfo", file)) return Fail(ERROR_NOT_ENOUGH_MEMORY);
    DWORD attributes = GetFileAttributesW(path);
    if (attributes == INVALID_FILE_ATTRIBUTES) return 0;  // with GetFileAttributesW's error
    bool small = (flags & SHGFI_SMALLICON) != 0;
    int width = GetSystemMetrics(small ? SM_CXSMICON : SM_CXICON);
    int height = GetSystemMetrics(small ? SM_CYSMICON : SM_CYICON);
    DWORD error = 0;
    HICON icon = FileIcon(device, file, attributes, width, height, &error);
    if (icon == nullptr) return Fail(error);
    info->hIcon = icon;
    info->iIcon = 0;
    return 1;
}

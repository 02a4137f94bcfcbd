// Shortcut files (".lnk"). A shortcut is 8-bit text in the device's ANSI code
// page: the decimal length of its target, '#', then the target, a command line
// ("\"\Windows\calc.exe\" -x") or an alias beginning with ':' (":MSWORD")
// that the shell looks up under HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shell\Rai.
// The files are read and written through the file calls, so sharing, faults
// and the journal apply to them as to any file.
#include <string>
#include <vector>

#include "shell/ShellOpen.h"
#include "sim/Device.h"

namespace {

// Longest shortcut file read; a shortcut holds one command line.
constexpr DWORD kMostShortcutBytes = 4096;

BOOL Fail(DWORD error) {
    SetLastError(error);
    return FALSE;
}

bool ReadShortcutFile(LPCWSTR path, std::string* content) {
    HANDLE file = CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) return false;
    DWORD size = GetFileSize(file, nullptr);
    if (size > kMostShortcutBytes) size = kMostShortcutBytes;
    content->assign(size, '\0');
    DWORD read = 0;
    BOOL done = size == 0 || ReadFile(file, content->data(), size, &read, nullptr);
    DWORD error = GetLastError();
    CloseHandle(file);
    if (!done) {
        SetLastError(error);
        return false;
    }
    content->resize(read);
    return true;
}

}  // namespace

BOOL WINAPI SHGetShortcutTarget(LPWSTR shortcut, LPWSTR target, int maxChars) {
    if (shortcut == nullptr || target == nullptr || maxChars <= 0) return Fail(ERROR_INVALID_PARAMETER);
    target[0] = 0;
    std::string content;
    if (!ReadShortcutFile(shortcut, &content)) return FALSE;
    std::string bytes;
    if (!sim::shell::ShortcutTarget(content, &bytes)) return Fail(ERROR_BAD_FORMAT);
    int length = static_cast<int>(bytes.size());
    if (length + 1 > maxChars) return Fail(ERROR_INSUFFICIENT_BUFFER);
    if (MultiByteToWideChar(CP_ACP, 0, bytes.data(), length, target, maxChars) != length) return FALSE;
    target[length] = 0;
    return TRUE;
}

DWORD WINAPI SHCreateShortcut(LPWSTR shortcut, LPWSTR target) {
    if (shortcut == nullptr || target == nullptr || target[0] == 0) return Fail(ERROR_INVALID_PARAMETER);
    int length = 0;
    while (target[length] != 0) ++length;
    std::vector<char> bytes(static_cast<size_t>(length));
    if (WideCharToMultiByte(CP_ACP, 0, target, length, bytes.data(), length, nullptr, nullptr) != length) return FALSE;
    std::string content = std::to_string(length) + "#" + std::string(bytes.begin(), bytes.end());
    HANDLE file = CreateFileW(shortcut, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) return FALSE;
    DWORD written = 0;
    BOOL done = WriteFile(file, content.data(), static_cast<DWORD>(content.size()), &written, nullptr);
    DWORD error = GetLastError();
    CloseHandle(file);
    if (!done || written != content.size()) {
        SetLastError(done ? ERROR_DISK_FULL : error);
        return FALSE;
    }
    SetLastError(0);
    return TRUE;
}

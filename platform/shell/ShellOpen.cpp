/*
 * Chooses by a path's ending how to open it, and every successful way ends in LaunchImage. A
 * shortcut takes three steps: its bytes give a target, the target gives a command line, either
 * directly or through the registry, and that is split into program and arguments. The helpers only
 * return false on failure; OpenShortcut turns this into the error code.
 */
#include "shell/ShellOpen.h"

#include "device/RegistryValues.h"
#include "kernel/Image.h"
#include "sim/Device.h"
#include "sim/Text.h"

namespace sim::shell {

namespace {

// Where the shell keeps its aliases of programs: Rai\:NAME, value "1".
constexpr const wchar_t* kAliases[] = {L"SOFTWARE", L"Microsoft", L"Shell", L"Rai"};
constexpr const wchar_t* kInstaller = L"\\Windows\\wceload.exe";

bool EndsWithNoCase(const std::wstring& text, std::wstring_view end) {
    // The size test comes first because the subtraction would wrap around for a text shorter than
    // the ending.
    return text.size() >= end.size() && SameNoCase(std::wstring_view(text).substr(text.size() - end.size()), end);
}

// The command line a shortcut's target stands for: the target itself, or the
// registered command line of an alias.
bool CommandLineOf(Device& device, const std::string& target, std::string* commandLine) {
    if (target[0] != ':') {
        *commandLine = target;
        return true;
    }
    std::wstring registered;
    // The alias keeps its leading colon, which is part of the registry key's name.
    std::wstring alias = Widen(target);
    if (!device::ReadMachineString(device, {kAliases[0], kAliases[1], kAliases[2], kAliases[3], alias.c_str()}, L"1",
                                   &registered) ||
        registered.empty())
        return false;
    *commandLine = Narrow(registered);
    return true;
}

std::shared_ptr<Process> OpenShortcut(Device& device, const std::wstring& path, DWORD* error) {
    std::string content, target, commandLine, program, arguments;
    if (!storage::ReadWholeFile(device, path, &content)) {
        *error = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    if (!ShortcutTarget(content, &target)) {
        *error = ERROR_BAD_FORMAT;
        return nullptr;
    }
    // An unknown alias and a command line that cannot be split, such as one with an unclosed
    // quote, give the same error.
    if (!CommandLineOf(device, target, &commandLine) || !SplitCommandLine(commandLine, &program, &arguments)) {
        *error = ERROR_FILE_NOT_FOUND;
        return nullptr;
    }
    return LaunchImage(device, Widen(program), Widen(arguments), error);
}

}  // namespace

bool ShortcutTarget(const std::string& content, std::string* target) {
    size_t hash = content.find('#');
    // One to six digits must precede the '#', so the length is at most 999999 and the sum below
    // cannot overflow.
    if (hash == 0 || hash == std::string::npos || hash > 6) return false;
    unsigned long length = 0;
    for (size_t i = 0; i < hash; ++i) {
        if (content[i] < '0' || content[i] > '9') return false;
        length = length * 10 + static_cast<unsigned long>(content[i] - '0');
    }
    std::string rest = content.substr(hash + 1);
    size_t lineEnd = rest.find_first_of("\r\n");
    if (lineEnd != std::string::npos) rest.resize(lineEnd);
    // The length only shortens: "3#abcdef" gives "abc", and "9#abc" gives "abc" as well.
    if (rest.size() > length) rest.resize(length);
    *target = rest;
    return !rest.empty();
}

bool SplitCommandLine(const std::string& commandLine, std::string* path, std::string* arguments) {
    if (commandLine.empty()) return false;
    size_t end;
    if (commandLine[0] == '"') {
        end = commandLine.find('"', 1);
        if (end == std::string::npos) return false;
        *path = commandLine.substr(1, end - 1);
        ++end;
    } else {
        // Lowering ASCII letters one for one keeps positions equal, so an offset found here also
        // fits the original text.
        std::string lower = commandLine;
        for (char& c : lower)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        end = lower.find(".exe");
        // In "\Windows\calc.exe -x" the ending is found at 13, so the path is the first 17
        // characters and "-x" remains.
        end = end == std::string::npos ? commandLine.size() : end + 4;
        *path = commandLine.substr(0, end);
    }
    size_t start = commandLine.find_first_not_of(' ', end);
    *arguments = start == std::string::npos ? "" : commandLine.substr(start);
    return !path->empty();
}

std::shared_ptr<Process> OpenAsShell(Device& device, const std::wstring& path, const std::wstring& arguments,
                                     DWORD* error) {
    if (EndsWithNoCase(path, L".lnk")) return OpenShortcut(device, path, error);
    if (EndsWithNoCase(path, L".cab")) {
        // Read only to report an unreadable cabinet before the installer starts; the content is
        // dropped.
        std::string ignored;
        if (!storage::ReadWholeFile(device, path, &ignored)) {
            *error = ERROR_FILE_NOT_FOUND;
            return nullptr;
        }
        // The quotes keep a path with blanks together as one argument.
        return LaunchImage(device, kInstaller, L"\"" + path + L"\"", error);
    }
    return LaunchImage(device, path, arguments, error);
}

}  // namespace sim::shell

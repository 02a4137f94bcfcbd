// What the shell does with a file the person opens (a tap in the file
// explorer, a shortcut in the Start menu, an entry of \Windows\StartUp at
// boot): a program starts; a shortcut starts its target, an alias (":NAME")
// through the command line registered under
// HKEY_LOCAL_MACHINE\SOFTWARE\Microsoft\Shell\Rai\:NAME (value "1"); a cabinet
// file starts the device's installer on it (\Windows\wceload.exe "<file>").
#pragma once

#include <memory>
#include <string>

#include "MorvikPlatform.h"

namespace sim {
class Device;
struct Process;
}  // namespace sim

namespace sim::shell {

// The target text of a shortcut file's bytes (the decimal length, '#', the
// target, ending at the length or a line end); false when they are no shortcut.
bool ShortcutTarget(const std::string& content, std::string* target);
// A command line as program path and arguments: a quoted path, or a path up
// to its ".exe" (or the whole text), then the rest after blanks.
bool SplitCommandLine(const std::string& commandLine, std::string* path, std::string* arguments);

// Opens a device file as the shell does, from outside any program (the
// person, the boot). Arguments go to a program started directly. On failure
// returns null with *error the device's error code: ERROR_FILE_NOT_FOUND for
// a missing file or an unknown alias, ERROR_BAD_FORMAT for a shortcut that is
// none, and what the start of the program reports.
std::shared_ptr<Process> OpenAsShell(Device& device, const std::wstring& path, const std::wstring& arguments,
                                     DWORD* error);

}  // namespace sim::shell

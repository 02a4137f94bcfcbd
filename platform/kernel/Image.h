// Program and library images. A program file on the device is a short text
// file that names a program (or library) linked into the host binary:
//
//   MORVIK-SIM-IMAGE 1
//   program = cprog
//
// so that the file system holds real files that can be listed, copied and
// deleted, while the code that runs is the host's.
#pragma once

#include <memory>
#include <string>

#include "MorvikPlatform.h"

namespace sim {

class Device;
struct Process;

std::string ProgramImageText(const std::wstring& programName);
std::string LibraryImageText(const std::wstring& libraryName);
// Parses an image file; kind is "program" or "library".
bool ParseImage(const std::string& content, std::string* kind, std::wstring* name);
// Resolves a program path as CreateProcessW does ("\Windows\" for a bare
// name, ".exe" added when the name has no extension).
std::wstring ResolveProgramPath(const Device& device, const std::wstring& path);
// Starts the program a device file names. On failure returns null and sets
// *error to the device's error code.
std::shared_ptr<Process> LaunchImage(Device& device, const std::wstring& path, const std::wstring& arguments,
                                     DWORD* error);
// Ends every process whose program file, or a library it loaded, lay on a
// storage card that went: its code can no longer be paged in. Journaled as
// `image-lost` and a process-exit with STATUS_IN_PAGE_ERROR by=card-removed.
void EndProgramsWhoseFilesWent(Device& device);

}  // namespace sim

// The compiled resources of the linked programs: a program's .res file
// registered by the host (or resources the stand-in made itself), found for
// a process by the program its image file names, as the device's loader
// finds them in the program's file.
#pragma once

#include <string>
#include <vector>

#include "MorvikPlatform.h"
#include "gdi/ResourceFile.h"

namespace sim {
class Device;
struct Process;
}  // namespace sim

namespace sim::gdi {

// The linked program a process runs: the name its image file gives; false
// for a process whose file names none.
bool ProgramOf(Device& device, const Process& process, std::wstring* program);

// The resources registered for a program, or null when none are (nothing
// registered, or a file that could not be read: *error says which, and a
// file that could not be read is journaled as a resource-error).
const std::vector<Resource>* ProgramResourceList(Device& device, const std::wstring& program, std::string* error);

// The program of a module of the calling process: its own instance (or
// null for it). False, with the device's error code in *error, for a module
// whose resources the stand-in cannot reach (a library's are not modelled:
// `call` says so in the journal).
bool ProgramOfModule(Device& device, HINSTANCE module, const char* call, std::wstring* program, DWORD* error);
// The resources of such a module; null, with *error, when it has none.
const std::vector<Resource>* ModuleResources(Device& device, HINSTANCE module, const char* call, DWORD* error);

}  // namespace sim::gdi

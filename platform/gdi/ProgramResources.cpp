/*
 * Keeps one table of parsed resource lists, keyed by lower-cased program name, and answers lookups
 * from it. Registration fills the table, either by parsing a host file or from a ready-made list.
 * A lookup by module handle first turns the handle into a program name and then fetches that
 * name's list. Results are pointers into the table, so registering a name again replaces the
 * contents behind pointers already handed out.
 */
#include "gdi/ProgramResources.h"

#include <map>

#include "kernel/Image.h"
#include "shell/ShellServices.h"
#include "sim/Device.h"
#include "sim/Text.h"

namespace sim {

namespace {

struct ProgramResourceFile {
    std::string path;
    bool readable = false;
    std::string error;
    std::vector<gdi::Resource> resources;
};

// By lower-case program name; shared by every device, like the linked programs.
std::map<std::wstring, ProgramResourceFile>& Registered() {
    // Built on the first call, so registering works even while other static objects are still
    // being constructed.
    static std::map<std::wstring, ProgramResourceFile> files;
    return files;
}

}  // namespace

void Device::RegisterProgramResources(const std::wstring& program, const std::string& hostResPath) {
    ProgramResourceFile file;
    file.path = hostResPath;
    // A failed read is stored too, with its reason, so that a later lookup can report it instead
    // of treating the program as unregistered.
    file.readable = gdi::ReadResourceFile(hostResPath, &file.resources, &file.error);
    Registered()[LowerNoCase(program)] = std::move(file);
}

namespace gdi {

std::string ProgramResources(const std::wstring& program) {
    auto found = Registered().find(LowerNoCase(program));
    return found == Registered().end() ? std::string() : found->second.path;
}

void RegisterBuiltInResources(const std::wstring& program, std::vector<Resource> resources) {
    ProgramResourceFile file;
    file.path = "(drawn by the stand-in)";
    // Set by hand because no file is read here; ProgramResourceList returns null for an entry
    // without it.
    file.readable = true;
    file.resources = std::move(resources);
    Registered()[LowerNoCase(program)] = std::move(file);
}

bool ProgramOf(Device& device, const Process& process, std::wstring* program) {
    std::string content;
    std::string kind;
    if (!storage::ReadWholeFile(device, process.imagePath, &content)) return false;
    return ParseImage(content, &kind, program) && kind == "program";
}

const std::vector<Resource>* ProgramResourceList(Device& device, const std::wstring& program, std::string* error) {
    // Null with an empty error means nothing is registered; ModuleResources picks its error code
    // by this.
    error->clear();
    auto registered = Registered().find(LowerNoCase(program));
    if (registered == Registered().end()) return nullptr;
    const ProgramResourceFile& file = registered->second;
    if (!file.readable) {
        *error = file.error;
        device.LogAs("device", "resource-error",
                     "program=" + Quote(program) + " file=" + Quote(file.path) + " reason=" + Quote(file.error));
        return nullptr;
    }
    return &file.resources;
}

bool ProgramOfModule(Device& device, HINSTANCE module, const char* call, std::wstring* program, DWORD* error) {
    Process& caller = Caller();
    if (module == nullptr || module == caller.instance) {
        if (ProgramOf(device, caller, program)) return true;
        *error = ERROR_RESOURCE_TYPE_NOT_FOUND;
        return false;
    }
    // A module's resources are those of the linked program or library its
    // file names (a program's file is loaded as a data file for its icons).
    auto loaded = caller.modules.find(reinterpret_cast<uintptr_t>(module));
    // An entry whose reference count has dropped to 0 counts as an invalid handle, just like one
    // that was never loaded.
    if (loaded == caller.modules.end() || loaded->second.references == 0) {
        *error = ERROR_INVALID_HANDLE;
        return false;
    }
    *program = loaded->second.library;
    *error = ERROR_RESOURCE_TYPE_NOT_FOUND;
    // The code set above serves both failures below and stays in *error on success, so callers
    // should read it only after false.
    if (program->empty()) return false;
    if (Registered().count(LowerNoCase(*program)) == 0) {
        device.NoteUnmodelled(call, "resources of " + Narrow(loaded->second.name) + ", which has none here");
        return false;
    }
    return true;
}

const std::vector<Resource>* ModuleResources(Device& device, HINSTANCE module, const char* call, DWORD* error) {
    std::wstring program;
    if (!ProgramOfModule(device, module, call, &program, error)) return nullptr;
    std::string unreadable;
    const std::vector<Resource>* resources = ProgramResourceList(device, program, &unreadable);
    if (resources == nullptr) *error = unreadable.empty() ? ERROR_RESOURCE_TYPE_NOT_FOUND : ERROR_RESOURCE_DATA_NOT_FOUND;
    return resources;
}

}  // namespace gdi
}  // namespace sim

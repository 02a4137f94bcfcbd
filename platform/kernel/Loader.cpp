// The loader: libraries are device files that name a library linked into the
// host binary (see kernel/Image.h). The profile decides which exports a
// library has: "[loader] missing = coredll.dll!UnregisterFunc1, ...". A
// library with an entry point has it called at the first load of a process
// (DLL_PROCESS_ATTACH; FALSE fails the load with ERROR_DLL_INIT_FAILED) and
// at the free of its last reference (DLL_PROCESS_DETACH). A library left
// loaded when its process ends is a leak, and its entry is not called then.
// The file of a loaded library stays mapped: it cannot be replaced or deleted.
#include <sstream>

#include "kernel/Image.h"
#include "sim/Device.h"
#include "sim/Text.h"

namespace sim {

namespace {
std::wstring FileNameOf(const std::wstring& path) {
    size_t slash = path.find_last_of(L'\\');
    return slash == std::wstring::npos ? path : path.substr(slash + 1);
}

bool ExportMissing(const Device& device, const std::wstring& module, const std::string& exportName) {
    std::string wanted = Narrow(LowerNoCase(module)) + "!" + exportName;
    std::stringstream list(device.profile.Get("loader", "missing"));
    std::string item;
    while (std::getline(list, item, ',')) {
        size_t start = item.find_first_not_of(" \t");
        size_t end = item.find_last_not_of(" \t");
        if (start == std::string::npos) continue;
        item = item.substr(start, end - start + 1);
        std::wstring lowered = LowerNoCase(Widen(item));
        if (Narrow(lowered) == Narrow(LowerNoCase(Widen(wanted)))) return true;
    }
    return false;
}

HMODULE Load(LPCWSTR fileName, bool dataFile) {
    Device& device = Dev();
    Process& caller = Caller();
    if (fileName == nullptr || *fileName == 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    std::wstring path = fileName;
    if (path[0] != L'\\') path = L"\\Windows\\" + path;
    std::wstring name = FileNameOf(path);
    if (name.find(L'.') == std::wstring::npos) {
        name += L".dll";
        path += L".dll";
    }
    if (device.faults.Fire("LoadLibraryW", name)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    for (auto& [value, module] : caller.modules)
        if (module.references > 0 && SameNoCase(module.path, path)) {
            ++module.references;
            return reinterpret_cast<HMODULE>(value);
        }
    std::string content, kind;
    std::wstring library;
    if (!storage::ReadWholeFile(device, path, &content)) {
        SetLastError(ERROR_MOD_NOT_FOUND);
        return nullptr;
    }
    if (!ParseImage(content, &kind, &library) || kind != "library" || Device::FindLibrary(library) == nullptr) {
        if (!dataFile) {
            SetLastError(ERROR_BAD_EXE_FORMAT);
            return nullptr;
        }
    }
    uintptr_t value = caller.nextModule;
    caller.nextModule += 0x10000;
    LoadedModule module;
    module.name = name;
    module.path = path;
    module.library = library;
    module.dataFile = dataFile;
    module.references = 1;
    module.file = storage::MapFile(device, path);
    caller.modules[value] = module;
    HMODULE handle = reinterpret_cast<HMODULE>(value);
    const LibraryImage* image = dataFile ? nullptr : Device::FindLibrary(library);
    if (image != nullptr && image->entry != nullptr && !image->entry(handle, DLL_PROCESS_ATTACH, nullptr)) {
        caller.modules.erase(value);
        SetLastError(ERROR_DLL_INIT_FAILED);
        return nullptr;
    }
    return handle;
}
}  // namespace
}  // namespace sim

using sim::Caller;
using sim::Dev;

HMODULE WINAPI LoadLibraryW(LPCWSTR fileName) { return sim::Load(fileName, false); }

HMODULE WINAPI LoadLibraryExW(LPCWSTR fileName, HANDLE, DWORD flags) {
    if (flags & ~static_cast<DWORD>(LOAD_LIBRARY_AS_DATAFILE | DONT_RESOLVE_DLL_REFERENCES))
        Dev().NoteUnmodelled("LoadLibraryExW", "flags " + sim::Hex(flags));
    return sim::Load(fileName, (flags & LOAD_LIBRARY_AS_DATAFILE) != 0);
}

FARPROC WINAPI GetProcAddressW(HMODULE module, LPCWSTR procName) {
    sim::Device& device = Dev();
    sim::Process& caller = Caller();
    auto found = caller.modules.find(reinterpret_cast<uintptr_t>(module));
    if (found == caller.modules.end() || found->second.references == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return nullptr;
    }
    const sim::LoadedModule& loaded = found->second;
    const sim::LibraryImage* image = sim::Device::FindLibrary(loaded.library);
    if (loaded.dataFile || image == nullptr) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    bool byOrdinal = IS_INTRESOURCE(procName);
    int ordinal = byOrdinal ? static_cast<int>(reinterpret_cast<uintptr_t>(procName)) : 0;
    std::string name = byOrdinal ? "#" + std::to_string(ordinal) : sim::Narrow(procName);
    if (device.faults.Fire("GetProcAddressW", sim::Narrow(loaded.name) + "!" + name) ||
        sim::ExportMissing(device, loaded.name, name)) {
        SetLastError(ERROR_PROC_NOT_FOUND);
        return nullptr;
    }
    for (const sim::LibraryExport& entry : image->exports) {
        if (byOrdinal ? entry.ordinal == ordinal : entry.name == name) return entry.function;
    }
    SetLastError(ERROR_PROC_NOT_FOUND);
    return nullptr;
}

BOOL WINAPI FreeLibrary(HMODULE module) {
    sim::Process& caller = Caller();
    auto found = caller.modules.find(reinterpret_cast<uintptr_t>(module));
    if (found == caller.modules.end() || found->second.references == 0) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    if (--found->second.references > 0) return TRUE;
    const sim::LibraryImage* image =
        found->second.dataFile ? nullptr : sim::Device::FindLibrary(found->second.library);
    if (image != nullptr && image->entry != nullptr) image->entry(module, DLL_PROCESS_DETACH, nullptr);
    // The entry may have loaded or freed other libraries: look the module up again.
    caller.modules.erase(reinterpret_cast<uintptr_t>(module));
    return TRUE;
}

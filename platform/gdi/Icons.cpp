// Icons from a program's resources. On the device LoadIconW reads the icon
// group from the program's file; here a linked program's compiled resources
// (.res) are registered by the host, and LoadIconW of the process's own
// instance reads them; so does LoadImageW of a module the process loaded (a
// program loaded as a data file for its icons), by the program its file names. Every loaded icon is a GDI object of its process until
// DestroyIcon; one still held when the process ends is a leak.
#include <cstdlib>
#include <map>

#include "device/DeviceIcons.h"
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
    static std::map<std::wstring, ProgramResourceFile> files;
    return files;
}

// The linked program a process runs: the name its image file gives.
bool ProgramOf(Device& device, const Process& process, std::wstring* program) {
    std::string content;
    std::string kind;
    if (!storage::ReadWholeFile(device, process.imagePath, &content)) return false;
    return ParseImage(content, &kind, program) && kind == "program";
}

HICON Fail(DWORD error) {
    SetLastError(error);
    return nullptr;
}

// The registered resources of a linked program; null with *error set when
// it has none or its file cannot be read (journaled).
const ProgramResourceFile* ReadableFile(Device& device, const std::wstring& program, DWORD* error) {
    *error = ERROR_RESOURCE_TYPE_NOT_FOUND;
    auto registered = Registered().find(LowerNoCase(program));
    if (registered == Registered().end()) return nullptr;
    const ProgramResourceFile& file = registered->second;
    if (!file.readable) {
        device.LogAs("device", "resource-error",
                     "program=" + Quote(program) + " file=" + Quote(file.path) + " reason=" + Quote(file.error));
        *error = ERROR_RESOURCE_DATA_NOT_FOUND;
        return nullptr;
    }
    return &file;
}

// The linked program whose resources a resource call's instance names: the
// caller's own, or that of a module the caller loaded (a program's file is
// loaded as a data file for its icons). 0, or the error.
DWORD ModuleProgram(Device& device, const Process& caller, HINSTANCE instance, const char* call, const char* what,
                    std::wstring* program) {
    if (instance == caller.instance) return ProgramOf(device, caller, program) ? 0 : ERROR_RESOURCE_TYPE_NOT_FOUND;
    auto module = caller.modules.find(reinterpret_cast<uintptr_t>(instance));
    if (module == caller.modules.end() || module->second.references == 0) return ERROR_INVALID_HANDLE;
    *program = module->second.library;
    if (program->empty()) return ERROR_RESOURCE_TYPE_NOT_FOUND;
    if (Registered().count(LowerNoCase(*program)) == 0) {
        device.NoteUnmodelled(call, std::string(what) + " of " + Narrow(module->second.name) + ", which has no resources here");
        return ERROR_RESOURCE_TYPE_NOT_FOUND;
    }
    return 0;
}

std::string NameText(const gdi::ResourceName& name) {
    return name.numeric ? std::to_string(name.id) : Narrow(name.text);
}

// The image the device draws at its icon size: the nearest size, then the
// most colours.
const gdi::IconImage& ChooseImage(const std::vector<gdi::IconImage>& images, int width, int height) {
    const gdi::IconImage* best = &images.front();
    auto distance = [&](const gdi::IconImage& image) { return std::abs(image.width - width) + std::abs(image.height - height); };
    for (const gdi::IconImage& image : images) {
        int d = distance(image), b = distance(*best);
        if (d < b || (d == b && image.bitCount > best->bitCount)) best = &image;
    }
    return *best;
}

// The icon group the device's loader lists first: its resource directory
// holds the named entries first, by name without regard to case, then the
// numbered ones by number.
const gdi::ResourceName* FirstIconGroup(const std::vector<gdi::Resource>& resources) {
    const gdi::ResourceName* first = nullptr;
    auto before = [](const gdi::ResourceName& a, const gdi::ResourceName& b) {
        if (a.numeric != b.numeric) return !a.numeric;
        return a.numeric ? a.id < b.id : LowerNoCase(a.text) < LowerNoCase(b.text);
    };
    for (const gdi::Resource& resource : resources)
        if (resource.type.numeric && resource.type.id == gdi::kResourceGroupIcon &&
            (first == nullptr || before(resource.name, *first)))
            first = &resource.name;
    return first;
}

// The system's icons are shared: one icon of no process for each size asked
// for, never destroyed and never a leak.
HICON SystemIcon(Device& device, const char* call, const gdi::ResourceName& group, int width, int height) {
    if (device.faults.Fire(call, NameText(group))) return Fail(ERROR_NOT_ENOUGH_MEMORY);
    for (const auto& [value, icon] : Services(device).icons)
        if (icon.owner == 0 && icon.program == device::kSystemIcons && icon.group.numeric && group.numeric &&
            icon.group.id == group.id && icon.image.width == width && icon.image.height == height)
            return reinterpret_cast<HICON>(value);
    DWORD error = 0;
    HICON icon = gdi::ProgramIcon(device, 0, device::kSystemIcons, &group, width, height, &error);
    if (icon == nullptr) device.NoteUnmodelled(call, "system icon " + NameText(group));
    return icon != nullptr ? icon : Fail(ERROR_RESOURCE_NAME_NOT_FOUND);
}

}  // namespace

void Device::RegisterProgramResources(const std::wstring& program, const std::string& hostResPath) {
    ProgramResourceFile file;
    file.path = hostResPath;
    file.readable = gdi::ReadResourceFile(hostResPath, &file.resources, &file.error);
    Registered()[LowerNoCase(program)] = std::move(file);
}

namespace gdi {

std::string ProgramResources(const std::wstring& program) {
    auto found = Registered().find(LowerNoCase(program));
    return found == Registered().end() ? std::string() : found->second.path;
}

const IconObject* FindIcon(Device& device, HICON icon) {
    auto& icons = Services(device).icons;
    auto found = icons.find(reinterpret_cast<uintptr_t>(icon));
    return found == icons.end() ? nullptr : &found->second;
}

int IconsHeldBy(Device& device, DWORD processId) {
    int count = 0;
    for (auto& [value, icon] : Services(device).icons)
        if (icon.owner == processId) ++count;
    return count;
}

int ReleaseIconsOf(Device& device, DWORD processId) {
    auto& icons = Services(device).icons;
    int count = 0;
    for (auto it = icons.begin(); it != icons.end();) {
        if (it->second.owner == processId) {
            it = icons.erase(it);
            ++count;
        } else {
            ++it;
        }
    }
    return count;
}

}  // namespace gdi
}  // namespace sim

namespace sim::gdi {

// An icon of the calling program's resources, with the image nearest to the size asked for.
HICON LoadIconSized(const char* call, HINSTANCE instance, LPCWSTR name, int width, int height) {
    Device& device = Dev();
    Process& caller = Caller();
    gdi::ResourceName group = IS_INTRESOURCE(name)
                                  ? gdi::ResourceName::Id(static_cast<uint16_t>(reinterpret_cast<uintptr_t>(name)))
                                  : gdi::ResourceName::Text(name);
    if (instance == nullptr) return SystemIcon(device, call, group, width, height);
    std::wstring program;
    if (DWORD error = ModuleProgram(device, caller, instance, call, "icons", &program)) return Fail(error);
    if (device.faults.Fire(call, NameText(group))) return Fail(ERROR_NOT_ENOUGH_MEMORY);
    DWORD error = 0;
    HICON icon = ProgramIcon(device, caller.id, program, &group, width, height, &error);
    return icon != nullptr ? icon : Fail(error);
}

const std::vector<Resource>* CallerResources(HINSTANCE instance, const char* call, const char* what, DWORD* error) {
    Device& device = Dev();
    Process& caller = Caller();
    std::wstring program;
    if ((*error = ModuleProgram(device, caller, instance, call, what, &program)) != 0) return nullptr;
    const ProgramResourceFile* file = ReadableFile(device, program, error);
    return file == nullptr ? nullptr : &file->resources;
}

void RegisterBuiltInResources(const std::wstring& program, std::vector<Resource> resources) {
    ProgramResourceFile file;
    file.path = "(drawn by the stand-in)";
    file.readable = true;
    file.resources = std::move(resources);
    Registered()[LowerNoCase(program)] = std::move(file);
}

HICON ProgramIcon(Device& device, DWORD owner, const std::wstring& program, const ResourceName* group, int width,
                  int height, DWORD* error) {
    const ProgramResourceFile* readable = ReadableFile(device, program, error);
    if (readable == nullptr) return nullptr;
    const ProgramResourceFile& file = *readable;
    if (group == nullptr && (group = FirstIconGroup(file.resources)) == nullptr) return nullptr;
    std::vector<IconImage> images;
    bool found = false;
    std::string reason;
    if (!IconGroup(file.resources, *group, &images, &found, &reason)) {
        *error = ERROR_RESOURCE_NAME_NOT_FOUND;
        if (!found) return nullptr;
        device.LogAs("device", "resource-error",
                     "program=" + Quote(program) + " icon=" + NameText(*group) + " reason=" + Quote(reason));
        *error = ERROR_RESOURCE_DATA_NOT_FOUND;
        return nullptr;
    }
    IconObject icon;
    icon.owner = owner;
    icon.program = program;
    icon.group = *group;
    icon.image = ChooseImage(images, width, height);
    ShellServices& services = Services(device);
    uintptr_t value = services.nextIcon;
    services.nextIcon += 4;
    services.icons[value] = std::move(icon);
    return reinterpret_cast<HICON>(value);
}

}  // namespace sim::gdi

HICON WINAPI LoadIconW(HINSTANCE instance, LPCWSTR name) {
    return sim::gdi::LoadIconSized("LoadIconW", instance, name, GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON));
}

// Icons of the program's resources at the size asked for (the device's icon
// size for 0); bitmaps and cursors are not modelled yet.
HANDLE WINAPI LoadImageW(HINSTANCE instance, LPCWSTR name, UINT type, int width, int height, UINT flags) {
    if (type != IMAGE_ICON) {
        sim::Dev().NoteUnmodelled("LoadImageW", "image type " + std::to_string(type));
        SetLastError(ERROR_NOT_SUPPORTED);
        return nullptr;
    }
    if (flags & ~(LR_DEFAULTCOLOR | LR_DEFAULTSIZE)) sim::Dev().NoteUnmodelled("LoadImageW", "flags " + sim::Hex(flags, 8));
    if (width == 0) width = GetSystemMetrics(SM_CXICON);
    if (height == 0) height = GetSystemMetrics(SM_CYICON);
    return sim::gdi::LoadIconSized("LoadImageW", instance, name, width, height);
}

BOOL WINAPI DestroyIcon(HICON icon) {
    using namespace sim;
    auto& icons = Services(Dev()).icons;
    auto found = icons.find(reinterpret_cast<uintptr_t>(icon));
    // An icon is destroyed by the process that holds it.
    if (found == icons.end() || found->second.owner != Caller().id) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    icons.erase(found);
    return TRUE;
}

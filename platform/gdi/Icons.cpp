// Icons from a program's resources. On the device LoadIconW reads the icon
// group from the program's file; here a linked program's compiled resources
// (.res) are registered by the host, and LoadIconW of the process's own
// instance reads them. Every loaded icon is a GDI object of its process until
// DestroyIcon; one still held when the process ends is a leak.
#include <cstdlib>
#include <map>

#include "device/DeviceIcons.h"
#include "gdi/ProgramResources.h"
#include "kernel/Image.h"
#include "shell/ShellServices.h"
#include "sim/Device.h"
#include "sim/Text.h"

namespace sim {

namespace {

HICON Fail(DWORD error) {
    SetLastError(error);
    return nullptr;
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

namespace gdi {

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
    gdi::ResourceName group = gdi::ResourceName::OfArgument(name);
    if (instance == nullptr) return SystemIcon(device, call, group, width, height);
    std::wstring program;
    DWORD error = 0;
    if (!ProgramOfModule(device, instance, call, &program, &error)) return Fail(error);
    if (device.faults.Fire(call, NameText(group))) return Fail(ERROR_NOT_ENOUGH_MEMORY);
    HICON icon = ProgramIcon(device, caller.id, program, &group, width, height, &error);
    return icon != nullptr ? icon : Fail(error);
}

HICON ProgramIcon(Device& device, DWORD owner, const std::wstring& program, const ResourceName* group, int width,
                  int height, DWORD* error) {
    *error = ERROR_RESOURCE_TYPE_NOT_FOUND;
    std::string unreadable;
    const std::vector<Resource>* resources = ProgramResourceList(device, program, &unreadable);
    if (resources == nullptr) {
        if (!unreadable.empty()) *error = ERROR_RESOURCE_DATA_NOT_FOUND;
        return nullptr;
    }
    if (group == nullptr && (group = FirstIconGroup(*resources)) == nullptr) return nullptr;
    std::vector<IconImage> images;
    bool found = false;
    std::string reason;
    if (!IconGroup(*resources, *group, &images, &found, &reason)) {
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

// The device's GDI objects: the table by handle, the calling process's view
// of it, the screen's framebuffer and what a process leaves behind.
#include "gdi/GdiState.h"

#include "device/DeviceInfo.h"
#include "device/DisplayState.h"
#include "gdi/StockObjects.h"
#include "shell/ShellServices.h"
#include "sim/Device.h"

namespace sim::gdi {

GdiState& State(Device& device) {
    // The display's state is made anew at every boot, and the drawing's with it.
    DisplayState& display = device::Display(device);
    if (!display.drawing) {
        auto state = std::make_shared<GdiState>();
        std::string format = device.profile.Get("screen", "pixel_format", "rgb565");
        // A format other than rgb565 is only journaled; the drawing goes on with 16 bits per
        // pixel.
        if (format != "rgb565")
            device.LogAs("device", "profile-error", "section=screen key=pixel_format value=" + Quote(format));
        // Filled through the local state, because display.drawing is still null here: a call of
        // State(device) from inside would start a second one.
        AddStockObjects(device, *state);
        display.drawing = state;
    }
    return *display.drawing;
}

Surface& Screen(Device& device) {
    GdiState& state = State(device);
    device::ScreenSize size = device::Screen(device);
    // Compared on each call, so a turn from 240x320 to 320x240 replaces the surface. The old
    // pixels are not carried over, and a reference taken earlier must not be kept across the turn.
    if (!state.screen || state.screen->width != size.width || state.screen->height != size.height)
        state.screen = Surface::Make(size.width, size.height, 16);
    return *state.screen;
}

GdiObject* Find(Device& device, HGDIOBJ handle) {
    GdiState& state = State(device);
    auto found = state.objects.find(reinterpret_cast<uintptr_t>(handle));
    if (found == state.objects.end()) return nullptr;
    GdiObject& object = found->second;
    Process* caller = device.CurrentProcess();
    // Another process's handle looks just like an unknown one. With no process running, only the
    // system's objects are found.
    if (!object.System() && (caller == nullptr || caller->id != object.owner)) return nullptr;
    return &object;
}

HGDIOBJ Add(Device& device, GdiObject object) {
    GdiState& state = State(device);
    // Overwrites whatever owner the passed object carried.
    object.owner = Caller().id;
    uintptr_t value = state.nextHandle;
    // Numbers only rise, 0x20000004 then 0x20000008, so a released handle is not soon given to a
    // new object.
    state.nextHandle += 4;
    state.objects.emplace(value, std::move(object));
    return reinterpret_cast<HGDIOBJ>(value);
}

Surface& TargetOf(Device& device, DcRecord& dc) {
    if (dc.kind == DcKind::Screen) return Screen(device);
    // Looked up as the calling process, so a memory DC passed here must be the caller's and have a
    // bitmap selected.
    auto* bitmap = FindAs<BitmapObject>(device, dc.bitmap);
    return *bitmap->surface;
}

std::string HandleText(const void* handle) { return Hex(reinterpret_cast<uintptr_t>(handle), 8); }

void Misuse(Device& device, const std::string& call, const std::string& details) {
    device.Log("gdi-misuse", "call=" + call + " " + details);
}

int ObjectsHeldBy(Device& device, DWORD processId) {
    int count = 0;
    for (auto& [value, object] : State(device).objects)
        if (object.owner == processId) ++count;
    return count;
}

int ReleaseObjectsOf(Device& device, DWORD processId) {
    auto& objects = State(device).objects;
    int count = 0;
    for (auto it = objects.begin(); it != objects.end();) {
        if (it->second.owner == processId) {
            // Goes by owner alone, whatever the selections count says; erase hands back the next
            // entry, so the loop does not step again.
            it = objects.erase(it);
            ++count;
        } else {
            ++it;
        }
    }
    return count;
}

void OnProcessEnd(Device& device, Process& process, LeakReport& leaks) {
    // Icons live in the shell services' table, not in State's, so both tables are emptied of the
    // process and the sum is added to the report.
    leaks.gdiObjects += ReleaseIconsOf(device, process.id) + ReleaseObjectsOf(device, process.id);
}

const Surface* BitmapSurface(Device& device, HBITMAP handle) {
    auto& objects = State(device).objects;
    // Searches the table directly instead of through Find, so the owner does not matter and no
    // process need be running.
    auto found = objects.find(reinterpret_cast<uintptr_t>(handle));
    if (found == objects.end()) return nullptr;
    auto* bitmap = std::get_if<BitmapObject>(&found->second.payload);
    return bitmap ? bitmap->surface.get() : nullptr;
}

}  // namespace sim::gdi

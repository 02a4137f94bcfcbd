// Device contexts: the screen's (GetDC(NULL)) and a window's (gdi/WindowDc.cpp),
// memory DCs, their release and
// the device's capabilities. A DC is a GDI object of the process that got it.
#include "device/DeviceInfo.h"
#include "gdi/GdiState.h"
#include "gdi/Painter.h"
#include "gdi/StockObjects.h"
#include "gdi/WindowDc.h"
#include "sim/Device.h"
#include "user/UserState.h"

namespace sim::gdi {

// Creates and ends device contexts and answers questions about the device behind them. NewDc fills
// a record with stock objects, plus the default bitmap for a memory DC, and stores it as a GDI
// object whose handle the program gets. The kind decides the way out: ReleaseDC takes the DCs that
// are not memory DCs, DeleteDC only memory DCs. Both end in ReleaseDcObject, which undoes the
// selections before it erases the record.
HDC NewDc(Device& device, DcKind kind, HWND window) {
    DcRecord dc;
    dc.kind = kind;
    dc.window = window;
    dc.pen = StockHandle(BLACK_PEN);
    dc.brush = StockHandle(WHITE_BRUSH);
    dc.font = StockHandle(SYSTEM_FONT);
    dc.bitmap = kind == DcKind::Memory ? reinterpret_cast<HGDIOBJ>(kDefaultBitmap) : nullptr;
    GdiObject object;
    object.payload = std::move(dc);
    return static_cast<HDC>(Add(device, std::move(object)));
}

// The handle must be that of a live DC, since the lookup is used unchecked; ReleaseDC and DeleteDC
// make sure of it first.
void ReleaseDcObject(Device& device, HDC handle) {
    DcRecord& dc = *FindAs<DcRecord>(device, handle);
    for (HGDIOBJ selected : {dc.pen, dc.brush, dc.font, dc.bitmap}) {
        GdiObject* object = Find(device, selected);
        // Stock objects carry no selection count to lower, and a DC that is not a memory DC starts
        // with no bitmap.
        if (object == nullptr || object->System()) continue;
        --object->selections;
        // Otherwise the bitmap would go on naming a DC that is about to disappear.
        if (auto* bitmap = std::get_if<BitmapObject>(&object->payload)) bitmap->selectedInto = nullptr;
    }
    // Has to be last, because dc refers into the object erased here.
    State(device).objects.erase(reinterpret_cast<uintptr_t>(handle));
}

// False both for other kinds of DC and for a handle that is no DC.
bool IsScreenDc(Device& device, HDC handle) {
    DcRecord* dc = FindAs<DcRecord>(device, handle);
    return dc != nullptr && dc->kind == DcKind::Screen;
}

}  // namespace sim::gdi

using namespace sim::gdi;

HDC WINAPI GetDC(HWND window) {
    sim::Device& device = sim::Dev();
    if (window != nullptr && sim::user::FindWindowRecord(window) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (device.faults.Fire("GetDC", window == nullptr ? "screen" : "window")) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return nullptr;
    }
    if (window != nullptr) return NewWindowDc(device, window, false);
    return NewDc(device, DcKind::Screen, nullptr);
}

int WINAPI ReleaseDC(HWND window, HDC handle) {
    sim::Device& device = sim::Dev();
    DcRecord* dc = FindAs<DcRecord>(device, handle);
    if (dc == nullptr || dc->kind == DcKind::Memory) return 0;
    // A screen DC has a null window, so it must be released with null. After a mismatch the DC
    // stays alive and can still be released properly.
    if (dc->window != window) {
        Misuse(device, "ReleaseDC", "dc=" + HandleText(handle) + " window=" + HandleText(window) +
                                        " dc-window=" + HandleText(dc->window));
        return 0;
    }
    ReleaseDcObject(device, handle);
    return 1;
}

HDC WINAPI CreateCompatibleDC(HDC handle) {
    sim::Device& device = sim::Dev();
    // Null is allowed and asks for a DC compatible with the screen; any other handle must be a DC.
    if (handle != nullptr && DcOf(device, handle) == nullptr) return nullptr;
    if (Refused(device, "CreateCompatibleDC", "*")) return nullptr;
    return NewDc(device, DcKind::Memory, nullptr);
}

BOOL WINAPI DeleteDC(HDC handle) {
    sim::Device& device = sim::Dev();
    DcRecord* dc = DcOf(device, handle);
    if (dc == nullptr) return FALSE;
    // The refused DC is left intact, so ReleaseDC still works on it.
    if (dc->kind != DcKind::Memory) {
        Misuse(device, "DeleteDC", "dc=" + HandleText(handle) + " reason=from-GetDC");
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    ReleaseDcObject(device, handle);
    return TRUE;
}

int WINAPI GetDeviceCaps(HDC handle, int index) {
    sim::Device& device = sim::Dev();
    // The handle is only checked. The answers describe the device, so a memory DC with a
    // monochrome bitmap also reports the device's depth.
    if (DcOf(device, handle) == nullptr) return 0;
    sim::device::ScreenSize screen = sim::device::Screen(device);
    int dpi = sim::device::Dpi(device);
    switch (index) {
        case LOGPIXELSX:
        case LOGPIXELSY: return dpi;
        case BITSPIXEL: return State(device).bitsPerPixel;
        case PLANES: return 1;
        case HORZRES: return screen.width;
        case VERTRES: return screen.height;
        // Millimetres from pixels at 25.4 to the inch, rounded by adding half the divisor: 240
        // pixels at 96 dpi give (60960 + 480) / 960 = 64.
        case HORZSIZE: return (screen.width * 254 + dpi * 5) / (dpi * 10);
        case VERTSIZE: return (screen.height * 254 + dpi * 5) / (dpi * 10);
        case NUMCOLORS: return -1;
        case TECHNOLOGY: return DT_RASDISPLAY;
        case RASTERCAPS: return RC_BITBLT | RC_STRETCHBLT;
        default:
            device.NoteUnmodelled("GetDeviceCaps", std::to_string(index));
            return 0;
    }
}

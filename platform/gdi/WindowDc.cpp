/*
 * Makes window DCs and keeps their origin and reach in step with the window. Both kinds are built
 * by one helper, which stores the flags and the region first and then calls RefreshWindowDc, since
 * that reads them to work out where the DC lies and what it may touch. GetWindowDC checks its
 * window before it asks for a whole-window DC.
 */
#include "gdi/WindowDc.h"

#include "gdi/RectList.h"
#include "sim/Device.h"
#include "user/Painting.h"

namespace sim::gdi {

namespace {

HDC MakeWindowDc(Device& device, HWND window, bool wholeWindow, bool painting, const RectList& region) {
    HDC handle = NewDc(device, DcKind::Screen, window);
    DcRecord& dc = *FindAs<DcRecord>(device, handle);
    dc.wholeWindow = wholeWindow;
    dc.painting = painting;
    dc.paintRegion = region;
    RefreshWindowDc(device, dc);
    return handle;
}

}  // namespace

HDC NewWindowDc(Device& device, HWND window, bool wholeWindow) {
    return MakeWindowDc(device, window, wholeWindow, false, {});
}

HDC NewPaintDc(Device& device, HWND window, const std::vector<RECT>& region) {
    return MakeWindowDc(device, window, false, true, region);
}

void ReleasePaintDc(Device& device, HWND window, HDC handle) {
    DcRecord* dc = FindAs<DcRecord>(device, handle);
    if (dc == nullptr || !dc->painting || dc->window != window) return;
    ReleaseDcObject(device, handle);
}

void RefreshWindowDc(Device& device, DcRecord& dc) {
    dc.clipped = true;
    Window* window = user::FindWindowRecord(dc.window);
    if (window == nullptr) {
        // With clipped set, an empty list leaves nothing to draw on once the window is gone.
        dc.visible.clear();
        return;
    }
    POINT client = user::ClientOrigin(*window);
    RECT place = user::ScreenRect(*window);
    dc.origin = dc.wholeWindow ? POINT{place.left, place.top} : client;
    RectList visible = user::VisibleRegion(*window, !dc.wholeWindow);
    // The paint region stays in client coordinates and is moved at each refresh, so it follows the
    // window: with the client origin at (10, 40), {0, 0, 20, 20} becomes {10, 40, 30, 60}.
    if (dc.painting) visible = Clip(visible, Offset(dc.paintRegion, client.x, client.y));
    dc.visible = std::move(visible);
}

}  // namespace sim::gdi

HDC WINAPI GetWindowDC(HWND window) {
    sim::Device& device = sim::Dev();
    if (window == nullptr) return GetDC(nullptr);
    if (sim::user::FindWindowRecord(window) == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    if (sim::gdi::Refused(device, "GetWindowDC", "window")) return nullptr;
    return sim::gdi::NewWindowDc(device, window, true);
}

// Invalidation after the windows changed places: each window gets what it
// can see now and could not see before. Comparing pictures of the whole
// screen before and after keeps every caller (show, hide, move, size, raise,
// destroy) to one line, and windows are few enough for that to stay cheap.
#include "gdi/RectList.h"
#include "sim/Device.h"
#include "user/Painting.h"
#include "user/UserInternal.h"

namespace sim::user {

namespace {

bool Painted(const Window& window) { return window.thread != nullptr && (window.style & WS_VISIBLE); }

bool SamePlace(const RECT& a, const RECT& b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// The window paints again what it shows of `parts` (screen coordinates):
// its frame where they reach it, its client area with erase.
void Expose(Window& window, const gdi::RectList& parts) {
    POINT origin = ClientOrigin(window);
    RECT client = ClientRect(window);
    if (!gdi::Subtract(parts, gdi::Offset({client}, origin.x, origin.y)).empty()) InvalidateFrame(window);
    Invalidate(window, gdi::Offset(parts, -origin.x, -origin.y), true);
}

// The windows that paint, as handles: the table may change while they are invalidated.
std::vector<HWND> PaintedWindows() {
    std::vector<HWND> handles;
    for (auto& [value, window] : State().windows)
        if (Painted(*window)) handles.push_back(window->handle);
    return handles;
}

}  // namespace

void ExposeScreenArea(const RECT& area) {
    for (HWND handle : PaintedWindows()) {
        Window* window = FindWindowRecord(handle);
        if (window == nullptr || !Painted(*window)) continue;
        gdi::RectList seen = gdi::Clip(VisibleRegion(*window, false), area);
        if (!seen.empty()) Expose(*window, seen);
    }
}

ExposureGuard::ExposureGuard(bool active) : active_(active && Device::Current() != nullptr && Dev().user) {
    if (!active_) return;
    for (auto& [value, window] : State().windows)
        if (Painted(*window)) before_[window->handle] = Seen{ScreenRect(*window), VisibleRegion(*window, false)};
}

ExposureGuard::~ExposureGuard() {
    if (!active_) return;
    for (HWND handle : PaintedWindows()) {
        Window* window = FindWindowRecord(handle);
        if (window == nullptr || !Painted(*window)) continue;
        gdi::RectList now = VisibleRegion(*window, false);
        if (now.empty()) continue;
        RECT place = ScreenRect(*window);
        auto seen = before_.find(handle);
        gdi::RectList gained = now;
        if (seen != before_.end() && SamePlace(seen->second.place, place)) gained = gdi::Subtract(now, seen->second.region);
        if (!gained.empty()) Expose(*window, gained);
    }
}

}  // namespace sim::user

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

}  // namespace

ExposureGuard::ExposureGuard(bool active) : active_(active && Device::Current() != nullptr && Dev().user) {
    if (!active_) return;
    for (auto& [value, window] : State().windows)
        if (Painted(*window)) before_[window->handle] = Seen{ScreenRect(*window), VisibleRegion(*window, false)};
}

ExposureGuard::~ExposureGuard() {
    if (!active_) return;
    std::vector<HWND> handles;
    for (auto& [value, window] : State().windows)
        if (Painted(*window)) handles.push_back(window->handle);
    for (HWND handle : handles) {
        Window* window = FindWindowRecord(handle);
        if (window == nullptr || !Painted(*window)) continue;
        gdi::RectList now = VisibleRegion(*window, false);
        if (now.empty()) continue;
        RECT place = ScreenRect(*window);
        auto seen = before_.find(handle);
        gdi::RectList gained = now;
        if (seen != before_.end() && SamePlace(seen->second.place, place)) gained = gdi::Subtract(now, seen->second.region);
        if (gained.empty()) continue;
        POINT origin = ClientOrigin(*window);
        RECT client = ClientRect(*window);
        if (!gdi::Subtract(gained, gdi::Offset({client}, origin.x, origin.y)).empty()) InvalidateFrame(*window);
        Invalidate(*window, gdi::Offset(gained, -origin.x, -origin.y), true);
    }
}

}  // namespace sim::user

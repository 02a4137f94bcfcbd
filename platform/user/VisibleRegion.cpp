// What of a window can be seen. On the device a window's drawing never
// reaches its children or the siblings above it: clipping of children and
// siblings always applies, whatever the styles say. A transparent window (a
// group box) is the one exception: the windows it lies over show through it.
#include "device/DeviceInfo.h"
#include "gdi/RectList.h"
#include "sim/Device.h"
#include "user/Painting.h"
#include "user/UserInternal.h"

namespace sim::user {

namespace {

bool Shown(HWND handle) {
    Window* window = FindWindowRecord(handle);
    return window != nullptr && (window->style & WS_VISIBLE);
}

bool Covers(HWND handle) {
    Window* window = FindWindowRecord(handle);
    return window != nullptr && (window->style & WS_VISIBLE) && !window->transparent;
}

RECT ClientOnScreen(const Window& window) {
    POINT origin = ClientOrigin(window);
    RECT client = ClientRect(window);
    return RECT{origin.x, origin.y, origin.x + client.right, origin.y + client.bottom};
}

// Takes away the shown windows that come before `self` in its sibling list.
void CutSiblingsAbove(Window& self, gdi::RectList& region) {
    for (HWND sibling : SiblingsOf(self)) {
        if (sibling == self.handle) return;
        if (Covers(sibling)) region = gdi::Subtract(region, ScreenRect(*FindWindowRecord(sibling)));
    }
}

}  // namespace

std::vector<RECT> VisibleRegion(const Window& window, bool clientOnly) {
    if (!IsWindowVisible(window.handle)) return {};
    device::ScreenSize screen = device::Screen(Dev());
    gdi::RectList region = {gdi::Intersection(clientOnly ? ClientOnScreen(window) : ScreenRect(window),
                                              RECT{0, 0, screen.width, screen.height})};
    if (gdi::IsEmptyRect(region.front())) return {};
    for (HWND child : window.children)
        if (Covers(child)) region = gdi::Subtract(region, ScreenRect(*FindWindowRecord(child)));
    Window* level = FindWindowRecord(window.handle);
    while (level != nullptr && !region.empty()) {
        CutSiblingsAbove(*level, region);
        if (level->parent == nullptr) break;
        level = FindWindowRecord(level->parent);
        if (level != nullptr) region = gdi::Clip(region, ClientOnScreen(*level));
    }
    return region;
}

}  // namespace sim::user

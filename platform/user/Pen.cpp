// The pen: each touch, move and lift is a mouse message (WM_LBUTTONDOWN,
// WM_MOUSEMOVE, WM_LBUTTONUP) queued for the window that holds the capture,
// else for the topmost visible, enabled window under the pen, descending into
// its children; lParam is the point in that window's client coordinates
// (negative to the left of or above it, as a captured pen may be). A touch on
// a top-level window that is not in front brings it to the front first, as the
// device's shell does for a tap. A second touch on a window whose class has
// CS_DBLCLKS, within the double-tap time and a few pixels of the first, comes
// as WM_LBUTTONDBLCLK.
#include <cstdlib>

#include "device/DisplayState.h"
#include "sim/Device.h"
#include "user/UserInternal.h"
#include "user/UserState.h"

namespace sim::user {

namespace {

bool Contains(const RECT& rect, int x, int y) {
    return x >= rect.left && x < rect.right && y >= rect.top && y < rect.bottom;
}

bool TakesThePen(const Window& window) {
    return window.thread != nullptr && (window.style & WS_VISIBLE) && !(window.style & WS_DISABLED) &&
           !window.transparent;
}

// The deepest visible, enabled child of a window under a point given in the
// window's client coordinates.
HWND ChildAt(HWND handle, int x, int y) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) return handle;
    for (HWND child : window->children) {
        Window* record = FindWindowRecord(child);
        if (record == nullptr || !TakesThePen(*record) || !Contains(record->rect, x, y)) continue;
        POINT origin = ClientOrigin(*record);
        POINT parentOrigin = ClientOrigin(*window);
        return ChildAt(child, x - (origin.x - parentOrigin.x), y - (origin.y - parentOrigin.y));
    }
    return handle;
}

HWND WindowAt(const UserState& state, int x, int y) {
    for (HWND handle : state.topLevel) {
        Window* window = FindWindowRecord(handle);
        if (window == nullptr || !TakesThePen(*window) || !Contains(window->rect, x, y)) continue;
        POINT origin = ClientOrigin(*window);
        return ChildAt(handle, x - origin.x, y - origin.y);
    }
    return nullptr;
}

constexpr Ms kDoubleTapMs = 500;

// WM_LBUTTONDOWN, or WM_LBUTTONDBLCLK for the second of two touches close
// together on a window that asks for them.
UINT TouchMessage(Device& device, UserState& state, const Window& window, int x, int y) {
    UserState::Touch& last = state.lastTouch;
    Ms now = device.scheduler.Now();
    bool wanted = (window.windowClass->style & CS_DBLCLKS) != 0;
    bool second = wanted && last.window == window.handle && now - last.time <= kDoubleTapMs &&
                  std::abs(x - last.point.x) * 2 <= GetSystemMetrics(SM_CXDOUBLECLK) &&
                  std::abs(y - last.point.y) * 2 <= GetSystemMetrics(SM_CYDOUBLECLK);
    if (second) {
        last = UserState::Touch{};
        return WM_LBUTTONDBLCLK;
    }
    last = wanted ? UserState::Touch{window.handle, POINT{x, y}, now} : UserState::Touch{};
    return WM_LBUTTONDOWN;
}

void BringToFront(UserState& state, HWND target) {
    HWND top = TopLevelOf(target);
    Window* topWindow = FindWindowRecord(top);
    if (topWindow == nullptr || top == state.foreground || !CanActivate(*topWindow)) return;
    BringWindowToTop(top);
    MakeForeground(top);
}

}  // namespace

void PersonPen(Device& device, UINT message, int x, int y) {
    UserState& state = *device.user;
    device::PowerOnTap(device);
    state.lastPoint = POINT{x, y};
    state.penDown = message != WM_LBUTTONUP;
    Window* capture = FindWindowRecord(state.capture);
    HWND target = capture != nullptr && capture->thread != nullptr ? state.capture : WindowAt(state, x, y);
    if (FindWindowRecord(target) == nullptr) {
        device.NoteUnmodelled("PersonPen", "no window at " + std::to_string(x) + "," + std::to_string(y));
        return;
    }
    if (message == WM_LBUTTONDOWN) BringToFront(state, target);
    Window* window = FindWindowRecord(target);
    if (window == nullptr || window->thread == nullptr) return;
    POINT origin = ClientOrigin(*window);
    if (message == WM_LBUTTONDOWN) message = TouchMessage(device, state, *window, x, y);
    PostInput(*window, message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(x - origin.x, y - origin.y));
}

}  // namespace sim::user

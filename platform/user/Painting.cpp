// Update regions and painting: InvalidateRect, ValidateRect, GetUpdateRect,
// UpdateWindow, BeginPaint and EndPaint. A window's update region is a list
// of disjoint rectangles in its client coordinates; while it is not empty (or
// its frame waits to be painted) the window's thread makes up WM_PAINT
// (user/Message.cpp), and BeginPaint has the frame painted (WM_NCPAINT) and
// hands out a DC that reaches only that region of what can be seen of the
// window.
#include <algorithm>
#include <cstring>

#include "gdi/RectList.h"
#include "gdi/WindowDc.h"
#include "sim/Device.h"
#include "user/Painting.h"
#include "user/UserInternal.h"

namespace sim::user {

// The region is cut to the client area first, and an empty cut ends the call before any flag is
// set or the thread is woken. With a client area of 0,0,100,50, the rectangle 80,40,120,60 adds
// only 80,40,100,50.
void Invalidate(Window& window, const std::vector<RECT>& region, bool erase) {
    if (window.thread == nullptr || !IsWindowVisible(window.handle)) return;
    gdi::RectList cut = gdi::Clip(region, ClientRect(window));
    if (cut.empty()) return;
    for (const RECT& rect : cut) gdi::Add(window.update, rect);
    // The flag is only raised here, never lowered: a later call with erase false must not cancel
    // an erase that is still owed.
    if (erase) window.erase = true;
    PaintChanged(window, true);
    Wake(QueueOf(*window.thread), false);
    // What the parent paints there covers the transparent children lying over it.
    for (HWND child : window.children) {
        Window* record = FindWindowRecord(child);
        if (record == nullptr || !record->transparent || !(record->style & WS_VISIBLE)) continue;
        RECT place = record->rect;
        Frame frame = FrameOf(*record);
        // The cut and the child's place are both in this window's client coordinates, so the
        // overlap is moved by the child's client origin. A child at 10,20,60,40 with a frame one
        // pixel wide and a cut of 0,0,30,30 overlap in 10,20,30,30; moved by -11,-21 that is
        // -1,-1,19,9, and the child's own Invalidate cuts off the negative part. That call also
        // reaches transparent children further down.
        POINT inside{place.left + frame.left, place.top + frame.top};
        gdi::RectList over = gdi::Clip(cut, place);
        if (!over.empty()) {
            InvalidateFrame(*record);
            Invalidate(*record, gdi::Offset(over, -inside.x, -inside.y), false);
        }
    }
}

// A frame has no region of its own: one flag stands for all of it, and BeginPaint turns that flag
// into WM_NCPAINT.
void InvalidateFrame(Window& window) {
    if (window.thread == nullptr || FrameOf(window).Empty() || !IsWindowVisible(window.handle)) return;
    window.frameInvalid = true;
    PaintChanged(window, true);
    Wake(QueueOf(*window.thread), false);
}

// Clears the region, the erase flag and the frame flag together, so a caller that still needs them
// must copy them first, as BeginPaint does.
void Validate(Window& window) {
    window.update.clear();
    window.erase = false;
    window.frameInvalid = false;
    PaintChanged(window, false);
}

void InvalidateTree(Window& window) {
    InvalidateFrame(window);
    Invalidate(window, {ClientRect(window)}, true);
    for (HWND child : window.children) {
        Window* record = FindWindowRecord(child);
        // A hidden child ends its branch, since nothing below it can be shown either.
        if (record != nullptr && (record->style & WS_VISIBLE)) InvalidateTree(*record);
    }
}

// Unlike InvalidateTree this goes into hidden children too, so no window record below keeps an old
// region or flag.
void ValidateTree(Window& window) {
    Validate(window);
    for (HWND child : window.children)
        if (Window* record = FindWindowRecord(child)) ValidateTree(*record);
}

void InvalidateEverything() {
    std::vector<HWND> list = State().topLevel;
    for (HWND handle : list)
        if (Window* window = FindWindowRecord(handle)) InvalidateTree(*window);
}

LRESULT EraseBackground(Window& window, HDC dc) {
    HBRUSH brush = window.windowClass ? window.windowClass->background : nullptr;
    // A window without a class or a class brush answers 0, which BeginPaint passes on to the
    // program as fErase.
    if (brush == nullptr || dc == nullptr) return 0;
    RECT client = ClientRect(window);
    FillRect(dc, &client, brush);
    return 1;
}

void WatchForeground(HWND window) {
    auto& watchers = State().foregroundWatchers;
    // Registering twice has no effect. Nothing is removed when a window goes; ForegroundChanged
    // drops the dead handles.
    if (std::find(watchers.begin(), watchers.end(), window) == watchers.end()) watchers.push_back(window);
}

void ForegroundChanged() {
    auto& watchers = State().foregroundWatchers;
    // This must come before the loop, which dereferences each record without a test.
    watchers.erase(std::remove_if(watchers.begin(), watchers.end(),
                                  [](HWND handle) { return FindWindowRecord(handle) == nullptr; }),
                   watchers.end());
    for (HWND handle : watchers) {
        Window& window = *FindWindowRecord(handle);
        Invalidate(window, {ClientRect(window)}, false);
    }
}

}  // namespace sim::user

using sim::Window;
using sim::user::FindWindowRecord;
using sim::user::State;

BOOL WINAPI InvalidateRect(HWND handle, const RECT* rect, BOOL erase) {
    if (handle == nullptr) {
        // The whole screen: every visible top-level window.
        std::vector<HWND> list = State().topLevel;
        // The caller's rectangle is not used here: each window gets null and is invalidated whole.
        // Hidden ones drop out in Invalidate.
        for (HWND other : list) InvalidateRect(other, nullptr, erase);
        return TRUE;
    }
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    sim::user::Invalidate(*window, {rect == nullptr ? sim::user::ClientRect(*window) : *rect}, erase != FALSE);
    return TRUE;
}

BOOL WINAPI ValidateRect(HWND handle, const RECT* rect) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Taking 0,0,100,30 from an update region of 0,0,100,50 leaves 0,30,100,50 with the erase and
    // frame flags as they were. Once nothing is left, Validate clears those flags as well.
    if (rect != nullptr) window->update = sim::gdi::Subtract(window->update, *rect);
    if (rect == nullptr || window->update.empty()) sim::user::Validate(*window);
    return TRUE;
}

BOOL WINAPI GetUpdateRect(HWND handle, LPRECT rect, BOOL erase) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    // Filled in before the test for an empty region, so the caller's rectangle is written even
    // when the answer is FALSE.
    if (rect != nullptr) *rect = sim::gdi::Bounds(window->update);
    if (window->update.empty()) return FALSE;
    if (erase && window->erase) {
        // The background of the update region is erased now, and BeginPaint will not again.
        HDC dc = sim::gdi::NewPaintDc(sim::Dev(), handle, window->update);
        // The window procedure may destroy the window, so its record is looked up again
        // afterwards. The flag falls only on a nonzero answer; after 0, BeginPaint still asks for
        // the erase.
        if (sim::user::CallProcedure(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) != 0)
            if (Window* record = FindWindowRecord(handle)) record->erase = false;
        sim::gdi::ReleasePaintDc(sim::Dev(), handle, dc);
    }
    return TRUE;
}

BOOL WINAPI UpdateWindow(HWND handle) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    if (window->invalid && IsWindowVisible(handle)) {
        // The window's own thread can call the procedure directly. Any other thread goes through
        // SendMessageW, which returns only after the owner has handled WM_PAINT.
        if (window->thread == sim::Dev().CurrentThread())
            sim::user::CallProcedure(handle, WM_PAINT, 0, 0);
        else
            SendMessageW(handle, WM_PAINT, 0, 0);
    }
    return TRUE;
}

HDC WINAPI BeginPaint(HWND handle, LPPAINTSTRUCT paint) {
    Window* window = FindWindowRecord(handle);
    if (window == nullptr || paint == nullptr) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return nullptr;
    }
    std::memset(paint, 0, sizeof *paint);
    ++window->paints;
    std::vector<RECT> region = window->update;
    bool erase = window->erase;
    bool frame = window->frameInvalid;
    paint->rcPaint = sim::gdi::Bounds(region);
    // Validated before any message is sent, from copies taken above: whatever the handlers
    // invalidate meanwhile starts a new update region and is kept for the next WM_PAINT.
    sim::user::Validate(*window);
    if (frame) {
        sim::user::CallProcedure(handle, WM_NCPAINT, 1, 0);
        // The WM_NCPAINT handler may have destroyed the window; no DC is made then, and paint->hdc
        // stays null.
        if (FindWindowRecord(handle) == nullptr) return nullptr;
    }
    HDC dc = sim::gdi::NewPaintDc(sim::Dev(), handle, region);
    paint->hdc = dc;
    paint->fErase = FALSE;
    // An answer of 0 means nobody erased the background, so fErase tells the program to do it.
    if (erase && sim::user::CallProcedure(handle, WM_ERASEBKGND, reinterpret_cast<WPARAM>(dc), 0) == 0)
        paint->fErase = TRUE;
    return dc;
}

BOOL WINAPI EndPaint(HWND handle, const PAINTSTRUCT* paint) {
    // Only the DC is given back. The update region was emptied in BeginPaint, so what was
    // invalidated while painting remains.
    if (paint != nullptr) sim::gdi::ReleasePaintDc(sim::Dev(), handle, paint->hdc);
    return TRUE;
}

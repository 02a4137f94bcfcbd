// The windows' share of the screen: what of each window can be seen, its
// update region, and the invalidation that follows when windows are shown,
// hidden, moved, sized, raised or destroyed. GDI's window DCs draw through
// VisibleRegion; the device's own programs and the display settings use the
// rest.
#pragma once

#include <map>
#include <vector>

#include "user/UserState.h"

namespace sim::user {

// A window's rectangle in screen coordinates.
RECT ScreenRect(const Window& window);

// What of a window can be seen, in screen coordinates: its client area (or
// its whole rectangle) within its ancestors' client areas and the screen,
// without its visible children and without every visible window above it:
// its siblings above it, its ancestors' siblings above them and the top-level
// windows above its top-level window. A window that is not shown, or whose
// parent is not, has nothing.
std::vector<RECT> VisibleRegion(const Window& window, bool clientOnly);

// Adds a region (client coordinates, cut to the client area) to the update
// region; nothing for a window that is not shown.
void Invalidate(Window& window, const std::vector<RECT>& region, bool erase);
// The frame (border, caption) is to be painted again; nothing for a window
// without one or that is not shown.
void InvalidateFrame(Window& window);
void Validate(Window& window);
// The window and its visible descendants, whole, with erase.
void InvalidateTree(Window& window);
void ValidateTree(Window& window);
// Every window, after the screen got a fresh framebuffer (a rotation).
void InvalidateEverything();

// The four strips of `width` pixels just inside `outer` (a window's border,
// a default push button's extra frame).
void FillRing(HDC dc, const RECT& outer, int width, HBRUSH brush);

// The captions' font, the system font in bold: a new font of the calling
// process, for it to delete.
HFONT CreateCaptionFont();

// DefWindowProcW's WM_ERASEBKGND: the client area in the class brush;
// nonzero when there was a brush to erase with.
LRESULT EraseBackground(Window& window, HDC dc);

// A window that repaints whole whenever the foreground window changes or
// changes its title (the task bar's title and the shell's soft keys).
void WatchForeground(HWND window);
void ForegroundChanged();

// Every window paints again what it shows of a part of the screen that was
// drawn over from outside the windows (the shell's tap-and-hold dots).
void ExposeScreenArea(const RECT& area);

// Around a change of the windows' places: notes what of every window can be
// seen before and, when it goes, invalidates with erase what each window
// gained (the part uncovered), or the whole of a window that moved or
// changed its size. Guards may nest; each one takes its own picture.
class ExposureGuard {
public:
    explicit ExposureGuard(bool active = true);
    ~ExposureGuard();
    ExposureGuard(const ExposureGuard&) = delete;
    ExposureGuard& operator=(const ExposureGuard&) = delete;

private:
    struct Seen {
        RECT place{};
        std::vector<RECT> region;
    };
    bool active_;
    std::map<HWND, Seen> before_;
};

}  // namespace sim::user

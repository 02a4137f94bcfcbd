// The icons a window shows for itself, as DefWindowProcW keeps them: a
// program gives its window an icon of each size with WM_SETICON, and
// WM_GETICON answers it, or 0 for a size it was never given. The window only
// remembers the handles: the icons stay the program's, and neither a later
// WM_SETICON nor the window's end destroys them. A class's icon is another
// matter (GetClassLongW): WM_GETICON does not fall back to it.
#include "user/UserInternal.h"

namespace sim::user {

LRESULT WindowIconMessage(Window& window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (wParam != ICON_SMALL && wParam != ICON_BIG) return 0;
    HICON& slot = window.icons[wParam];
    HICON previous = slot;
    if (message == WM_SETICON) slot = reinterpret_cast<HICON>(lParam);
    return reinterpret_cast<LRESULT>(previous);
}

}  // namespace sim::user

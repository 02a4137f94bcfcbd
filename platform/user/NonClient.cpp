// The frame a window's style asks for, as DefWindowProcW paints it on
// WM_NCPAINT: the border in the window-frame colour, the client edge in the
// button shadow's, and the caption band in the caption colours with the
// window's text in the bold system font, cut with an ellipsis when it is too
// long. The device draws no caption buttons of its own on these windows.
#include <algorithm>

#include "sim/Device.h"
#include "user/Painting.h"
#include "user/UserInternal.h"

namespace sim::user {

void FillRing(HDC dc, const RECT& outer, int width, HBRUSH brush) {
    if (width <= 0) return;
    RECT strips[] = {
        {outer.left, outer.top, outer.right, outer.top + width},
        {outer.left, outer.bottom - width, outer.right, outer.bottom},
        {outer.left, outer.top + width, outer.left + width, outer.bottom - width},
        {outer.right - width, outer.top + width, outer.right, outer.bottom - width},
    };
    for (const RECT& strip : strips) FillRect(dc, &strip, brush);
}

HFONT CreateCaptionFont() {
    LOGFONTW font{};
    GetObjectW(GetStockObject(SYSTEM_FONT), sizeof font, &font);
    font.lfWeight = FW_BOLD;
    return CreateFontIndirectW(&font);
}

namespace {

void PaintCaption(HDC dc, const RECT& band, const std::wstring& text) {
    FillRect(dc, &band, GetSysColorBrush(COLOR_ACTIVECAPTION));
    int scale = std::max(1, GetDeviceCaps(dc, LOGPIXELSY) / 96);
    HFONT bold = CreateCaptionFont();
    HGDIOBJ previous = SelectObject(dc, bold);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(COLOR_CAPTIONTEXT));
    RECT room{band.left + 6 * scale, band.top, band.right - 6 * scale, band.bottom};
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &room,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
    SelectObject(dc, previous);
    DeleteObject(bold);
}

}  // namespace

void PaintFrame(Window& window) {
    Frame frame = FrameOf(window);
    if (frame.Empty()) return;
    HWND handle = window.handle;
    std::wstring text = window.text;
    RECT outer{0, 0, window.rect.right - window.rect.left, window.rect.bottom - window.rect.top};
    HDC dc = GetWindowDC(handle);
    if (dc == nullptr) return;
    FillRing(dc, outer, frame.border, GetSysColorBrush(COLOR_WINDOWFRAME));
    RECT inside{outer.left + frame.border, outer.top + frame.border, outer.right - frame.border,
                outer.bottom - frame.border};
    if (frame.caption > 0) {
        PaintCaption(dc, RECT{inside.left, inside.top, inside.right, inside.top + frame.caption}, text);
        inside.top += frame.caption;
    }
    FillRing(dc, inside, frame.edge, GetSysColorBrush(COLOR_BTNSHADOW));
    ReleaseDC(handle, dc);
}

}  // namespace sim::user

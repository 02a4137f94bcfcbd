// Text output and measuring in the DC's font. A measured width is the width
// that drawing the same text covers: both add the same advances.
#include <cwchar>

#include "gdi/TextRun.h"
#include "sim/Device.h"

using namespace sim::gdi;

BOOL WINAPI ExtTextOutW(HDC handle, int x, int y, UINT options, const RECT* rect, LPCWSTR text, UINT count,
                        const int* dx) {
    sim::Device& device = sim::Dev();
    DcRecord* dc = DcOf(device, handle);
    if (dc == nullptr) return FALSE;
    // Other options are only noted; the call goes on without them.
    if (options & ~(ETO_OPAQUE | ETO_CLIPPED)) device.NoteUnmodelled("ExtTextOutW", "options " + sim::Hex(options, 8));
    const FontInstance* font = FontOf(device, *dc);
    if (font == nullptr) return FALSE;
    // A null text still lets the rectangle be filled, so the call can serve as a plain fill.
    if (text == nullptr) count = 0;
    Painter painter(device, *dc);
    BrushObject background{false, dc->bkColor, nullptr};
    if (rect != nullptr && (options & ETO_OPAQUE)) painter.Fill(*rect, background);
    // Narrows the painter for everything drawn after it, both the text's background box and the
    // glyphs.
    if (rect != nullptr && (options & ETO_CLIPPED)) painter.Intersect(*rect);
    int width = 0;
    // Given advances replace the font's widths: three characters with dx 8, 8 and 10 cover 26
    // pixels. DrawRun gets the same dx, so the box and the glyphs agree.
    for (UINT i = 0; i < count; ++i) width += dx != nullptr ? dx[i] : CharWidth(*font, text[i]);
    // This box depends on the DC's background mode, not on ETO_OPAQUE; both fills can happen in
    // one call.
    if (dc->bkMode == OPAQUE && count > 0) painter.Fill(RECT{x, y, x + width, y + font->Height()}, background);
    DrawRun(painter, *font, x, y, text, static_cast<int>(count), dx);
    return TRUE;
}

BOOL WINAPI GetTextExtentPoint32W(HDC handle, LPCWSTR text, int count, LPSIZE size) {
    // The limit of 0 has no effect on the size; it only governs the fit count, which is not asked
    // for here.
    return GetTextExtentExPointW(handle, text, count, 0, nullptr, nullptr, size);
}

BOOL WINAPI GetTextExtentExPointW(HDC handle, LPCWSTR text, int count, int maxExtent, LPINT fit, LPINT dx,
                                  LPSIZE size) {
    sim::Device& device = sim::Dev();
    DcRecord* dc = DcOf(device, handle);
    if (dc == nullptr) return FALSE;
    if (size == nullptr || count < 0 || (text == nullptr && count > 0)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    const FontInstance* font = FontOf(device, *dc);
    if (font == nullptr) return FALSE;
    int extent = 0, fitting = 0;
    for (int i = 0; i < count; ++i) {
        extent += CharWidth(*font, text[i]);
        // These are running totals, not the single advances ExtTextOutW takes. Widths 5, 7 and 6
        // give 5, 12 and 18, and with a limit of 12 the fit is 2.
        if (dx != nullptr) dx[i] = extent;
        // Comparing with i keeps the count to an unbroken run from the start. The loop goes on
        // past the limit because the size covers the whole text.
        if (extent <= maxExtent && fitting == i) fitting = i + 1;
    }
    if (fit != nullptr) *fit = fitting;
    size->cx = extent;
    size->cy = font->Height();
    return TRUE;
}

BOOL WINAPI GetTextMetricsW(HDC handle, LPTEXTMETRICW metrics) {
    sim::Device& device = sim::Dev();
    DcRecord* dc = DcOf(device, handle);
    if (dc == nullptr || metrics == nullptr) return FALSE;
    const FontInstance* font = FontOf(device, *dc);
    if (font == nullptr) return FALSE;
    int dpi = GetDeviceCaps(handle, LOGPIXELSY);
    *metrics = TEXTMETRICW{};
    // The structure was zeroed above, so members not set here, such as tmExternalLeading and
    // tmOverhang, read as 0.
    metrics->tmHeight = font->Height();
    metrics->tmAscent = font->ascent;
    metrics->tmDescent = font->descent;
    metrics->tmInternalLeading = font->internalLeading;
    metrics->tmAveCharWidth = font->averageWidth;
    metrics->tmMaxCharWidth = font->maxWidth;
    metrics->tmWeight = font->weight;
    // Both aspects take the vertical resolution, which treats pixels as square.
    metrics->tmDigitizedAspectX = dpi;
    metrics->tmDigitizedAspectY = dpi;
    metrics->tmFirstChar = 0x20;
    metrics->tmLastChar = 0xFFFC;
    metrics->tmDefaultChar = 0x1F;
    metrics->tmBreakChar = 0x20;
    metrics->tmItalic = font->oblique ? 1 : 0;
    metrics->tmUnderlined = font->underline ? 1 : 0;
    // The pitch bit set means a variable pitch; a TrueType outline font of the Swiss family.
    metrics->tmPitchAndFamily = TMPF_FIXED_PITCH | TMPF_VECTOR | TMPF_TRUETYPE | FF_SWISS;
    metrics->tmCharSet = ANSI_CHARSET;
    return TRUE;
}

// Logical fonts: the system font, the font mapper and CreateFontIndirectW.
#include "gdi/Fonts.h"

#include <cstring>

#include "device/DeviceInfo.h"
#include "gdi/GdiState.h"
#include "sim/Device.h"

namespace sim::gdi {

namespace {

// Turns a logical font into a face, a pixel size and pixel metrics. CreateFontIndirectW copies the
// caller's description, has ResolveFont work out the instance, and stores both in one GDI object.
// ResolveFont settles the pixels per em first, since every other metric is scaled from font units
// by that number.
int RoundedScale(int units, int pixelsPerEm, int unitsPerEm) {
    // The product is formed in 64 bits, because units times pixels can exceed an int for large
    // sizes.
    long long scaled = static_cast<long long>(units) * pixelsPerEm;
    // Rounds to the nearest pixel, halves away from zero. Integer division cuts towards zero, so
    // negative values are rounded as positives and negated: 1000 units at 12 pixels and 2048 units
    // per em give 6, and -1000 gives -6.
    return static_cast<int>(scaled >= 0 ? (scaled + unitsPerEm / 2) / unitsPerEm : -((-scaled + unitsPerEm / 2) / unitsPerEm));
}

// The system font's height in pixels: 12 at 96 dots per inch.
int SystemFontPixels(Device& device) { return (12 * device::Dpi(device) + 48) / 96; }

}  // namespace

LOGFONTW SystemLogicalFont(Device& device) {
    LOGFONTW font = {};
    // Negative because a negative lfHeight states the em size, not the cell height. At 120 dots
    // per inch it is -15.
    font.lfHeight = -SystemFontPixels(device);
    font.lfWeight = FW_NORMAL;
    font.lfCharSet = ANSI_CHARSET;
    std::wcscpy(font.lfFaceName, L"Tahoma");
    return font;
}

std::shared_ptr<const FontInstance> ResolveFont(Device& device, const LOGFONTW& logical) {
    auto font = std::make_shared<FontInstance>();
    // There are just two weights: FW_SEMIBOLD and above take the bold faces, anything lighter the
    // regular ones.
    bool bold = logical.lfWeight >= FW_SEMIBOLD;
    font->face = bold ? FaceId::TahomaBold : FaceId::Tahoma;
    font->fallback = bold ? FaceId::DejaVuBold : FaceId::DejaVu;
    font->weight = bold ? FW_BOLD : FW_NORMAL;
    font->oblique = logical.lfItalic != 0;
    font->underline = logical.lfUnderline != 0;
    FaceMetrics metrics = MetricsOf(font->face);
    int cell = metrics.winAscent + metrics.winDescent;
    if (logical.lfHeight < 0) {
        font->pixelsPerEm = -logical.lfHeight;
    } else if (logical.lfHeight > 0 && cell > 0) {
        // A cell height: the em that makes ascent and descent that tall.
        font->pixelsPerEm = RoundedScale(logical.lfHeight, metrics.unitsPerEm, cell);
    } else {
        // Reached for height 0, and also for a positive height when the metrics are empty and the
        // cell is 0, which could not be divided by.
        font->pixelsPerEm = SystemFontPixels(device);
    }
    if (font->pixelsPerEm < 1) font->pixelsPerEm = 1;
    int em = font->pixelsPerEm;
    font->ascent = RoundedScale(metrics.winAscent, em, metrics.unitsPerEm);
    font->descent = RoundedScale(metrics.winDescent, em, metrics.unitsPerEm);
    // Height() adds ascent and descent, so both must be set before this line.
    font->internalLeading = font->Height() - em;
    font->averageWidth = RoundedScale(metrics.averageWidth, em, metrics.unitsPerEm);
    font->maxWidth = RoundedScale(metrics.maxAdvance, em, metrics.unitsPerEm);
    font->underlineThickness = std::max(1, RoundedScale(metrics.underlineThickness, em, metrics.unitsPerEm));
    // The font gives positions below the baseline as negative numbers, hence the sign. The result
    // is pulled up if the line would leave the cell: with a descent of 3, offset 3 and thickness
    // 1, the offset becomes 2.
    font->underlineOffset = std::max(1, RoundedScale(-metrics.underlinePosition, em, metrics.unitsPerEm));
    // The underline stays inside the cell.
    if (font->underlineOffset + font->underlineThickness > font->descent)
        font->underlineOffset = std::max(0, font->descent - font->underlineThickness);
    return font;
}

}  // namespace sim::gdi

HFONT WINAPI CreateFontIndirectW(const LOGFONTW* logical) {
    sim::Device& device = sim::Dev();
    if (logical == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    sim::gdi::FontObject font;
    font.logical = *logical;
    // The name may fill the whole array without a terminator; this ends it in the copy before it
    // is read as a string.
    font.logical.lfFaceName[LF_FACESIZE - 1] = 0;
    if (sim::gdi::Refused(device, "CreateFontIndirectW", sim::Narrow(font.logical.lfFaceName))) return nullptr;
    sim::gdi::GdiObject object;
    font.instance = sim::gdi::ResolveFont(device, font.logical);
    // The instance must be set before this move, which takes the font's contents into the object.
    object.payload = std::move(font);
    return static_cast<HFONT>(sim::gdi::Add(device, std::move(object)));
}

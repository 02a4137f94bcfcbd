/*
 * Turns logical drawing requests into pixel writes on a DC's surface. The constructor works out
 * the clip rectangles once, in surface coordinates and within the surface; Intersect can only
 * narrow them. Fills, raster operations and most lines go through Spans, which hands over visible
 * runs of a row, while single dots and the focus frame test each pixel with Reaches. Since the
 * clips are a snapshot, a painter is meant for one drawing call and does not see later changes to
 * the DC's visible rectangles.
 */
#include "gdi/Painter.h"

#include <cstdlib>
#include <cstring>

#include "gdi/SysColors.h"
#include "gdi/WindowDc.h"
#include "sim/Device.h"

namespace sim::gdi {

namespace {

// The index is a truth table whose bit number is pattern * 4 + source * 2 + destination. The
// source matters when the entries with source 1 differ from those with source 0, two bits lower.
// For 0xCC the masked values are 0x33 and 0, so it does; for 0xF0 both are 0x30, so it does not.
bool NeedsSource(unsigned index) { return ((index >> 2) & 0x33) != (index & 0x33); }
// The same test for the pattern, whose two halves of the table lie four bits apart: 0xF0 gives 0xF
// against 0.
bool NeedsPattern(unsigned index) { return ((index >> 4) & 0x0F) != (index & 0x0F); }

}  // namespace

bool RopTakesSource(DWORD rop) { return NeedsSource((rop >> 16) & 0xFF); }

// Joins one AND term for each set bit of the index. 0x5A has bits 1, 3, 4 and 6 set, the cases
// where pattern and destination differ, so it yields their XOR. All 16 bits of the pixel are
// worked on at once.
uint16_t Rop3(unsigned index, uint16_t p, uint16_t s, uint16_t d) {
    uint16_t result = 0;
    for (unsigned term = 0; term < 8; ++term) {
        if ((index & (1u << term)) == 0) continue;
        uint16_t mask = static_cast<uint16_t>(((term & 4) ? p : ~p) & ((term & 2) ? s : ~s) & ((term & 1) ? d : ~d));
        result |= mask;
    }
    return result;
}

DcRecord* DcOf(Device& device, HDC handle) {
    DcRecord* dc = FindAs<DcRecord>(device, handle);
    if (dc == nullptr) SetLastError(ERROR_INVALID_HANDLE);
    return dc;
}

Painter::Painter(Device& dev, DcRecord& context) : device(dev), dc(context), target(TargetOf(dev, context)) {
    // Must run before the clipping state is read below, so that the clips come from the refreshed
    // DC.
    if (dc.kind == DcKind::Screen && dc.window != nullptr) RefreshWindowDc(device, dc);
    RECT whole = {0, 0, target.width, target.height};
    if (!dc.clipped) {
        clips_.push_back(whole);
        return;
    }
    // A clipped DC with no visible rectangle ends up with no clips, and nothing is drawn. That
    // differs from an unclipped DC, which reaches the whole surface.
    for (const RECT& rect : dc.visible) {
        RECT clip = {std::max(rect.left, whole.left), std::max(rect.top, whole.top), std::min(rect.right, whole.right),
                     std::min(rect.bottom, whole.bottom)};
        if (clip.left < clip.right && clip.top < clip.bottom) clips_.push_back(clip);
    }
}

RECT Painter::OnSurface(const RECT& logical) const {
    return RECT{logical.left + dc.origin.x, logical.top + dc.origin.y, logical.right + dc.origin.x,
                logical.bottom + dc.origin.y};
}

void Painter::Intersect(const RECT& logical) {
    RECT box = OnSurface(logical);
    std::vector<RECT> narrowed;
    for (const RECT& clip : clips_) {
        RECT cut = {std::max(clip.left, box.left), std::max(clip.top, box.top), std::min(clip.right, box.right),
                    std::min(clip.bottom, box.bottom)};
        if (cut.left < cut.right && cut.top < cut.bottom) narrowed.push_back(cut);
    }
    clips_ = std::move(narrowed);
}

bool Painter::Reaches(int x, int y) const {
    for (const RECT& clip : clips_)
        if (x >= clip.left && x < clip.right && y >= clip.top && y < clip.bottom) return true;
    return false;
}

// System colours must be resolved before conversion, since both pixel conversions read plain
// colour channels.
uint16_t Painter::PixelFor(COLORREF color) const {
    COLORREF resolved = ResolveColor(device, color);
    return target.Monochrome() ? MonoPixelOf(resolved) : PixelOf(resolved);
}

uint16_t Painter::PatternPixel(const BrushObject& brush, int x, int y) const {
    const Surface& pattern = *brush.pattern;
    // The pattern is anchored at the surface's top left corner, not at the filled rectangle, so
    // neighbouring fills join without a seam. The coordinates come from clipped spans and are
    // never negative, which keeps the remainders within the pattern.
    uint16_t pixel = pattern.At(x % pattern.width, y % pattern.height);
    // A monochrome pattern takes the DC's text colour for black and its background for white.
    if (pattern.Monochrome() && !target.Monochrome()) return pixel ? PixelFor(dc.bkColor) : PixelFor(dc.textColor);
    return pixel;
}

void Painter::Fill(const RECT& logical, const BrushObject& brush) {
    if (brush.null) return;
    if (brush.pattern) {
        Spans(logical, [&](uint16_t* row, int y, int x0, int x1) {
            for (int x = x0; x < x1; ++x) row[x] = PatternPixel(brush, x, y);
        });
        return;
    }
    uint16_t pixel = PixelFor(brush.color);
    Spans(logical, [&](uint16_t* row, int, int x0, int x1) { std::fill(row + x0, row + x1, pixel); });
}

// Two common operations take short cuts; the rest go pixel by pixel through Rop3. Only the target
// is clipped here, so the caller must see to it that the shifted source positions lie on the
// source surface.
void Painter::Raster(const RECT& logical, DWORD rop, const BrushObject* brush, const SourceView* source) {
    unsigned index = (rop >> 16) & 0xFF;
    if (index == 0xCC && source != nullptr && source->map == SourceView::Map::Same) {
        // SRCCOPY between pictures of one format: whole rows at a time.
        Spans(logical, [&](uint16_t* row, int y, int x0, int x1) {
            const uint16_t* from = source->surface->Row(y + source->dy) + x0 + source->dx;
            // Source and target may be the same surface, with the two runs overlapping in a row,
            // which memcpy does not allow.
            std::memmove(row + x0, from, static_cast<size_t>(x1 - x0) * sizeof(uint16_t));
        });
        return;
    }
    if (index == 0xF0 && brush != nullptr) {
        Fill(logical, *brush);
        return;
    }
    // A missing source reads as 0, which is black.
    bool usesPattern = NeedsPattern(index), usesSource = NeedsSource(index) && source != nullptr;
    bool solid = brush == nullptr || brush->null || !brush->pattern;
    // A null brush draws as black where an operation takes the pattern.
    uint16_t solidPixel = brush != nullptr && !brush->null && !brush->pattern ? PixelFor(brush->color) : kBlack;
    Spans(logical, [&](uint16_t* row, int y, int x0, int x1) {
        const uint16_t* from = usesSource ? source->surface->Row(y + source->dy) + source->dx : nullptr;
        for (int x = x0; x < x1; ++x) {
            uint16_t p = usesPattern ? (solid ? solidPixel : PatternPixel(*brush, x, y)) : 0;
            uint16_t s = usesSource ? source->Mapped(from[x]) : 0;
            row[x] = Rop3(index, p, s, row[x]);
        }
    });
}

void Painter::Dot(int x, int y, uint16_t pixel) {
    int sx = x + dc.origin.x, sy = y + dc.origin.y;
    if (Reaches(sx, sy)) target.Row(sy)[sx] = pixel;
}

void Painter::Line(POINT a, POINT b, const PenObject& pen) {
    if (pen.style == PS_NULL) return;
    uint16_t pixel = PixelFor(pen.color);
    int width = std::max(1, pen.width);
    // Going left from x = 5 to x = 2 fills 3 to 6 exclusive, so 5, 4 and 3 are drawn and 2 is not.
    // Equal end points give an empty span.
    if (pen.style != PS_DASH && width == 1 && (a.x == b.x || a.y == b.y)) {
        // Level and upright lines, the frames' and the controls': the span
        // from a up to b, b itself left out.
        RECT span = a.y == b.y ? (a.x < b.x ? RECT{a.x, a.y, b.x, a.y + 1} : RECT{b.x + 1, a.y, a.x + 1, a.y + 1})
                               : (a.y < b.y ? RECT{a.x, a.y, a.x + 1, b.y} : RECT{a.x, b.y + 1, a.x + 1, a.y + 1});
        Spans(span, [&](uint16_t* row, int, int x0, int x1) { std::fill(row + x0, row + x1, pixel); });
        return;
    }
    // Bresenham's line with dy kept negative. From (0,0) to (3,1) the error starts at 3 - 1 = 2,
    // and the steps draw (0,0), (1,0) and (2,1), stopping at (3,1) without drawing it.
    int dx = std::abs(b.x - a.x), dy = -std::abs(b.y - a.y);
    int stepX = a.x < b.x ? 1 : -1, stepY = a.y < b.y ? 1 : -1;
    int error = dx + dy;
    int x = a.x, y = a.y;
    for (int n = 0; x != b.x || y != b.y; ++n) {
        // Dashes of six pixels with gaps of two, counted along the line.
        if (pen.style != PS_DASH || n % 8 < 6) {
            if (width == 1) {
                Dot(x, y, pixel);
            } else {
                // A square of the pen's width around the point: width 3 at x = 10 covers 9 to 11,
                // width 2 covers 9 and 10.
                RECT square = {x - width / 2, y - width / 2, x - width / 2 + width, y - width / 2 + width};
                Spans(square, [&](uint16_t* row, int, int x0, int x1) { std::fill(row + x0, row + x1, pixel); });
            }
        }
        // Taken once for both tests: the x step changes the error, and the y test must still use
        // the old value.
        int twice = 2 * error;
        if (twice >= dy) {
            error += dy;
            x += stepX;
        }
        if (twice <= dx) {
            error += dx;
            y += stepY;
        }
    }
}

void Painter::FocusFrame(const RECT& r) {
    if (r.right <= r.left || r.bottom <= r.top) return;
    // A checkerboard from the top left corner over the one-pixel border, each
    // pixel inverted once, so that a second call takes the frame away again.
    auto invert = [&](int x, int y) {
        int sx = x + dc.origin.x, sy = y + dc.origin.y;
        // XOR with all bits set undoes itself, so each pixel may be visited only once per call.
        // The guards and loop bounds below see to that.
        if (((x - r.left + y - r.top) & 1) == 0 && Reaches(sx, sy)) target.Row(sy)[sx] ^= 0xFFFF;
    };
    for (int x = r.left; x < r.right; ++x) {
        invert(x, r.top);
        // In a frame one pixel high the top and bottom rows are the same; a second pass would
        // cancel the first.
        if (r.bottom - 1 > r.top) invert(x, r.bottom - 1);
    }
    // The corners were done with the rows, so the sides leave them out.
    for (int y = r.top + 1; y < r.bottom - 1; ++y) {
        invert(r.left, y);
        if (r.right - 1 > r.left) invert(r.right - 1, y);
    }
}

}  // namespace sim::gdi

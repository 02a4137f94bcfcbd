// The painter: every drawing call works through one over a device context.
// It knows the DC's surface, its origin and the rectangles of the surface
// the DC may reach, takes logical coordinates, clips every primitive and
// hands the visible spans of each row to the primitive.
#pragma once

#include <algorithm>
#include <vector>

#include "gdi/GdiState.h"
#include "gdi/Pixels.h"

namespace sim::gdi {

// Where a blit's source pixels come from: surface position = target
// position + (dx, dy), each pixel mapped into the target's format.
struct SourceView {
    const Surface* surface = nullptr;
    int dx = 0, dy = 0;
    enum class Map { Same, MonoToColor, ColorToMono } map = Map::Same;
    uint16_t black = 0, white = 0;  // MonoToColor: what black and white source pixels become
    uint16_t background = 0;        // ColorToMono: the source pixel that becomes white
    uint16_t Mapped(uint16_t pixel) const {
        switch (map) {
            case Map::MonoToColor: return pixel ? white : black;
            case Map::ColorToMono: return pixel == background ? kWhite : kBlack;
            default: return pixel;
        }
    }
};

class Painter {
public:
    Painter(Device& device, DcRecord& dc);

    Device& device;
    DcRecord& dc;
    Surface& target;

    // Narrows the reach to a logical rectangle as well (ETO_CLIPPED, DrawTextW).
    void Intersect(const RECT& logical);
    // The target's pixel for a colour (a system colour resolved, monochrome
    // targets taking black or white).
    uint16_t PixelFor(COLORREF color) const;
    // The colour a pixel of the target reads back as.
    COLORREF ColorOfPixel(uint16_t pixel) const {
        return target.Monochrome() ? (pixel ? RGB(255, 255, 255) : RGB(0, 0, 0)) : ColorOf(pixel);
    }
    // For each row of the logical rectangle that the DC reaches, the visible
    // span [x0, x1) in surface coordinates: fn(row, y, x0, x1).
    template <class Fn>
    void Spans(const RECT& logical, Fn fn) {
        RECT box = OnSurface(logical);
        for (const RECT& clip : clips_) {
            int left = std::max(box.left, clip.left), right = std::min(box.right, clip.right);
            int top = std::max(box.top, clip.top), bottom = std::min(box.bottom, clip.bottom);
            if (left >= right) continue;
            for (int y = top; y < bottom; ++y) fn(target.Row(y), y, left, right);
        }
    }
    bool Reaches(int x, int y) const;  // surface coordinates
    RECT OnSurface(const RECT& logical) const;

    // PATCOPY with a brush (solid or pattern); nothing for the null brush.
    void Fill(const RECT& logical, const BrushObject& brush);
    // A raster operation (ROP3) of pattern (brush), source and destination.
    // The source pixels are read from `source` (may be null when the
    // operation takes none) and brought into the target's format.
    void Raster(const RECT& logical, DWORD rop, const BrushObject* brush, const struct SourceView* source);
    // A pen's line from a to b, without the end point.
    void Line(POINT a, POINT b, const PenObject& pen);
    void Dot(int x, int y, uint16_t pixel);  // logical
    // Inverts every other pixel of the rectangle's border (DrawFocusRect).
    void FocusFrame(const RECT& logical);

private:
    std::vector<RECT> clips_;  // surface coordinates, within the surface
    uint16_t PatternPixel(const BrushObject& brush, int x, int y) const;
};

// The result of a ternary raster operation (the index byte of a ROP3) on
// pattern, source and destination words.
uint16_t Rop3(unsigned index, uint16_t pattern, uint16_t source, uint16_t destination);
bool RopTakesSource(DWORD rop);

// A DC for the calling process, or null with ERROR_INVALID_HANDLE.
DcRecord* DcOf(Device& device, HDC dc);

}  // namespace sim::gdi

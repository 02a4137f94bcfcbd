// Rectangles, patterns, lines, the focus rectangle and blits.
#include "gdi/Painter.h"
#include "gdi/StockObjects.h"
#include "sim/Device.h"

namespace sim::gdi {

namespace {

// Turns drawing calls on a device context into fills, lines and raster operations of a Painter.
// Each entry point looks up the context first and fails if there is none; those that paint then
// build a Painter for that one call and hand it the pen or brush the context has selected, or the
// brush the caller passed. The context's current position is the state that calls share: MoveToEx
// sets it, and LineTo draws from it and moves it on. BitBlt has the longest path, since it must
// also clip to the source picture, guard against overlap and convert between monochrome and
// colour.
RECT Normalized(int left, int top, int right, int bottom) {
    return RECT{std::min(left, right), std::min(top, bottom), std::max(left, right), std::max(top, bottom)};
}

// Draws the closed outline through the points with the DC's pen: each
// pixel once, so that inverting pens and dashes stay right at the corners.
void Outline(Painter& painter, const PenObject& pen, const POINT* points, int count) {
    // A run of count points gives count - 1 segments. The shape is closed only if the caller
    // repeats the first point at the end.
    for (int i = 0; i + 1 < count; ++i) painter.Line(points[i], points[i + 1], pen);
}

}  // namespace

// A brush handle as FillRect takes it: a brush, or a system colour index plus one.
const BrushObject* BrushFor(Device& device, HBRUSH handle, BrushObject* scratch) {
    // COLOR_WINDOW + 1 and the like, with or without the flag; no object handle has such a value.
    uintptr_t value = reinterpret_cast<uintptr_t>(handle);
    // The subtraction is unsigned, so a null handle wraps to a huge index, fails the range test
    // below and is looked up as an ordinary handle.
    uintptr_t index = (value & ~static_cast<uintptr_t>(SYS_COLOR_INDEX_FLAG)) - 1;
    // Only the flag and the low byte may be set. COLOR_WINDOW is 5, so a handle value of 6, with
    // or without the flag, gives index 5.
    if ((value & ~static_cast<uintptr_t>(SYS_COLOR_INDEX_FLAG | 0xFF)) == 0 && index < C_SYS_COLOR_TYPES) {
        *scratch = BrushObject{false, static_cast<COLORREF>(index | SYS_COLOR_INDEX_FLAG), nullptr};
        // The result points at the caller's own object here, so scratch must stay alive as long as
        // the brush is used.
        return scratch;
    }
    return FindAs<BrushObject>(device, handle);
}

}  // namespace sim::gdi

using namespace sim::gdi;

int WINAPI FillRect(HDC handle, const RECT* rect, HBRUSH brushHandle) {
    sim::Device& device = sim::Dev();
    DcRecord* dc = DcOf(device, handle);
    BrushObject scratch;
    const BrushObject* brush = BrushFor(device, brushHandle, &scratch);
    if (dc == nullptr || rect == nullptr || brush == nullptr) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return 0;
    }
    Painter painter(device, *dc);
    painter.Fill(*rect, *brush);
    return 1;
}

BOOL WINAPI Rectangle(HDC handle, int left, int top, int right, int bottom) {
    sim::Device& device = sim::Dev();
    DcRecord* dc = DcOf(device, handle);
    if (dc == nullptr) return FALSE;
    Painter painter(device, *dc);
    // The corners may come in any order; the code below relies on left <= right and top <= bottom.
    RECT box = Normalized(left, top, right, bottom);
    const PenObject& pen = *FindAs<PenObject>(device, dc->pen);
    const BrushObject& brush = *FindAs<BrushObject>(device, dc->brush);
    if (pen.style == PS_NULL) {
        // Without a pen the device fills one pixel less to the right and below.
        painter.Fill(RECT{box.left, box.top, box.right - 1, box.bottom - 1}, brush);
        return TRUE;
    }
    // The right and bottom edges are exclusive, and the outline takes the outermost pixels. For a
    // box from 0 to 10 it runs along columns 0 and 9, and the brush fills columns 1 to 8.
    painter.Fill(RECT{box.left + 1, box.top + 1, box.right - 1, box.bottom - 1}, brush);
    POINT corners[] = {{box.left, box.top},
                       {box.right - 1, box.top},
                       {box.right - 1, box.bottom - 1},
                       {box.left, box.bottom - 1},
                       {box.left, box.top}};
    // With a width or height of one pixel, opposite sides of the outline fall on the same pixels,
    // so the box is filled in the pen's colour instead.
    if (box.right - box.left == 1 || box.bottom - box.top == 1) {
        // A line of one pixel: the outline would take nothing back to its start.
        painter.Fill(box, BrushObject{false, pen.color, nullptr});
        return TRUE;
    }
    Outline(painter, pen, corners, 5);
    return TRUE;
}

BOOL WINAPI PatBlt(HDC handle, int x, int y, int width, int height, DWORD rop) {
    sim::Device& device = sim::Dev();
    DcRecord* dc = DcOf(device, handle);
    if (dc == nullptr) return FALSE;
    // There is no source picture in this call, so an operation that needs one is refused before
    // anything is painted.
    if (RopTakesSource(rop)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Painter painter(device, *dc);
    // Negative sizes extend to the left or upwards: x = 10 with width -4 covers columns 6 to 9.
    painter.Raster(Normalized(x, y, x + width, y + height), rop, FindAs<BrushObject>(device, dc->brush), nullptr);
    return TRUE;
}

BOOL WINAPI MoveToEx(HDC handle, int x, int y, LPPOINT previous) {
    DcRecord* dc = DcOf(sim::Dev(), handle);
    if (dc == nullptr) return FALSE;
    // The old position must be handed out before the next line overwrites it.
    if (previous != nullptr) *previous = dc->position;
    dc->position = POINT{x, y};
    return TRUE;
}

BOOL WINAPI LineTo(HDC handle, int x, int y) {
    sim::Device& device = sim::Dev();
    DcRecord* dc = DcOf(device, handle);
    if (dc == nullptr) return FALSE;
    Painter painter(device, *dc);
    painter.Line(dc->position, POINT{x, y}, *FindAs<PenObject>(device, dc->pen));
    // The end point becomes the new position, so successive calls draw connected segments.
    dc->position = POINT{x, y};
    return TRUE;
}

BOOL WINAPI Polyline(HDC handle, const POINT* points, int count) {
    sim::Device& device = sim::Dev();
    DcRecord* dc = DcOf(device, handle);
    if (dc == nullptr) return FALSE;
    if (points == nullptr || count < 2) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return FALSE;
    }
    Painter painter(device, *dc);
    // The context's current position is neither read nor changed here, unlike in LineTo.
    Outline(painter, *FindAs<PenObject>(device, dc->pen), points, count);
    return TRUE;
}

BOOL WINAPI DrawFocusRect(HDC handle, const RECT* rect) {
    sim::Device& device = sim::Dev();
    DcRecord* dc = DcOf(device, handle);
    if (dc == nullptr || rect == nullptr) return FALSE;
    Painter painter(device, *dc);
    painter.FocusFrame(*rect);
    return TRUE;
}

BOOL WINAPI BitBlt(HDC destHandle, int x, int y, int width, int height, HDC sourceHandle, int sourceX, int sourceY,
                   DWORD rop) {
    sim::Device& device = sim::Dev();
    DcRecord* dest = DcOf(device, destHandle);
    if (dest == nullptr) return FALSE;
    Painter painter(device, *dest);
    const BrushObject* brush = FindAs<BrushObject>(device, dest->brush);
    RECT box = Normalized(x, y, x + width, y + height);
    // Without a need for a source, the source handle is never looked up, so it may be null for
    // such operations.
    if (!RopTakesSource(rop)) {
        painter.Raster(box, rop, brush, nullptr);
        return TRUE;
    }
    DcRecord* source = DcOf(device, sourceHandle);
    if (source == nullptr) return FALSE;
    Surface& from = TargetOf(device, *source);
    // Only what lies inside the source picture is copied.
    int left = sourceX + source->origin.x, top = sourceY + source->origin.y;
    // Source column 0 lands on destination column x - left, and the source's right edge on x -
    // left + from.width. With x = 100, left = -5 and a source 20 wide, a box from 100 to 150
    // shrinks to 105 to 125. Rows work the same way.
    box.left = std::max<LONG>(box.left, x - left);
    box.top = std::max<LONG>(box.top, y - top);
    box.right = std::min<LONG>(box.right, x - left + from.width);
    box.bottom = std::min<LONG>(box.bottom, y - top + from.height);
    // A blit that lies wholly outside the source paints nothing and still succeeds.
    if (box.left >= box.right || box.top >= box.bottom) return TRUE;
    SourceView view;
    view.surface = &from;
    // The offset leads from a column of the destination surface to one of the source surface. With
    // x = 100, a destination origin of 20 and left = 5 it is -115, so destination column 120 reads
    // source column 5.
    view.dx = left - (x + dest->origin.x);
    view.dy = top - (y + dest->origin.y);
    // Declared outside the block below because the view keeps only a raw pointer; the copy has to
    // live until Raster has run.
    std::shared_ptr<Surface> copy;
    // Compares surfaces, not handles, so two contexts that draw on one picture are covered as
    // well.
    if (&from == &painter.target) {
        // A blit within one picture reads the source as it was before.
        copy = Surface::Make(from.width, from.height, from.bitsPerPixel);
        for (int row = 0; row < from.height; ++row) std::copy(from.Row(row), from.Row(row) + from.width, copy->Row(row));
        view.surface = copy.get();
    }
    // When only the source is monochrome, its two values become the destination context's text and
    // background colours.
    if (from.Monochrome() && !painter.target.Monochrome()) {
        view.map = SourceView::Map::MonoToColor;
        view.black = painter.PixelFor(dest->textColor);
        view.white = painter.PixelFor(dest->bkColor);
    } else if (!from.Monochrome() && painter.target.Monochrome()) {
        view.map = SourceView::Map::ColorToMono;
        Painter sourcePainter(device, *source);
        // The background is the source context's own colour, turned into a pixel value by a
        // Painter for that context, since it is to be matched with source pixels. Surfaces of the
        // same kind skip both branches and keep the view's default map.
        view.background = sourcePainter.PixelFor(source->bkColor);
    }
    painter.Raster(box, rop, brush, &view);
    return TRUE;
}

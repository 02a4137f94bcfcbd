// Single pixels and the nearest colour the device's pixels can show.
#include "gdi/Painter.h"
#include "sim/Device.h"

using namespace sim::gdi;

COLORREF WINAPI GetNearestColor(HDC handle, COLORREF color) {
    sim::Device& device = sim::Dev();
    DcRecord* dc = DcOf(device, handle);
    if (dc == nullptr) return CLR_INVALID;
    Painter painter(device, *dc);
    // Converts to the target's pixel and back, so on a monochrome DC the answer is black or white.
    uint16_t pixel = painter.PixelFor(color);
    return painter.ColorOfPixel(pixel);
}

COLORREF WINAPI SetPixel(HDC handle, int x, int y, COLORREF color) {
    sim::Device& device = sim::Dev();
    DcRecord* dc = DcOf(device, handle);
    if (dc == nullptr) return CLR_INVALID;
    Painter painter(device, *dc);
    // Reaches wants surface coordinates, so the origin is added here. Dot below adds it itself and
    // takes x and y as they came.
    if (!painter.Reaches(x + dc->origin.x, y + dc->origin.y)) return CLR_INVALID;
    uint16_t pixel = painter.PixelFor(color);
    painter.Dot(x, y, pixel);
    // Returns the colour as stored, which may differ from the one asked for.
    return painter.ColorOfPixel(pixel);
}

COLORREF WINAPI GetPixel(HDC handle, int x, int y) {
    sim::Device& device = sim::Dev();
    DcRecord* dc = DcOf(device, handle);
    if (dc == nullptr) return CLR_INVALID;
    Painter painter(device, *dc);
    int sx = x + dc->origin.x, sy = y + dc->origin.y;
    // Also keeps the read below inside the surface, as the clips never extend past it.
    if (!painter.Reaches(sx, sy)) return CLR_INVALID;
    uint16_t pixel = painter.target.At(sx, sy);
    return painter.ColorOfPixel(pixel);
}

// A picture in the device's pixel format: the screen's framebuffer, a bitmap
// or the bits of a DIB section. Pixels are 16-bit 5-6-5 words; a monochrome
// bitmap keeps the same words, each 0x0000 (black) or 0xFFFF (white), so that
// the raster operations work bit for bit on both.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace sim::gdi {

struct Surface {
    int width = 0;
    int height = 0;
    int bitsPerPixel = 16;  // 16, or 1 for a monochrome bitmap
    std::vector<uint16_t> storage;
    uint16_t* bits = nullptr;  // the first pixel of row 0
    ptrdiff_t stride = 0;      // pixels from a row to the next; negative for a bottom-up DIB section

    uint16_t* Row(int y) { return bits + y * stride; }
    const uint16_t* Row(int y) const { return bits + y * stride; }
    uint16_t At(int x, int y) const { return Row(y)[x]; }
    bool Monochrome() const { return bitsPerPixel == 1; }

    // A top-down picture, every pixel 0 (black).
    static std::shared_ptr<Surface> Make(int width, int height, int bitsPerPixel);
    // The bits of a 16-bit DIB section: rows padded to 32 bits, kept
    // bottom-up (row 0 last in memory) unless topDown. The program's view of
    // the bits is storage.data().
    static std::shared_ptr<Surface> MakeDib(int width, int height, bool topDown);
};

}  // namespace sim::gdi

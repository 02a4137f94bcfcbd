/*
 * Allocates pixel storage and sets the first-row pointer and stride that row access relies on.
 */
#include "gdi/Surface.h"

namespace sim::gdi {

std::shared_ptr<Surface> Surface::Make(int width, int height, int bitsPerPixel) {
    auto surface = std::make_shared<Surface>();
    surface->width = width;
    surface->height = height;
    surface->bitsPerPixel = bitsPerPixel;
    surface->storage.assign(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
    // This points into the surface's own storage, so resizing that vector would leave it dangling.
    surface->bits = surface->storage.data();
    surface->stride = width;
    return surface;
}

std::shared_ptr<Surface> Surface::MakeDib(int width, int height, bool topDown) {
    auto surface = std::make_shared<Surface>();
    // Rounds up to an even number of 16-bit pixels: width 5 gives 6.
    ptrdiff_t rowPixels = (width + 1) & ~1;
    surface->width = width;
    surface->height = height;
    surface->storage.assign(static_cast<size_t>(rowPixels) * static_cast<size_t>(height), 0);
    // With 3 rows of 6 pixels, bottom-up row 0 starts at pixel 12 and row 2 at 0.
    surface->bits = surface->storage.data() + (topDown || height == 0 ? 0 : (height - 1) * rowPixels);
    surface->stride = topDown ? rowPixels : -rowPixels;
    return surface;
}

}  // namespace sim::gdi

// Bitmaps: compatible bitmaps, bitmaps from bits and 5-6-5 DIB sections.
#include <cstring>

#include "gdi/Painter.h"
#include "gdi/StockObjects.h"
#include "sim/Device.h"

namespace sim::gdi {

namespace {

// Large enough for any screen of the device, small enough to refuse nonsense.
constexpr long long kMostPixels = 4096LL * 4096LL;

// Zero passes, so the callers decide what an empty bitmap means: two answer with the default
// bitmap, CreateDIBSection with null.
bool SizeAllowed(int width, int height) {
    if (width < 0 || height < 0) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return false;
    }
    // Multiplied as long long because two large int sizes would overflow. Exactly 4096x4096 is
    // still allowed, 4096x4097 is not.
    if (static_cast<long long>(width) * height > kMostPixels) {
        SetLastError(ERROR_NOT_ENOUGH_MEMORY);
        return false;
    }
    return true;
}

// The last step of all three creation calls. It takes over the surface, so a caller must have
// finished with its own pointer by then.
HBITMAP AddBitmap(Device& device, std::shared_ptr<Surface> surface, bool dibSection) {
    GdiObject object;
    object.payload = BitmapObject{std::move(surface), dibSection, nullptr};
    return static_cast<HBITMAP>(Add(device, std::move(object)));
}

// Rows of CreateBitmap's bits are padded to 16 bits; monochrome rows hold the leftmost pixel in the high bit.
void CopyBits(Surface& surface, const BYTE* bits) {
    // Rounds the bits of a row up to whole 16-bit words: 17 monochrome pixels give (17 + 15) / 16
    // * 2 = 4 bytes, 3 pixels of 16 bits give 6.
    int rowBytes = (surface.width * surface.bitsPerPixel + 15) / 16 * 2;
    for (int y = 0; y < surface.height; ++y) {
        const BYTE* row = bits + static_cast<ptrdiff_t>(y) * rowBytes;
        uint16_t* to = surface.Row(y);
        // A monochrome pixel 9 is read from byte 1 with mask 0x40, and a set bit is white. 16-bit
        // pixels are put together low byte first, whatever the alignment of the caller's data.
        for (int x = 0; x < surface.width; ++x)
            to[x] = surface.Monochrome() ? ((row[x >> 3] & (0x80 >> (x & 7))) ? kWhite : kBlack)
                                         : static_cast<uint16_t>(row[2 * x] | row[2 * x + 1] << 8);
    }
}

}  // namespace

}  // namespace sim::gdi

using namespace sim::gdi;

HBITMAP WINAPI CreateCompatibleBitmap(HDC handle, int width, int height) {
    sim::Device& device = sim::Dev();
    DcRecord* dc = DcOf(device, handle);
    if (dc == nullptr || !SizeAllowed(width, height)) return nullptr;
    // An empty size shares the default bitmap that a new memory DC holds, so nothing is added to
    // the device's objects.
    if (width == 0 || height == 0) return reinterpret_cast<HBITMAP>(kDefaultBitmap);
    if (Refused(device, "CreateCompatibleBitmap", std::to_string(width) + "x" + std::to_string(height))) return nullptr;
    // Compatible with what the DC draws on: a fresh memory DC holds a
    // monochrome bitmap, so its compatible bitmaps are monochrome too.
    int bitsPerPixel = TargetOf(device, *dc).bitsPerPixel;
    return AddBitmap(device, Surface::Make(width, height, bitsPerPixel), false);
}

HBITMAP WINAPI CreateBitmap(int width, int height, UINT planes, UINT bitsPerPixel, const VOID* bits) {
    sim::Device& device = sim::Dev();
    if (!SizeAllowed(width, height)) return nullptr;
    // Checked before the empty size, so a 0x0 bitmap of an unsupported depth fails instead of
    // giving the default bitmap.
    if (planes != 1 || (bitsPerPixel != 1 && bitsPerPixel != 16)) {
        device.NoteUnmodelled("CreateBitmap", std::to_string(planes) + " planes of " + std::to_string(bitsPerPixel) +
                                                  " bits");
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    if (width == 0 || height == 0) return reinterpret_cast<HBITMAP>(kDefaultBitmap);
    if (Refused(device, "CreateBitmap", std::to_string(width) + "x" + std::to_string(height))) return nullptr;
    auto surface = Surface::Make(width, height, static_cast<int>(bitsPerPixel));
    // Without bits the surface stays as Make left it.
    if (bits != nullptr) CopyBits(*surface, static_cast<const BYTE*>(bits));
    return AddBitmap(device, std::move(surface), false);
}

HBITMAP WINAPI CreateDIBSection(HDC handle, const BITMAPINFO* info, UINT usage, VOID** bits, HANDLE section,
                                DWORD offset) {
    sim::Device& device = sim::Dev();
    // Cleared first, so that on every later failure the program finds null here and not an old
    // pointer.
    if (bits != nullptr) *bits = nullptr;
    if (info == nullptr || info->bmiHeader.biSize < sizeof(BITMAPINFOHEADER)) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    const BITMAPINFOHEADER& header = info->bmiHeader;
    DWORD masks[3] = {};
    std::memcpy(masks, info->bmiColors, sizeof masks);
    // The depth, the compression and all three colour masks must match; 16 bits with other masks,
    // such as 5-5-5, are turned down.
    bool rgb565 = header.biBitCount == 16 && header.biCompression == BI_BITFIELDS && masks[0] == 0xF800 &&
                  masks[1] == 0x07E0 && masks[2] == 0x001F;
    if (!rgb565 || section != nullptr || usage != DIB_RGB_COLORS) {
        device.NoteUnmodelled("CreateDIBSection", "only 16-bit 5-6-5 sections in memory are modelled");
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    int width = header.biWidth, height = header.biHeight < 0 ? -header.biHeight : header.biHeight;
    if (!SizeAllowed(width, height) || width == 0 || height == 0) return nullptr;
    if (Refused(device, "CreateDIBSection", std::to_string(width) + "x" + std::to_string(height))) return nullptr;
    // A positive height keeps the rows bottom-up, as the program reads them through the pointer.
    auto surface = Surface::MakeDib(width, height, header.biHeight < 0);
    // Points the program straight at the surface's pixels, so what it writes there needs no
    // copying back. This has to come before the next line, which moves the surface pointer away.
    if (bits != nullptr) *bits = surface->storage.data();
    return AddBitmap(device, std::move(surface), true);
}

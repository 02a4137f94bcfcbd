/*
 * Turns the raw bytes of an icon image into colour pixels and a mask, fits them to a size and
 * combines them with what a DC already shows. DrawIconEx finds the DC and the icon, settles the
 * size and asks PictureToDraw for a picture. That decodes on first use and keeps both the decoded
 * picture and the last scaled one on the icon itself. DrawPicture then works span by span through
 * the Painter, which supplies the target's rows.
 */
#include "gdi/IconPictures.h"

#include <memory>

#include "gdi/Painter.h"
#include "gdi/ResourceFile.h"
#include "shell/ShellServices.h"
#include "sim/Device.h"

namespace sim::gdi {

namespace {

uint32_t Read32(const std::vector<uint8_t>& bytes, size_t at) {
    // Little-endian. The top byte is widened to unsigned before its shift, since 0x80 or more
    // shifted by 24 as an int would reach the sign bit.
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | static_cast<uint32_t>(bytes[at + 3]) << 24;
}

// Rows are padded to whole 32-bit words: 32 pixels of 1 bit take 4 bytes, 33 take (33 + 31) / 32 *
// 4 = 8.
size_t RowBytes(int width, int bits) { return (static_cast<size_t>(width) * bits + 31) / 32 * 4; }

}  // namespace

bool DecodeIcon(const IconImage& image, IconPicture* picture, std::string* error) {
    const std::vector<uint8_t>& data = image.data;
    if (data.size() < 40 || Read32(data, 0) < 40) {
        *error = data.size() >= 8 && data[0] == 0x89 && data[1] == 'P' ? "a PNG icon image" : "no bitmap header";
        return false;
    }
    size_t headerSize = Read32(data, 0);
    // The header's height counts the colour rows and the mask rows together, so a 32x32 icon says
    // 64. A negative height, used for rows kept from the top, fails the range check below.
    int width = static_cast<int>(Read32(data, 4)), height = static_cast<int>(Read32(data, 8)) / 2;
    int bits = data[14] | data[15] << 8;
    uint32_t used = Read32(data, 32);
    if (width <= 0 || height <= 0 || width > 256 || height > 256 || (bits != 1 && bits != 4 && bits != 8 && bits != 24 && bits != 32)) {
        *error = "a bitmap of " + std::to_string(bits) + " bits, " + std::to_string(width) + "x" + std::to_string(height);
        return false;
    }
    // A count of 0 in the header means the full palette, 16 colours for 4 bits; 24 and 32 bits
    // have none here.
    size_t colors = bits <= 8 ? (used != 0 ? used : 1u << bits) : 0;
    // The palette follows the header, then the colour bits, then the mask. For 32x32 at 4 bits
    // with a 40-byte header and 16 colours, xorAt is 40 + 64 = 104, andAt is 104 + 16 * 32 = 616,
    // and the mask ends at 616 + 4 * 32 = 744.
    size_t xorAt = headerSize + 4 * colors, andAt = xorAt + RowBytes(width, bits) * static_cast<size_t>(height);
    if (andAt + RowBytes(width, 1) * static_cast<size_t>(height) > data.size()) {
        *error = "the bits run past the image";
        return false;
    }
    picture->width = width;
    picture->height = height;
    picture->colors.assign(static_cast<size_t>(width * height), 0);
    picture->transparent.assign(static_cast<size_t>(width * height), 0);
    for (int y = 0; y < height; ++y) {
        // Rows are kept from the bottom up.
        const uint8_t* row = data.data() + xorAt + RowBytes(width, bits) * static_cast<size_t>(height - 1 - y);
        const uint8_t* mask = data.data() + andAt + RowBytes(width, 1) * static_cast<size_t>(height - 1 - y);
        for (int x = 0; x < width; ++x) {
            uint32_t color = 0;
            if (bits >= 24) {
                const uint8_t* p = row + x * (bits / 8);
                // Bytes lie blue, green, red. The fourth byte of a 32-bit pixel is not used;
                // transparency comes from the mask alone.
                color = RGB(p[2], p[1], p[0]);
            } else {
                // The leftmost pixel sits in the highest bits: at 4 bits, x = 0 takes the upper
                // half of the byte and x = 1 the lower.
                unsigned index = bits == 8 ? row[x] : bits == 4 ? (row[x / 2] >> (x % 2 ? 0 : 4)) & 0xF
                                                                : (row[x / 8] >> (7 - x % 8)) & 1;
                // An index beyond a shortened palette leaves the pixel black rather than reading
                // the bits that follow as a colour.
                if (index < colors) {
                    const uint8_t* quad = data.data() + headerSize + 4 * index;
                    color = RGB(quad[2], quad[1], quad[0]);
                }
            }
            size_t at = static_cast<size_t>(y * width + x);
            picture->colors[at] = color;
            picture->transparent[at] = (mask[x / 8] >> (7 - x % 8)) & 1;
        }
    }
    return true;
}

IconPicture Scaled(const IconPicture& picture, int width, int height) {
    if (width == picture.width && height == picture.height) return picture;
    IconPicture scaled;
    scaled.width = width;
    scaled.height = height;
    scaled.colors.resize(static_cast<size_t>(width * height));
    scaled.transparent.resize(static_cast<size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            // Integer division rounds down to the source pixel: from 32 to 16 wide, x = 5 reads
            // column 10; from 16 to 32, it reads column 2.
            size_t from = static_cast<size_t>((y * picture.height / height) * picture.width + x * picture.width / width);
            scaled.colors[static_cast<size_t>(y * width + x)] = picture.colors[from];
            scaled.transparent[static_cast<size_t>(y * width + x)] = picture.transparent[from];
        }
    return scaled;
}

const IconPicture* PictureToDraw(const IconObject& icon, int width, int height, std::string* error) {
    if (!icon.decoded) {
        auto decoded = std::make_shared<IconPicture>();
        if (!DecodeIcon(icon.image, decoded.get(), error)) return nullptr;
        // Stored only after a successful decode, so a bad image is tried again, and its reason
        // given again, at the next call.
        icon.decoded = std::move(decoded);
    }
    if (width == 0) width = icon.decoded->width;
    if (height == 0) height = icon.decoded->height;
    if (width == icon.decoded->width && height == icon.decoded->height) return icon.decoded.get();
    // One scaled size is kept. Asking for another replaces it, so a pointer returned earlier for a
    // scaled picture must not be held across such a call.
    if (!icon.sized || icon.sized->width != width || icon.sized->height != height)
        icon.sized = std::make_shared<IconPicture>(Scaled(*icon.decoded, width, height));
    return icon.sized.get();
}

void DrawPicture(Painter& painter, int x, int y, const IconPicture& picture, UINT flags) {
    RECT box = {x, y, x + picture.width, y + picture.height};
    // The box is in logical coordinates, but the spans come back in surface ones; left and top
    // translate them into the picture's rows and columns.
    int left = x + painter.dc.origin.x, top = y + painter.dc.origin.y;
    // Kept below: all bits where the mask is transparent (DI_MASK), none
    // without the mask. The ink: the colour pixels (DI_IMAGE), or none.
    uint16_t keepBits = (flags & DI_MASK) != 0 ? 0xFFFF : 0;
    uint16_t inkBits = (flags & DI_IMAGE) != 0 ? 0xFFFF : 0;
    bool mono = painter.target.Monochrome();
    painter.Spans(box, [&](uint16_t* row, int sy, int x0, int x1) {
        // A span may begin inside the picture when clipping cuts it, so the first pixel is worked
        // out from sy and x0.
        size_t first = static_cast<size_t>((sy - top) * picture.width + (x0 - left));
        // An icon's colours are plain RGB values, never system colours.
        const uint32_t* colors = picture.colors.data() + first;
        const uint8_t* transparent = picture.transparent.data() + first;
        uint16_t* out = row + x0;
        int count = x1 - x0;
        for (int i = 0; i < count; ++i) {
            // Negating 1 gives 0xFFFF and negating 0 gives 0, which makes a full pixel mask
            // without a branch.
            uint16_t keep = static_cast<uint16_t>(-static_cast<int>(transparent[i] != 0)) & keepBits;
            uint16_t ink = (mono ? MonoPixelOf(colors[i]) : PixelOf(colors[i])) & inkBits;
            // An opaque pixel becomes the ink, and a transparent black one leaves the target as it
            // was. A transparent pixel of another colour flips the target's bits: white ink,
            // 0xFFFF, inverts them.
            out[i] = static_cast<uint16_t>((out[i] & keep) ^ ink);
        }
    });
}

}  // namespace sim::gdi

using namespace sim::gdi;

BOOL WINAPI DrawIconEx(HDC handle, int x, int y, HICON icon, int width, int height, UINT step, HBRUSH flickerFree,
                       UINT flags) {
    sim::Device& device = sim::Dev();
    DcRecord* dc = DcOf(device, handle);
    const sim::IconObject* object = FindIcon(device, icon);
    if (dc == nullptr || object == nullptr) {
        SetLastError(ERROR_INVALID_HANDLE);
        return FALSE;
    }
    // Noted in the journal only; the icon is still drawn, as a plain single picture.
    if (step != 0 || flickerFree != nullptr) device.NoteUnmodelled("DrawIconEx", "animation steps or a flicker-free brush");
    // Without DI_DEFAULTSIZE a 0 is passed on, and PictureToDraw takes it as the image's own width
    // or height.
    if (width == 0 && (flags & DI_DEFAULTSIZE)) width = GetSystemMetrics(SM_CXICON);
    if (height == 0 && (flags & DI_DEFAULTSIZE)) height = GetSystemMetrics(SM_CYICON);
    std::string error;
    const IconPicture* picture = PictureToDraw(*object, width, height, &error);
    if (picture == nullptr) {
        device.NoteUnmodelled("DrawIconEx", error);
        return FALSE;
    }
    // With neither DI_MASK nor DI_IMAGE given, both are set; otherwise DrawPicture would keep
    // nothing and ink nothing, filling the box with zero pixels.
    if ((flags & DI_NORMAL) == 0) flags |= DI_NORMAL;
    Painter painter(device, *dc);
    DrawPicture(painter, x, y, *picture, flags);
    return TRUE;
}

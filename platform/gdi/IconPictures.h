// An icon's picture as drawing uses it: its colour pixels and its mask,
// decoded from the icon image of the program's resources (a bitmap header,
// colours, the XOR bits and the AND mask), and drawn the way the device
// draws icons, through the mask.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "MorvikPlatform.h"

namespace sim {
struct IconObject;  // shell/ShellServices.h
}

namespace sim::gdi {

struct IconImage;  // gdi/ResourceFile.h
class Painter;

struct IconPicture {
    int width = 0, height = 0;
    std::vector<uint32_t> colors;    // COLORREF of each pixel, rows from the top
    std::vector<uint8_t> transparent;  // 1 where the AND mask keeps what lies below
};

// False (and why) for an image that is no bitmap icon of 1, 4, 8, 24 or 32 bits.
bool DecodeIcon(const IconImage& image, IconPicture* picture, std::string* error);
// The picture at another size, each pixel taken from the nearest one.
IconPicture Scaled(const IconPicture& picture, int width, int height);
// An icon's picture at a size, decoded and scaled once and kept with the
// icon, so that an icon drawn again costs only its pixels. Null (and why)
// when the image cannot be decoded.
const IconPicture* PictureToDraw(const IconObject& icon, int width, int height, std::string* error);
// Draws at logical (x, y) with DI_MASK and DI_IMAGE as DrawIconEx takes them:
// the mask ANDed, then the colours XORed, so transparent pixels keep what is below.
void DrawPicture(Painter& painter, int x, int y, const IconPicture& picture, UINT flags);

}  // namespace sim::gdi

// The device's pixel format, 16-bit 5-6-5. A colour keeps the high bits of
// each channel, as the display driver stores it, and reads back with the low
// bits clear: white comes back as RGB(248, 252, 248), which is what
// GetNearestColor and GetPixel answer on the device.
#pragma once

#include <cstdint>

#include "MorvikPlatform.h"

namespace sim::gdi {

constexpr uint16_t kBlack = 0x0000;
constexpr uint16_t kWhite = 0xFFFF;

constexpr uint16_t PixelOf(COLORREF color) {
    return static_cast<uint16_t>(((color & 0xF8) << 8) | ((color >> 5) & 0x07E0) | ((color >> 19) & 0x1F));
}

constexpr COLORREF ColorOf(uint16_t pixel) {
    return static_cast<COLORREF>(((pixel >> 8) & 0xF8) | (((pixel >> 3) & 0xFC) << 8) | ((pixel & 0x1F) << 19));
}

// A monochrome bitmap takes white for colours nearer to white than to black.
constexpr uint16_t MonoPixelOf(COLORREF color) {
    return (color & 0xFF) + ((color >> 8) & 0xFF) + ((color >> 16) & 0xFF) >= 384 ? kWhite : kBlack;
}

// The channels of a pixel widened to eight bits with the high bits repeated
// into the low ones (pure white stays 255): how a picture of the screen shows it.
struct Rgb {
    uint8_t r, g, b;
};
constexpr Rgb ShownRgb(uint16_t pixel) {
    uint8_t r = static_cast<uint8_t>((pixel >> 11) & 0x1F), g = static_cast<uint8_t>((pixel >> 5) & 0x3F),
            b = static_cast<uint8_t>(pixel & 0x1F);
    return Rgb{static_cast<uint8_t>(r << 3 | r >> 2), static_cast<uint8_t>(g << 2 | g >> 4),
               static_cast<uint8_t>(b << 3 | b >> 2)};
}

}  // namespace sim::gdi

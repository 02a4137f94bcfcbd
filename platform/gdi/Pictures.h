// Pictures of the screen and of bitmaps as PNG files (libpng), for tests
// and the emulator's screenshots: each 5-6-5 pixel widened to 8-bit channels.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "gdi/Surface.h"

namespace sim::gdi {

// 8-bit RGB, rows from the top.
struct RgbPicture {
    int width = 0, height = 0;
    std::vector<uint8_t> rgb;  // 3 bytes per pixel
};

RgbPicture PictureOf(const Surface& surface);
bool WritePng(const RgbPicture& picture, const std::string& path, std::string* error);
bool ReadPng(const std::string& path, RgbPicture* picture, std::string* error);

// The colour of a pixel as 0xRRGGBB.
uint32_t RgbAt(const RgbPicture& picture, int x, int y);
// The first pixel, in reading order, where two pictures of the same size
// differ; false when they are equal.
bool FirstDifference(const RgbPicture& expected, const RgbPicture& actual, int* x, int* y);
// For a person to see where two pictures of the same size differ: the
// differing pixels red over a faded copy of the expected picture.
RgbPicture DifferencePicture(const RgbPicture& expected, const RgbPicture& actual);

}  // namespace sim::gdi

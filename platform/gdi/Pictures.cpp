/*
 * Turns surfaces into 8-bit RGB pictures, stores and loads these as PNG files, and compares two of
 * them. The functions share one layout: rows from the top without padding, three bytes a pixel, so
 * a pixel starts at (y * width + x) * 3. Reading and writing report failure through their return
 * value and the error text, which must not be null. The comparing functions do not check that the
 * sizes agree; the caller has to.
 */
#include "gdi/Pictures.h"

#include <png.h>

#include <cstdio>
#include <memory>

#include "gdi/Pixels.h"

namespace sim::gdi {

namespace {

// Closes the file on every way out, including the return after a libpng error.
struct FileCloser {
    void operator()(FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<FILE, FileCloser>;

}  // namespace

RgbPicture PictureOf(const Surface& surface) {
    RgbPicture picture;
    picture.width = surface.width;
    picture.height = surface.height;
    picture.rgb.reserve(static_cast<size_t>(surface.width * surface.height * 3));
    for (int y = 0; y < surface.height; ++y)
        for (int x = 0; x < surface.width; ++x) {
            // White comes out as 255 in each channel: for five bits, 31 << 3 is 248, and 31 >> 2
            // adds the missing 7.
            Rgb shown = ShownRgb(surface.At(x, y));
            picture.rgb.insert(picture.rgb.end(), {shown.r, shown.g, shown.b});
        }
    return picture;
}

bool WritePng(const RgbPicture& picture, const std::string& path, std::string* error) {
    File file(std::fopen(path.c_str(), "wb"));
    if (!file) {
        *error = "cannot write " + path;
        return false;
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // libpng reports errors by jumping back to this setjmp, which then returns non-zero, so any
    // failure in the calls below ends in this branch. The null test comes first, because without a
    // png structure there is no jump buffer to set.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        *error = "libpng failed to write " + path;
        return false;
    }
    png_init_io(png, file.get());
    png_set_IHDR(png, info, static_cast<png_uint_32>(picture.width), static_cast<png_uint_32>(picture.height), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    for (int y = 0; y < picture.height; ++y)
        png_write_row(png, picture.rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(picture.width) * 3);
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

bool ReadPng(const std::string& path, RgbPicture* picture, std::string* error) {
    File file(std::fopen(path.c_str(), "rb"));
    if (!file) {
        *error = "cannot open " + path;
        return false;
    }
    png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png ? png_create_info_struct(png) : nullptr;
    // As in WritePng, later libpng errors land here. By then the picture may already have its new
    // size and some of its rows, so its contents mean nothing after a failure.
    if (info == nullptr || setjmp(png_jmpbuf(png))) {
        png_destroy_read_struct(&png, &info, nullptr);
        *error = path + " is no PNG file libpng can read";
        return false;
    }
    png_init_io(png, file.get());
    png_read_info(png, info);
    // Whatever the file holds, read it as 8-bit RGB.
    png_set_strip_16(png);
    png_set_strip_alpha(png);
    png_set_palette_to_rgb(png);
    png_set_gray_to_rgb(png);
    png_set_expand_gray_1_2_4_to_8(png);
    // Has to follow the transformations and come before the first row is read, so that libpng
    // delivers rows in the converted form of three bytes a pixel.
    png_read_update_info(png, info);
    picture->width = static_cast<int>(png_get_image_width(png, info));
    picture->height = static_cast<int>(png_get_image_height(png, info));
    // The buffer is given its full size first, since the row reads write straight into it.
    picture->rgb.assign(static_cast<size_t>(picture->width) * static_cast<size_t>(picture->height) * 3, 0);
    for (int y = 0; y < picture->height; ++y)
        png_read_row(png, picture->rgb.data() + static_cast<size_t>(y) * static_cast<size_t>(picture->width) * 3, nullptr);
    png_read_end(png, nullptr);
    png_destroy_read_struct(&png, &info, nullptr);
    return true;
}

// Does no range check: x and y must lie inside the picture. Bytes 12, 34, 56 in hex give 0x123456.
uint32_t RgbAt(const RgbPicture& picture, int x, int y) {
    const uint8_t* pixel = picture.rgb.data() + (static_cast<size_t>(y) * static_cast<size_t>(picture.width) + x) * 3;
    return static_cast<uint32_t>(pixel[0]) << 16 | static_cast<uint32_t>(pixel[1]) << 8 | pixel[2];
}

bool FirstDifference(const RgbPicture& expected, const RgbPicture& actual, int* x, int* y) {
    // Compares whole pixels and stops at the end of the shorter buffer. A difference at byte 75 in
    // a picture 10 wide is pixel 25, reported as x = 5, y = 2.
    for (size_t i = 0; i + 2 < actual.rgb.size() && i + 2 < expected.rgb.size(); i += 3) {
        if (actual.rgb[i] == expected.rgb[i] && actual.rgb[i + 1] == expected.rgb[i + 1] &&
            actual.rgb[i + 2] == expected.rgb[i + 2])
            continue;
        int pixel = static_cast<int>(i / 3);
        *x = pixel % actual.width;
        *y = pixel / actual.width;
        return true;
    }
    return false;
}

RgbPicture DifferencePicture(const RgbPicture& expected, const RgbPicture& actual) {
    RgbPicture difference = actual;
    // The loop runs over the actual picture's bytes, so the expected picture must hold at least as
    // many.
    for (size_t i = 0; i + 2 < actual.rgb.size(); i += 3) {
        bool same = expected.rgb[i] == actual.rgb[i] && expected.rgb[i + 1] == actual.rgb[i + 1] &&
                    expected.rgb[i + 2] == actual.rgb[i + 2];
        // Fading maps 0 to 192 and 255 to 255, so equal pixels stay pale and pure red stands out.
        for (int c = 0; c < 3; ++c)
            difference.rgb[i + c] = same ? static_cast<uint8_t>(192 + expected.rgb[i + c] / 4) : (c == 0 ? 255 : 0);
    }
    return difference;
}

}  // namespace sim::gdi

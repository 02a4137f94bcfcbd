/*
 * Compares a drawn surface with the PNG stored under a given name and reports the outcome as a
 * googletest assertion. The surface becomes an RGB picture first; in update mode that picture is
 * written as the new expected one and nothing is compared. Otherwise the expected picture is read,
 * then the sizes and last the pixels are compared, and the first check that fails decides the
 * message.
 */
#include "PixelTest.h"

#include <cstdlib>
#include <filesystem>

#include "gdi/Pictures.h"

namespace {

bool Updating() {
    const char* value = std::getenv("MORVIK_UPDATE_IMAGES");
    // Only the exact value 1 turns updating on; unset, empty or "true" all mean comparing. The
    // null test must come first, because a std::string cannot be built from a null pointer.
    return value != nullptr && std::string(value) == "1";
}

}  // namespace

::testing::AssertionResult MatchesPicture(const sim::gdi::Surface& surface, const std::string& name) {
    std::string expectedPath = std::string(MORVIK_GDI_IMAGES_DIR) + "/" + name + ".png";
    sim::gdi::RgbPicture actual = sim::gdi::PictureOf(surface);
    std::string error;
    if (Updating()) {
        if (!sim::gdi::WritePng(actual, expectedPath, &error)) return ::testing::AssertionFailure() << error;
        return ::testing::AssertionSuccess();
    }
    std::string outFolder = ::testing::TempDir() + "gdi-pictures";
    std::filesystem::create_directories(outFolder);
    std::string actualPath = outFolder + "/" + name + ".actual.png";
    sim::gdi::RgbPicture expected;
    if (!sim::gdi::ReadPng(expectedPath, &expected, &error)) {
        sim::gdi::WritePng(actual, actualPath, &error);
        return ::testing::AssertionFailure() << "no expected picture " << expectedPath << "; the actual one is "
                                             << actualPath << " (MORVIK_UPDATE_IMAGES=1 writes it)";
    }
    // Settled before the pixels, so that FirstDifference and DifferencePicture get two pictures of
    // equal size.
    if (expected.width != actual.width || expected.height != actual.height) {
        sim::gdi::WritePng(actual, actualPath, &error);
        return ::testing::AssertionFailure() << name << ": the picture is " << actual.width << "x" << actual.height
                                             << ", the expected one " << expected.width << "x" << expected.height
                                             << "; the actual one is " << actualPath;
    }
    int x = 0, y = 0;
    if (sim::gdi::FirstDifference(expected, actual, &x, &y)) {
        std::string differencePath = outFolder + "/" + name + ".difference.png";
        sim::gdi::WritePng(actual, actualPath, &error);
        sim::gdi::WritePng(sim::gdi::DifferencePicture(expected, actual), differencePath, &error);
        char colors[64];
        // Two six-digit colours make a text of 25 characters, well within the buffer.
        std::snprintf(colors, sizeof colors, "#%06X, expected #%06X", sim::gdi::RgbAt(actual, x, y),
                      sim::gdi::RgbAt(expected, x, y));
        return ::testing::AssertionFailure() << name << ": the first differing pixel is (" << x << ", " << y
                                             << "): " << colors << "; actual " << actualPath << ", difference "
                                             << differencePath;
    }
    return ::testing::AssertionSuccess();
}

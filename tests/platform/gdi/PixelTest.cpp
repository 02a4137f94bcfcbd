#include "PixelTest.h"

#include <cstdlib>
#include <filesystem>

#include "gdi/Pictures.h"

namespace {

bool Updating() {
    const char* value = std::getenv("MORVIK_UPDATE_IMAGES");
    return value != nullptr && std::string(value) == "1";
}

sim::gdi::RgbPicture Difference(const sim::gdi::RgbPicture& expected, const sim::gdi::RgbPicture& actual) {
    sim::gdi::RgbPicture difference = actual;
    for (size_t i = 0; i + 2 < actual.rgb.size(); i += 3) {
        bool same = expected.rgb[i] == actual.rgb[i] && expected.rgb[i + 1] == actual.rgb[i + 1] &&
                    expected.rgb[i + 2] == actual.rgb[i + 2];
        for (int c = 0; c < 3; ++c)
            difference.rgb[i + c] = same ? static_cast<uint8_t>(192 + expected.rgb[i + c] / 4) : (c == 0 ? 255 : 0);
    }
    return difference;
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
    if (expected.width != actual.width || expected.height != actual.height) {
        sim::gdi::WritePng(actual, actualPath, &error);
        return ::testing::AssertionFailure() << name << ": the picture is " << actual.width << "x" << actual.height
                                             << ", the expected one " << expected.width << "x" << expected.height
                                             << "; the actual one is " << actualPath;
    }
    for (size_t i = 0; i < actual.rgb.size(); i += 3) {
        if (actual.rgb[i] == expected.rgb[i] && actual.rgb[i + 1] == expected.rgb[i + 1] &&
            actual.rgb[i + 2] == expected.rgb[i + 2])
            continue;
        int pixel = static_cast<int>(i / 3);
        std::string differencePath = outFolder + "/" + name + ".difference.png";
        sim::gdi::WritePng(actual, actualPath, &error);
        sim::gdi::WritePng(Difference(expected, actual), differencePath, &error);
        char colors[64];
        std::snprintf(colors, sizeof colors, "#%02X%02X%02X, expected #%02X%02X%02X", actual.rgb[i], actual.rgb[i + 1],
                      actual.rgb[i + 2], expected.rgb[i], expected.rgb[i + 1], expected.rgb[i + 2]);
        return ::testing::AssertionFailure() << name << ": the first differing pixel is (" << pixel % actual.width
                                             << ", " << pixel / actual.width << "): " << colors << "; actual "
                                             << actualPath << ", difference " << differencePath;
    }
    return ::testing::AssertionSuccess();
}

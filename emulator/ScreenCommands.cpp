// The scenario's screen commands: screenshot, expect-screen and expect-pixel.
// They look at the screen as the person sees it: dark while the display is
// off. Relative picture paths of screenshot go into the run's output folder;
// those of expect-screen are the scenario's, found from its own folder.
#include <cstdio>
#include <cstdlib>
#include <filesystem>

#include "device/DisplayState.h"
#include "emulator/Scenario.h"
#include "emulator/ScreenPicture.h"
#include "gdi/GdiState.h"

namespace emu {

namespace {

// The mask holds the text to six digits, which with the terminator fit the buffer; color 0xFF
// reads "0000FF".
std::string Hex6(uint32_t rgb) {
    char text[8];
    std::snprintf(text, sizeof text, "%06X", rgb & 0xFFFFFFu);
    return text;
}

// Only the exact value "1" switches updating on; an unset variable or another text leaves it off.
bool UpdatingImages() {
    const char* value = std::getenv("MORVIK_UPDATE_IMAGES");
    return value != nullptr && std::string(value) == "1";
}

// An absolute file path wins over the folder, and with an empty folder a relative path stays
// relative to the current one.
std::string Beside(const std::string& folder, const std::string& file) {
    std::filesystem::path path(file);
    if (path.is_absolute() || folder.empty()) return path.string();
    return (std::filesystem::path(folder) / path).string();
}

// "name.actual.png" beside the output for the expected "x/name.png".
std::string FailurePictureName(const std::string& expected, const char* what) {
    return std::filesystem::path(expected).stem().string() + "." + what + ".png";
}

// Makes the parent folders first, so a picture path may name folders that do not exist yet. The
// outcome of that step is not looked at; callers get WritePng's result and its error text.
bool WriteInto(const std::string& path, const sim::gdi::RgbPicture& picture, std::string* error) {
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    std::error_code ignored;
    if (!parent.empty()) std::filesystem::create_directories(parent, ignored);
    return sim::gdi::WritePng(picture, path, error);
}

}  // namespace

// With the display off the pixels become zero but width and height stay, so size comparisons and
// pixel bounds work the same on a dark screen.
sim::gdi::RgbPicture ScreenPicture(sim::Device& device) {
    sim::gdi::RgbPicture picture = sim::gdi::PictureOf(sim::gdi::Screen(device));
    if (!sim::device::DisplayOn(device)) std::fill(picture.rgb.begin(), picture.rgb.end(), 0);
    return picture;
}

std::string Runner::OutputPath(const std::string& file) const { return Beside(options_.outputFolder, file); }

// Notes the journal size and the device's time along with the picture, so that the report can
// place the shot in the run. The shot joins the result only once its file is written; a failed
// write ends the command as an Error and adds no shot.
bool Runner::Screenshot(const Command& command, RunResult* result) {
    Shot shot;
    shot.line = command.line;
    shot.command = command.source;
    shot.journalIndex = device_.journal.Size();
    shot.time = device_.Now();
    shot.path = OutputPath(command.text);
    shot.picture = ScreenPicture(device_);
    std::string problem;
    if (!WriteInto(shot.path, shot.picture, &problem)) {
        result->outcome = RunResult::Outcome::Error;
        result->message = "screenshot: " + problem;
        return false;
    }
    result->shots.push_back(std::move(shot));
    return true;
}

// Compares the present screen with a stored picture, pixel for pixel. A picture that is missing or
// cannot be read is an Error, while a different size or color is ExpectationFailed. Only the
// latter leaves pictures in the output folder for the person to look at.
bool Runner::ExpectScreen(const Command& command, RunResult* result) {
    auto stop = [&](RunResult::Outcome outcome, const std::string& message) {
        result->outcome = outcome;
        result->message = message;
        return false;
    };
    std::string expectedPath = Beside(scenarioFolder_, command.text);
    sim::gdi::RgbPicture actual = ScreenPicture(device_);
    std::string problem;
    // In updating mode the screen replaces the expected picture and the command passes without
    // comparing, whether or not a picture was there before.
    if (UpdatingImages()) {
        if (!WriteInto(expectedPath, actual, &problem)) return stop(RunResult::Outcome::Error, problem);
        return true;
    }
    if (!std::filesystem::is_regular_file(expectedPath))
        return stop(RunResult::Outcome::Error, "expect-screen: no picture " + expectedPath +
                                                   " (MORVIK_UPDATE_IMAGES=1 writes it from the screen)");
    sim::gdi::RgbPicture expected;
    if (!sim::gdi::ReadPng(expectedPath, &expected, &problem)) return stop(RunResult::Outcome::Error, problem);
    std::string actualPath = OutputPath(FailurePictureName(command.text, "actual"));
    std::string message;
    int x = 0, y = 0;
    // Sizes are compared first, so the pixel functions in the next branch only get pictures of
    // equal size. A size mismatch therefore has no difference picture.
    if (expected.width != actual.width || expected.height != actual.height) {
        message = "the screen is " + std::to_string(actual.width) + "x" + std::to_string(actual.height) + ", " +
                  expectedPath + " " + std::to_string(expected.width) + "x" + std::to_string(expected.height);
    } else if (sim::gdi::FirstDifference(expected, actual, &x, &y)) {
        std::string differencePath = OutputPath(FailurePictureName(command.text, "difference"));
        // The path is recorded only if the picture was written, and the message further down
        // mentions a difference picture only when a path is recorded. A failed write here does not
        // change the command's outcome.
        if (WriteInto(differencePath, sim::gdi::DifferencePicture(expected, actual), &problem))
            result->differencePicture = differencePath;
        message = "the screen differs from " + expectedPath + " first at (" + std::to_string(x) + ", " +
                  std::to_string(y) + "): expected " + Hex6(sim::gdi::RgbAt(expected, x, y)) + ", actual " +
                  Hex6(sim::gdi::RgbAt(actual, x, y));
    } else {
        // A match leaves here, before the actual picture is written.
        return true;
    }
    if (WriteInto(actualPath, actual, &problem)) result->actualPicture = actualPath;
    message += "; the actual picture is " + actualPath;
    if (!result->differencePicture.empty()) message += ", the difference " + result->differencePicture;
    return stop(RunResult::Outcome::ExpectationFailed, message);
}

// A point beyond the screen is an Error, since no color could satisfy it; a wrong color is
// ExpectationFailed. On a screen 240 wide, x 239 is the last column and 240 is refused.
bool Runner::ExpectPixel(const Command& command, RunResult* result) {
    sim::gdi::RgbPicture screen = ScreenPicture(device_);
    int x = static_cast<int>(command.number), y = static_cast<int>(command.number2);
    if (x >= screen.width || y >= screen.height) {
        result->outcome = RunResult::Outcome::Error;
        result->message = "expect-pixel: (" + std::to_string(x) + ", " + std::to_string(y) + ") is outside the " +
                          std::to_string(screen.width) + "x" + std::to_string(screen.height) + " screen";
        return false;
    }
    uint32_t actual = sim::gdi::RgbAt(screen, x, y);
    // The match is exact, with no tolerance: a color one step off in a single channel fails.
    if (actual == command.color) return true;
    result->outcome = RunResult::Outcome::ExpectationFailed;
    result->message = "the pixel at (" + std::to_string(x) + ", " + std::to_string(y) + ") is " + Hex6(actual) +
                      ", expected " + Hex6(command.color);
    return false;
}

}  // namespace emu

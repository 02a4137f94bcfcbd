/*
 * Checks the scenario commands that look at the screen, set the battery and move the pen. Each
 * test writes a scenario file, loads it and runs it through Played, then examines the result, the
 * device's journal and the PNG files produced. Most of them first run a small program that paints
 * a red square at a known place, so that the expected pixels can be given as numbers. In the
 * picture comparison several Played objects share one folder and use each other's files, so they
 * must be built in the order given.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "emulator/Scenario.h"
#include "gdi/Pictures.h"

namespace {

// Paints a red square at (10, 20)-(30, 40) on the screen's own DC, as the
// windows do not paint yet.
int PaintProgram(HINSTANCE, HINSTANCE, LPWSTR, int) {
    HDC screen = GetDC(nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT square = {10, 20, 30, 40};
    // FillRect leaves out the right and bottom edges, so the red covers x 10 to 29 and y 20 to 39,
    // and the pixel at (30, 40) keeps its old colour.
    FillRect(screen, &square, red);
    // The brush was never selected into the DC, so it can be deleted before the DC is released.
    DeleteObject(red);
    ReleaseDC(nullptr, screen);
    return 0;
}

// Deletes the folder with everything in it before creating it anew, so it must not be called
// between plays that share files.
std::string Folder(const std::string& name) {
    std::string folder = ::testing::TempDir() + "screen-" + name;
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    return folder;
}

// A scenario file in its folder, played with the output folder out/ beside it.
struct Played {
    sim::Device device;
    emu::RunResult result;
    std::string folder, out;
    // With keepFolder the path is built without clearing it, and the folder must exist already.
    // Pictures from earlier plays then stay, along with the device folder, while t.scn is written
    // afresh.
    Played(const std::string& name, const std::string& text, bool keepFolder = false,
           const std::string& profile = "minimal") {
        folder = keepFolder ? ::testing::TempDir() + "screen-" + name : Folder(name);
        out = folder + "/out";
        sim::Device::RegisterProgram(L"test-paint", &PaintProgram);
        // The stream is closed in a block of its own, so the text is in the file before
        // LoadScenario opens it.
        std::string file = folder + "/t.scn";
        { std::ofstream(file) << text; }
        emu::Scenario scenario;
        emu::ParseError error;
        EXPECT_TRUE(emu::LoadScenario(file, &scenario, &error)) << error.Text();
        emu::RunOptions options;
        options.profile = profile;
        options.profileForced = true;
        options.deviceFolder = folder + "/device";
        options.deviceForced = true;
        // Relative screenshot names start here, whereas the names given to expect-screen start at
        // the scenario file's folder.
        options.outputFolder = out;
        emu::Runner runner(device, options);
        result = runner.Run(scenario);
    }
};

const char kPaint[] = "install \\Windows\\paint.exe test-paint\nstart \\Windows\\paint.exe\nwait 10\n";

sim::gdi::RgbPicture Read(const std::string& path) {
    sim::gdi::RgbPicture picture;
    std::string error;
    EXPECT_TRUE(sim::gdi::ReadPng(path, &picture, &error)) << error;
    return picture;
}

// (10, 20) and (29, 39) are the first and last pixels of the square and (30, 40) is the first
// beyond its corner, which pins down both edges.
TEST(ScreenCommands, AScreenshotAndThePixelsAreWhatThePersonSees) {
    Played played("shot", std::string(kPaint) +
                              "screenshot first.png\n"
                              "expect-pixel 10 20 FF0000\n"
                              "expect-pixel 29 39 FF0000\n"
                              "expect-pixel 30 40 000000\n"
                              "screenshot sub/second.png\n");
    ASSERT_TRUE(played.result.Passed()) << played.result.message;
    sim::gdi::RgbPicture shot = Read(played.out + "/first.png");
    EXPECT_EQ(shot.width, 240);
    EXPECT_EQ(shot.height, 320);
    // The value is 0xRRGGBB. A Windows COLORREF has red in the low byte, so mixing up the two
    // would give 0x0000FF here.
    EXPECT_EQ(sim::gdi::RgbAt(shot, 20, 30), 0xFF0000u);
    // The scenario never creates sub/, so the screenshot command has to.
    EXPECT_TRUE(std::filesystem::exists(played.out + "/sub/second.png"));
    ASSERT_EQ(played.result.shots.size(), 2u);
    EXPECT_EQ(played.result.shots[0].line, 4);
    EXPECT_EQ(played.result.shots[0].path, played.out + "/first.png");
}

TEST(ScreenCommands, ExpectScreenNamesTheFirstDifferingPixelAndWritesThePictures) {
    // Empties the folder once for the whole test. The plays below pass true to keep it, or the
    // expected picture would be lost.
    std::string folder = Folder("expect");
    // The expected picture is the screen as the paint program leaves it, but
    // for one pixel inside the square and one further down.
    {
        // Screenshots go to out/, so "../" places this one beside the scenario file, where
        // expect-screen looks for it.
        Played made("expect", std::string(kPaint) + "screenshot ../expected.png\n", true);
        ASSERT_TRUE(made.result.Passed()) << made.result.message;
    }
    Played same("expect", std::string(kPaint) + "expect-screen expected.png\n", true);
    EXPECT_TRUE(same.result.Passed()) << same.result.message;

    sim::gdi::RgbPicture expected = Read(folder + "/expected.png");
    auto paint = [&](int x, int y, uint8_t r, uint8_t g, uint8_t b) {
        // Rows follow each other without padding, three bytes to a pixel: (12, 22) starts at (22 *
        // 240 + 12) * 3 = 15876.
        uint8_t* pixel = expected.rgb.data() + (static_cast<size_t>(y) * 240 + x) * 3;
        pixel[0] = r, pixel[1] = g, pixel[2] = b;
    };
    paint(12, 22, 0x00, 0x80, 0xFF);
    paint(100, 200, 0xFF, 0xFF, 0xFF);
    std::string error;
    ASSERT_TRUE(sim::gdi::WritePng(expected, folder + "/expected.png", &error)) << error;

    Played differs("expect", std::string(kPaint) + "expect-screen expected.png\n", true);
    EXPECT_EQ(differs.result.outcome, emu::RunResult::Outcome::ExpectationFailed);
    EXPECT_EQ(differs.result.line, 4);
    // Rows are compared from the top, so the change at (12, 22) is named and the one at (100, 200)
    // is not.
    EXPECT_NE(differs.result.message.find("first at (12, 22): expected 0080FF, actual FF0000"), std::string::npos)
        << differs.result.message;
    EXPECT_EQ(differs.result.actualPicture, differs.out + "/expected.actual.png");
    sim::gdi::RgbPicture actual = Read(differs.result.actualPicture);
    EXPECT_EQ(sim::gdi::RgbAt(actual, 12, 22), 0xFF0000u);
    sim::gdi::RgbPicture difference = Read(differs.out + "/expected.difference.png");
    EXPECT_EQ(sim::gdi::RgbAt(difference, 12, 22), 0xFF0000u) << "a differing pixel is marked";
    EXPECT_EQ(sim::gdi::RgbAt(difference, 100, 200), 0xFF0000u);
    // This pixel is red on the screen and in the expected picture, so the difference picture must
    // not copy equal pixels unchanged: they would look like marked ones.
    EXPECT_NE(sim::gdi::RgbAt(difference, 13, 22), 0xFF0000u) << "an equal one is not";

    // After an intended change the expected picture is rewritten from the screen.
    setenv("MORVIK_UPDATE_IMAGES", "1", 1);
    Played updated("expect", std::string(kPaint) + "expect-screen expected.png\n", true);
    // Must follow the play at once, or later comparisons in this process would rewrite their
    // pictures instead of checking them.
    unsetenv("MORVIK_UPDATE_IMAGES");
    EXPECT_TRUE(updated.result.Passed()) << updated.result.message;
    EXPECT_EQ(sim::gdi::RgbAt(Read(folder + "/expected.png"), 12, 22), 0xFF0000u);
}

// A position off the screen, a missing picture or a file that cannot be written is an Error; a
// pixel that was read but has another colour is a failed expectation. Coordinates end at 239 and
// 319. FE0000 against FF0000 shows that colours must match exactly.
TEST(ScreenCommands, WhatCannotBeLookedAtStopsTheRunAtItsLine) {
    struct Case {
        const char* name;
        const char* command;
        emu::RunResult::Outcome outcome;
        const char* message;
    } cases[] = {
        {"outside", "expect-pixel 240 0 000000", emu::RunResult::Outcome::Error,
         "expect-pixel: (240, 0) is outside the 240x320 screen"},
        {"below", "expect-pixel 0 320 000000", emu::RunResult::Outcome::Error, "outside the 240x320 screen"},
        {"colour", "expect-pixel 10 20 FE0000", emu::RunResult::Outcome::ExpectationFailed,
         "the pixel at (10, 20) is FF0000, expected FE0000"},
        {"missing", "expect-screen none.png", emu::RunResult::Outcome::Error,
         "(MORVIK_UPDATE_IMAGES=1 writes it from the screen)"},
        {"unwritable", "screenshot /proc/none/x.png", emu::RunResult::Outcome::Error, "screenshot: cannot write"},
    };
    for (const Case& c : cases) {
        Played played(std::string("error-") + c.name, std::string(kPaint) + c.command + "\nwait 1\n");
        EXPECT_EQ(played.result.outcome, c.outcome) << c.name;
        EXPECT_EQ(played.result.line, 4) << c.name;
        EXPECT_NE(played.result.message.find(c.message), std::string::npos) << c.name << ": " << played.result.message;
    }
}

// On the device's own desktop, which takes the pen.
TEST(ScreenCommands, BatteryAndPenCommandsAreThePersons) {
    Played played("battery",
                  "set-battery 40\nplug-charger\nset-battery 100\nunplug-charger\n"
                  "pen-down 5 60\npen-move 7 80\npen-up 9 100\ntap 11 120\n",
                  false, "ppc-phone-wm5");
    ASSERT_TRUE(played.result.Passed()) << played.result.message;
    // Plugging in keeps the level that was set before, and a tap is journaled as a pen-down and a
    // pen-up at one point.
    std::vector<std::string> wanted = {"person battery-set level=40", "person charger state=plugged level=40",
                                       "person battery-set level=100", "person charger state=unplugged level=100",
                                       "person pen-down 5,60", "person pen-move 7,80", "person pen-up 9,100",
                                       "person pen-down 11,120", "person pen-up 11,120"};
    size_t from = 0;
    for (const std::string& text : wanted) {
        size_t at = played.device.journal.Find(text, from);
        // Has to stop the test: npos + 1 is 0, so the next search would begin at the top of the
        // journal and the order would no longer be checked.
        ASSERT_NE(at, std::string::npos) << text;
        // Searching on from behind the last match is what checks the order, not merely the
        // presence, of the lines.
        from = at + 1;
    }
}

}  // namespace

/*
 * Checks how journal lines become a timeline of button gestures, and how a finished run becomes an
 * HTML report. The first test feeds handwritten lines to the timeline reader and compares a
 * flattened list of keys and slots. The second plays a real scenario that is meant to fail at its
 * last line, writes the report to a folder, then searches the page's text and looks for the image
 * files. The order of the scenario's steps matters, because the checks compare positions in the
 * page.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "emulator/Report.h"
#include "emulator/Timeline.h"

namespace {

// Binary mode keeps the bytes as written. A file that can't be opened gives an empty string, so
// the searches for expected text fail.
std::string Read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Joins the actions in timeline order as key:slot with single spaces, such as "VK_APP1:triple
// VK_APP1:hold"; no actions give an empty string.
std::string Slots(const emu::Timeline& timeline) {
    std::string slots;
    for (const emu::ServiceAction& action : timeline.actions)
        slots += (slots.empty() ? "" : " ") + action.key + ":" + action.slot;
    return slots;
}

// Put before every case's lines, so the service holds VK_APP1 from 1.000 on. VK_APP2 gets no such
// line, which is why its press yields no action.
const char kHeld[] =
    "      1.000 Morvik.exe hotkey-register window=MorvikWndClass title=\"Morvik Window\" process=Morvik.exe id=256 "
    "mods=0x1008 vk=0xC1 key=VK_APP1";

TEST(Timeline, TheSlotOfEachActionIsReadFromThePressesBeforeIt) {
    struct Case {
        const char* name;
        std::vector<std::string> lines;  // after the service holds VK_APP1
        const char* slots;
    } cases[] = {
        {"single after the wait",
         {"      2.000 person press VK_APP1", "      2.100 person release VK_APP1",
          "      2.500 Morvik.exe process-start calendar.exe pid=1"},
         "VK_APP1:single"},
        {"a double press, its four lines one action",
         {"      2.000 person press VK_APP1", "      2.100 person release VK_APP1", "      2.200 person press VK_APP1",
          "      2.300 person release VK_APP1", "      2.300 Morvik.exe key-inject vk=0x11 down",
          "      2.300 Morvik.exe key-inject vk=0x11 up"},
         "VK_APP1:double"},
        {"a hold while the button is down, and what follows its release",
         {"      2.000 person press VK_APP1", "      2.900 Morvik.exe process-start poutlook.exe pid=2",
          "      3.500 person release VK_APP1", "      3.600 Morvik.exe idle-reset"},
         "VK_APP1:hold"},
        {"a press after a long gap begins a gesture of its own",
         {"      2.000 person press VK_APP1", "      2.100 person release VK_APP1", "      4.000 person press VK_APP1",
          "      4.100 person release VK_APP1", "      4.500 Morvik.exe process-start calendar.exe pid=1"},
         "VK_APP1:single"},
        {"three presses, and a press held at release",
         {"      2.000 person press VK_APP1", "      2.100 person release VK_APP1", "      2.200 person press VK_APP1",
          "      2.300 person release VK_APP1", "      2.400 person press VK_APP1", "      2.500 person release VK_APP1",
          "      2.500 Morvik.exe process-start a.exe pid=1", "      3.000 person press VK_APP1",
          "      3.600 person release VK_APP1", "      3.600 Morvik.exe process-start b.exe pid=2"},
         "VK_APP1:triple VK_APP1:hold"},
        {"nothing of a button the service does not hold, nor its start-up, nor long after",
         {"      2.000 person press VK_APP2", "      2.100 person release VK_APP2",
          "      2.200 Morvik.exe reg-set key=\"HKEY_CURRENT_USER\\x\"", "      3.000 person press VK_APP1",
          "      3.100 person release VK_APP1", "      5.000 Morvik.exe process-start late.exe pid=3",
          "      5.000 Morvik.exe post to=MorvikWndClass msg=0x0BD6"},
         ""},
        {"a held volume button repeats its one action",
         {"      2.000 person press VK_APP1", "      2.000 Morvik.exe volume level=1",
          "      2.500 Morvik.exe volume level=2", "      2.600 person release VK_APP1"},
         "VK_APP1:single VK_APP1:repeat"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> lines = {kHeld};
        lines.insert(lines.end(), c.lines.begin(), c.lines.end());
        EXPECT_EQ(Slots(emu::ReadTimeline(lines)), c.slots) << c.name;
    }
}

// The service on the default device: a double press and a hold of
// application button 1, a screenshot between them, and a last expectation
// that fails; the report still shows it all.
TEST(Report, ShowsTheScenarioTheJournalTheScreenshotsAndTheTimeline) {
    std::string folder = ::testing::TempDir() + "report";
    // Clears what an earlier run left, so that the file checks below can't be met by old images.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    emu::Scenario scenario;
    emu::ParseError error;
    ASSERT_TRUE(emu::ParseScenario(
        "profile ppc-phone-wm5\n"
        "install-morvik\n"
        "write-file \"\\Program Files\\Morvik\\Morvik.cfg\" Options 0006\\r\\nKey 40C1 e0001 k2043 a0000 e0002\\r\\n"
        "Exec 0001 \\\\Windows\\\\calendar.exe\\r\\nExec 0002 \\\\Windows\\\\poutlook.exe\\r\\n\n"
        "start \"\\Program Files\\Morvik\\Morvik.exe\"\n"
        "wait 2s\n"
        "double-click APP1\n"
        "expect within 1s Morvik.exe key-inject vk=0x11 down\n"
        "screenshot between.png\n"
        "hold APP1 1500\n"
        "expect Morvik.exe process-start poutlook.exe\n"
        "expect never-written <here>\n",
        "report.scn", &scenario, &error))
        << error.Text();
    sim::Device device;
    emu::RunOptions options;
    options.profileForced = true;
    options.deviceFolder = folder + "/device";
    options.deviceForced = true;
    options.outputFolder = folder + "/out";
    emu::Runner runner(device, options);
    emu::RunResult result = runner.Run(scenario);
    // Failing at the last expectation means that the screenshot and the hold have already
    // happened. ASSERT stops here otherwise, since the checks below rely on both.
    ASSERT_EQ(result.outcome, emu::RunResult::Outcome::ExpectationFailed) << result.message;
    std::string problem;
    ASSERT_TRUE(emu::WriteReport(folder + "/report", scenario, result, device, runner.Booted(), &problem)) << problem;

    std::string html = Read(folder + "/report/index.html");
    // The angle brackets of the expectation must appear escaped, or a browser would take them for
    // a tag.
    EXPECT_NE(html.find("\"outcome failed\">expectation failed at line 11: expect never-written &lt;here&gt;"),
              std::string::npos)
        << "the failure is shown";
    EXPECT_NE(html.find("<li class=\"failed\">expect never-written &lt;here&gt;</li>"), std::string::npos)
        << "the scenario's failed line is marked";
    EXPECT_EQ(html.find("src=\"http"), std::string::npos) << "no external resources";
    // The screenshot stands in the journal after the key-inject lines it followed.
    size_t shot = html.find("<img src=\"shot-1.png\"");
    // The position is the reference for the order checks that follow, so the test stops if the
    // image is missing.
    ASSERT_NE(shot, std::string::npos);
    // Finds the first such line in the page; a missing line gives npos, which is larger than any
    // position and fails the check too.
    EXPECT_LT(html.find("Morvik.exe key-inject vk=0x11 down</li>"), shot);
    EXPECT_GT(html.find("person press VK_APP1</li>", shot), shot) << "the hold comes after it";
    EXPECT_NE(html.find("<img src=\"end.png\""), std::string::npos);
    // The report names its own images shot-1.png and end.png, while the scenario's name,
    // between.png, is used in the output folder.
    EXPECT_TRUE(std::filesystem::exists(folder + "/report/shot-1.png"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/report/end.png"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/out/between.png"));
    // The timeline: one row for the button, its three presses, and the two actions with their slots.
    EXPECT_NE(html.find("<svg"), std::string::npos);
    // Counts one mark per press: two from the double click and one from the hold make three.
    // Searching on from at + 1 steps past the match just counted.
    size_t presses = 0;
    for (size_t at = html.find("class=\"press\""); at != std::string::npos; at = html.find("class=\"press\"", at + 1))
        ++presses;
    EXPECT_EQ(presses, 3u);
    EXPECT_NE(html.find("data-slot=\"double\""), std::string::npos);
    EXPECT_NE(html.find("data-slot=\"hold\""), std::string::npos);
    // Ties key, slot and action together in one table row; the text stops after the program name,
    // so what follows it in the cell is left open.
    EXPECT_NE(html.find("<td>VK_APP1</td><td>hold</td><td>process-start poutlook.exe"), std::string::npos);
}

}  // namespace

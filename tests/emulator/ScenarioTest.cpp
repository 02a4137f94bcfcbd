#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "emulator/Scenario.h"

namespace {

std::string Folder(const std::string& name) { return ::testing::TempDir() + "scenario-" + name; }

emu::Scenario Parse(const std::string& text) {
    emu::Scenario scenario;
    emu::ParseError error;
    EXPECT_TRUE(emu::ParseScenario(text, "t.scn", &scenario, &error)) << error.Text();
    return scenario;
}

// Plays a scenario on the bare kernel device, so that these tests do not
// depend on the device's own programs.
struct Played {
    sim::Device device;
    emu::RunResult result;
    Played(const std::string& text, const std::string& folderName) {
        emu::RunOptions options;
        options.profile = "minimal";
        options.profileForced = true;
        options.deviceFolder = Folder(folderName);
        options.deviceForced = true;
        emu::Runner runner(device, options);
        result = runner.Run(Parse(text));
    }
};

TEST(ScenarioParse, CommandsKeepTheirLineAndArguments) {
    emu::Scenario scenario = Parse(
        "# a comment\n"
        "profile smartphone-wm5\n"
        "\n"
        "install \"\\Program Files\\Quit\\quit.exe\" scenario-exit\n"
        "start \"\\Program Files\\Quit\\quit.exe\" 3  \"two words\"\r\n"
        "hold VK_TEND 2s\n"
        "click 0xC1\n"
        "tap 12 -3\n"
        "set-clock 2008-02-29 23:59:58\n"
        "move-clock -90s\n"
        "answer idno\n"
        "insert-card \"Storage Card\"\n"
        "expect within 2m process-exit code=3\n"
        "expect-exit quit 3\n"
        "expect-not   caption=\"half quoted  \n");
    ASSERT_EQ(scenario.commands.size(), 13u);
    const auto& c = scenario.commands;
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[0].text, "smartphone-wm5");
    EXPECT_EQ(c[1].text, "\\Program Files\\Quit\\quit.exe");
    EXPECT_EQ(c[1].arguments, "scenario-exit");
    EXPECT_EQ(c[2].arguments, "3  \"two words\"");  // verbatim after the path
    EXPECT_EQ(c[3].key, 0x73);
    EXPECT_EQ(c[3].number, 2000);
    EXPECT_EQ(c[4].verb, emu::Verb::Click);
    EXPECT_EQ(c[4].key, 0xC1);
    EXPECT_EQ(c[5].number2, -3);
    EXPECT_EQ(c[6].clock.wDay, 29);
    EXPECT_EQ(c[6].clock.wSecond, 58);
    EXPECT_EQ(c[7].number, -90000);
    EXPECT_EQ(c[8].number, IDNO);
    EXPECT_EQ(c[9].text, "Storage Card");
    EXPECT_EQ(c[10].within, 120000u);
    EXPECT_EQ(c[10].text, "process-exit code=3");
    EXPECT_EQ(c[11].line, 14);
    EXPECT_EQ(c[11].number, 3);
    EXPECT_EQ(c[12].text, "caption=\"half quoted");  // expected text is verbatim, quotes and all
}

TEST(ScenarioParse, ErrorsNameTheLineAndTheFault) {
    struct Case {
        const char* text;
        int line;
        const char* message;
    } cases[] = {
        {"boot\nfly away\n", 2, "unknown command 'fly'"},
        {"press NOSUCHKEY\n", 1, "unknown key 'NOSUCHKEY'"},
        {"press\n", 1, "press: expected a key"},
        {"wait 5x\n", 1, "bad duration '5x'"},
        {"wait -5\n", 1, "bad duration"},
        {"hold END\n", 1, "hold: expected a key and a duration"},
        {"set-clock 2009-02-29 10:00:00\n", 1, "bad moment"},
        {"set-clock 2008-01-01 24:00:00\n", 1, "bad moment"},
        {"move-clock 90s\n", 1, "+DURATION or -DURATION"},
        {"answer MAYBE\n", 1, "unknown answer 'MAYBE'"},
        {"expect\n", 1, "expected the text"},
        {"expect within\n", 1, "'within' needs a duration"},
        {"expect within 2s\n", 1, "expected the text"},
        {"expect-exit quit.exe\n", 1, "a program name and an exit code"},
        {"install Windows\\x.exe prog\n", 1, "must start with a backslash"},
        {"start \"\\Windows\\x.exe\n", 1, "unterminated quote"},
        {"wait 1s\nprofile minimal\n", 2, "before the device boots"},
        {"boot\ndevice /tmp/x\n", 2, "before the device boots"},
        {"boot\nboot\n", 2, "already booted"},
        {"mark now\n", 1, "expected no arguments"},
    };
    for (const Case& c : cases) {
        emu::Scenario scenario;
        emu::ParseError error;
        EXPECT_FALSE(emu::ParseScenario(c.text, "bad.scn", &scenario, &error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << c.text << " gave: " << error.Text();
        EXPECT_EQ(error.Text().rfind("bad.scn:" + std::to_string(c.line) + ": ", 0), 0u);
    }
}

TEST(ScenarioParse, Durations) {
    struct Case {
        const char* text;
        bool ok;
        int64_t ms;
    } cases[] = {{"1500", true, 1500}, {"1500ms", true, 1500}, {"10s", true, 10000}, {"2m", true, 120000},
                 {"1h", true, 3600000}, {"1d", true, 86400000}, {"", false, 0}, {"s", false, 0},
                 {"1.5s", false, 0}, {"10 s", false, 0}, {"3w", false, 0}};
    for (const Case& c : cases) {
        int64_t ms = -1;
        EXPECT_EQ(emu::ParseDuration(c.text, &ms), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(ms, c.ms) << c.text;
        }
    }
}

TEST(ScenarioRun, ExpectationsWaitOnlyAsLongAsNeededAndFailAtTheirLine) {
    Played played(
        "install \\Windows\\quit.exe scenario-exit\n"
        "start \\Windows\\quit.exe 3 500\n"
        "expect-not process-exit\n"
        "expect-exit within 2s quit.exe 3\n"
        "expect within 1s person never-written\n",
        "within");
    EXPECT_EQ(played.result.outcome, emu::RunResult::Outcome::ExpectationFailed);
    EXPECT_EQ(played.result.line, 5);
    EXPECT_NE(played.result.message.find("never-written"), std::string::npos);
    // The exit came at 500 ms and ended the first wait there; the failed
    // expectation then ran the clock for its whole second.
    EXPECT_EQ(played.device.Now(), 1500u);
    EXPECT_EQ(played.result.journalIndex, played.device.journal.Size());
}

TEST(ScenarioRun, EachExpectationLooksOnlyPastThePreviousMatchOrMark) {
    struct Case {
        const char* name;
        const char* tail;  // played after two programs have ended with codes 1 and 2
        bool passes;
        int failingLine;
    } cases[] = {
        {"InOrder", "expect-exit one 1\nexpect-exit two 2\n", true, 0},
        {"OutOfOrder", "expect-exit two 2\nexpect-exit one 1\n", false, 7},
        {"OneLineMatchesOnce", "expect process-exit\nexpect process-exit\nexpect process-exit\n", false, 8},
        {"MarkForgetsTheEarlierLines", "mark\nexpect process-exit\n", false, 7},
        {"ExpectNotSeesLinesAfterTheMatchPoint", "expect-exit one 1\nexpect-not code=2\n", false, 7},
        {"ExpectNotIgnoresLinesBeforeIt", "expect-exit two 2\nexpect-not code=1\n", true, 0},
        {"WrongExitCode", "expect-exit one 2\n", false, 6},
    };
    for (const Case& c : cases) {
        Played played(std::string("install \\Windows\\one.exe scenario-exit\n"
                                  "install \\Windows\\two.exe scenario-exit\n"
                                  "start \\Windows\\one.exe 1\n"
                                  "start \\Windows\\two.exe 2\n"
                                  "wait 10\n") +
                          c.tail,
                      std::string("order-") + c.name);
        EXPECT_EQ(played.result.Passed(), c.passes) << c.name << ": " << played.result.message;
        if (!c.passes) {
            EXPECT_EQ(played.result.line, c.failingLine) << c.name;
        }
    }
}

int UnmodelledProgram(HINSTANCE, HINSTANCE, LPWSTR, int) {
    sim::Dev().NoteUnmodelled("FlyW", "wings=2");
    return 0;
}

TEST(ScenarioRun, AnUnmodelledCallFailsTheRunAtTheCommandThatReachedIt) {
    sim::Device::RegisterProgram(L"test-unmodelled", &UnmodelledProgram);
    Played played(
        "install \\Windows\\fly.exe test-unmodelled\n"
        "wait 1\n"
        "start \\Windows\\fly.exe\n"
        "wait 1\n",
        "unmodelled");
    EXPECT_EQ(played.result.outcome, emu::RunResult::Outcome::Error);
    EXPECT_EQ(played.result.line, 3);
    EXPECT_NE(played.result.message.find("unmodelled FlyW wings=2"), std::string::npos) << played.result.message;
}

TEST(ScenarioRun, UnknownProgramStartIsJournaledAndTheRunGoesOn) {
    Played played("start \\Windows\\nothing.exe\nexpect start-failed\n", "start-failed");
    EXPECT_TRUE(played.result.Passed()) << played.result.message;
}

TEST(ScenarioRun, RefusesAFolderThatIsNoDeviceFolder) {
    std::string folder = Folder("not-a-device");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    { std::ofstream(folder + "/precious.txt") << "keep me"; }
    sim::Device device;
    emu::RunOptions options;
    options.profile = "minimal";
    options.deviceFolder = folder;
    emu::Runner runner(device, options);
    emu::RunResult result = runner.Run(Parse("wait 1\n"));
    EXPECT_EQ(result.outcome, emu::RunResult::Outcome::Error);
    EXPECT_NE(result.message.find("no device folder"), std::string::npos);
    EXPECT_TRUE(std::filesystem::exists(folder + "/precious.txt"));
}

TEST(ScenarioRun, AMissingProfileStopsTheRunAtTheFirstAction) {
    sim::Device device;
    emu::RunOptions options;
    options.deviceFolder = Folder("missing-profile");
    emu::Runner runner(device, options);
    emu::RunResult result = runner.Run(Parse("profile no-such-profile\n\nwait 1s\n"));
    EXPECT_EQ(result.outcome, emu::RunResult::Outcome::Error);
    EXPECT_EQ(result.line, 3);
    EXPECT_NE(result.message.find("did not boot"), std::string::npos);
}

}  // namespace

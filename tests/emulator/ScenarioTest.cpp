/*
 * Checks scenario text in two stages, first as parsed commands and errors, then as runs on a
 * simulated device. The parsing tests compare the fields of each command, or the line and message
 * of the error. The run tests pass parsed commands to a Runner and afterwards read its result
 * together with the device's clock and journal, so the device has to outlive the runner. Times are
 * read from the device's own clock, which is why exact milliseconds can be compared. Folders lie
 * in the test temp directory, and a test that needs an empty one clears it itself.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "emulator/Scenario.h"

namespace {

// Only builds the path: it neither creates the folder nor clears what an earlier run left there.
// TempDir() ends in a separator, so the name can be appended directly.
std::string Folder(const std::string& name) { return ::testing::TempDir() + "scenario-" + name; }

// For text that must parse. A failed parse is reported but does not stop the caller, which goes on
// with whatever the scenario holds by then; tests that index into the commands therefore assert
// their count first.
emu::Scenario Parse(const std::string& text) {
    emu::Scenario scenario;
    emu::ParseError error;
    EXPECT_TRUE(emu::ParseScenario(text, "t.scn", &scenario, &error)) << error.Text();
    return scenario;
}

// Plays a scenario on the bare kernel device, so that these tests do not
// depend on the device's own programs.
struct Played {
    // A member rather than a local of the constructor, because the tests read the clock and the
    // journal after the run has ended.
    sim::Device device;
    emu::RunResult result;
    Played(const std::string& text, const std::string& folderName) {
        emu::RunOptions options;
        options.profile = "minimal";
        options.profileForced = true;
        options.deviceFolder = Folder(folderName);
        options.deviceForced = true;
        // The runner lives only as long as the constructor. What a test wants to know afterwards
        // must be in the result or in the device.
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
    // Asserted, not just expected: the checks below index up to c[12] and would read past the end
    // of a shorter list.
    ASSERT_EQ(scenario.commands.size(), 13u);
    const auto& c = scenario.commands;
    EXPECT_EQ(c[0].line, 2);
    EXPECT_EQ(c[0].text, "smartphone-wm5");
    EXPECT_EQ(c[1].text, "\\Program Files\\Quit\\quit.exe");
    EXPECT_EQ(c[1].arguments, "scenario-exit");
    // The two spaces between 3 and the quoted part survive, while the \r of this line's \r\n
    // ending does not become part of the arguments.
    EXPECT_EQ(c[2].arguments, "3  \"two words\"");  // verbatim after the path
    // A key may be given by its name, as here, or by a hexadecimal code, as in the click command
    // that follows. The duration 2s is stored in milliseconds.
    EXPECT_EQ(c[3].key, 0x73);
    EXPECT_EQ(c[3].number, 2000);
    EXPECT_EQ(c[4].verb, emu::Verb::Click);
    EXPECT_EQ(c[4].key, 0xC1);
    // Coordinates may be negative, so the parser must not treat the minus sign as a fault.
    EXPECT_EQ(c[5].number2, -3);
    EXPECT_EQ(c[6].clock.wDay, 29);
    EXPECT_EQ(c[6].clock.wSecond, 58);
    // The sign is kept in the number: -90s is -90 * 1000 ms.
    EXPECT_EQ(c[7].number, -90000);
    EXPECT_EQ(c[8].number, IDNO);
    EXPECT_EQ(c[9].text, "Storage Card");
    // The "within 2m" part is taken out of the text and kept as 2 * 60 * 1000 ms; only what
    // follows it is matched against the journal.
    EXPECT_EQ(c[10].within, 120000u);
    EXPECT_EQ(c[10].text, "process-exit code=3");
    EXPECT_EQ(c[11].line, 14);
    EXPECT_EQ(c[11].number, 3);
    // Blanks around the text are dropped, both the three after the verb and the two before the
    // line's end. The unpaired quote is no error here, unlike in a path argument.
    EXPECT_EQ(c[12].text, "caption=\"half quoted");  // expected text is verbatim, quotes and all
}

// The size is split off only when it is the last word, a name stands before it and the command is
// insert-card. The name may hold spaces without being quoted. 4097M is 4296015872 bytes, just
// above what 32 bits can hold, so the row fails if the size passes through a 32-bit number.
TEST(ScenarioParse, ACardNameMayEndWithTheCardsSize) {
    struct Case {
        const char* line;
        const char* name;
        int64_t bytes;  // 0: the size the card had
    };
    const Case cases[] = {
        {"insert-card Storage Card", "Storage Card", 0},
        {"insert-card \"Storage Card\" size=8G", "Storage Card", 8ll << 30},
        {"insert-card SD Card size=4097M", "SD Card", 4097ll << 20},
        {"insert-card size=1G", "size=1G", 0},                   // a name alone is the name
        {"remove-card Card size=1G", "Card size=1G", 0},  // only a card going in has a size
    };
    for (const Case& c : cases) {
        // Puts the scenario line into each failure message, as the checks inside the loop do not
        // name their row.
        SCOPED_TRACE(c.line);
        emu::Scenario scenario = Parse(std::string(c.line) + "\n");
        ASSERT_EQ(scenario.commands.size(), 1u);
        EXPECT_EQ(scenario.commands[0].text, c.name);
        EXPECT_EQ(scenario.commands[0].number, c.bytes);
    }
}

// Each text has one fault, and its line counts from 1. Some faults depend on earlier lines, such
// as a profile after the boot or a pen-up without a pen-down, so the parser has to carry the boot
// and pen state from command to command; the last command of such a row is the one blamed. The
// largest durations come from the clock's limit of 922337203685477 ms: that is 10675199 whole days
// or 256204778 whole hours, and one more of either no longer fits.
TEST(ScenarioParse, ErrorsNameTheLineAndTheFault) {
    struct Case {
        const char* text;
        int line;
        // A part of the message is enough, so a row can leave out wording it does not care about.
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
        {"insert-card SD size=lots\n", 1, "insert-card: bad size 'lots'"},
        {"insert-card SD size=0\n", 1, "insert-card: bad size '0'"},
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
        // Numbers are decimal and stay within what the device can take.
        {"wait 300000000000d\n", 1, "longer than the device's clock can run: at most 10675199d"},
        {"wait 99999999999999999999\n", 1, "longer than the device's clock can run"},
        {"move-clock +300000000000d\n", 1, "bad duration '+300000000000d' (longer than the device's clock"},
        {"move-clock -10675200d\n", 1, "longer than the device's clock can run"},
        {"hold END 99999999999999h\n", 1, "at most 256204778h"},
        {"expect within 300000000000d x\n", 1, "longer than the device's clock can run"},
        {"expect-exit within 300000000000d quit 0\n", 1, "longer than the device's clock can run"},
        {"tap 99999999999999999999 0\n", 1, "tap: X '99999999999999999999' is out of range: -32768 to 32767"},
        {"tap 0 40000\n", 1, "Y '40000' is out of range"},
        {"tap 0x10 0\n", 1, "X '0x10' is no decimal number"},
        {"answer 99999999999\n", 1, "answer '99999999999' is out of range: 1 to 65535"},
        {"answer 0\n", 1, "out of range"},
        {"expect-exit quit 4294967296\n", 1, "exit code '4294967296' is out of range"},
        {"expect-exit quit 0x1\n", 1, "is no decimal number"},
        {"press 256\n", 1, "key '256' is out of range for a key code"},
        {"press 0x100\n", 1, "out of range for a key code"},
        {"press 0x1g\n", 1, "key '0x1g' is no key code"},
        {"set-clock 2008-+6-02 10:00:00\n", 1, "bad moment"},
        {"set-clock 2008-06-02 1:00:00\n", 1, "bad moment"},
        // The pen moves and lifts only while it touches.
        {"pen-move 1 1\n", 1, "pen-move: the pen is not down (pen-down first)"},
        {"pen-down 1 1\npen-up 1 1\npen-up 1 1\n", 3, "pen-up: the pen is not down"},
        {"pen-down 1 1\npen-down 2 2\n", 2, "pen-down: the pen is down already (pen-up first)"},
        {"pen-down 1 1\ntap 2 2\n", 2, "tap: the pen is down already"},
        {"pen-up 1\n", 1, "pen-up: expected X and Y"},
        {"pen-down 1 70000\n", 1, "pen-down: Y '70000' is out of range"},
        // The screen and the battery.
        {"screenshot\n", 1, "screenshot: expected a picture file (FILE.png)"},
        {"expect-screen a.png b.png\n", 1, "expect-screen: expected a picture file"},
        {"expect-pixel 1 2\n", 1, "expect-pixel: expected X, Y and a colour RRGGBB"},
        {"expect-pixel 1 2 FF00\n", 1, "colour 'FF00' is not RRGGBB"},
        {"expect-pixel 1 2 GG0000\n", 1, "colour 'GG0000' is not RRGGBB"},
        {"expect-pixel 1 2 #FF0000\n", 1, "is not RRGGBB"},
        {"expect-pixel -1 2 FF0000\n", 1, "X '-1' is out of range: 0 to 32767"},
        {"set-battery 101\n", 1, "set-battery: level '101' is out of range: 0 to 100"},
        {"set-battery half\n", 1, "level 'half' is no decimal number"},
        {"set-battery\n", 1, "set-battery: expected a percentage, 0 to 100"},
        {"plug-charger now\n", 1, "plug-charger: expected no arguments"},
    };
    for (const Case& c : cases) {
        emu::Scenario scenario;
        emu::ParseError error;
        EXPECT_FALSE(emu::ParseScenario(c.text, "bad.scn", &scenario, &error)) << c.text;
        EXPECT_EQ(error.line, c.line) << c.text;
        EXPECT_NE(error.message.find(c.message), std::string::npos) << c.text << " gave: " << error.Text();
        // rfind with position 0 can match only at the start, which makes this a test for the
        // prefix, such as "bad.scn:2: ".
        EXPECT_EQ(error.Text().rfind("bad.scn:" + std::to_string(c.line) + ": ", 0), 0u);
    }
}

// A number without a unit is milliseconds. The unit must follow the digits at once, and fractions
// are refused. The limit applies after the unit is multiplied in, so 10675199d passes and
// 10675200d does not. 18446744073709551617 is 2^64 + 1: a parser that let it wrap round would
// accept it as 1 ms.
TEST(ScenarioParse, Durations) {
    struct Case {
        const char* text;
        bool ok;
        int64_t ms;
    } cases[] = {{"1500", true, 1500}, {"1500ms", true, 1500}, {"10s", true, 10000}, {"2m", true, 120000},
                 {"1h", true, 3600000}, {"1d", true, 86400000}, {"", false, 0}, {"s", false, 0},
                 {"1.5s", false, 0}, {"10 s", false, 0}, {"3w", false, 0},
                 // A leading zero is still decimal.
                 {"010", true, 10}, {"010s", true, 10000},
                 // The device's clock spans INT64_MAX / 10000 ms; not one more.
                 {"922337203685477", true, 922337203685477}, {"922337203685478", false, 0},
                 {"10675199d", true, 10675199ll * 86400000}, {"10675200d", false, 0},
                 {"18446744073709551617ms", false, 0}};
    for (const Case& c : cases) {
        // Starts at a value no row expects, so a parser that reports success without storing a
        // result is caught. After a refusal the value is not looked at.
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
    // No journal line matched, so the index points just past the last one.
    EXPECT_EQ(played.result.journalIndex, played.device.journal.Size());
}

// The match point moves forward past each line that satisfies an expectation. In OutOfOrder the
// exit of two is found first, which puts the earlier exit of one out of reach; in
// OneLineMatchesOnce the two exits satisfy two expectations and the third finds nothing. An
// expect-not looks from the same point onwards.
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
        // The wait of 10 ms lets both programs end before the tail is played. None of the tails
        // uses "within", so the exit lines must be in the journal by then. The row's name gives
        // each run its own device folder.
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

// Returns 0 like a program that went well, so the note is the only thing that can make the run
// fail.
int UnmodelledProgram(HINSTANCE, HINSTANCE, LPWSTR, int) {
    sim::Dev().NoteUnmodelled("FlyW", "wings=2");
    return 0;
}

TEST(ScenarioRun, AnUnmodelledCallFailsTheRunAtTheCommandThatReachedIt) {
    // Has to come before Played, whose constructor plays the whole scenario and needs the
    // program's name.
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

// Nothing is installed at this path. The failure becomes a journal line that the next command can
// expect, and does not end the run as an error.
TEST(ScenarioRun, UnknownProgramStartIsJournaledAndTheRunGoesOn) {
    Played played("start \\Windows\\nothing.exe\nexpect start-failed\n", "start-failed");
    EXPECT_TRUE(played.result.Passed()) << played.result.message;
}

// A person's folder that happens to hold a root/ is no device folder: the
// run stops before anything runs, and the folder keeps all it held.
TEST(ScenarioRun, RefusesAFolderThatIsNoDeviceFolder) {
    std::string folder = Folder("not-a-device");
    // Clears what an earlier run left, so that the folder holds just the two files written below
    // and root/ itself.
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder + "/root");
    { std::ofstream(folder + "/precious.txt") << "keep me"; }
    { std::ofstream(folder + "/root/also.txt") << "and me"; }
    sim::Device device;
    emu::RunOptions options;
    options.profile = "minimal";
    options.deviceFolder = folder;
    emu::Runner runner(device, options);
    emu::RunResult result = runner.Run(Parse("wait 1\n"));
    EXPECT_EQ(result.outcome, emu::RunResult::Outcome::FolderRefused);
    EXPECT_NE(result.message.find("no device folder"), std::string::npos) << result.message;
    // The message names a file that does not belong to a device, so the person can tell whose
    // folder it is.
    EXPECT_NE(result.message.find("precious.txt"), std::string::npos) << result.message;
    // The refusal has to come before the boot; the two checks after this one show that nothing was
    // deleted on the way.
    EXPECT_FALSE(runner.Booted());
    EXPECT_TRUE(std::filesystem::exists(folder + "/precious.txt"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/root/also.txt"));
}

// A folder or a device where the scenario file should be reads as no file,
// rather than as an empty scenario that passes.
TEST(ScenarioLoad, OnlyARegularFileIsAScenario) {
    std::string folder = Folder("load");
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    std::string longFile = folder + "/long.scn";
    {
        // The inner block closes the stream, so the whole file is written out before it is loaded.
        std::ofstream out(longFile, std::ios::binary);
        std::string comments(1 << 20, '#');
        // 17 pieces of 1 MiB are 17825792 bytes, above the limit of 16777216. The content is one
        // long comment, so the length is the only thing wrong with it.
        for (int i = 0; i < 17; ++i) out << comments;
    }
    struct Case {
        std::string path;
        std::string message;
    } cases[] = {
        {folder, "cannot read the scenario: it is a folder, not a file"},
        {"/dev/null", "cannot read the scenario: it is a device, not a regular file"},
        {folder + "/absent.scn", "cannot read the scenario: it does not exist"},
        {longFile, "the scenario is longer than 16777216 bytes"},
    };
    for (const Case& c : cases) {
        emu::Scenario scenario;
        emu::ParseError error;
        EXPECT_FALSE(emu::LoadScenario(c.path, &scenario, &error)) << c.path;
        // The whole text is compared. There is no line number in it, because the fault lies with
        // the file and not with a line of it.
        EXPECT_EQ(error.Text(), c.path + ": " + c.message);
    }
}

// Read as octal, 010 would be 8 and -011 would be -9. Coordinates, key codes, answers, exit codes
// and durations are each tried, since a slip could sit in just one of them. Only a key code with
// 0x in front is hexadecimal: 0x0A is 10 as well.
TEST(ScenarioParse, ALeadingZeroIsDecimal) {
    emu::Scenario scenario = Parse("tap 010 -011\npress 010\nanswer 010\nexpect-exit quit 010\nhold 0x0A 010s\n");
    ASSERT_EQ(scenario.commands.size(), 5u);
    const auto& c = scenario.commands;
    EXPECT_EQ(c[0].number, 10);
    EXPECT_EQ(c[0].number2, -11);
    EXPECT_EQ(c[1].key, 10);
    EXPECT_EQ(c[2].number, 10);
    EXPECT_EQ(c[3].number, 10);
    EXPECT_EQ(c[4].key, 10);
    EXPECT_EQ(c[4].number, 10000);
}

// The numbers of a program's command line are decimal on the device too.
TEST(ScenarioRun, TheExitProgramReadsItsNumbersInDecimal) {
    // The exit code comes first and the delay second. The program is expected as "quit" although
    // its file is quit.exe; an earlier run names it with the extension, and both forms match.
    Played played(
        "install \\Windows\\quit.exe scenario-exit\n"
        "start \\Windows\\quit.exe 010 020\n"
        "expect-exit within 1s quit 10\n",
        "leading-zero");
    EXPECT_TRUE(played.result.Passed()) << played.result.message;
    // The wait allowed a whole second but ended with the exit, so the clock shows the program's
    // delay and nothing more.
    EXPECT_EQ(played.device.Now(), 20u) << "the delay is twenty milliseconds, not sixteen";
}

TEST(ScenarioRun, AMissingProfileStopsTheRunAtTheFirstAction) {
    sim::Device device;
    emu::RunOptions options;
    // No profile is set in the options, which leaves the choice to the scenario's own profile
    // command.
    options.deviceFolder = Folder("missing-profile");
    emu::Runner runner(device, options);
    emu::RunResult result = runner.Run(Parse("profile no-such-profile\n\nwait 1s\n"));
    EXPECT_EQ(result.outcome, emu::RunResult::Outcome::Error);
    EXPECT_EQ(result.line, 3);
    EXPECT_NE(result.message.find("did not boot"), std::string::npos);
}

}  // namespace

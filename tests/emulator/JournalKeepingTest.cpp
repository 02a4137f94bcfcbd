// A scenario run that lets go of the journal lines no expectation still to
// come can look at: its expectations mean what they mean with the whole
// journal kept, its failure report keeps the lines before the failure, and a
// long run holds only what its expectations need.
#include <gtest/gtest.h>

#include <algorithm>
#include <cwchar>
#include <string>

#include "emulator/Scenario.h"

namespace {

// Writes "chatter n=<i>" once a second, for as many seconds as its argument says.
int ChatterProgram(HINSTANCE, HINSTANCE, LPWSTR commandLine, int) {
    long seconds = std::wcstol(commandLine, nullptr, 10);
    for (long i = 0; i < seconds; ++i) {
        Sleep(1000);
        sim::Dev().Log("chatter", "n=" + std::to_string(i));
    }
    return 0;
}

// After as many milliseconds as its argument says, meets a call the device does not model.
int UnmodelledProgram(HINSTANCE, HINSTANCE, LPWSTR commandLine, int) {
    Sleep(static_cast<DWORD>(std::wcstol(commandLine, nullptr, 10)));
    sim::Dev().NoteUnmodelled("FlyW", "wings=2");
    return 0;
}

struct Played {
    sim::Device device;
    emu::RunResult result;
    size_t mostHeld = 0;  // the most lines the journal held at once

    Played(const std::string& text, const std::string& folder, bool forget) {
        sim::Device::RegisterProgram(L"test-chatter", &ChatterProgram);
        sim::Device::RegisterProgram(L"test-unmodelled", &UnmodelledProgram);
        emu::Scenario scenario;
        emu::ParseError error;
        EXPECT_TRUE(emu::ParseScenario("install \\Windows\\chatter.exe test-chatter\n"
                                       "install \\Windows\\quit.exe scenario-exit\n"
                                       "install \\Windows\\fly.exe test-unmodelled\n" +
                                           text,
                                       "t.scn", &scenario, &error))
            << error.Text();
        emu::RunOptions options;
        options.profile = "minimal";
        options.profileForced = true;
        options.deviceFolder = ::testing::TempDir() + "journal-keeping-" + folder + (forget ? "-forget" : "-keep");
        options.deviceForced = true;
        options.forgetJournal = forget;
        device.journal.echo = [this](const std::string&) {
            mostHeld = std::max(mostHeld, device.journal.Size() - device.journal.First());
        };
        emu::Runner runner(device, options);
        result = runner.Run(scenario);
        device.journal.echo = nullptr;
    }
};

TEST(JournalKeeping, ExpectationsMeanTheSameWhetherTheJournalIsKeptOrNot) {
    struct Case {
        const char* name;
        const char* scenario;
        bool passes;
    } cases[] = {
        {"AnEarlyLineIsFoundAfterHours", "start \\Windows\\chatter.exe 7200\nwait 3h\nexpect chatter n=5\n", true},
        {"ExpectNotSeesAnEarlyLineAfterHours", "start \\Windows\\chatter.exe 7200\nwait 3h\nexpect-not n=17\n",
         false},
        {"ExpectationsInOrderAcrossHours",
         "start \\Windows\\chatter.exe 7200\nwait 1h\nexpect n=20\nwait 1h\nexpect n=4000\nexpect n=21\n", false},
        {"AMarkMakesTheEarlierLinesUnseen",
         "start \\Windows\\chatter.exe 7200\nwait 1h\nmark\nwait 2h\nexpect n=7000\nexpect n=10\n", false},
        {"AWaitingExpectationRunsForHours",
         "start \\Windows\\chatter.exe 7200\nexpect within 3h n=7100\nexpect-not n=7099\nwait 1m\nexpect n=7150\n",
         true},
        {"AnExitBeforeHoursOfChatter",
         "start \\Windows\\quit.exe 3 500\nstart \\Windows\\chatter.exe 7200\nwait 2h\nexpect-exit quit 3\n", true},
        {"AWaitingExitNeverComes", "start \\Windows\\chatter.exe 7200\nexpect-exit within 2h quit 3\n", false},
        {"AnUnmodelledCallEarlyInHours",
         "start \\Windows\\chatter.exe 7200\nstart \\Windows\\fly.exe 90000\nwait 2h\n", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Played kept(c.scenario, c.name, false);
        Played forgot(c.scenario, c.name, true);
        EXPECT_EQ(kept.result.Passed(), c.passes) << kept.result.message;
        EXPECT_EQ(forgot.result.outcome, kept.result.outcome);
        EXPECT_EQ(forgot.result.line, kept.result.line);
        EXPECT_EQ(forgot.result.message, kept.result.message);
        EXPECT_EQ(forgot.result.journalIndex, kept.result.journalIndex);
        EXPECT_EQ(forgot.device.journal.Size(), kept.device.journal.Size());
        EXPECT_EQ(kept.device.journal.First(), 0u);
        if (!c.passes) {
            // The failure report shows the lines before the failure.
            EXPECT_LE(forgot.device.journal.First() + emu::kFailureContextLines, forgot.result.journalIndex);
        }
    }
}

// Each hour an expectation moves the match point on: the journal holds about
// an hour of lines, not the day's.
TEST(JournalKeeping, ALongRunHoldsWhatItsExpectationsNeedAndNoMore) {
    std::string scenario = "start \\Windows\\chatter.exe 86400\n";
    for (int hour = 1; hour <= 23; ++hour)
        scenario += "wait 1h\nexpect n=" + std::to_string(hour * 3600 - 10) + "\n";
    scenario += "mark\nwait 1h\n";
    Played kept(scenario, "day", false);
    Played forgot(scenario, "day", true);
    ASSERT_TRUE(forgot.result.Passed()) << forgot.result.message;
    EXPECT_GT(forgot.device.journal.Size(), 86000u);
    EXPECT_EQ(kept.mostHeld, kept.device.journal.Size());
    EXPECT_LT(forgot.mostHeld, 3700u) << "more than an hour of lines at once";
    // After the mark nothing is looked at again but the failure report's lines.
    EXPECT_LE(forgot.device.journal.Size() - forgot.device.journal.First(), emu::kFailureContextLines + 61);
}

}  // namespace

// The journal keeps the number of every line for the life of the device,
// whatever its owner lets go of; asking for a line that went stops the
// program with a message instead of reading freed memory.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "sim/Journal.h"

namespace {

// A journal of ten lines "device line-0" to "device line-9", one a second.
sim::Journal TenLines() {
    sim::Journal journal;
    for (int i = 0; i < 10; ++i) journal.Write(1000u * i, "device", "line-" + std::to_string(i), "");
    return journal;
}

TEST(Journal, LinesKeepTheirNumbersWhenEarlierOnesGo) {
    sim::Journal journal = TenLines();
    journal.KeepFrom(4);
    EXPECT_EQ(journal.First(), 4u);
    EXPECT_EQ(journal.Size(), 10u);
    EXPECT_EQ(journal.Line(4), "      4.000 device line-4");
    EXPECT_EQ(journal.Find("line-", 4), 4u);
    EXPECT_EQ(journal.Find("line-7", 4), 7u);
    EXPECT_EQ(journal.Find("line-3", 4), std::string::npos) << "a line that went is not found again";
    EXPECT_EQ(journal.Text(8), "      8.000 device line-8\n      9.000 device line-9\n");
    std::vector<std::string> since(journal.Since(7).begin(), journal.Since(7).end());
    EXPECT_EQ(since, (std::vector<std::string>{"      7.000 device line-7", "      8.000 device line-8",
                                                "      9.000 device line-9"}));

    journal.KeepFrom(2);  // what went does not come back
    EXPECT_EQ(journal.First(), 4u);
    journal.KeepFrom(50);  // beyond the end: every line so far goes, the next ones stay
    EXPECT_EQ(journal.First(), 10u);
    EXPECT_EQ(journal.Since(10).size(), 0u);
    journal.Write(11000, "device", "line-10", "");
    EXPECT_EQ(journal.Size(), 11u);
    EXPECT_EQ(journal.Line(10), "     11.000 device line-10");
    EXPECT_EQ(journal.Find("line-10", 10), 10u);
}

TEST(Journal, AJournalNobodyTrimsKeepsEveryLine) {
    sim::Journal journal = TenLines();
    EXPECT_EQ(journal.First(), 0u);
    EXPECT_EQ(journal.Find("line-0"), 0u);
    EXPECT_EQ(journal.Since().size(), 10u);
}

using JournalDeathTest = ::testing::Test;

TEST_F(JournalDeathTest, AskingForALineThatWentOrIsNotWrittenYetStops) {
    struct Case {
        const char* what;
        std::function<void(const sim::Journal&)> ask;
        const char* message;
    } cases[] = {
        {"a line that went", [](const sim::Journal& j) { (void)j.Line(3); }, "asked for line 3, which was let go"},
        {"the lines since one that went", [](const sim::Journal& j) { (void)j.Since(0); }, "line 0, which was let go"},
        {"the text since one that went", [](const sim::Journal& j) { (void)j.Text(); }, "line 0, which was let go"},
        {"a search from one that went", [](const sim::Journal& j) { (void)j.Find("line-", 2); },
         "searched from line 2, which was let go"},
        {"a line beyond the end", [](const sim::Journal& j) { (void)j.Line(10); },
         "asked for line 10 of a journal of 10 lines"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        sim::Journal journal = TenLines();
        journal.KeepFrom(4);
        EXPECT_DEATH(c.ask(journal), c.message);
    }
}

}  // namespace

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "emulator/Scenario.h"

namespace {

// Plays a scenario on a fresh device and returns its whole journal.
std::string Play(const std::string& path, const std::string& folder, emu::RunResult* result) {
    emu::Scenario scenario;
    emu::ParseError error;
    EXPECT_TRUE(emu::LoadScenario(path, &scenario, &error)) << error.Text();
    sim::Device device;
    emu::RunOptions options;
    options.deviceFolder = folder;
    options.deviceForced = true;
    emu::Runner runner(device, options);
    *result = runner.Run(scenario);
    return device.journal.Text();
}

// Same scenario, two devices in different folders: the journals are the same
// byte for byte (no host clock, host path or host randomness reaches them).
TEST(Determinism, EveryScenarioGivesTheSameJournalOnEveryRun) {
    std::string folder = std::string(MORVIK_SOURCE_DIR) + "/scenarios";
    int played = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".scn") continue;
        std::string name = entry.path().stem().string();
        emu::RunResult first, second;
        std::string journal1 = Play(entry.path().string(), ::testing::TempDir() + "determinism-a-" + name, &first);
        std::string journal2 =
            Play(entry.path().string(), ::testing::TempDir() + "determinism-second-" + name, &second);
        EXPECT_TRUE(first.Passed()) << name << ":" << first.line << ": " << first.message;
        EXPECT_NE(journal1.find(" process-start "), std::string::npos) << name;
        EXPECT_EQ(journal1, journal2) << name;
        ++played;
    }
    EXPECT_GE(played, 1);
}

}  // namespace

#include "ServiceFixture.h"
#include "config/ControlMessages.h"
#include "service/WakeDetector.h"

namespace {

// Samples the detector every 100 ms and writes each answer to the journal.
int SamplerProgram(HINSTANCE, HINSTANCE, LPWSTR, int) {
    StartWakeDetector();
    for (int i = 0; i < 300; ++i) {
        sim::Dev().Log("wake-sample", SampleWakeUp() ? "yes" : "no");
        Sleep(100);
    }
    StopWakeDetector();
    return 0;
}

struct WakeDetectorTest : ServiceFixture {
    void SetUp() override {
        ServiceFixture::SetUp();
        sim::Device::RegisterProgram(L"wake-sampler", &SamplerProgram);
        ASSERT_TRUE(device.InstallProgram(L"\\Windows\\sampler.exe", L"wake-sampler"));
        device.Start(L"\\Windows\\sampler.exe");
    }
    // The answers since journal line `from`, with their times.
    std::vector<std::pair<sim::Ms, bool>> Answers(size_t from) const {
        std::vector<std::pair<sim::Ms, bool>> answers;
        for (size_t line = Find("wake-sample", from); line != std::string::npos; line = Find("wake-sample", line + 1))
            answers.emplace_back(TimeOf(line), device.journal.Line(line).find(" yes") != std::string::npos);
        return answers;
    }
    static sim::Ms LastYes(const std::vector<std::pair<sim::Ms, bool>>& answers) {
        sim::Ms last = 0;
        for (auto& [time, yes] : answers)
            if (yes) last = time;
        return last;
    }
};

TEST_F(WakeDetectorTest, ASleepIsAWakeUpForTwoSecondsAfterWaking) {
    device.RunFor(1000);
    EXPECT_EQ(LastYes(Answers(0)), 0u) << "no wake-up since the start";
    device.Suspend();
    device.RunFor(10000);
    sim::Ms woke = device.Now();
    size_t from = device.journal.Size();
    device.Wake();
    device.RunFor(4000);
    auto answers = Answers(from);
    ASSERT_FALSE(answers.empty());
    // The sampler's sleep had 100 ms of running time left when the device
    // went to sleep; its first sample after the wake-up sees the gap.
    sim::Ms first = answers.front().first;
    EXPECT_EQ(first, woke + 100);
    EXPECT_TRUE(answers.front().second);
    // True for every sample less than 2000 ms after that one, false after.
    for (auto& [time, yes] : answers) EXPECT_EQ(yes, time - first < 2000) << time - first;
}

TEST_F(WakeDetectorTest, SettingTheClockForwardIsAWakeUpAndBackIsNone) {
    device.RunFor(1000);
    size_t from = device.journal.Size();
    device.MoveClock(5000);
    device.RunFor(3000);
    auto forward = Answers(from);
    ASSERT_GE(forward.size(), 25u);
    EXPECT_TRUE(forward.front().second);
    EXPECT_FALSE(forward.back().second);
    // Back by ten seconds: a time before the last wake-up counts as within it
    // until the clock passes that moment plus two seconds again.
    from = device.journal.Size();
    device.MoveClock(-10000);
    device.RunFor(12000);
    auto back = Answers(from);
    ASSERT_FALSE(back.empty());
    sim::Ms lastYes = LastYes(back);
    EXPECT_TRUE(back.front().second);
    // The clock went back 10 s at a point 3 s after the wake-up: the wake-up
    // moment plus 2 s comes round again after 9 s more.
    EXPECT_GE(lastYes - back.front().first, 8800u);
    EXPECT_LE(lastYes - back.front().first, 9000u);
}

struct WatchdogTest : ServiceFixture {};

TEST_F(WatchdogTest, TheServiceEndsWithinAboutATenthOfASecondOfQuit) {
    DWORD service = StartService();
    device.RunFor(2350);
    size_t posted = device.journal.Size();
    PostToService(WM_BTN_QUIT, 0);
    sim::Ms quitAt = device.Now();
    device.RunFor(1000);
    size_t exit = Find("Morvik.exe process-exit", posted);
    ASSERT_NE(exit, std::string::npos);
    EXPECT_FALSE(device.Running(service));
    EXPECT_LE(TimeOf(exit) - quitAt, 110u);
    EXPECT_TRUE(device.Leaks().empty()) << device.journal.Text();
}

}  // namespace

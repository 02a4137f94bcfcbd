/*
 * Boots a simulated device and checks how the service starts, hands its command to an instance
 * already running, waits for the phone and ends. Each test prepares the files, keys and message
 * box answers first, starts the program, lets virtual time pass, then judges by exit codes,
 * running processes and journal text. An answer has to be given before the time in which its box
 * appears is run. Two tests at the end cover the countdown arithmetic and the timing built on it.
 */
#include "ServiceFixture.h"
#include "config/ControlMessages.h"
#include "service/Countdown.h"

namespace {

struct StartupTest : ServiceFixture {};

TEST_F(StartupTest, TheServiceRunsHiddenUntilQuitAndEndsWithTheQuitsCode) {
    DWORD service = StartService();
    device.RunFor(1000);
    ASSERT_TRUE(device.Running(service));
    HWND window = ServiceWindow();
    ASSERT_NE(window, nullptr);
    // The quit message's wParam becomes the exit code. A value other than 0 shows that it was
    // carried through and is not just a default.
    PostToService(WM_BTN_QUIT, 3);
    device.RunFor(1000);
    EXPECT_FALSE(device.Running(service));
    EXPECT_EQ(device.ExitCode(service), 3u);
    EXPECT_TRUE(device.Leaks().empty()) << device.journal.Text();
}

TEST_F(StartupTest, ASecondStartForwardsItsCommandAndEnds) {
    DWORD service = StartService();
    device.RunFor(1000);
    // The argument is read as hexadecimal, so "001B" arrives as wParam 0x1B. An empty argument and
    // "0000" both give message 0x0BD6 with wParam 0 instead of 0x0BDD.
    struct Case {
        const wchar_t* arguments;
        const char* posted;
    } cases[] = {
        {L"0007", "msg=0x0BDD wParam=0x7 lParam=0x0"},
        {L"", "msg=0x0BD6 wParam=0x0 lParam=0x0"},
        {L"0000", "msg=0x0BD6 wParam=0x0 lParam=0x0"},
        {L"001B", "msg=0x0BDD wParam=0x1B lParam=0x0"},
    };
    for (const Case& c : cases) {
        // Searching from here keeps earlier posts out. The second and third cases expect the same
        // text, so a search of the whole journal would let the third pass on the second's line.
        size_t from = device.journal.Size();
        DWORD second = StartService(c.arguments);
        device.RunFor(1000);
        EXPECT_FALSE(device.Running(second));
        EXPECT_EQ(device.ExitCode(second), 0u);
        EXPECT_TRUE(Logged(std::string("post to=MorvikWndClass"), from)) << device.journal.Text(from);
        EXPECT_TRUE(Logged(c.posted, from)) << device.journal.Text(from);
    }
    EXPECT_TRUE(device.Running(service));
}

TEST_F(StartupTest, SafeModeAnsweredNoStopsARunningServiceAndStartsNothing) {
    DWORD service = StartService();
    device.RunFor(1000);
    // The key must be down while the second process starts, because that process, not the running
    // service, asks the question.
    device.Press(VK_LEFT);
    device.AnswerMessageBox(IDNO);
    DWORD second = StartService(L"0007");
    device.RunFor(1000);
    device.Release(VK_LEFT);
    EXPECT_TRUE(Logged(R"(caption="Morvik Safe Mode" text="Do you want to load Morvik? ")"));
    EXPECT_TRUE(Logged("0x00040024"));
    // Exit codes are unsigned, so -1 has to be compared as 0xFFFFFFFF.
    EXPECT_EQ(device.ExitCode(second), static_cast<DWORD>(-1));
    EXPECT_FALSE(device.Running(service));
    EXPECT_EQ(device.ExitCode(service), 0u);
}

TEST_F(StartupTest, SafeModeAnsweredYesStartsOrForwardsAsUsual) {
    device.Press(VK_LEFT);
    device.AnswerMessageBox(IDYES);
    DWORD service = StartService();
    device.RunFor(1000);
    device.Release(VK_LEFT);
    EXPECT_TRUE(device.Running(service));
    EXPECT_NE(ServiceWindow(), nullptr);
    // The second half needs the service started above: answering No now ends both the new process,
    // with -1, and the service that was running.
    device.Press(VK_LEFT);
    device.AnswerMessageBox(IDNO);
    DWORD declined = StartService();
    device.RunFor(1000);
    device.Release(VK_LEFT);
    EXPECT_EQ(device.ExitCode(declined), static_cast<DWORD>(-1));
    EXPECT_FALSE(device.Running(service)) << "the running service was told to quit";
}

TEST_F(StartupTest, SafeModeWithoutARunningService) {
    struct Case {
        int answer;
        // The order matters: No leaves nothing running, so the Yes start also finds no service.
        // The other way round, the No start would meet a live one.
        bool runs;
    } cases[] = {{IDNO, false}, {IDYES, true}};
    for (const Case& c : cases) {
        device.Press(VK_LEFT);
        device.AnswerMessageBox(c.answer);
        DWORD service = StartService(L"0007");
        device.RunFor(1000);
        device.Release(VK_LEFT);
        EXPECT_EQ(device.Running(service), c.runs) << c.answer;
        if (!c.runs) EXPECT_EQ(device.ExitCode(service), static_cast<DWORD>(-1));
        // Searches the whole journal on purpose, so in the second round it covers both starts.
        EXPECT_FALSE(Logged("post to=MorvikWndClass")) << "there was no service to tell";
    }
}

TEST_F(StartupTest, SafeModeAnsweredYesWithARunningServiceForwardsTheCommand) {
    DWORD service = StartService();
    device.RunFor(1000);
    // Taken after the first start, so the post found below can only come from the second.
    size_t from = device.journal.Size();
    device.Press(VK_LEFT);
    device.AnswerMessageBox(IDYES);
    DWORD second = StartService(L"0007");
    device.RunFor(1000);
    device.Release(VK_LEFT);
    EXPECT_EQ(device.ExitCode(second), 0u);
    EXPECT_TRUE(Logged("post to=MorvikWndClass title=\"Morvik Window\" msg=0x0BDD wParam=0x7", from));
    EXPECT_TRUE(device.Running(service));
}

TEST_F(StartupTest, ABadLanguageFileEndsTheServiceWithCodeOne) {
    // Replaces the good file from SetUp. The colon after 1033 is missing, which makes the whole
    // start fail, unlike a configuration error.
    WriteLanguageFile(L":0\n1033 \"no colon\"\n");
    device.AnswerMessageBox(IDOK);
    DWORD service = StartService();
    device.RunFor(2000);
    EXPECT_FALSE(device.Running(service));
    EXPECT_EQ(device.ExitCode(service), 1u);
    EXPECT_TRUE(Logged(R"(caption="LNG file error")"));
    EXPECT_TRUE(Logged("Language file format error"));
    EXPECT_TRUE(Logged("0x00040010"));
    EXPECT_EQ(ServiceWindow(), nullptr);
    EXPECT_TRUE(device.Leaks().empty()) << device.journal.Text();
}

TEST_F(StartupTest, AConfigurationErrorShowsItsMessageAndTheServiceRunsOn) {
    // One digit is not accepted as an Options value. The (1) in the expected text is the line of
    // the file at fault.
    WriteConfig("Options 6\r\n");
    device.AnswerMessageBox(IDOK);
    DWORD service = StartService();
    device.RunFor(2000);
    EXPECT_TRUE(Logged(R"(caption="Error reading Config" text="\Program Files\Morvik\Morvik.cfg(1): Invalid Options parameter")"));
    EXPECT_TRUE(device.Running(service));
}

TEST_F(StartupTest, AQuitWhileAMessageBoxOfTheServiceIsOpenEndsItWithTheQuitsCode) {
    WriteConfig("Key 40C1 e0001\r\nExec 0001 \\Windows\\absent.exe\r\n");
    DWORD service = StartService();
    device.RunFor(1000);
    device.Click(VK_APP1);  // the program cannot start: a box, owned by the service's window
    device.RunFor(500);
    // No answer was prepared, so the box stays open. Without it the quit below would be an
    // ordinary one and prove nothing.
    ASSERT_EQ(device.OpenMessageBoxes(), 1) << device.journal.Text();
    PostToService(WM_BTN_QUIT, 3);
    device.RunFor(1000);
    EXPECT_FALSE(device.Running(service)) << device.journal.Text();
    // A message box runs a message loop of its own, and the code 3 must still get from there to
    // the end of the process.
    EXPECT_EQ(device.ExitCode(service), 3u);
    EXPECT_EQ(device.OpenMessageBoxes(), 0);
    EXPECT_TRUE(device.Leaks().empty()) << device.journal.Text();
}

// With End or Talk bound, the service waits for the phone application before it
// creates its window, so that the phone has claimed its buttons.
struct PhoneWaitTest : ServiceFixture {
    sim::Ms WindowCreatedAfterStart(const std::string& profileNote) {
        WriteConfig("Key 0073 A0007\r\n");
        sim::Ms started = device.Now();
        StartService();
        // The limit of 120 s is virtual time and lies well above the longest wait expected, 57.1
        // s.
        EXPECT_TRUE(device.RunUntil([&] { return ServiceWindowExists(); }, 120000)) << profileNote;
        return device.Now() - started;
    }
    // The window exists once the service registers its first button.
    bool ServiceWindowExists() {
        // A refused registration counts as well, since either line shows that the service got past
        // its wait. Both searches begin at the top of the journal, so this holds for the first
        // start only.
        return Logged("Morvik.exe hotkey-register") || Logged("Morvik.exe hotkey-refused");
    }
};

TEST_F(PhoneWaitTest, WithoutAPhoneApplicationAllChecksAndTheSettlingTimePass) {
    sim::Ms waited = WindowCreatedAfterStart("no phone");
    // 100 ms, then 22 checks two seconds apart (21 pauses), then 15 s.
    EXPECT_GE(waited, 100u + 21 * 2000u + 15000u);
    // The sum is 100 + 42000 + 15000 = 57100 ms. The extra second is room for the rest of the
    // startup.
    EXPECT_LT(waited, 100u + 21 * 2000u + 15000u + 1000u);
}

struct PhoneWaitWithPhoneTest : PhoneWaitTest {
    std::string ProfileName() const override { return "ppc-phone-wm5"; }
};

TEST_F(PhoneWaitWithPhoneTest, WithThePhoneApplicationOnlyTheSettlingTimePasses) {
    sim::Ms waited = WindowCreatedAfterStart("phone");
    // The first check already finds the phone, so none of the two-second pauses is added: 15100
    // ms.
    EXPECT_GE(waited, 100u + 15000u);
    EXPECT_LT(waited, 100u + 15000u + 1000u);
}

int LiveServices(const sim::Device& device) {
    int live = 0;
    // An entry alone does not mean a live process, so each one is also asked whether it still
    // runs.
    for (auto& [id, process] : device.processes)
        if (device.Running(id) && process->name == L"Morvik.exe") ++live;
    return live;
}

// A second start during the first one's phone wait finds it although it has no
// window yet, waits for the window and hands its command on.
TEST_F(PhoneWaitTest, ASecondStartDuringThePhoneWaitForwardsItsCommandOnceTheWindowExists) {
    WriteConfig("Key 0073 A0007\r\n");
    DWORD first = StartService();
    device.RunFor(5000);
    DWORD second = StartService();
    // Brings the time since the first start to 75 s, past the 57.1 s wait, so the window exists
    // and the second start has had time to post.
    device.RunFor(70000);
    EXPECT_FALSE(device.Running(second)) << "a second start never stays";
    EXPECT_EQ(device.ExitCode(second), 0u);
    EXPECT_TRUE(device.Running(first));
    EXPECT_EQ(LiveServices(device), 1);
    size_t post = Find("post to=MorvikWndClass title=\"Morvik Window\" msg=0x0BD6");
    ASSERT_NE(post, std::string::npos) << device.journal.Text();
    EXPECT_GE(TimeOf(post), 100u + 21 * 2000u + 15000u) << "forwarded once the window existed";
}

TEST_F(PhoneWaitTest, ASecondStartWhoseFirstEndsWithoutAWindowGoesOnAsTheFirst) {
    WriteConfig("Key 0073 A0007\r\n");
    WriteLanguageFile(L":0\n1033 \"no colon\"\n");
    device.AnswerMessageBox(IDOK);
    DWORD first = StartService();
    device.RunFor(5000);
    DWORD second = StartService();
    // Stops as soon as the first service has ended, so that the file can be repaired before the
    // second one reads it.
    ASSERT_TRUE(device.RunUntil([&] { return !device.Running(first); }, 70000));
    EXPECT_EQ(device.ExitCode(first), 1u);
    WriteLanguageFile(L":0\n1033: \"English\"\n");
    // The second start now goes through a phone wait of its own, up to 57.1 s, before it has a
    // window.
    device.RunFor(70000);
    EXPECT_TRUE(device.Running(second)) << device.journal.Text();
    EXPECT_NE(ServiceWindow(), nullptr);
}

TEST(Countdown, ACountdownSetToNActsOnTheTickAfterTheNth) {
    struct Case {
        int start;
        int actsOnTick;
    } cases[] = {{0, 1}, {1, 2}, {4, 5}, {100, 101}, {150, 151}};
    for (const Case& c : cases) {
        int countdown = c.start;
        int acted = 0;
        // Stops at the first action. The limit of 200 lies above the largest expected tick, 151,
        // and acted stays 0 if nothing happens.
        for (int tick = 1; tick <= 200 && acted == 0; ++tick)
            if (CountdownDue(&countdown)) acted = tick;
        EXPECT_EQ(acted, c.actsOnTick) << c.start;
    }
    // A countdown at -1 is idle and does not act, however often it is ticked.
    int idle = -1;
    for (int tick = 0; tick < 10; ++tick) EXPECT_FALSE(CountdownDue(&idle));
    int repeating = 10;
    std::vector<int> ticks;
    for (int tick = 1; tick <= 40; ++tick)
        if (CountdownRepeat(&repeating, 10)) ticks.push_back(tick);
    // Set to 10 it acts on tick 11 and starts again from 10, so the period is 11 ticks. The next
    // would be 44, after the loop's end.
    EXPECT_EQ(ticks, (std::vector<int>{11, 22, 33}));
}

TEST_F(StartupTest, TheButtonsAreCapturedAgainEvery101Ticks) {
    // A single bound key gives one registration line per round, so gaps between lines are gaps
    // between rounds.
    WriteConfig("Key 00C1 A0007\r\n");
    StartService();
    device.RunFor(35000);
    std::vector<sim::Ms> registered;
    for (size_t line = Find("Morvik.exe hotkey-register"); line != std::string::npos;
         line = Find("Morvik.exe hotkey-register", line + 1))
        registered.push_back(TimeOf(line));
    ASSERT_GE(registered.size(), 3u) << device.journal.Text();
    // 101 ticks of 100 ms: a countdown set to 100 acts on the tick after the hundredth.
    EXPECT_EQ(registered[1] - registered[0], 10100u);
    EXPECT_EQ(registered[2] - registered[1], 10100u);
}

}  // namespace

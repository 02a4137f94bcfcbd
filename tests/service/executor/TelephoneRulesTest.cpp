// The telephone rules before a button's action: End hangs up voice calls, and
// the volume buttons keep their meaning on the desktop, in the phone
// application and during a call.
#include "ExecutorFixture.h"

#include "config/ControlMessages.h"

namespace {

// Checks whether a telephone button is handled by its built-in rule or by the action bound to it.
// The helpers press one button and read the journal from a mark taken just before, answering a
// pair: what the rule did and whether target.exe started. The volume tests first set the
// application in front or the calls on the device, then compare the pair. The End tests build on
// the same helpers with a longer start, and the last fixture swaps in a device profile whose line
// carries voice and data.
struct TelephoneRulesTest : ExecutorFixture {
    enum Front { kDesktop, kNotes, kPhone };

    void BringToFront(Front front) {
        if (front == kNotes) {
            device.Start(L"\\Windows\\notes.exe");
        } else if (front == kPhone) {
            device.Click(VK_TTALK);  // the phone application's own button shows its dialer
        } else {
            device.Call([] { SetForegroundWindow(GetDesktopWindow()); }, L"front.exe");
        }
        device.RunFor(300);
    }
    void Reload(const std::string& config) {
        WriteConfig(config);
        PostToService(WM_BTN_RELOAD, 0);
        device.RunFor(500);
    }
    // Presses volume up; answers whether the shell changed the volume, and
    // whether the button's own action ran (it starts target.exe).
    std::pair<bool, bool> PressVolumeUp() {
        size_t from = device.journal.Size();
        device.Click(VK_TVOLUMEUP);
        device.RunFor(500);
        // The two answers are looked up separately, so a press that did both, or neither, fails a
        // test that expects one of them.
        return {Logged("shell32.exe volume level=", from), !TargetStarts(from).empty()};
    }
    static std::string VolumeConfig(const char* vOptions) {
        return std::string("VOptions ") + vOptions + "\r\nKey 0075 E0001\r\nExec 0001 \\Windows\\target.exe up\r\n";
    }
};

TEST_F(TelephoneRulesTest, VolumeKeepsItsMeaningOnTheDesktopAndInThePhoneApplicationWhenAsked) {
    // VOptions works as flags here: 0004 keeps the volume for the desktop, 0002 for the phone
    // application, and 0006 for both. With Notes in front, or with 0000, the button's action runs.
    struct Case {
        const char* vOptions;
        Front front;
        bool shell;
    } cases[] = {
        {"0004", kDesktop, true}, {"0004", kNotes, false}, {"0004", kPhone, false},
        {"0002", kPhone, true},   {"0002", kDesktop, false}, {"0002", kNotes, false},
        {"0006", kDesktop, true}, {"0006", kPhone, true},  {"0006", kNotes, false},
        {"0000", kDesktop, false},
    };
    StartWith(VolumeConfig("0000"));
    for (const Case& c : cases) {
        Reload(VolumeConfig(c.vOptions));
        BringToFront(c.front);
        size_t from = device.journal.Size();
        auto [shell, action] = PressVolumeUp();
        std::string what = std::string("VOptions ") + c.vOptions + " front " + std::to_string(c.front);
        EXPECT_EQ(shell, c.shell) << what << "\n" << device.journal.Text(from);
        EXPECT_EQ(action, !c.shell) << what << "\n" << device.journal.Text(from);
    }
}

TEST_F(TelephoneRulesTest, EachVolumeButtonIsPassedOnAsItself) {
    // Both buttons share one slot, so an action run by either would show as a start of target.exe.
    // The level must go to 6 and back to 5, which a second press passed on as volume up would not
    // do.
    StartWith("VOptions 0004\r\nKey 0075 E0001\r\nKey 0076 E0001\r\nExec 0001 \\Windows\\target.exe\r\n");
    size_t from = device.journal.Size();
    device.Click(VK_TVOLUMEUP);
    device.RunFor(500);
    device.Click(VK_TVOLUMEDOWN);
    device.RunFor(500);
    auto levels = Lines("shell32.exe volume level=", from);
    ASSERT_EQ(levels.size(), 2u) << device.journal.Text(from);
    EXPECT_NE(levels[0].find("level=6"), std::string::npos) << levels[0];
    EXPECT_NE(levels[1].find("level=5"), std::string::npos) << levels[1];
    EXPECT_TRUE(TargetStarts(from).empty());
}

TEST_F(TelephoneRulesTest, TheAnswerOfTheCallCheckIsKeptForThreeSecondsFromTheCheckWhateverQuestionsCame) {
    StartWith(VolumeConfig("0001"));
    enum Change { kNone, kCallEnds, kNewCall };
    // The times in the texts are gapMs plus the 0.6 s or so that the press before it took: 1000
    // gives 1.6 s and 3500 gives 4.1 s. The fifth step decides the rule, at 2.6 s after the last
    // question but 5.2 s after the last check. Had the fourth question renewed the three seconds,
    // the old "no call" would still be given.
    struct Step {
        const char* what;
        Change change;
        sim::Ms gapMs;
        bool shell;
    } steps[] = {
        {"a call: asked, in a call", kNone, 0, true},
        {"the call ended 1.6 s after the question: still in a call", kCallEnds, 1000, true},
        {"4.1 s of quiet: asked again, no call", kNone, 3500, false},
        {"a new call 2.6 s after the question: the old answer", kNewCall, 2000, false},
        {"5.2 s after the last check, 2.6 s after the last question: asked again, in a call", kNone, 2000, true},
        {"4.1 s of quiet: asked again, in a call", kNone, 3500, true},
    };
    device.PlaceCall(L"123");
    for (const Step& step : steps) {
        if (step.change == kCallEnds) device.EndCall();
        if (step.change == kNewCall) device.PlaceCall(L"456");
        device.RunFor(step.gapMs);
        size_t from = device.journal.Size();
        auto [shell, action] = PressVolumeUp();
        EXPECT_EQ(shell, step.shell) << step.what << "\n" << device.journal.Text(from);
        EXPECT_EQ(action, !step.shell) << step.what;
    }
}

TEST_F(TelephoneRulesTest, TheCallCheckIsNotAskedWhenAnEarlierRuleHolds) {
    StartWith(VolumeConfig("0005"));
    EXPECT_EQ(PressVolumeUp(), std::make_pair(true, false)) << "on the desktop, without a call";
    // Had the call check been asked above, its "no call" would be reused now.
    device.PlaceCall(L"123");
    // Notes in front takes the desktop rule away, so the second press can reach the shell through
    // the call check alone. It comes well inside the three seconds for which an earlier answer
    // would be kept.
    BringToFront(kNotes);
    EXPECT_EQ(PressVolumeUp(), std::make_pair(true, false)) << device.journal.Text();
}

struct EndButtonTest : TelephoneRulesTest {
    // End starts target.exe; the phone wait holds the capture back for 15 s.
    void StartWithOptions(const char* options) {
        // The longer run of 20000 ms passes that wait, so End is captured by the time a test
        // presses it.
        StartWith(std::string("Options ") + options + "\r\nKey 0073 E0001\r\nExec 0001 \\Windows\\target.exe end\r\n",
                  20000);
    }
    // Presses End; answers the number of calls dropped and whether End's action ran.
    std::pair<size_t, bool> PressEnd() {
        size_t from = device.journal.Size();
        device.Click(VK_TEND);
        device.RunFor(500);
        return {Lines("Morvik.exe call-drop", from).size(), !TargetStarts(from).empty()};
    }
};

TEST_F(EndButtonTest, EndHangsUpEveryVoiceCallInsteadOfItsAction) {
    StartWithOptions("0006");
    device.PlaceCall(L"123");
    device.ReceiveCall(L"456");
    device.PlaceDataCall(L"789");
    // Three calls exist and two are dropped: the incoming one counts as a voice call, the data
    // call does not. False means that target.exe did not start.
    EXPECT_EQ(PressEnd(), std::make_pair(size_t{2}, false)) << device.journal.Text();
    EXPECT_TRUE(Logged(R"(Morvik.exe call-drop call=1 number="123")"));
    EXPECT_TRUE(Logged(R"(Morvik.exe call-drop call=2 number="456")"));
    // Only the data call is left, which End leaves alone.
    EXPECT_EQ(PressEnd(), std::make_pair(size_t{0}, true));
    PostToService(WM_BTN_QUIT, 0);
    device.RunFor(1000);
    EXPECT_TRUE(device.Leaks().empty()) << device.journal.Text();
}

TEST_F(EndButtonTest, EndRunsItsActionWhenNoCallCouldBeDropped) {
    struct Case {
        const char* what;
        const char* options;
        const char* faultCall;  // with subject "*", firing once
    } cases[] = {
        {"the option is off", "0002", nullptr},
        {"the telephony service does not start", "0006", "lineInitialize"},
        {"the call cannot be owned", "0006", "lineSetCallPrivilege"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        size_t from = device.journal.Size();
        StartWithOptions(c.options);
        device.PlaceCall(L"123");
        // The fault is added after the start because it fires once and has to be left for the
        // press.
        if (c.faultCall != nullptr) device.faults.Add(c.faultCall, "*", 1);
        EXPECT_EQ(PressEnd(), std::make_pair(size_t{0}, true)) << device.journal.Text(from);
        // EndCall clears the call for the next entry, and it also serves as a probe: a journal
        // line with call=none would tell that End had dropped the call after all.
        device.EndCall();
        EXPECT_FALSE(Logged("person call-end call=none", from)) << "the call was still there";
        PostToService(WM_BTN_QUIT, 0);
        device.RunFor(1000);
    }
}

struct SharedLineTest : EndButtonTest {
    std::string ProfileName() const override {
        return std::string(MORVIK_SOURCE_DIR) + "/tests/service/executor/shared-line.profile";
    }
};

TEST_F(SharedLineTest, OnALineThatAlsoCarriesDataOnlyTheVoiceCallCounts) {
    StartWith("Options 0006\r\nVOptions 0001\r\nKey 0073 E0001\r\nKey 0075 E0001\r\n"
              "Exec 0001 \\Windows\\target.exe\r\n",
              20000);
    // The data call takes number 1, so the voice call placed later is number 2, the one End is
    // expected to drop.
    device.PlaceDataCall(L"789");
    EXPECT_EQ(PressVolumeUp(), std::make_pair(false, true)) << "a data call is no call for the volume button";
    device.PlaceCall(L"123");
    EXPECT_EQ(PressEnd(), std::make_pair(size_t{1}, false)) << device.journal.Text();
    EXPECT_TRUE(Logged(R"(Morvik.exe call-drop call=2 number="123")"));
    EXPECT_EQ(PressEnd(), std::make_pair(size_t{0}, true)) << "the data call stays";
}

}  // namespace

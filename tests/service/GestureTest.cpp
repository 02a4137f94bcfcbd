// The gesture table, end to end on the device: real hot keys, real timer ticks.
#include "ServiceFixture.h"
#include "config/ControlMessages.h"

#include <random>
#include <sstream>

namespace {

// Ends at once; its start (with the slot's name as the argument) is the mark.
int MarkerProgram(HINSTANCE, HINSTANCE, LPWSTR, int) { return 0; }

struct GestureTest : ServiceFixture {
    void SetUp() override {
        ServiceFixture::SetUp();
        sim::Device::RegisterProgram(L"marker", &MarkerProgram);
        ASSERT_TRUE(device.InstallProgram(L"\\Windows\\marker.exe", L"marker"));
    }
    // Starts the service with a configuration: lines for the keys, and Exec
    // lines for markers named single, double, triple, hold, other.
    void StartWith(const std::string& options, const std::string& keys) {
        WriteConfig("Options " + options + "\r\n" + keys +
                    "Exec 0001 \\Windows\\marker.exe single\r\nExec 0002 \\Windows\\marker.exe double\r\n"
                    "Exec 0003 \\Windows\\marker.exe triple\r\nExec 0004 \\Windows\\marker.exe hold\r\n"
                    "Exec 0005 \\Windows\\marker.exe other\r\n");
        StartService();
        device.RunFor(1000);
    }
    // Plays moves for a key: "P<ms>" (press and hold), "G<ms>" (a gap), "D"
    // and "R" (the key goes down, comes up), "L" and "U" (the person locks
    // and unlocks the device).
    void Play(BYTE key, const std::string& moves) {
        std::istringstream in(moves);
        std::string move;
        while (in >> move) {
            if (move == "D") device.Press(key);
            else if (move == "R") device.Release(key);
            else if (move == "L") device.Lock();
            else if (move == "U") device.Unlock();
            else if (move[0] == 'P') device.Hold(key, std::stoull(move.substr(1)));
            else device.RunFor(std::stoull(move.substr(1)));
        }
    }
    // The markers started since `from`, with the time after `start` at which each started.
    std::vector<std::pair<std::string, sim::Ms>> Marks(size_t from, sim::Ms start) const {
        std::vector<std::pair<std::string, sim::Ms>> marks;
        for (size_t line = Find("process-start marker.exe", from); line != std::string::npos;
             line = Find("process-start marker.exe", line + 1)) {
            const std::string& text = device.journal.Line(line);
            size_t args = text.find("args=\"");
            marks.emplace_back(text.substr(args + 6, text.find('"', args + 6) - args - 6), TimeOf(line) - start);
        }
        return marks;
    }
};

struct GestureCase {
    const char* what;
    const char* options;
    const char* keys;
    const char* moves;
    const char* expected;  // "name@from-to ..." (ms after the first press), or "" for nothing
};

const GestureCase kGestures[] = {
    {"single, no double action: at the release", "0006", "Key 40C1 e0001 a0000 a0000 e0004\r\n", "P100", "single@100-100"},
    {"single with a double action: after the wait", "0006", "Key 40C1 e0001 e0002\r\n", "P100", "single@500-600"},
    {"double, triple empty: at the second release", "0006", "Key 40C1 e0001 e0002\r\n", "P100 G100 P100",
     "double@300-300"},
    {"double with a triple action: after the wait", "0006", "Key 40C1 e0001 e0002 e0003\r\n", "P100 G100 P100",
     "double@700-800"},
    {"triple", "0006", "Key 40C1 e0001 e0002 e0003\r\n", "P100 G100 P100 G100 P100", "triple@500-500"},
    {"a program hold runs early, once", "0006", "Key 40C1 e0001 a0000 a0000 e0004\r\n", "P2000", "hold@801-900"},
    {"a keystroke hold waits for the release", "0006", "Key 40C1 e0001 a0000 a0000 k0041\r\n", "P2000", ""},
    {"hold at release", "0007", "Key 40C1 e0001 a0000 a0000 e0004\r\n", "P2000", "hold@2000-2000"},
    {"a hold of 401 ms is a hold", "0007", "Key 40C1 e0001 a0000 a0000 e0004\r\n", "P401", "hold@401-401"},
    {"a press of 400 ms is short", "0007", "Key 40C1 e0001 a0000 a0000 e0004\r\n", "P400", "single@400-400"},
    {"an empty hold slot runs nothing and is no single press", "0006", "Key 40C1 e0001\r\n", "P1500", ""},
    {"an inert slot 1 makes the single wait", "0006", "Key 40C1 e0001 c0001\r\n", "P100", "single@500-600"},
    {"an inert double runs nothing", "0006", "Key 40C1 e0001 c0001\r\n", "P100 G100 P100", ""},
};

struct GestureRunner {
    GestureTest& test;
    // Plays each case on a fresh service and compares the markers with the
    // expected ones, in order and in their time windows.
    template <size_t N>
    void Run(const GestureCase (&cases)[N]) {
        for (const GestureCase& c : cases) {
            SCOPED_TRACE(c.what);
            test.StartWith(c.options, c.keys);
            size_t from = test.device.journal.Size();
            sim::Ms start = test.device.Now();
            test.Play(VK_APP1, c.moves);
            test.device.RunFor(2000);
            auto marks = test.Marks(from, start);
            std::istringstream expected(c.expected);
            std::string mark;
            size_t index = 0;
            while (expected >> mark) {
                std::string name = mark.substr(0, mark.find('@'));
                sim::Ms low = std::stoull(mark.substr(mark.find('@') + 1));
                sim::Ms high = std::stoull(mark.substr(mark.find('-') + 1));
                ASSERT_LT(index, marks.size()) << "missing " << name << "\n" << test.device.journal.Text(from);
                EXPECT_EQ(marks[index].first, name);
                EXPECT_GE(marks[index].second, low) << name;
                EXPECT_LE(marks[index].second, high) << name;
                ++index;
            }
            EXPECT_EQ(marks.size(), index) << test.device.journal.Text(from);
            test.device.Unlock();
            test.PostToService(WM_BTN_QUIT, 0);
            test.device.RunFor(500);
        }
    }
};

TEST_F(GestureTest, TheGestureTable) { GestureRunner{*this}.Run(kGestures); }

// The lock value is read again 3 s after it was last read, whatever reports
// came between; nothing of the button runs on a locked device.
const GestureCase kLockedGestures[] = {
    {"clicks every 2 s after a lock run only within 3 s of the last read", "0006",
     "Key 40C1 e0001 a0000 a0000 e0004\r\n", "P100 L G1900 P100 G1900 P100 G1900 P100 G1900",
     "single@100-100 single@2100-2100"},
    {"an early hold that comes due after the lock was read runs nothing", "0006",
     "Key 40C1 e0001 a0000 a0000 e0004\r\n", "P100 L G2400 P1500", "single@100-100"},
    {"after an unlock, clicks every 2 s work again within 3 s", "0006", "Key 40C1 e0001 a0000 a0000 e0004\r\n",
     "L G100 P100 G1900 P100 G900 U G1000 P100 G1900 P100 G1900 P100 G1900",
     "single@4200-4200 single@6200-6200 single@8200-8200"},
    {"a button held while the device locks runs no hold at its release, and works after the unlock", "0007",
     "Key 40C1 e0001 a0000 a0000 e0004\r\n", "D G100 L G3000 R G500 U G3000 P100", "single@6700-6700"},
};

TEST_F(GestureTest, ALockedDeviceRunsNothingOfTheButtons) { GestureRunner{*this}.Run(kLockedGestures); }

// A button whose hold ran early is still down: nothing of it runs again, and
// no other button, until it is released.
TEST_F(GestureTest, AHeldButtonWhoseHoldRanRunsNothingMoreUntilReleased) {
    struct Case {
        const char* what;
        const char* keys;
        BYTE held, other;
    } cases[] = {
        {"direction keys", "Key 0026 e0001 a0000 a0000 e0004\r\nKey 0028 e0005\r\n", VK_UP, VK_DOWN},
        // The second application button's release lifts the Windows key they
        // share: the held one's repeats and release then go to the shell.
        {"application buttons", "Key 40C1 e0001 a0000 a0000 e0004\r\nKey 40C2 e0005\r\n", VK_APP1, VK_APP2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartWith("0006", c.keys);
        size_t from = device.journal.Size();
        device.Press(c.held);
        device.RunFor(1500);
        device.Click(c.other);
        device.RunFor(1500);
        device.Release(c.held);
        device.RunFor(1000);
        std::vector<std::string> ran;
        for (auto& [name, time] : Marks(from, 0)) ran.push_back(name);
        EXPECT_EQ(ran, std::vector<std::string>{"hold"}) << device.journal.Text(from);
        device.Click(c.held);
        device.RunFor(1000);
        EXPECT_EQ(Marks(from, 0).size(), 2u) << "after the release the button works as before";
        PostToService(WM_BTN_QUIT, 0);
        device.RunFor(500);
    }
}

TEST_F(GestureTest, AnotherButtonDropsTheGestureInProgress) {
    StartWith("0006", "Key 40C1 e0001 e0002\r\nKey 40C2 e0005\r\n");
    size_t from = device.journal.Size();
    sim::Ms start = device.Now();
    device.Click(VK_APP1);
    device.RunFor(100);
    device.Click(VK_APP2);
    device.RunFor(2000);
    auto marks = Marks(from, start);
    ASSERT_EQ(marks.size(), 1u) << device.journal.Text(from);
    EXPECT_EQ(marks[0].first, "other");
}

TEST_F(GestureTest, AVolumeButtonWithOneActionRepeatsItWhileHeld) {
    StartWith("0006", "Key 0075 e0001\r\n");
    size_t from = device.journal.Size();
    sim::Ms start = device.Now();
    device.Hold(VK_F6, 1000);
    device.RunFor(500);
    // At the press, then at every repeat: after 500 ms and every 100 ms
    // until the release at 1000 ms.
    auto marks = Marks(from, start);
    ASSERT_EQ(marks.size(), 7u) << device.journal.Text(from);
    for (size_t i = 1; i < marks.size(); ++i) EXPECT_EQ(marks[i].second, 400 + 100 * i);
}

TEST_F(GestureTest, APressOfAnotherButtonDuringTheWindowsKeyCancelsIt) {
    // Held briefly, and long enough for the Windows key's auto-repeat.
    for (sim::Ms heldAfterMs : {100u, 1500u}) {
        SCOPED_TRACE(heldAfterMs);
        StartWith("0006", "Key 005B e0001 a0000 a0000 e0004\r\nKey 4026 e0005\r\n");
        size_t from = device.journal.Size();
        sim::Ms start = device.Now();
        device.Press(VK_LWIN);
        device.RunFor(100);
        device.Click(VK_UP);  // Windows + Up, a button of its own
        device.RunFor(heldAfterMs);
        device.Release(VK_LWIN);
        device.RunFor(2000);
        auto marks = Marks(from, start);
        // The other button arrives with the Windows key down: the Windows
        // key's gesture is dropped, all of it until its release; the other
        // button runs.
        ASSERT_EQ(marks.size(), 1u) << device.journal.Text(from);
        EXPECT_EQ(marks[0].first, "other");
        device.Click(VK_LWIN);
        device.RunFor(1000);
        marks = Marks(from, start);
        ASSERT_EQ(marks.size(), 2u) << "after its release the Windows key is itself again";
        EXPECT_EQ(marks[1].first, "single");
        PostToService(WM_BTN_QUIT, 0);
        device.RunFor(500);
    }
}

}  // namespace

namespace {

TEST_F(GestureTest, ALockedDeviceLetsOnlyTheLeftSoftKeysReleaseThrough) {
    StartWith("0006", "Key 40C1 e0001\r\nKey 0070 e0005\r\n");
    device.Lock();
    size_t from = device.journal.Size();
    sim::Ms start = device.Now();
    device.Click(VK_APP1);
    device.RunFor(1000);
    EXPECT_TRUE(Marks(from, start).empty()) << device.journal.Text(from);
    device.Click(VK_F1);
    device.RunFor(1000);
    // The release of the left soft key goes on to the shell, as the left soft
    // key action does, and then counts as an ordinary release: with no press
    // seen it runs nothing.
    EXPECT_TRUE(Logged("shell32.exe shell-softkey key=left", from)) << device.journal.Text(from);
    EXPECT_TRUE(Marks(from, start).empty());
    device.Unlock();
    device.RunFor(3500);  // the remembered lock state is asked again after 3 s
    from = device.journal.Size();
    device.Click(VK_APP1);
    device.RunFor(1000);
    EXPECT_EQ(Marks(from, start).size(), 1u) << device.journal.Text(from);
}

// A reload keeps a pending gesture with its button, found by its key code; a
// button that is gone takes its gesture with it.
TEST_F(GestureTest, AReloadDuringAPendingGestureRunsOnlyThePressedButtonsAction) {
    struct Case {
        const char* what;
        const char* keysAfter;
        const char* expected;
    } cases[] = {
        {"the pressed button moved to another place", "Key 40C2 e0005\r\nKey 40C1 e0001 e0002\r\n", "single"},
        {"the pressed button is gone", "Key 40C2 e0005\r\n", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        StartWith("0006", "Key 40C1 e0001 e0002\r\nKey 40C2 e0005\r\n");
        WriteConfig(std::string(c.keysAfter) + "Exec 0001 \\Windows\\marker.exe single\r\n"
                    "Exec 0002 \\Windows\\marker.exe double\r\nExec 0005 \\Windows\\marker.exe other\r\n");
        size_t from = device.journal.Size();
        device.Click(VK_APP1);  // waits for a second press
        PostToService(WM_BTN_RELOAD, 0);
        device.RunFor(2000);
        std::string ran;
        for (auto& [name, time] : Marks(from, 0)) ran += name;
        EXPECT_EQ(ran, c.expected) << device.journal.Text(from);
        PostToService(WM_BTN_QUIT, 0);
        device.RunFor(500);
    }
}

TEST_F(GestureTest, AReportForAButtonThatAReloadRemovedIsIgnored) {
    StartWith("0006", "Key 40C1 e0001\r\nKey 40C2 e0005\r\n");
    WriteConfig("Key 40C1 e0001\r\nExec 0001 \\Windows\\marker.exe single\r\n");
    size_t from = device.journal.Size();
    // A press report of the second button (id 257) queued behind the reload.
    device.Call([&] {
        HWND window = FindWindowW(L"MorvikWndClass", L"Morvik Window");
        PostMessageW(window, WM_BTN_RELOAD, 0, 0);
        PostMessageW(window, WM_HOTKEY, 257, MAKELPARAM(MOD_KEYUP | MOD_WIN, 0xC2));
        PostMessageW(window, WM_HOTKEY, 257, MAKELPARAM(MOD_WIN, 0xC2));
        PostMessageW(window, WM_HOTKEY, 257, MAKELPARAM(MOD_KEYUP | MOD_WIN, 0xC2));
    }, L"sender.exe");
    device.RunFor(2000);
    EXPECT_TRUE(Marks(from, 0).empty()) << device.journal.Text(from);
    EXPECT_TRUE(device.Running(device.FindProcessByName(L"Morvik.exe")->id));
}

}  // namespace

namespace {

// A small model of the gesture table for one button whose four slots all
// start programs: which slots a walk of presses and gaps runs, in order.
// Durations and gaps keep clear of the thresholds and of the tick-phase
// windows, so that the order of the slots is fully determined.
std::vector<std::string> ModelGestures(const std::vector<std::pair<int, int>>& walk) {
    static const char* const kNames[] = {"single", "double", "triple", "hold"};
    std::vector<std::string> ran;
    int shortPresses = 0;
    for (auto [down, gap] : walk) {
        if (down > 400) {
            ran.push_back(kNames[3]);
            shortPresses = 0;
        } else if (++shortPresses == 3) {
            ran.push_back(kNames[2]);
            shortPresses = 0;
        } else if (gap > 500) {
            ran.push_back(kNames[shortPresses - 1]);
            shortPresses = 0;
        }
    }
    return ran;
}

TEST_F(GestureTest, SeededWalksAgreeWithTheModel) {
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE("seed " + std::to_string(seed));
        StartWith("0006", "Key 40C1 e0001 e0002 e0003 e0004\r\n");
        std::mt19937 random(seed);
        auto pick = [&random](int low, int high) { return std::uniform_int_distribution<int>(low, high)(random); };
        std::vector<std::pair<int, int>> walk;
        for (int i = 0; i < 30; ++i) {
            int kind = pick(0, 5);
            int down = kind < 4 ? pick(50, 380) : kind == 4 ? pick(420, 780) : pick(920, 1500);
            int gap = pick(0, 1) == 0 ? pick(60, 380) : pick(520, 1500);
            walk.emplace_back(down, gap);
        }
        walk.back().second = 1500;  // let the last gesture finish
        size_t from = device.journal.Size();
        for (auto [down, gap] : walk) {
            device.Hold(VK_APP1, static_cast<sim::Ms>(down));
            device.RunFor(static_cast<sim::Ms>(gap));
        }
        std::vector<std::string> ran;
        for (auto& [name, time] : Marks(from, 0)) ran.push_back(name);
        EXPECT_EQ(ran, ModelGestures(walk));
        EXPECT_GE(ran.size(), 10u) << "a walk of 30 moves runs many gestures";
        PostToService(WM_BTN_QUIT, 0);
        device.RunFor(500);
    }
}

}  // namespace

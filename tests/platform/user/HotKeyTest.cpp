/*
 * Checks hot keys, key delivery, timers and taps of the simulated device through the Win32 calls a
 * program would make. Recorder processes own windows whose messages are noted in a shared record;
 * a test drives the device with Press, Release, Tap or injected keys, lets simulated time run,
 * then compares the record and the journal with what it expects. Code given to device.Call runs in
 * a simulated process that ends with the call, so whatever it leaves open turns up in Leaks.
 * Several tests clear the record after start-up, so that only the input under test is compared.
 */
#include "UserFixture.h"

#include "user/UnregisterFunc1.h"

namespace {

struct HotKeyTest : UserFixture {
    // Fixes the key repeat at 300 ms delay and 50 ms interval on top of the base profile. The
    // expected press times below and the 340 ms hold of the focus test are worked out from these
    // two values, so they must change together.
    sim::Profile Profile() override {
        sim::Profile profile = UserFixture::Profile();
        profile.Set("input", "repeat_delay_ms", "300");
        profile.Set("input", "repeat_rate_ms", "50");
        return profile;
    }
    // Starts a recorder whose window registers hot keys as it starts.
    DWORD StartHolder(const std::wstring& title, std::function<void(HWND)> setUp) {
        // The set-up is stored under the title before the process starts, because the window looks
        // it up while starting; the same title later finds the window through WindowOf.
        Recorded().setUp[title] = std::move(setUp);
        DWORD process = device.Start(L"\\Windows\\recorder.exe", title);
        device.RunFor(1);
        return process;
    }
    // Posts WM_CLOSE instead of destroying the window here, since Win32 lets only the thread that
    // created a window destroy it. The post returns at once, so the device has to run for the
    // recorder to act on it.
    void Close(const std::wstring& title) {
        HWND window = WindowOf(title);
        device.Call([&] { PostMessageW(window, WM_CLOSE, 0, 0); });
        device.RunFor(1);
    }
    // Keeps the order of arrival, so callers may read a press at index 0 and its release at index
    // 1.
    std::vector<Received> HotKeysTo(HWND window) const {
        std::vector<Received> found;
        for (const Received& received : Recorded().Only(WM_HOTKEY))
            if (received.window == window) found.push_back(received);
        return found;
    }
};

// The window belongs to the process that calls this. Before its device.Call ends, that process
// should destroy the window and then unregister the class, in that order, because a class with a
// living window cannot be unregistered; otherwise both count as leaks.
HWND MakeWindow(LPCWSTR title) {
    RegisterRecorderClass();
    return CreateWindowExW(0, L"Recorder", title, 0, 0, 0, 10, 10, nullptr, nullptr, nullptr, nullptr);
}

TEST_F(HotKeyTest, ACombinationHeldByOneWindowIsRefusedToAnotherUntilReleased) {
    device.Call([&] {
        HWND shell = MakeWindow(L"shell");
        HWND service = MakeWindow(L"service");
        // The rest of the sequence depends on this entry, so a failure here ends the lambda at
        // once.
        ASSERT_TRUE(RegisterHotKey(shell, 1, MOD_KEYUP, VK_TEND));
        // MOD_KEYUP and MOD_HOLD are options of the registration, not part of the combination.
        EXPECT_FALSE(RegisterHotKey(service, 256, MOD_HOLD, VK_TEND));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOTKEY_ALREADY_REGISTERED));
        EXPECT_TRUE(RegisterHotKey(service, 257, MOD_WIN, VK_TEND)) << "another combination of the same key";
        EXPECT_FALSE(RegisterHotKey(shell, 2, MOD_KEYUP, VK_TEND)) << "the same window under another id";
        // The replaced entry now has no modifiers, which is why the release by SimUnregisterFunc1
        // is journalled below with mods=0x0000 and not 0x1000.
        EXPECT_TRUE(RegisterHotKey(shell, 1, 0, VK_TEND)) << "the same window and id replaces its entry";
        // Takes no window or id: it frees whatever entry holds the combination, here the shell's.
        // That is why the service can register next and the shell's own UnregisterHotKey finds
        // nothing.
        EXPECT_TRUE(SimUnregisterFunc1(0, VK_TEND));
        EXPECT_TRUE(RegisterHotKey(service, 256, MOD_KEYUP, VK_TEND));
        EXPECT_FALSE(UnregisterHotKey(shell, 1));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_HOTKEY_NOT_REGISTERED));
        EXPECT_TRUE(UnregisterHotKey(service, 256));
        EXPECT_TRUE(UnregisterHotKey(service, 257));
        DestroyWindow(shell);
        DestroyWindow(service);
        UnregisterClassW(L"Recorder", nullptr);
    });
    EXPECT_TRUE(Logged("hotkey-register window=Recorder title=\"shell\" process=test.exe id=1 mods=0x1000 vk=0x73"));
    EXPECT_TRUE(Logged("hotkey-refused window=Recorder title=\"service\" process=test.exe id=256 mods=0x8000 vk=0x73 "
                       "key=VK_TEND holder=Recorder holder-process=test.exe"));
    EXPECT_TRUE(Logged("hotkey-release window=Recorder title=\"shell\" process=test.exe id=1 mods=0x0000 vk=0x73 "
                       "key=VK_TEND by=func1"));
    EXPECT_TRUE(device.Leaks().empty());
}

TEST_F(HotKeyTest, AFaultRefusesOneRegistrationAndAWindowTakesItsOwnKeyBack) {
    // The fault matches on the key code in hex, 0x75 for VK_TVOLUMEUP, and is used up after one
    // hit: the first registration fails and the identical second one succeeds.
    device.faults.Add("RegisterHotKey", "vk=0x75", 1);
    device.Call([&] {
        HWND window = MakeWindow(L"service");
        EXPECT_FALSE(RegisterHotKey(window, 1, MOD_KEYUP, VK_TVOLUMEUP));
        ASSERT_TRUE(RegisterHotKey(window, 1, MOD_KEYUP, VK_TVOLUMEUP));
        // Freeing the key and registering it again under the same window and id must give a fresh
        // entry. The one freed here is journalled with by=func1, the last one with by=destroy when
        // the window goes.
        EXPECT_TRUE(SimUnregisterFunc1(MOD_KEYUP, VK_TVOLUMEUP));
        EXPECT_TRUE(RegisterHotKey(window, 1, MOD_KEYUP, VK_TVOLUMEUP));
        DestroyWindow(window);
        UnregisterClassW(L"Recorder", nullptr);
    });
    EXPECT_TRUE(device.Leaks().empty());
    EXPECT_TRUE(Logged("hotkey-refused window=Recorder title=\"service\" process=test.exe id=1 mods=0x1000 vk=0x75 "
                       "key=VK_TVOLUMEUP reason=fault"));
    // Two successes out of three attempts; the one refused by the fault is journalled as
    // hotkey-refused and does not count.
    EXPECT_EQ(Count("hotkey-register window=Recorder title=\"service\""), 2u);
    EXPECT_EQ(Count("hotkey-release window=Recorder title=\"service\" process=test.exe id=1 mods=0x1000 vk=0x75 "
                    "key=VK_TVOLUMEUP by=func1"),
              1u);
    EXPECT_TRUE(Logged("hotkey-release window=Recorder title=\"service\" process=test.exe id=1 mods=0x1000 vk=0x75 "
                       "key=VK_TVOLUMEUP by=destroy"));
}

TEST_F(HotKeyTest, AnApplicationButtonReportsPressAndReleaseWithTheWindowsKey) {
    StartHolder(L"service", [](HWND window) { RegisterHotKey(window, 256, MOD_WIN | MOD_KEYUP, VK_APP1); });
    HWND service = WindowOf(L"service");
    device.Press(VK_APP1);
    // Stays below the 300 ms repeat delay, so exactly one press and one release are reported.
    device.RunFor(100);
    device.Release(VK_APP1);
    device.RunFor(1);
    auto reports = HotKeysTo(service);
    ASSERT_EQ(reports.size(), 2u);
    EXPECT_EQ(reports[0].wParam, 256u);
    // The high word of lParam is the key, 0xC1 for VK_APP1, and the low word the modifiers, 0x0008
    // for MOD_WIN. The release adds MOD_KEYUP, 0x1000, which gives 0x1008.
    EXPECT_EQ(static_cast<DWORD>(reports[0].lParam), 0x00C10008u);
    EXPECT_EQ(static_cast<DWORD>(reports[1].lParam), 0x00C11008u);
    // The Windows key itself is no hot key here: it reaches the focus window;
    // the application button never does.
    std::vector<std::pair<UINT, WPARAM>> keys;
    for (const Received& received : Recorded().messages)
        if (received.message == WM_KEYDOWN || received.message == WM_KEYUP)
            keys.push_back({received.message, received.wParam});
    EXPECT_EQ(keys, (std::vector<std::pair<UINT, WPARAM>>{{WM_KEYDOWN, VK_LWIN}, {WM_KEYUP, VK_LWIN}}));
    Close(L"service");
    EXPECT_TRUE(device.Leaks().empty());
}

TEST_F(HotKeyTest, AHeldButtonRepeatsItsPressAtTheProfilesDelayAndRate) {
    // Repeats fall at 300 ms and every 50 ms after that while the button is down. Held 460 ms, the
    // button reports at 0, 300, 350, 400 and 450; the next would be due at 500. The pair 299 and
    // 300 pins the edge: a repeat due at the very moment of the release still counts.
    struct Case {
        sim::Ms heldMs;
        std::vector<DWORD> pressTimes;  // ms after the press
    } cases[] = {
        {299, {0}},
        {300, {0, 300}},
        {460, {0, 300, 350, 400, 450}},
    };
    StartHolder(L"service", [](HWND window) { RegisterHotKey(window, 3, MOD_KEYUP, VK_TEND); });
    HWND service = WindowOf(L"service");
    for (const Case& c : cases) {
        Recorded().messages.clear();
        DWORD start = static_cast<DWORD>(device.Now());
        device.Press(VK_TEND);
        device.RunFor(c.heldMs);
        device.Release(VK_TEND);
        // Runs far past several repeat intervals, so a repeat that went on after the release would
        // show up as an extra press.
        device.RunFor(1000);
        std::vector<DWORD> presses;
        int releases = 0;
        for (const Received& received : HotKeysTo(service)) {
            if (HIWORD(received.lParam) != VK_TEND) continue;
            // Press and release arrive as the same message; only the MOD_KEYUP bit in the low word
            // tells them apart. The registration above asks for it, as without it no release is
            // reported.
            if (LOWORD(received.lParam) & MOD_KEYUP)
                ++releases;
            else
                presses.push_back(received.time - start);
        }
        EXPECT_EQ(presses, c.pressTimes) << "held " << c.heldMs << " ms";
        EXPECT_EQ(releases, 1) << "held " << c.heldMs << " ms";
    }
    Close(L"service");
}

TEST_F(HotKeyTest, AKeyThatIsNoHotKeyReachesTheFocusWindowOfTheForegroundThread) {
    HWND child = nullptr;
    StartHolder(L"background", [](HWND) {});
    // Started last, so its window is in the foreground, and its set-up moves the focus on to the
    // child. The keys must therefore reach the child, neither its parent nor the background
    // window.
    StartHolder(L"front", [&child](HWND window) {
        child = CreateWindowExW(0, L"Recorder", L"child", WS_CHILD | WS_VISIBLE, 0, 0, 50, 50, window, nullptr,
                                nullptr, nullptr);
        SetFocus(child);
    });
    HWND front = WindowOf(L"front");
    ASSERT_NE(child, nullptr);
    device.Call([&] { EXPECT_EQ(GetForegroundWindow(), front); });
    Recorded().messages.clear();
    device.TypeKey('A');
    device.Press('B');
    // Long enough for the repeat at 300 ms but not for the one at 350, so B gives two key-downs
    // and two characters.
    device.RunFor(340);
    device.Release('B');
    device.RunFor(1);
    std::vector<std::tuple<HWND, UINT, WPARAM, DWORD>> keys;
    for (const Received& received : Recorded().messages)
        if (received.message >= WM_KEYFIRST && received.message <= WM_KEYLAST)
            keys.push_back({received.window, received.message, received.wParam, static_cast<DWORD>(received.lParam)});
    using Key = std::tuple<HWND, UINT, WPARAM, DWORD>;
    // The low word is the repeat count, 1. Bit 30 says the key was already down and bit 31 that it
    // is going up: 0x40000001 marks the repeat, 0xC0000001 the release. A WM_CHAR carries the
    // lParam of its key-down.
    EXPECT_EQ(keys, (std::vector<Key>{Key{child, WM_KEYDOWN, 'A', 0x00000001u}, Key{child, WM_CHAR, 'a', 0x00000001u},
                                      Key{child, WM_KEYUP, 'A', 0xC0000001u}, Key{child, WM_KEYDOWN, 'B', 0x00000001u},
                                      Key{child, WM_CHAR, 'b', 0x00000001u}, Key{child, WM_KEYDOWN, 'B', 0x40000001u},
                                      Key{child, WM_CHAR, 'b', 0x40000001u}, Key{child, WM_KEYUP, 'B', 0xC0000001u}}));
    Close(L"front");
    Close(L"background");
    EXPECT_TRUE(device.Leaks().empty());
}

TEST_F(HotKeyTest, KeyStateFollowsPressesAndInjectedKeys) {
    StartHolder(L"service", [](HWND window) { RegisterHotKey(window, 1, MOD_CONTROL, 'C'); });
    HWND service = WindowOf(L"service");
    // Held across the call below, so that the program inside sees the key as down; 0x8000 is the
    // bit for a key that is down at this moment.
    device.Press(VK_LEFT);
    device.Call([&] {
        EXPECT_TRUE(GetAsyncKeyState(VK_LEFT) & 0x8000);
        EXPECT_FALSE(GetAsyncKeyState(VK_RIGHT) & 0x8000);
        keybd_event(VK_CONTROL, 0, 0, 0);
        keybd_event('C', 0, 0, 0);
        keybd_event('C', 0, KEYEVENTF_KEYUP, 0);
        // Ctrl goes up before the second C, which makes that C a plain key for the focus window
        // instead of another hot key.
        keybd_event(VK_CONTROL, 0, KEYEVENTF_KEYUP, 0);
        keybd_event('C', 0, 0, 0);
        keybd_event('C', 0, KEYEVENTF_KEYUP, 0);
    });
    device.Release(VK_LEFT);
    device.Call([&] { EXPECT_FALSE(GetAsyncKeyState(VK_LEFT) & 0x8000); });
    device.RunFor(1);
    auto reports = HotKeysTo(service);
    ASSERT_EQ(reports.size(), 1u) << "Ctrl+C is the hot key, C alone is not; no release report without MOD_KEYUP";
    // 0x43 is C and 0x0002 is MOD_CONTROL.
    EXPECT_EQ(static_cast<DWORD>(reports[0].lParam), 0x00430002u);
    EXPECT_EQ(Recorded().Only(WM_CHAR).size(), 1u) << "only the plain C reached the window";
    EXPECT_TRUE(Logged("key-inject vk=0x11 down"));
    EXPECT_TRUE(Logged("key-inject vk=0x43 up"));
    Close(L"service");
}

TEST_F(HotKeyTest, HotKeysAndTimersDieWithTheirWindow) {
    device.Call([&] {
        HWND first = MakeWindow(L"first");
        ASSERT_TRUE(RegisterHotKey(first, 1, 0, VK_F9));
        SetTimer(first, 1, 50, nullptr);
        // Neither the hot key nor the timer is given back first; destroying the window has to
        // release both. The second window can take F9 only if that happened.
        DestroyWindow(first);
        HWND second = MakeWindow(L"second");
        EXPECT_TRUE(RegisterHotKey(second, 1, 0, VK_F9));
        // Twice the timer's period, so a timer that outlived its window would have a WM_TIMER
        // waiting for the loop below.
        Sleep(100);
        MSG message;
        while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) EXPECT_NE(message.message, WM_TIMER);
        UnregisterHotKey(second, 1);
        DestroyWindow(second);
        UnregisterClassW(L"Recorder", nullptr);
    });
    EXPECT_TRUE(Logged("hotkey-release window=Recorder title=\"first\" process=test.exe id=1 mods=0x0000 vk=0x78 "
                       "key=VK_F9 by=destroy"));
    EXPECT_TRUE(device.Leaks().empty());
}

TEST_F(HotKeyTest, AProcessEndingWithWindowsTimersHotKeysAndClassesIsReported) {
    device.Call([&] {
        HWND window = MakeWindow(L"leaky");
        SetTimer(window, 1, 100, nullptr);
        // A timer without a window belongs to the thread, yet it counts for the process too, which
        // makes two timers in the report.
        SetTimer(nullptr, 0, 100, nullptr);
        RegisterHotKey(window, 1, 0, VK_F8);
    });
    ASSERT_EQ(device.Leaks().size(), 1u);
    const sim::LeakReport& leak = device.Leaks()[0];
    EXPECT_EQ(leak.windows, 1);
    EXPECT_EQ(leak.timers, 2);
    EXPECT_EQ(leak.hotKeys, 1);
    EXPECT_EQ(leak.classes, 1);
    EXPECT_TRUE(Logged("test.exe leak windows=1 classes=1 timers=2 hotkeys=1"));
    device.Call([&] {
        HWND window = MakeWindow(L"again");
        EXPECT_TRUE(RegisterHotKey(window, 1, 0, VK_F8)) << "the ended process let its hot key go";
        UnregisterHotKey(window, 1);
        DestroyWindow(window);
        UnregisterClassW(L"Recorder", nullptr);
    });
    // Still the one report of the first process: the second cleaned up after itself and added
    // none.
    EXPECT_EQ(device.Leaks().size(), 1u);
}

TEST_F(HotKeyTest, ATapGoesToTheTopmostWindowUnderThePointInClientCoordinates) {
    HWND button = nullptr;
    StartHolder(L"below", [](HWND window) { MoveWindow(window, 0, 0, 240, 320, TRUE); });
    StartHolder(L"above", [&button](HWND window) {
        MoveWindow(window, 0, 100, 240, 100, TRUE);
        button = CreateWindowExW(0, L"Recorder", L"button", WS_CHILD | WS_VISIBLE, 20, 10, 50, 30, window, nullptr,
                                 nullptr, nullptr);
    });
    HWND below = WindowOf(L"below");
    Recorded().messages.clear();
    // The upper window starts at y 100 and its button at 20,10 inside it, so the button's corner
    // is at 20,110 on the screen and the tap lands at 10,5 within it. The second tap, at 5,5, lies
    // above that window and hits the lower one.
    device.Tap(30, 115);
    device.Tap(5, 5);
    device.RunFor(1);
    auto downs = Recorded().Only(WM_LBUTTONDOWN);
    ASSERT_EQ(downs.size(), 2u);
    EXPECT_EQ(downs[0].window, button);
    EXPECT_EQ(static_cast<DWORD>(downs[0].lParam), static_cast<DWORD>(MAKELPARAM(10, 5)));
    EXPECT_EQ(downs[1].window, below);
    EXPECT_EQ(Recorded().Only(WM_LBUTTONUP).size(), 2u);
    device.Call([&] { EXPECT_EQ(GetForegroundWindow(), below) << "a tap activates its window"; });
    Close(L"above");
    Close(L"below");
    // With both windows closed nothing lies under the point, and each half of the tap is counted
    // as unmodelled.
    device.Tap(5, 5);
    EXPECT_EQ(device.Unmodelled(), 2) << "a tap on no window: its touch and its lift";
}

}  // namespace

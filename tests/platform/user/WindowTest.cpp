/*
 * Exercises the window side of the user subsystem: creation and destruction, classes, z-order,
 * owners, activation, painting and message boxes. Most tests make windows inside device.Call or in
 * recorder processes, let simulated time pass with RunFor where another process has to act, and
 * then compare the shared recording or the device's state with what is expected. Tests that make
 * windows in a Call destroy them and unregister the class before it ends. The message box tests
 * use a program of their own, which reports back through a global pointer.
 */
#include "UserFixture.h"

#include <algorithm>

#include "sim/Text.h"
#include "user/UserState.h"

namespace {

struct WindowTest : UserFixture {};

// A recorded message cut down to what a test can write out by hand. The wParam defaults to 0, so
// expected lists may leave it out when Steps was asked without it or when it really is 0.
struct Step {
    std::wstring window;  // title
    UINT message;
    WPARAM wParam = 0;
    bool operator==(const Step& other) const {
        return window == other.window && message == other.message && wParam == other.wParam;
    }
};

// Lets GoogleTest print the steps by title and message name when two lists differ.
std::ostream& operator<<(std::ostream& out, const Step& step) {
    return out << sim::Narrow(step.window) << ":" << sim::user::MessageName(step.message) << "(" << step.wParam << ")";
}

// The messages the recorder windows got, by title, leaving out the ones that
// carry nothing a test here looks at.
std::vector<Step> Steps(const std::map<HWND, std::wstring>& titles, bool withWParam = false) {
    std::vector<Step> steps;
    for (const Received& received : Recorded().messages) {
        if (received.message == WM_GETTEXT || received.message == WM_GETTEXTLENGTH ||
            received.message == WM_ERASEBKGND || received.message == WM_PAINT)
            continue;
        // Titles are looked up when Steps is called, not when the message came. A window's
        // creation messages therefore get its title even though its handle was only known after
        // CreateWindowExW returned. A window not in the map shows as "?" and so makes a comparison
        // fail instead of dropping out of sight.
        auto title = titles.find(received.window);
        steps.push_back(Step{title == titles.end() ? L"?" : title->second, received.message,
                             withWParam ? received.wParam : 0});
    }
    return steps;
}

// Makes a recorder window in the calling process, at 10,20 and 100 by 80 in size. Registering
// again while the class exists merely fails, so it is done on each call. The parent argument is a
// parent when the style has WS_CHILD and an owner otherwise; tests below rely on both.
HWND Make(LPCWSTR title, DWORD style, HWND parent = nullptr, DWORD exStyle = 0) {
    RegisterRecorderClass();
    return CreateWindowExW(exStyle, L"Recorder", title, style, 10, 20, 100, 80, parent, nullptr, nullptr, nullptr);
}

TEST_F(WindowTest, CreationAndDestructionSendTheirMessagesInOrder) {
    std::map<HWND, std::wstring> titles;
    device.Call([&] {
        HWND parent = Make(L"parent", WS_VISIBLE);
        titles[parent] = L"parent";
        HWND child = Make(L"child", WS_CHILD | WS_VISIBLE, parent);
        titles[child] = L"child";
        // Only the parent is activated and given the focus; a visible child is shown without
        // either.
        EXPECT_EQ(Steps(titles), (std::vector<Step>{{L"parent", WM_NCCREATE},
                                                    {L"parent", WM_CREATE},
                                                    {L"parent", WM_SIZE},
                                                    {L"parent", WM_MOVE},
                                                    {L"parent", WM_SHOWWINDOW},
                                                    {L"parent", WM_ACTIVATE},
                                                    {L"parent", WM_SETFOCUS},
                                                    {L"child", WM_NCCREATE},
                                                    {L"child", WM_CREATE},
                                                    {L"child", WM_SIZE},
                                                    {L"child", WM_MOVE},
                                                    {L"child", WM_SHOWWINDOW}}));
        Recorded().messages.clear();
        // Moves the focus into the child, so that the destruction below has to take it from there.
        // The messages this causes are cleared away, leaving only those of DestroyWindow.
        SetFocus(child);
        Recorded().messages.clear();
        EXPECT_TRUE(DestroyWindow(parent));
        EXPECT_FALSE(IsWindow(parent));
        EXPECT_FALSE(IsWindow(child));
        EXPECT_EQ(GetFocus(), nullptr);
        EXPECT_EQ(GetForegroundWindow(), nullptr);
        // The activation and the focus go first, while both windows still exist. WM_DESTROY then
        // runs from parent to child, and WM_NCDESTROY from child to parent, so the parent's is the
        // last message of all.
        EXPECT_EQ(Steps(titles), (std::vector<Step>{{L"parent", WM_ACTIVATE},
                                                    {L"child", WM_KILLFOCUS},
                                                    {L"parent", WM_DESTROY},
                                                    {L"child", WM_DESTROY},
                                                    {L"child", WM_NCDESTROY},
                                                    {L"parent", WM_NCDESTROY}}));
        UnregisterClassW(L"Recorder", nullptr);
    });
}

TEST_F(WindowTest, ClassesArePerProcessAndStayWhileTheyHaveWindows) {
    device.Call([&] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &RecordingProc;
        windowClass.lpszClassName = L"Shared";
        windowClass.cbWndExtra = 8;
        ATOM atom = RegisterClassW(&windowClass);
        EXPECT_NE(atom, 0);
        // Class names are compared without regard to case, so this is the same class again and is
        // refused.
        windowClass.lpszClassName = L"SHARED";
        EXPECT_EQ(RegisterClassW(&windowClass), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_ALREADY_EXISTS));
        // The atom from RegisterClassW stands in for the class name.
        HWND window = CreateWindowExW(0, MAKEINTRESOURCEW(atom), L"x", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr,
                                      nullptr);
        ASSERT_NE(window, nullptr);
        // A class cannot go while a window of it exists. Once the window is destroyed the same
        // call succeeds, and a second one finds nothing left to unregister.
        EXPECT_FALSE(UnregisterClassW(L"shared", nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_HAS_WINDOWS));
        DestroyWindow(window);
        EXPECT_TRUE(UnregisterClassW(L"shared", nullptr));
        EXPECT_FALSE(UnregisterClassW(L"shared", nullptr));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CLASS_DOES_NOT_EXIST));
        EXPECT_EQ(CreateWindowExW(0, L"Shared", L"x", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
    });
}

TEST_F(WindowTest, AClassOfAnotherProcessIsNeitherFoundNorInTheWay) {
    DWORD holder = device.Start(L"\\Windows\\recorder.exe", L"holder");
    ASSERT_NE(WindowOf(L"holder"), nullptr);
    device.Call([&] {
        // The holder's process has registered "Recorder", but this Call runs in another process,
        // where the name is unknown.
        EXPECT_EQ(CreateWindowExW(0, L"Recorder", L"x", 0, 0, 0, 1, 1, nullptr, nullptr, nullptr, nullptr), nullptr);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_CANNOT_FIND_WND_CLASS));
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &DefWindowProcW;
        windowClass.lpszClassName = L"recorder";
        // The same name in another case can be registered here, because the holder's class belongs
        // to a different process.
        EXPECT_NE(RegisterClassW(&windowClass), 0);
        UnregisterClassW(L"recorder", nullptr);
        // Unlike classes, windows are found across processes. WM_CLOSE leads DefWindowProcW to
        // destroy the window, RecordingProc then posts WM_QUIT, and the holder's loop and process
        // end within the RunFor below.
        PostMessageW(FindWindowW(L"Recorder", L"holder"), WM_CLOSE, 0, 0);
    });
    device.RunFor(1);
    EXPECT_FALSE(device.Running(holder));
    EXPECT_TRUE(device.Leaks().empty());
}

TEST_F(WindowTest, ACreateThatReturnsMinusOneFailsAndDestroysTheWindow) {
    device.Call([&] {
        // Only WM_CREATE is answered here; the other messages still reach DefWindowProcW, and
        // WM_DESTROY still posts its quit message.
        Recorded().handle = [](HWND, UINT message, WPARAM, LPARAM, LRESULT* result) {
            if (message != WM_CREATE) return false;
            *result = -1;
            return true;
        };
        EXPECT_EQ(Make(L"doomed", WS_VISIBLE), nullptr);
        Recorded().handle = nullptr;
        std::vector<UINT> got;
        for (const Received& received : Recorded().messages) got.push_back(received.message);
        // Creation stops at WM_CREATE: although the window was asked to be visible, no size, move,
        // show or activation message follows, only the two of its destruction.
        EXPECT_EQ(got, (std::vector<UINT>{WM_NCCREATE, WM_CREATE, WM_DESTROY, WM_NCDESTROY}));
        EXPECT_TRUE(UnregisterClassW(L"Recorder", nullptr)) << "no window of the class is left";
        MSG message;
        // Takes out the WM_QUIT that RecordingProc posted when the window was destroyed.
        PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE);
    });
    EXPECT_TRUE(device.Leaks().empty());
}

TEST_F(WindowTest, HandlesAreNeverZeroNorTheBroadcastValueNorReused) {
    device.Call([&] {
        std::vector<HWND> seen;
        // Each window is destroyed before the next is made, which is when a freed handle could
        // most easily be given out again. The list keeps the handles of destroyed windows too, so
        // finding one in it means it was reused.
        for (int i = 0; i < 50; ++i) {
            HWND window = Make(L"w", 0);
            ASSERT_NE(window, nullptr);
            EXPECT_NE(window, HWND_BROADCAST);
            EXPECT_EQ(std::find(seen.begin(), seen.end(), window), seen.end());
            seen.push_back(window);
            DestroyWindow(window);
        }
        UnregisterClassW(L"Recorder", nullptr);
    });
}

TEST_F(WindowTest, OnlyTheOwningThreadDestroysAWindow) {
    DWORD holder = device.Start(L"\\Windows\\recorder.exe", L"held");
    HWND window = WindowOf(L"held");
    device.Call([&] {
        // The window belongs to the recorder's thread, so a direct destroy from here is refused
        // and changes nothing. Posting WM_CLOSE instead has the owning thread destroy it itself.
        EXPECT_FALSE(DestroyWindow(window));
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_ACCESS_DENIED));
        EXPECT_TRUE(IsWindow(window));
        DWORD process = 0;
        EXPECT_NE(GetWindowThreadProcessId(window, &process), 0u);
        EXPECT_EQ(process, holder);
        PostMessageW(window, WM_CLOSE, 0, 0);
    });
    device.RunFor(1);
    EXPECT_FALSE(device.Running(holder));
}

// The top-level windows as EnumWindows lists them, top first.
std::vector<HWND> TopLevelOrder() {
    std::vector<HWND> order;
    // The callback has to be a plain function pointer and so cannot capture; the vector travels
    // through the LPARAM instead. Returning TRUE keeps the enumeration going to the last window.
    EnumWindows(
        [](HWND window, LPARAM param) -> BOOL {
            reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
            return TRUE;
        },
        reinterpret_cast<LPARAM>(&order));
    return order;
}

TEST_F(WindowTest, FindWindowAndEnumWindowsSeeTopLevelWindowsInZOrder) {
    device.Call([&] {
        HWND low = Make(L"Low", WS_VISIBLE);
        HWND top = Make(L"Top", WS_VISIBLE, nullptr, WS_EX_TOPMOST);
        HWND hidden = Make(L"Hidden", 0);
        HWND middle = Make(L"Middle", WS_VISIBLE);
        HWND child = Make(L"Child", WS_CHILD | WS_VISIBLE, middle);
        // An ordinary window is put above the other ordinary ones but below the topmost: low; top,
        // low; top, hidden, low; top, middle, hidden, low. Hidden windows are listed as well,
        // children are not.
        EXPECT_EQ(TopLevelOrder(), (std::vector<HWND>{top, middle, hidden, low})) << "topmost first, the newest next";

        // The class name matches in any case but the title must match exactly, so "low" finds
        // nothing. A null means any class or any title; with only the class given, the highest
        // window in z-order is returned, which is top. A child is never found.
        struct Case {
            LPCWSTR className;
            LPCWSTR title;
            HWND expected;
        } cases[] = {
            {L"recorder", L"Low", low},  {L"Recorder", L"low", nullptr}, {nullptr, L"Hidden", hidden},
            {L"RECORDER", nullptr, top}, {L"Recorder", L"Child", nullptr}, {L"Nothing", nullptr, nullptr},
        };
        for (const Case& c : cases)
            EXPECT_EQ(FindWindowW(c.className, c.title), c.expected)
                << sim::Narrow(sim::WideOf(c.className)) << "/" << sim::Narrow(sim::WideOf(c.title));

        // The order is now top, hidden, low, middle.
        SetWindowPos(middle, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
        EXPECT_EQ(GetWindow(top, GW_HWNDNEXT), hidden);
        EXPECT_EQ(GetWindow(top, GW_HWNDLAST), middle);
        // This gives top, low, hidden, middle: low passes the ordinary windows only.
        BringWindowToTop(low);
        EXPECT_EQ(GetWindow(top, GW_HWNDNEXT), low) << "a window that is not topmost stays below the topmost one";
        // HWND_TOPMOST puts low above top, and also sets WS_EX_TOPMOST in its extended style, as
        // the check below reads back.
        SetWindowPos(low, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
        EXPECT_EQ(GetWindow(top, GW_HWNDFIRST), low);
        EXPECT_TRUE(GetWindowLongW(low, GWL_EXSTYLE) & WS_EX_TOPMOST);
        EXPECT_EQ(GetWindow(middle, GW_CHILD), child);
        EXPECT_EQ(GetParent(child), middle);
        EXPECT_TRUE(IsChild(middle, child));
        EXPECT_FALSE(IsChild(low, child));
        // The child is not in the list, because destroying middle destroys it too.
        for (HWND window : {low, top, hidden, middle}) DestroyWindow(window);
        UnregisterClassW(L"Recorder", nullptr);
    });
}

// Each step moves one window; whatever it asks, an owned window stays above
// its owner, and an owner that comes to the front brings its windows along.
TEST_F(WindowTest, OwnedWindowsStayAboveTheirOwnerWhateverMovesThem) {
    device.Call([&] {
        HWND owner = Make(L"owner", WS_VISIBLE);
        HWND other = Make(L"other", WS_VISIBLE);
        HWND first = Make(L"first", WS_VISIBLE, owner);
        HWND second = Make(L"second", WS_VISIBLE, owner);
        HWND topmost = Make(L"topmost", WS_VISIBLE, nullptr, WS_EX_TOPMOST);
        ASSERT_EQ(GetWindow(first, GW_OWNER), owner);
        std::map<HWND, std::string> names{{owner, "owner"}, {other, "other"}, {first, "first"},
                                          {second, "second"}, {topmost, "topmost"}};
        // The rows depend on their order, since each move starts from the arrangement the one
        // before left. Sending second to the bottom, for example, turns topmost, second, first,
        // owner, other into topmost, first, second, owner, other: it sinks below first but stops
        // above its owner. Making the owner topmost lifts all three above topmost, and making
        // first ordinary brings all three down again.
        struct Case {
            const char* step;
            std::function<void()> move;
            std::vector<HWND> order;
        } cases[] = {
            {"other to the top", [&] { BringWindowToTop(other); }, {topmost, other, second, first, owner}},
            {"owner to the top", [&] { BringWindowToTop(owner); }, {topmost, second, first, owner, other}},
            {"owner to the foreground", [&] {
                 // The row before left the owner's group in front, so other is raised first;
                 // otherwise the SetForegroundWindow call would have nothing to move.
                 BringWindowToTop(other);
                 SetForegroundWindow(owner);
             },
             {topmost, second, first, owner, other}},
            {"second to the bottom",
             [&] { SetWindowPos(second, HWND_BOTTOM, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); },
             {topmost, first, second, owner, other}},
            {"first below other",
             [&] { SetWindowPos(first, other, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE); },
             {topmost, second, first, owner, other}},
            {"owner made topmost", [&] { SetWindowPos(owner, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
             {second, first, owner, topmost, other}},
            {"first made an ordinary window",
             [&] { SetWindowPos(first, HWND_NOTOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE); },
             {topmost, first, second, owner, other}},
            {"owner minimised", [&] { ShowWindow(owner, SW_MINIMIZE); }, {topmost, first, second, other, owner}},
        };
        for (const Case& c : cases) {
            c.move();
            std::vector<HWND> order = TopLevelOrder();
            // Spells the order found as titles, since bare handles in a failure message would say
            // little.
            std::string got;
            for (HWND window : order) got += names[window] + " ";
            EXPECT_EQ(order, c.order) << c.step << ": " << got;
        }
        // The owner was made topmost three rows earlier, and only first was made ordinary since.
        EXPECT_FALSE(GetWindowLongW(owner, GWL_EXSTYLE) & WS_EX_TOPMOST) << "its owned window took it along";
        // The window asks for no WS_EX_TOPMOST itself; it gets the style from its owner.
        HWND late = Make(L"late", WS_VISIBLE, topmost);
        EXPECT_TRUE(GetWindowLongW(late, GWL_EXSTYLE) & WS_EX_TOPMOST) << "a topmost owner's window is topmost";
        EXPECT_EQ(TopLevelOrder().front(), late);
        // Only the owners are destroyed here; first, second and late go with them, which the class
        // needs before it can be unregistered.
        for (HWND window : {owner, other, topmost}) DestroyWindow(window);
        EXPECT_FALSE(IsWindow(first));
        EXPECT_FALSE(IsWindow(late));
        UnregisterClassW(L"Recorder", nullptr);
    });
}

// The shell's task bar is topmost and visible: the activation that an owned
// window gives up must not go to the first window that could take it.
TEST_F(WindowTest, AnOwnedWindowThatGoesActivatesItsOwnerWhenItCan) {
    enum class Leaves { Destroyed, Hidden };
    enum class Owner { Ready, Disabled, Hidden };
    struct Case {
        Leaves leaves;
        // A disabled or hidden owner cannot be activated, so for those rows ownerActive is false
        // and the bar is expected to get the foreground.
        Owner owner;
        bool ownerActive;
    } cases[] = {
        {Leaves::Destroyed, Owner::Ready, true},     {Leaves::Hidden, Owner::Ready, true},
        {Leaves::Destroyed, Owner::Disabled, false}, {Leaves::Destroyed, Owner::Hidden, false},
    };
    for (const Case& c : cases) {
        device.Call([&] {
            // The bar is above everything else and able to take the activation, so a plain search
            // from the top would find it before the owner.
            HWND bar = Make(L"bar", WS_VISIBLE, nullptr, WS_EX_TOPMOST);
            HWND owner = Make(L"owner", WS_VISIBLE);
            HWND other = Make(L"other", WS_VISIBLE);
            HWND owned = Make(L"owned", WS_VISIBLE, owner);
            // The rest only means something if owned is the window giving up the foreground. A
            // failed ASSERT leaves just this lambda, so the loop would go on with the next case.
            ASSERT_EQ(GetForegroundWindow(), owned);
            // The owner is changed only after owned has taken the foreground, so that the owner's
            // state matters at the moment owned leaves.
            if (c.owner == Owner::Disabled) EnableWindow(owner, FALSE);
            if (c.owner == Owner::Hidden) ShowWindow(owner, SW_HIDE);
            // From here on the recording holds only what the leaving of owned causes.
            Recorded().messages.clear();
            if (c.leaves == Leaves::Destroyed)
                DestroyWindow(owned);
            else
                ShowWindow(owned, SW_HIDE);
            if (c.ownerActive) {
                EXPECT_EQ(GetForegroundWindow(), owner);
                EXPECT_EQ(GetFocus(), owner);
                auto activations = Recorded().Only(WM_ACTIVATE);
                ASSERT_FALSE(activations.empty());
                // The last WM_ACTIVATE is the owner's, and its lParam names the window that gave
                // the activation up.
                EXPECT_EQ(activations.back().window, owner);
                EXPECT_EQ(activations.back().lParam, reinterpret_cast<LPARAM>(owned));
            } else {
                EXPECT_EQ(GetForegroundWindow(), bar) << "the owner cannot take it; the topmost window that can does";
            }
            // In the Hidden case owned still exists at this point; it is destroyed with its owner,
            // as the next check confirms.
            for (HWND window : {bar, owner, other}) DestroyWindow(window);
            EXPECT_FALSE(IsWindow(owned));
            UnregisterClassW(L"Recorder", nullptr);
            MSG message;
            // Empties the queue before the Call ends, including the WM_QUIT that RecordingProc
            // posts for a destroyed window.
            while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
            }
        });
    }
}

TEST_F(WindowTest, DestroyingAnOwnerDestroysItsWindowsFirstAndDoesNotActivateItAgain) {
    // Kept outside the Call because the steps are worked out after it. By then the windows are
    // gone, but their handles still serve as keys to the titles.
    std::map<HWND, std::wstring> titles;
    device.Call([&] {
        HWND other = Make(L"other", WS_VISIBLE);
        HWND owner = Make(L"owner", WS_VISIBLE);
        HWND owned = Make(L"owned", WS_VISIBLE, owner);
        titles = {{other, L"other"}, {owner, L"owner"}, {owned, L"owned"}};
        Recorded().messages.clear();
        DestroyWindow(owner);
        EXPECT_FALSE(IsWindow(owned));
        EXPECT_EQ(GetForegroundWindow(), other);
        DestroyWindow(other);
        UnregisterClassW(L"Recorder", nullptr);
    });
    std::vector<Step> steps;
    // The window called other takes the foreground and is then destroyed in the same recording, so
    // its messages are left out to show just the owner and its window.
    for (const Step& step : Steps(titles, true))
        if (step.window != L"other") steps.push_back(step);
    // No WM_ACTIVATE for the owner appears between the end of owned and its own WM_DESTROY: it is
    // not activated just to be destroyed. The wParam of 0 on WM_KILLFOCUS means that no window is
    // named as getting the focus.
    EXPECT_EQ(steps, (std::vector<Step>{{L"owned", WM_ACTIVATE, WA_INACTIVE},
                                        {L"owned", WM_KILLFOCUS},
                                        {L"owned", WM_DESTROY},
                                        {L"owned", WM_NCDESTROY},
                                        {L"owner", WM_DESTROY},
                                        {L"owner", WM_NCDESTROY}}));
}

TEST_F(WindowTest, AShownWindowTakesTheForegroundUnlessItMayNot) {
    std::map<HWND, std::wstring> titles;
    device.Call([&] {
        HWND first = Make(L"first", WS_VISIBLE);
        titles[first] = L"first";
        EXPECT_EQ(GetForegroundWindow(), first);
        // None of the next three takes the foreground: service and quiet have WS_EX_NOACTIVATE,
        // service is disabled as well, and late is created hidden.
        HWND service = Make(L"service", WS_VISIBLE | WS_DISABLED, nullptr, WS_EX_NOACTIVATE);
        HWND quiet = Make(L"quiet", WS_VISIBLE, nullptr, WS_EX_NOACTIVATE);
        HWND late = Make(L"late", 0);
        titles[late] = L"late";
        EXPECT_EQ(GetForegroundWindow(), first);
        EXPECT_EQ(GetActiveWindow(), first);
        Recorded().messages.clear();
        ShowWindow(late, SW_SHOW);
        EXPECT_EQ(GetForegroundWindow(), late);
        EXPECT_EQ(GetFocus(), late);
        // The windows service and quiet are newer than first and visible, yet they are passed over
        // when late gives up the activation.
        ShowWindow(late, SW_HIDE);
        EXPECT_EQ(GetForegroundWindow(), first) << "the activation moves on to the next window that can have it";
        std::vector<Step> steps;
        for (const Step& step : Steps(titles, true))
            if (step.message == WM_ACTIVATE || step.message == WM_SETFOCUS || step.message == WM_KILLFOCUS)
                steps.push_back(Step{step.window, step.message, step.message == WM_ACTIVATE ? step.wParam : 0});
        // Both changes follow one pattern: the leaving window loses activation and then focus, and
        // only then does the coming one get activation and then focus. The first four steps come
        // from showing late, the last four from hiding it.
        EXPECT_EQ(steps, (std::vector<Step>{{L"first", WM_ACTIVATE, WA_INACTIVE},
                                            {L"first", WM_KILLFOCUS},
                                            {L"late", WM_ACTIVATE, WA_ACTIVE},
                                            {L"late", WM_SETFOCUS},
                                            {L"late", WM_ACTIVATE, WA_INACTIVE},
                                            {L"late", WM_KILLFOCUS},
                                            {L"first", WM_ACTIVATE, WA_ACTIVE},
                                            {L"first", WM_SETFOCUS}}));
        for (HWND window : {first, service, quiet, late}) DestroyWindow(window);
        UnregisterClassW(L"Recorder", nullptr);
    });
}

// However the foreground moves between processes, the window that leaves
// hears of it before the one that comes, although raising the new one wakes
// its thread first.
TEST_F(WindowTest, TheForegroundMovesBetweenProcessesAndTellsTheLeavingWindowFirst) {
    // A private message that makes the receiving window call SetForegroundWindow on itself, which
    // gets the call made on that window's own thread.
    const UINT kComeForward = WM_APP + 1;
    struct Move {
        const char* how;
        std::function<void(sim::Device&, HWND one)> run;
    };
    // The three ways have to give the same messages. The second posts and returns at once, so its
    // effect only comes when time runs in the loop below.
    const Move moves[] = {
        {"another process calls SetForegroundWindow",
         [](sim::Device& device, HWND one) { device.Call([&] { EXPECT_TRUE(SetForegroundWindow(one)); }); }},
        {"the window's own thread calls it",
         [&](sim::Device& device, HWND one) { device.Call([&] { PostMessageW(one, kComeForward, 0, 0); }); }},
        {"the person taps the window", [](sim::Device& device, HWND) { device.Tap(120, 40); }},
    };
    Recorded().handle = [&](HWND window, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message != kComeForward) return false;
        SetForegroundWindow(window);
        *result = 0;
        return true;
    };
    // "two" leaves the top of the screen to "one", where the pen taps.
    Recorded().setUp[L"two"] = [](HWND window) {
        // The window then covers y from 160 to 320, so the tap at 120,40 lands on "one" above it.
        // The flags leave z-order and activation alone, so "two" still has the foreground when
        // each move begins.
        SetWindowPos(window, nullptr, 0, 160, 240, 160, SWP_NOZORDER | SWP_NOACTIVATE);
    };
    for (const Move& move : moves) {
        SCOPED_TRACE(move.how);
        // Each move gets two new processes. The one started last has the foreground, which is the
        // state every move starts from.
        device.Start(L"\\Windows\\recorder.exe", L"one");
        device.Start(L"\\Windows\\recorder.exe", L"two");
        HWND one = WindowOf(L"one");
        HWND two = WindowOf(L"two");
        device.Call([&] { EXPECT_EQ(GetForegroundWindow(), two); });
        Recorded().messages.clear();
        move.run(device, one);
        device.RunFor(1);
        device.Call([&] {
            EXPECT_EQ(GetForegroundWindow(), one);
            // Asked on the Call's own thread, which has no active window, even though a window of
            // another process has the foreground.
            EXPECT_EQ(GetActiveWindow(), nullptr) << "active windows are per thread";
        });
        std::vector<Received> steps;
        for (const Received& step : Recorded().messages)
            if (step.message == WM_ACTIVATE || step.message == WM_KILLFOCUS || step.message == WM_SETFOCUS)
                steps.push_back(step);
        // Checked with ASSERT because the lines below index the four steps. There must be exactly
        // two for the leaving window and then two for the coming one, with no repeated activation.
        ASSERT_EQ(steps.size(), 4u);
        EXPECT_EQ(steps[0].window, two);
        EXPECT_EQ(steps[0].message, static_cast<UINT>(WM_ACTIVATE));
        EXPECT_EQ(LOWORD(steps[0].wParam), WA_INACTIVE);
        // The lParam of each WM_ACTIVATE names the other window: the loser is told who comes, and
        // the winner who went.
        EXPECT_EQ(steps[0].lParam, reinterpret_cast<LPARAM>(one));
        EXPECT_EQ(steps[1].window, two);
        EXPECT_EQ(steps[1].message, static_cast<UINT>(WM_KILLFOCUS));
        EXPECT_EQ(steps[2].window, one);
        EXPECT_EQ(steps[2].message, static_cast<UINT>(WM_ACTIVATE));
        EXPECT_EQ(LOWORD(steps[2].wParam), WA_ACTIVE);
        EXPECT_EQ(steps[2].lParam, reinterpret_cast<LPARAM>(two));
        EXPECT_EQ(steps[3].window, one);
        EXPECT_EQ(steps[3].message, static_cast<UINT>(WM_SETFOCUS));
        device.Call([&] {
            PostMessageW(one, WM_CLOSE, 0, 0);
            PostMessageW(two, WM_CLOSE, 0, 0);
        });
        device.RunFor(1);
        EXPECT_TRUE(device.Leaks().empty());
    }
}

// A program that starts another and waits for it to end (as an installer
// waits for the program it starts) takes no messages meanwhile: the new
// program's window still comes to the front at once, and the waiting one
// hears that it lost the foreground when it next looks at its messages.
TEST_F(WindowTest, AThreadWaitingForAProcessDoesNotHoldUpTheWindowThatTakesTheForeground) {
    const UINT kStartAndWait = WM_APP + 2;
    // This runs inside the waiter's window procedure, so while WaitForSingleObject blocks, the
    // waiter's message loop stands still. The command line "newcomer" becomes the title of the new
    // program's window.
    Recorded().handle = [&](HWND window, UINT message, WPARAM, LPARAM, LRESULT* result) {
        if (message != kStartAndWait) return false;
        PROCESS_INFORMATION started{};
        EXPECT_TRUE(CreateProcessW(L"\\Windows\\recorder.exe", const_cast<LPWSTR>(L"newcomer"), nullptr, nullptr,
                                   FALSE, 0, nullptr, nullptr, nullptr, &started));
        EXPECT_EQ(WaitForSingleObject(started.hProcess, INFINITE), WAIT_OBJECT_0);
        // Closing the handles matters, because the test ends by checking that nothing leaked.
        CloseHandle(started.hThread);
        CloseHandle(started.hProcess);
        *result = 0;
        return true;
    };
    DWORD waiter = device.Start(L"\\Windows\\recorder.exe", L"waiter");
    HWND waiting = WindowOf(L"waiter");
    Recorded().messages.clear();
    // Posted and not sent: a send would return only when the waiter has finished its long wait,
    // and this Call would be held up with it.
    device.Call([&] { PostMessageW(waiting, kStartAndWait, 0, 0); });
    device.RunFor(100);
    HWND newcomer = WindowOf(L"newcomer");
    ASSERT_NE(newcomer, nullptr) << "the new program runs on and makes its window";
    device.Call([&] { EXPECT_EQ(GetForegroundWindow(), newcomer); });
    // Gives the activation states a window was told, oldest first; the low word of wParam holds
    // the state.
    auto activations = [&](HWND window) {
        std::vector<WPARAM> states;
        for (const Received& received : Recorded().Only(WM_ACTIVATE))
            if (received.window == window) states.push_back(LOWORD(received.wParam));
        return states;
    };
    EXPECT_EQ(activations(newcomer), std::vector<WPARAM>{WA_ACTIVE});
    EXPECT_TRUE(activations(waiting).empty()) << "the waiting thread has not looked at its messages yet";

    // Closing its window ends the newcomer's process, which signals the handle the waiter is
    // blocked on and lets it take messages again.
    device.Call([&] { PostMessageW(newcomer, WM_CLOSE, 0, 0); });
    device.RunFor(10);
    EXPECT_EQ(activations(waiting), (std::vector<WPARAM>{WA_INACTIVE, WA_ACTIVE}))
        << "the loss heard once its wait ended, then the foreground back from the program that ended";
    device.Call([&] { PostMessageW(waiting, WM_CLOSE, 0, 0); });
    device.RunFor(10);
    EXPECT_FALSE(device.Running(waiter));
    EXPECT_TRUE(device.Leaks().empty());
}

TEST_F(WindowTest, TheDesktopWindowIsTheShellsOnceItHasOne) {
    // The handle is kept across both Calls, so that the second can check that the first answer
    // comes back.
    HWND system = nullptr;
    device.Call([&] {
        system = GetDesktopWindow();
        EXPECT_NE(system, nullptr);
        EXPECT_TRUE(IsWindow(system));
        EXPECT_EQ(GetWindowThreadProcessId(system, nullptr), 0u) << "no program owns it";
        RECT rect;
        GetWindowRect(system, &rect);
        // The system's desktop window covers the whole screen, 240 by 320 as the fixture's profile
        // sets it.
        EXPECT_EQ(rect.right, 240);
        EXPECT_EQ(rect.bottom, 320);
        EXPECT_EQ(FindWindowW(nullptr, nullptr), nullptr) << "it is not among the top-level windows";
    });
    device.Call(
        [&] {
            WNDCLASSW windowClass{};
            windowClass.lpfnWndProc = &DefWindowProcW;
            windowClass.lpszClassName = L"DesktopExplorerWindow";
            RegisterClassW(&windowClass);
            HWND desktop = CreateWindowExW(0, L"DesktopExplorerWindow", L"Desktop", WS_VISIBLE, 0, 0, CW_USEDEFAULT,
                                           CW_USEDEFAULT, nullptr, nullptr, nullptr, nullptr);
            // Creating a window of this class in the shell's process is enough to change what
            // GetDesktopWindow answers, and destroying it brings the system's own window back.
            EXPECT_EQ(GetDesktopWindow(), desktop);
            EXPECT_EQ(GetForegroundWindow(), desktop);
            DestroyWindow(desktop);
            EXPECT_EQ(GetDesktopWindow(), system);
            UnregisterClassW(L"DesktopExplorerWindow", nullptr);
        },
        L"shell32.exe");
}

TEST_F(WindowTest, TextLongsAndGeometryBehaveAsTheDevicesDo) {
    device.Call([&] {
        WNDCLASSW windowClass{};
        windowClass.lpfnWndProc = &RecordingProc;
        windowClass.lpszClassName = L"Extra";
        // Eight extra bytes give room for two 32-bit values, at offsets 0 and 4.
        windowClass.cbWndExtra = 8;
        RegisterClassW(&windowClass);
        HWND window = CreateWindowExW(WS_EX_CLIENTEDGE, L"Extra", L"Title", WS_CAPTION, 10, 20, 100, 80, nullptr,
                                      nullptr, nullptr, nullptr);
        // For a child window the menu argument is its identifier, which GWL_ID reads back below as
        // 77.
        HWND child = CreateWindowExW(0, L"Extra", nullptr, WS_CHILD, 5, 6, 30, 40, window,
                                     reinterpret_cast<HMENU>(static_cast<uintptr_t>(77)), nullptr, nullptr);
        WCHAR text[16];
        EXPECT_EQ(GetWindowTextW(window, text, 16), 5);
        EXPECT_EQ(std::wstring(text), L"Title");
        // A buffer of 3 holds two characters and the terminating null, so "Title" is cut to "Ti"
        // and the count leaves out the null.
        EXPECT_EQ(GetWindowTextW(window, text, 3), 2);
        EXPECT_EQ(std::wstring(text), L"Ti");
        EXPECT_TRUE(SetWindowTextW(window, L"Renamed"));
        EXPECT_EQ(GetWindowTextLengthW(window), 7);
        EXPECT_EQ(GetClassNameW(window, text, 16), 5);
        EXPECT_EQ(std::wstring(text), L"Extra");

        // SetWindowLongW returns the value it replaces, and extra bytes start as zero.
        EXPECT_EQ(SetWindowLongW(window, 4, 0x12345678), 0);
        EXPECT_EQ(GetWindowLongW(window, 4), 0x12345678);
        // A four-byte value at offset 5 would run past the 8 bytes, so the call returns 0 and sets
        // the error.
        EXPECT_EQ(GetWindowLongW(window, 5), 0);
        EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_INVALID_INDEX));
        SetWindowLongW(window, GWL_USERDATA, 99);
        EXPECT_EQ(GetWindowLongW(window, GWL_USERDATA), 99);
        EXPECT_EQ(GetWindowLongW(child, GWL_ID), 77);
        EXPECT_EQ(static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)), static_cast<DWORD>(WS_CAPTION));

        // Subclassing through GWL_WNDPROC keeps the old procedure callable.
        LONG old = GetWindowLongW(window, GWL_WNDPROC);
        EXPECT_EQ(SetWindowLongW(window, GWL_WNDPROC, old), old);
        // The procedure comes back as a signed 32-bit LONG. It goes through uint32_t before being
        // widened, as otherwise a set top bit would be extended into the upper half of a 64-bit
        // pointer. The expected 7 is the length of "Renamed".
        EXPECT_EQ(CallWindowProcW(reinterpret_cast<WNDPROC>(static_cast<uintptr_t>(static_cast<uint32_t>(old))),
                                  window, WM_GETTEXTLENGTH, 0, 0),
                  7);

        RECT rect;
        GetWindowRect(window, &rect);
        // GetWindowRect answers in screen coordinates, so the bottom is the top of 20 plus the
        // height of 80.
        EXPECT_EQ(rect.left, 10);
        EXPECT_EQ(rect.bottom, 100);
        GetClientRect(window, &rect);
        // A caption of 26, one pixel of border and two of client edge on each side.
        EXPECT_EQ(rect.right, 100 - 6);
        // The client area is 94 wide and 48 high, measured from its own corner at 0,0.
        EXPECT_EQ(rect.bottom, 80 - 26 - 3 - 3);
        GetWindowRect(child, &rect);
        // The child's position counts from the parent's client corner. On the screen its left is
        // 10 + 3 + 5 = 18 and its top 20 + 3 + 26 + 6 = 55.
        EXPECT_EQ(rect.left, 10 + 3 + 5);
        EXPECT_EQ(rect.top, 20 + 3 + 26 + 6);
        MoveWindow(child, 1, 2, 3, 4, FALSE);
        GetClientRect(child, &rect);
        // The child has neither border nor caption, so its client area is as large as the window
        // itself.
        EXPECT_EQ(rect.right, 3);
        EXPECT_EQ(rect.bottom, 4);
        DestroyWindow(window);
        UnregisterClassW(L"Extra", nullptr);
    });
}

TEST_F(WindowTest, PaintComesWhileTheWindowIsInvalidAndStopsAfterBeginPaint) {
    int paints = 0;
    device.Call([&] {
        Recorded().handle = [&paints](HWND window, UINT message, WPARAM, LPARAM, LRESULT* result) {
            if (message != WM_PAINT) return false;
            // The first WM_PAINT is answered without BeginPaint, so the window stays invalid and
            // gets another. The second calls BeginPaint, which validates it and ends the series.
            if (++paints == 2) {
                PAINTSTRUCT paint;
                EXPECT_NE(BeginPaint(window, &paint), nullptr);
                // The window has no border or caption, so the area to paint is its full width of
                // 100.
                EXPECT_EQ(paint.rcPaint.right, 100);
                EndPaint(window, &paint);
            }
            *result = 0;
            return true;
        };
        HWND window = Make(L"painted", WS_VISIBLE);
        MSG message;
        // The loop normally ends when the queue is empty; the limit of 5 keeps the test from
        // hanging should the paints never stop.
        for (int i = 0; i < 5 && PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE); ++i) DispatchMessageW(&message);
        EXPECT_EQ(paints, 2) << "a paint without BeginPaint comes again";
        // Two WM_PAINT messages were dispatched, but only the one that reached BeginPaint counts
        // as a repaint.
        EXPECT_EQ(sim::user::FindWindowRecord(window)->paints, 1) << "the repaints the stand-in counts";
        HWND hidden = Make(L"hidden", 0);
        InvalidateRect(hidden, nullptr, TRUE);
        // The filter and PM_NOREMOVE ask about WM_PAINT alone and leave the queue as it is.
        EXPECT_FALSE(PeekMessageW(&message, nullptr, WM_PAINT, WM_PAINT, PM_NOREMOVE)) << "a hidden window";
        // With no handler, WM_PAINT now falls through RecordingProc to DefWindowProcW.
        Recorded().handle = nullptr;
        InvalidateRect(window, nullptr, FALSE);
        ASSERT_TRUE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
        EXPECT_EQ(message.message, WM_PAINT);
        DispatchMessageW(&message);  // DefWindowProcW validates
        // Nothing may be left at this point. The windows are destroyed only afterwards, because
        // RecordingProc would then post a WM_QUIT that this peek would find.
        EXPECT_FALSE(PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
        DestroyWindow(window);
        DestroyWindow(hidden);
        UnregisterClassW(L"Recorder", nullptr);
    });
}

// ---- message boxes ----

struct BoxProgram {
    // Stays at -1 until MessageBoxW returns, so an unanswered box can be told from an answered
    // one.
    int answer = -1;
    int ticksWhileOpen = 0;
    bool ownerEnabledWhileOpen = true;
};
// A program's entry and window procedure take no pointer from the test, so they reach the
// fixture's box through this one. Both use it without a check, so it has to be set before the
// program starts and stay set while it runs.
BoxProgram* gBox = nullptr;

// MessageBoxW keeps dispatching the thread's messages while its box is open, so the timer still
// arrives here. Each tick also notes whether the owner is enabled at that moment.
LRESULT CALLBACK BoxOwnerProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_TIMER) {
        ++gBox->ticksWhileOpen;
        gBox->ownerEnabledWhileOpen = IsWindowEnabled(window) != FALSE;
        return 0;
    }
    return DefWindowProcW(window, message, wParam, lParam);
}

int BoxEntry(HINSTANCE instance, HINSTANCE, LPWSTR, int) {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &BoxOwnerProc;
    windowClass.lpszClassName = L"BoxOwner";
    RegisterClassW(&windowClass);
    HWND window = CreateWindowExW(0, L"BoxOwner", L"Owner", 0, 0, 0, 10, 10, nullptr, nullptr, instance, nullptr);
    // The timer starts just before the box opens and is stopped right after it closes, so the
    // ticks counted are those of the open box.
    SetTimer(window, 1, 100, nullptr);
    gBox->answer = MessageBoxW(window, L"Go on?", L"Question", MB_YESNO | MB_ICONQUESTION | MB_TOPMOST);
    KillTimer(window, 1);
    DestroyWindow(window);
    UnregisterClassW(L"BoxOwner", instance);
    return 0;
}

struct MessageBoxTest : UserFixture {
    BoxProgram box;
    void SetUp() override {
        // The base SetUp comes first because it boots the device that the program is then
        // installed on.
        UserFixture::SetUp();
        gBox = &box;
        sim::Device::RegisterProgram(L"boxprog", &BoxEntry);
        device.InstallProgram(L"\\Windows\\boxprog.exe", L"boxprog");
    }
    void TearDown() override { gBox = nullptr; }
};

TEST_F(MessageBoxTest, TheBoxWaitsForThePersonWhileTheOwnersTimerKeepsTicking) {
    DWORD process = device.Start(L"\\Windows\\boxprog.exe");
    device.RunFor(1000);
    EXPECT_EQ(device.OpenMessageBoxes(), 1);
    // A timer of 100 ms fires ten times in the 1000 ms that have run.
    EXPECT_EQ(box.ticksWhileOpen, 10);
    EXPECT_FALSE(box.ownerEnabledWhileOpen) << "the owner is disabled while its box is open";
    device.AnswerMessageBox(IDOK);  // not a button of a Yes/No box
    // An answer the box has no button for is counted as unmodelled and leaves the box open, still
    // waiting.
    EXPECT_EQ(device.Unmodelled(), 1);
    EXPECT_EQ(device.OpenMessageBoxes(), 1);
    device.AnswerMessageBox(IDNO);
    // Gives the program time to return from MessageBoxW, clean up and end.
    device.RunFor(1);
    EXPECT_EQ(device.OpenMessageBoxes(), 0);
    EXPECT_EQ(box.answer, IDNO);
    EXPECT_FALSE(device.Running(process));
    // The flags are MB_YESNO 0x4, MB_ICONQUESTION 0x20 and MB_TOPMOST 0x40000 added together.
    EXPECT_TRUE(Logged("boxprog.exe message-box owner=BoxOwner/\"Owner\" caption=\"Question\" text=\"Go on?\" "
                       "flags=0x00040024"));
    EXPECT_TRUE(Logged("boxprog.exe message-box-answer answer=IDNO caption=\"Question\""));
    EXPECT_TRUE(device.Leaks().empty());
}

TEST_F(MessageBoxTest, AnAnswerGivenBeforehandAnswersTheNextBox) {
    // With no box open the answer is kept for the next one. That box then closes at once, before
    // the first 100 ms are over, so no tick is counted.
    device.AnswerMessageBox(IDYES);
    device.Start(L"\\Windows\\boxprog.exe");
    device.RunFor(1);
    EXPECT_EQ(box.answer, IDYES);
    EXPECT_EQ(box.ticksWhileOpen, 0);
    int answer = 0;
    // The answer has to be given before the Call, because MessageBoxW runs inside it and would
    // otherwise wait for one. With a null owner the journal says "owner=none".
    device.AnswerMessageBox(IDOK);
    device.Call([&] { answer = MessageBoxW(nullptr, L"Done", L"Info", MB_OK); });
    EXPECT_EQ(answer, IDOK);
    EXPECT_TRUE(Logged("test.exe message-box owner=none caption=\"Info\" text=\"Done\" flags=0x00000000"));
}

}  // namespace

// The notice that the device toggles show while they work, and the busy flag
// that keeps them from overlapping each other and the tool windows.
#include "service/actions/ActionsFixture.h"

#include "service/ServiceState.h"
#include "service/actions/BuiltInActions.h"

namespace {

// Drives the service's actions through its window messages or by calling RunBuiltInAction inside
// it, then reads the device journal to learn which requests ran and when. The second digit pattern
// in the option string decides whether a notice is shown, and a shown notice holds the action for
// three seconds of simulated time. Service()->busy is the state the guarded toggles share with the
// tool windows, and a request that finds it set is dropped instead of queued. Journal positions
// are taken just before each step, so earlier lines cannot satisfy a check.
struct NoticeTest : ActionsFixture {
    // Posts both numbers at once, as two quick presses would.
    void PostBoth(WORD first, WORD second) {
        // PostMessageW does not wait for the action, so the second request is posted without
        // regard to how long the first one takes.
        device.Call([&] {
            HWND window = FindWindowW(L"MorvikWndClass", L"Morvik Window");
            PostMessageW(window, WM_BTN_RUN_ACTION, first, 0);
            PostMessageW(window, WM_BTN_RUN_ACTION, second, 0);
        }, L"sender.exe");
    }
};

TEST_F(NoticeTest, ANoticeWaitsThreeSecondsOnlyWithTheNotifyOption) {
    struct Case {
        const char* options;
        bool shown;
        sim::Ms heldMs;  // how long the next action waits
    } cases[] = {{"0002", true, 3000}, {"0000", false, 0}, {"0003", true, 3000}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.options);
        StartWith(c.options);
        size_t from = device.journal.Size();
        sim::Ms posted = device.Now();
        PostBoth(BA_DISCONNECT_DATA, BA_VOLUME_UP);
        // Outlasts the 3000 ms hold, so the removal and the second action are both in the journal
        // before it is searched.
        device.RunFor(5000);
        size_t added = Find("notification-add id=14", from);
        size_t removed = Find("notification-remove", from);
        size_t next = Find("shell-hotkey id=2", from);
        ASSERT_NE(next, std::string::npos) << device.journal.Text(from);
        // With "0002" the volume action runs 3000 ms after the posting, once the notice is gone;
        // with "0000" it runs at the same simulated moment, a difference of 0.
        EXPECT_EQ(TimeOf(next) - posted, c.heldMs);
        if (c.shown) {
            ASSERT_NE(added, std::string::npos) << device.journal.Text(from);
            ASSERT_NE(removed, std::string::npos) << device.journal.Text(from);
            EXPECT_EQ(TimeOf(removed) - TimeOf(added), 3000u);
        } else {
            // The bare prefix covers adding as well as removing.
            EXPECT_FALSE(Logged("notification-", from)) << device.journal.Text(from);
        }
        QuitAndExpectNoLeaks();
    }
}

TEST_F(NoticeTest, AGuardedActionDuringAnothersNoticeIsDroppedAndOthersStillRun) {
    StartWith("0002");
    size_t from = device.journal.Size();
    // Stops 1000 ms into the 3000 ms notice, so the toggle is still unfinished for the calls
    // below.
    Run(BA_WLAN_TOGGLE, 1000);
    ASSERT_TRUE(Logged("notification-add id=16", from));
    // The wireless toggle still waits in its notice: this is where a re-entered
    // window procedure would ask for another toggle.
    int guarded = -1, plain = -1;
    InService([&] { guarded = RunBuiltInAction(BA_BLUETOOTH_TOGGLE); });
    // A dropped request also returns 1, so the result cannot tell whether the action ran; only the
    // absent notice does.
    EXPECT_EQ(guarded, 1);
    EXPECT_FALSE(Logged("notification-add id=12", from));
    InService([&] { plain = RunBuiltInAction(BA_DISCONNECT_DATA); });
    EXPECT_EQ(plain, 1);
    EXPECT_TRUE(Logged("notification-add id=14", from));
    // Without this time the wireless toggle could still be in progress and the next guarded
    // request would be dropped too.
    device.RunFor(3000);
    // Once the toggle is done, the next request runs.
    size_t after = device.journal.Size();
    Run(BA_BLUETOOTH_TOGGLE);
    EXPECT_TRUE(InOrder({"notification-add id=12", "notification-remove clsid={85EE47B2-57D7-EEFE-8E7A-36480443D062} id=12"}, after))
        << device.journal.Text(after);
    QuitAndExpectNoLeaks();
}

TEST_F(NoticeTest, GuardedActionsAreDroppedWhileAToolWindowHoldsTheBusyFlag) {
    StartWith("0002");
    // Sets the flag by hand, standing in for a tool window that is open.
    InService([] { Service()->busy = true; });
    size_t from = device.journal.Size();
    for (WORD code : {WORD(BA_DISPLAY_TOGGLE), WORD(BA_BLUETOOTH_TOGGLE), WORD(BA_SOUND_TOGGLE), WORD(BA_WLAN_TOGGLE)})
        Run(code, 500);
    // The notify option is on, so a toggle that ran would have left a notice here.
    EXPECT_FALSE(Logged("notification-", from)) << device.journal.Text(from);
    Run(BA_DISCONNECT_DATA);
    EXPECT_TRUE(Logged("notification-add id=14", from)) << "an unguarded action runs";
    bool stillBusy = false;
    InService([&] { stillBusy = Service()->busy; });
    EXPECT_TRUE(stillBusy) << "a dropped request leaves the flag to its owner";
    InService([] { Service()->busy = false; });
    size_t after = device.journal.Size();
    Run(BA_SOUND_TOGGLE);
    EXPECT_TRUE(Logged("notification-add id=11", after)) << device.journal.Text(after);
    QuitAndExpectNoLeaks();
}

TEST_F(NoticeTest, ANoticeWithoutItsIconIsShownAllTheSame) {
    StartWith("0002");
    device.faults.Add("LoadIconW", "*", 1);
    size_t from = device.journal.Size();
    Run(BA_BLUETOOTH_TOGGLE);
    EXPECT_TRUE(Logged("html=\"Bluetooth on\" icon=no", from)) << device.journal.Text(from);
    EXPECT_TRUE(Logged("notification-remove", from));
    QuitAndExpectNoLeaks();
}

}  // namespace

// SHRecognizeGesture called by a program of its own on a touch of the pen:
// what it returns and whom it tells of a tap and hold, by its flags; a short
// tap is no gesture; a record of the wrong size is refused.
#include "../user/dialogs/DialogTestProgram.h"
#include "user/UserState.h"

namespace {

constexpr WORD kLabel = 10;
constexpr sim::Ms kDefaultHoldMs = 500;  // no [input] hold_ms in the dialog fixture's profile

struct Gesture {
    DWORD flags = 0;
    bool onChild = false;  // hwndClient is the label, else the dialog itself
    DWORD cbSize = sizeof(SHRGINFO);
    DWORD result = 0xDEAD;
    DWORD error = 0;
    NMRGINFO told{};  // the notification's record, when there was one
};

Gesture& Asked() {
    static Gesture gesture;
    return gesture;
}

// The dialog calls SHRecognizeGesture on a touch of its own client area and
// answers a notification of it with 7.
bool OnTouch(HWND dialog, UINT message, WPARAM, LPARAM lParam, BOOL* answer) {
    Gesture& gesture = Asked();
    if (message == WM_LBUTTONDOWN) {
        SHRGINFO info{};
        info.cbSize = gesture.cbSize;
        info.hwndClient = gesture.onChild ? GetDlgItem(dialog, kLabel) : dialog;
        // The point in the client coordinates of hwndClient.
        POINT from = sim::user::ClientOrigin(*sim::user::FindWindowRecord(dialog));
        POINT to = sim::user::ClientOrigin(*sim::user::FindWindowRecord(info.hwndClient));
        info.ptDown = POINT{static_cast<short>(LOWORD(lParam)) + from.x - to.x, static_cast<short>(HIWORD(lParam)) + from.y - to.y};
        info.dwFlags = gesture.flags;
        SetLastError(0);
        gesture.result = SHRecognizeGesture(&info);
        gesture.error = GetLastError();
        *answer = TRUE;
        return true;
    }
    if (message == WM_NOTIFY) {
        gesture.told = *reinterpret_cast<const NMRGINFO*>(lParam);
        SetWindowLongW(dialog, DWL_MSGRESULT, 7);
        *answer = TRUE;
        return true;
    }
    return false;
}

const TemplateBuilder& Touchable() {
    static TemplateBuilder built = [] {
        TemplateBuilder b(WS_POPUP | WS_CAPTION, 0, 20, 150, 110, L"Touch", 8, L"MS Shell Dlg");
        b.Item(WS_VISIBLE, 4, 4, 60, 10, kLabel, 0x0082, L"Label");
        return b;
    }();
    return built;
}

struct TapAndHoldTest : DialogFixture {
    // Holds the pen on the dialog below its label for `heldMs`.
    void Hold(sim::Ms heldMs) {
        RECT rect = ScreenRectOf(dialog);
        int x = rect.left + 60, y = rect.top + 100;
        device.PenDown(x, y);
        device.RunFor(heldMs);
        device.PenUp(x, y);
        device.RunFor(10);
    }
    std::vector<DialogMessage> Notices() { return Heard().Only(WM_NOTIFY); }
};

TEST_F(TapAndHoldTest, AHoldIsReturnedOrToldToTheWindowOrItsParentAsTheFlagsSay) {
    struct Case {
        const char* what;
        DWORD flags;
        bool onChild;
        DWORD result;
        bool told;
    } cases[] = {
        {"returned", SHRG_RETURNCMD, false, GN_CONTEXTMENU, false},
        {"told to the window's parent", SHRG_NOTIFYPARENT, true, 7, true},
        {"told to the window itself", 0, false, 7, true},
        {"without the dots, the same", SHRG_RETURNCMD | SHRG_NOANIMATION, false, GN_CONTEXTMENU, false},
    };
    Heard().handle = &OnTouch;
    OpenModal(Touchable().Get(), L"Touch");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Asked() = Gesture{c.flags, c.onChild};
        Heard().messages.clear();
        Hold(kDefaultHoldMs);
        EXPECT_EQ(Asked().result, c.result);
        std::vector<DialogMessage> notices = Notices();
        ASSERT_EQ(notices.size(), c.told ? 1u : 0u);
        if (c.told) {
            const NMRGINFO& told = Asked().told;
            EXPECT_EQ(told.hdr.code, static_cast<UINT>(GN_CONTEXTMENU));
            EXPECT_EQ(told.hdr.hwndFrom, c.onChild ? ItemOf(dialog, kLabel) : dialog);
            EXPECT_EQ(told.hdr.idFrom, static_cast<UINT_PTR>(c.onChild ? kLabel : 0));
            RECT rect = ScreenRectOf(dialog);
            EXPECT_EQ(told.ptAction.x, rect.left + 60) << "where the pen is, on the screen";
            EXPECT_EQ(told.ptAction.y, rect.top + 100);
        }
        EXPECT_TRUE(Logged("gesture window=" + std::string(c.onChild ? "STATIC/\"Label\"" : "Dialog/\"Touch\"")));
    }
    CloseModal();
}

TEST_F(TapAndHoldTest, AShortTapIsNoGestureAndAWrongRecordIsRefused) {
    Heard().handle = &OnTouch;
    OpenModal(Touchable().Get(), L"Touch");
    Asked() = Gesture{SHRG_RETURNCMD};
    Hold(kDefaultHoldMs - 1);
    EXPECT_EQ(Asked().result, 0u);
    Asked() = Gesture{0};
    Heard().messages.clear();
    Hold(100);
    EXPECT_EQ(Asked().result, 0u);
    EXPECT_TRUE(Notices().empty());
    EXPECT_TRUE(Lines("gesture").empty());

    Asked() = Gesture{SHRG_RETURNCMD, false, sizeof(SHRGINFO) + 4};
    Hold(kDefaultHoldMs);
    EXPECT_EQ(Asked().result, 0u);
    EXPECT_EQ(Asked().error, static_cast<DWORD>(ERROR_INVALID_PARAMETER));
    CloseModal();
}

}  // namespace

// Windows on the screen: a window's DC reaches only what of the window can be
// seen, BeginPaint only the update region, and what a window uncovers is
// painted again beneath it. The pictures are the whole screen of a bare
// device (black where no window is).
#include <vector>

#include "GdiFixture.h"
#include "PixelTest.h"

namespace {

// The window procedure records here what each BeginPaint returned, as it has no other way to hand
// it to the test. The list is static and outlives a test, so it has to be cleared before counting.
std::vector<PAINTSTRUCT>& Paints() {
    static std::vector<PAINTSTRUCT> paints;
    return paints;
}

// Erases with its class brush (DefWindowProcW); paints yellow bars over the
// whole client area when its user data says so, which only the update
// region lets through.
LRESULT CALLBACK PaintedProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message != WM_PAINT) return DefWindowProcW(window, message, wParam, lParam);
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(window, &paint);
    Paints().push_back(paint);
    // The user data of a new window is 0, so it only erases until a test sets it.
    if (GetWindowLongW(window, GWL_USERDATA) != 0) {
        RECT client;
        GetClientRect(window, &client);
        HBRUSH yellow = CreateSolidBrush(RGB(255, 255, 0));
        // Bars 8 wide with gaps of 8: 0 to 8, 16 to 24 and so on, leaving the erased ground
        // visible between them.
        for (int x = 0; x < client.right; x += 16) {
            RECT bar = {x, 0, x + 8, client.bottom};
            FillRect(dc, &bar, yellow);
        }
        DeleteObject(yellow);
    }
    EndPaint(window, &paint);
    return 0;
}

// Handles what is waiting and returns without blocking. WM_PAINT keeps coming while a window has
// an update region, so the loop ends only because PaintedProc validates it through BeginPaint.
void Pump() {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
}

// Window classes of the test's process, one per ground colour.
struct Classes {
    std::vector<std::wstring> names;
    std::vector<HBRUSH> brushes;
    ~Classes() {
        // A class cannot be unregistered while a window of it exists, so the tests destroy their
        // windows before their Classes object goes out of scope.
        for (const std::wstring& name : names) UnregisterClassW(name.c_str(), nullptr);
        for (HBRUSH brush : brushes) DeleteObject(brush);
    }
    // A class erasing with a brush of that colour, with a system colour
    // (COLOR_xxx + 1), or with none.
    const wchar_t* Make(HBRUSH brush) {
        names.push_back(L"Painted" + std::to_wstring(names.size()));
        WNDCLASSW windowClass = {};
        windowClass.lpfnWndProc = &PaintedProc;
        windowClass.lpszClassName = names.back().c_str();
        windowClass.hbrBackground = brush;
        EXPECT_NE(RegisterClassW(&windowClass), 0);
        // The pointer belongs to the string in names. Pass it to Open at once, as the tests do,
        // since a later Make may move the strings.
        return names.back().c_str();
    }
    const wchar_t* Solid(COLORREF color) {
        // Only brushes created here are kept for the destructor; one given straight to Make, such
        // as a system colour index, is not.
        brushes.push_back(CreateSolidBrush(color));
        return Make(brushes.back());
    }
};

HWND Open(const wchar_t* className, int x, int y, int width, int height, HWND parent = nullptr) {
    // With a parent the window becomes a child, and x and y then count from the parent instead of
    // the screen.
    DWORD style = WS_VISIBLE | (parent != nullptr ? WS_CHILD : 0);
    return CreateWindowExW(0, className, L"", style, x, y, width, height, parent, nullptr, nullptr, nullptr);
}

void FillThroughGetDc(HWND window, COLORREF color) {
    HDC dc = GetDC(window);
    ASSERT_NE(dc, nullptr);
    // Reaches far beyond the window on all sides, so only the DC's own clipping limits what is
    // filled.
    RECT all = {-1000, -1000, 1000, 1000};
    HBRUSH brush = CreateSolidBrush(color);
    FillRect(dc, &all, brush);
    DeleteObject(brush);
    EXPECT_EQ(ReleaseDC(window, dc), 1);
}

uint16_t ScreenAt(int x, int y) { return sim::gdi::Screen(sim::Dev()).At(x, y); }

int ScreenPixelsOtherThan(COLORREF color) {
    const sim::gdi::Surface& screen = sim::gdi::Screen(sim::Dev());
    int count = 0;
    // Goes over the whole screen, so a result of 0 means that it shows nothing but this colour.
    for (int y = 0; y < screen.height; ++y)
        for (int x = 0; x < screen.width; ++x) count += screen.At(x, y) != sim::gdi::PixelOf(color);
    return count;
}

struct WindowPaintTest : GdiFixture {
    void SetUp() override {
        GdiFixture::SetUp();
        Paints().clear();
    }
};

TEST_F(WindowPaintTest, AWindowsDcReachesNothingOfTheWindowAboveIt) {
    Call([&] {
        Classes classes;
        HWND below = Open(classes.Solid(RGB(64, 64, 64)), 10, 10, 120, 100);
        HWND above = Open(classes.Solid(RGB(255, 255, 255)), 70, 60, 130, 120);
        // Both windows must have painted before the fill; a WM_PAINT still waiting would erase the
        // red again.
        Pump();
        FillThroughGetDc(below, RGB(255, 0, 0));
        // The lower window spans 10 to 130 across and 10 to 110 down, the upper one 70 to 200 and
        // 60 to 180. So (20, 20) is in the lower one only, (100, 100) in both and (5, 5) in
        // neither.
        EXPECT_EQ(ScreenAt(20, 20), sim::gdi::PixelOf(RGB(255, 0, 0)));
        EXPECT_EQ(ScreenAt(100, 100), sim::gdi::PixelOf(RGB(255, 255, 255))) << "the window above keeps its pixels";
        EXPECT_EQ(ScreenAt(5, 5), sim::gdi::kBlack) << "nothing outside the window";
        EXPECT_TRUE(MatchesPicture(sim::gdi::Screen(sim::Dev()), "window-dc-under-another"));
        DestroyWindow(above);
        DestroyWindow(below);
    });
    ExpectClean();
}

TEST_F(WindowPaintTest, BeginPaintTakesTheUpdateRegionAndErasesWithTheClassBrush) {
    struct Case {
        HBRUSH brush;
        BOOL notErased;
        const char* picture;  // or null
    } cases[] = {
        {reinterpret_cast<HBRUSH>(COLOR_HIGHLIGHT + 1), FALSE, "paint-update-region"},
        {nullptr, TRUE, nullptr},  // no class brush: DefWindowProcW leaves it to the window
    };
    for (const Case& c : cases) {
        Boot("minimal.profile");
        Paints().clear();
        Call([&] {
            Classes classes;
            HWND window = Open(classes.Make(c.brush), 0, 0, 240, 320);
            // Lets the first full paint pass while the user data is still 0. The bars are turned
            // on and the list cleared after it, so that only the paint under test is recorded.
            Pump();
            SetWindowLongW(window, GWL_USERDATA, 1);
            Paints().clear();
            // The validated part removes rows 200 to 230 of the second rectangle. The region left
            // is the first rectangle plus rows 230 to 260, and its bounds run from (20, 20) to
            // (220, 260).
            RECT first = {20, 20, 100, 80}, second = {140, 200, 220, 260}, part = {140, 200, 220, 230};
            InvalidateRect(window, &first, TRUE);
            InvalidateRect(window, &second, FALSE);
            ValidateRect(window, &part);
            RECT bounds;
            EXPECT_TRUE(GetUpdateRect(window, &bounds, FALSE));
            EXPECT_EQ(bounds.left, 20);
            EXPECT_EQ(bounds.bottom, 260);
            // UpdateWindow calls the window procedure directly, so the paint is recorded without a
            // Pump.
            EXPECT_TRUE(UpdateWindow(window));
            ASSERT_EQ(Paints().size(), 1u) << "UpdateWindow paints at once";
            // A reference into the list, good only until another paint is recorded; it is read
            // before the Pump below.
            const PAINTSTRUCT& paint = Paints()[0];
            EXPECT_EQ(paint.rcPaint.left, 20);
            EXPECT_EQ(paint.rcPaint.top, 20);
            EXPECT_EQ(paint.rcPaint.right, 220);
            EXPECT_EQ(paint.rcPaint.bottom, 260);
            // When DefWindowProcW has erased with the class brush, fErase is FALSE; without a
            // brush it stays TRUE and tells the window to erase for itself.
            EXPECT_EQ(paint.fErase, c.notErased);
            EXPECT_FALSE(GetUpdateRect(window, &bounds, FALSE)) << "BeginPaint validated the region";
            Pump();
            EXPECT_EQ(Paints().size(), 1u);
            if (c.picture != nullptr) EXPECT_TRUE(MatchesPicture(sim::gdi::Screen(sim::Dev()), c.picture));
            DestroyWindow(window);
        });
        ExpectClean();
    }
}

TEST_F(WindowPaintTest, WhatAWindowUncoversIsPaintedAgainBeneathIt) {
    const COLORREF green = RGB(0, 160, 0);
    Call([&] {
        Classes classes;
        HWND ground = Open(classes.Solid(green), 0, 0, 240, 320);
        HWND top = Open(classes.Solid(RGB(255, 0, 0)), 40, 40, 100, 100);
        Pump();
        EXPECT_TRUE(MoveWindow(top, 100, 150, 100, 100, TRUE));
        Pump();
        EXPECT_TRUE(MatchesPicture(sim::gdi::Screen(sim::Dev()), "uncovered-after-move"));
        // The steps run in order and share one window, so the one that destroys it must stay last.
        // The lambdas capture nothing, as plain function pointers require, and get the windows as
        // arguments.
        struct Step {
            const char* what;
            void (*act)(HWND top, HWND ground);
        } steps[] = {
            {"hidden", [](HWND top, HWND) { ShowWindow(top, SW_HIDE); }},
            {"covered by the window raised", [](HWND, HWND ground) { BringWindowToTop(ground); }},
            {"destroyed", [](HWND top, HWND) { DestroyWindow(top); }},
        };
        for (const Step& step : steps) {
            SCOPED_TRACE(step.what);
            ShowWindow(top, SW_SHOWNA);
            // Showing the window does not raise it, and the step before may have left it under the
            // ground window, so it is put on top again.
            SetWindowPos(top, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
            Pump();
            // Proves that the upper window is visible first; without this the 0 below could be met
            // by a window that was never shown.
            EXPECT_GT(ScreenPixelsOtherThan(green), 0);
            step.act(top, ground);
            Pump();
            EXPECT_EQ(ScreenPixelsOtherThan(green), 0);
        }
        DestroyWindow(ground);
    });
    ExpectClean();
}

TEST_F(WindowPaintTest, AChildIsClippedToItsParentAndTheParentsDcLeavesTheChild) {
    Call([&] {
        Classes classes;
        HWND parent = Open(classes.Solid(RGB(0, 0, 200)), 20, 20, 120, 120);
        // At 60, 60 in a parent at 20, 20, the child starts at 80 on the screen and would reach
        // 230, but the parent ends at 140. So (130, 130) shows the child and (150, 150) nothing.
        HWND child = Open(classes.Solid(RGB(255, 0, 0)), 60, 60, 150, 150, parent);
        Pump();
        EXPECT_EQ(ScreenAt(150, 150), sim::gdi::kBlack) << "the child stops at its parent's edge";
        EXPECT_EQ(ScreenAt(130, 130), sim::gdi::PixelOf(RGB(255, 0, 0)));
        // Open sets no WS_CLIPCHILDREN, yet the child's pixels are expected to survive a fill
        // through the parent's DC.
        FillThroughGetDc(parent, RGB(255, 255, 255));
        EXPECT_EQ(ScreenAt(130, 130), sim::gdi::PixelOf(RGB(255, 0, 0))) << "the parent's DC leaves its child";
        EXPECT_TRUE(MatchesPicture(sim::gdi::Screen(sim::Dev()), "child-in-parent"));
        DestroyWindow(child);
        DestroyWindow(parent);
    });
    ExpectClean();
}

TEST_F(WindowPaintTest, AWindowsDcNotReleasedIsALeakAtTheProcessEnd) {
    Call([&] {
        Classes classes;
        HWND window = Open(classes.Solid(RGB(0, 0, 0)), 0, 0, 50, 50);
        // The handle is dropped here and the second one is released, so exactly one object is left
        // over.
        EXPECT_NE(GetDC(window), nullptr);
        HDC released = GetDC(window);
        EXPECT_EQ(ReleaseDC(window, released), 1);
        DestroyWindow(window);
    });
    // Takes the place of ExpectClean, as a leak is the expected result. The ASSERT keeps the next
    // line from indexing an empty list.
    ASSERT_EQ(device->Leaks().size(), 1u) << device->journal.Text();
    EXPECT_EQ(device->Leaks()[0].gdiObjects, 1);
}

}  // namespace

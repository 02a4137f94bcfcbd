// The splash window as the settings program shows it: for two seconds at its
// start, holding back the program's own messages meanwhile, and as the about
// box, which nothing the person does shortens; the banner's font shrinks
// until the window fits the screen.
#include "service/actions/ActionsFixture.h"
#include "service/windows/SplashProgram.h"

#include <fstream>
#include <iterator>

#include "gdi/GdiState.h"
#include "platform/gdi/PixelTest.h"
#include "service/windows/ToolWindow.h"

namespace {

// The splash code runs in a simulated process of its own, under the settings program's path, while
// the test looks on from other processes through device.Call and reads SplashRecord, a static that
// the program fills. A test chooses its language file first, then calls StartProgram, lets the
// device run, and ends with EndProgramAndExpectNoLeaks once the splash is gone.
struct SplashWindowTest : ActionsFixture {
    static constexpr const wchar_t* kSettings = L"\\Program Files\\Morvik\\MorvikSettings.exe";
    // The process number from device.Start; 0 means not started.
    DWORD program = 0;

    void SetUp() override {
        ActionsFixture::SetUp();
        // The record is a static, so without this the messages and timers of an earlier test in
        // the same run would still be in its lists.
        SplashRecord() = SplashProgramRecord();
        sim::Device::RegisterProgram(L"MorvikSettings", &SplashProgram);
        sim::Device::RegisterProgramResources(L"MorvikSettings", MORVIK_SERVICE_RES_PATH);
        ASSERT_TRUE(device.InstallProgram(kSettings, L"MorvikSettings"));
        // Only the default: the program reads the file when it starts, so a test may still replace
        // it before StartProgram.
        UseProductLanguageFile();
    }

    // Copied in binary mode, so that the encoding and the line ends stay as they are. A file that
    // cannot be opened reads as empty and fails here.
    void UseProductLanguageFile() {
        std::ifstream file(MORVIK_LNG_PATH, std::ios::binary);
        std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(bytes.empty());
        ASSERT_TRUE(sim::storage::WriteWholeFile(device, std::wstring(kFolder) + L"Morvik.lng", bytes));
    }
    // A language file whose only language has this line under the banner.
    void UseLanguageLine(const std::wstring& line) {
        // Only 1033 is defined, so a test that uses this line has to start the program with that
        // number.
        WriteLanguageFile(L":0\n1033: \"English\"\n:1\n1033: \"" + line + L"\"\n");
    }

    void StartProgram(const std::wstring& arguments) {
        program = device.Start(kSettings, arguments);
        ASSERT_NE(program, 0u);
    }
    // The program's own time since it began to show the splash.
    DWORD SinceShown() {
        // The tick is read inside the device because shownTick was taken there too. Until the
        // program has reached the splash shownTick is still 0, so let the device run first.
        DWORD now = 0;
        device.Call([&] { now = GetTickCount(); }, L"probe.exe");
        return now - SplashRecord().shownTick;
    }
    // Waits for a moment counted from the splash, not from the program's start: at 300 ms, a
    // target of 1950 runs 1650 more. A moment already past runs nothing.
    void RunUntilSinceShown(DWORD ms) {
        DWORD since = SinceShown();
        if (since < ms) device.RunFor(ms - since);
    }
    HWND Splash() { return WindowOf(L"MorvikSplashWindow"); }
    // Without a splash the rectangle stays all zeros.
    RECT SplashRect() {
        RECT rect = {};
        HWND splash = Splash();
        device.Call([&] { GetWindowRect(splash, &rect); }, L"probe.exe");
        return rect;
    }
    // Posted, not sent: the message stays in the program's queue until something there fetches it.
    // The caller's window has to exist by now, otherwise FindWindowW gives null and the message
    // goes to the sender's own thread.
    void PostToCaller() {
        device.Call([] { PostMessageW(FindWindowW(kSplashCallerClass, nullptr), WM_APP, 0, 0); }, L"sender.exe");
    }

    // The program ends when its window is closed, with nothing left behind.
    void EndProgramAndExpectNoLeaks() {
        // WM_CLOSE destroys the window, WM_DESTROY posts the quit message, and the program's loop
        // ends and cleans up. While a splash is up this message would wait as well, so the splash
        // should be over before the 1000 ms begin.
        device.Call([] { PostMessageW(FindWindowW(kSplashCallerClass, nullptr), WM_CLOSE, 0, 0); }, L"closer.exe");
        device.RunFor(1000);
        EXPECT_FALSE(device.Running(program));
        for (const sim::LeakReport& leak : device.Leaks())
            EXPECT_NE(leak.process, "MorvikSettings.exe") << "the program left something behind\n"
                                                          << device.journal.Text();
        EXPECT_EQ(device.Unmodelled(), 0) << device.journal.Text();
    }
};

TEST_F(SplashWindowTest, AtStartUpItStaysTwoSecondsAndTheProgramsOwnMessagesWait) {
    StartProgram(L"start 1033");
    device.RunFor(300);
    ASSERT_NE(Splash(), nullptr);
    EXPECT_EQ(Foreground(), Splash());
    PostToCaller();
    RunUntilSinceShown(1950);
    EXPECT_NE(Splash(), nullptr);
    EXPECT_TRUE(SplashRecord().callerMessages.empty()) << "a message of the program's own window ran";
    // The timer was set before the splash with a period of 100 ms, so it came due many times by
    // now.
    EXPECT_TRUE(SplashRecord().callerTimers.empty()) << "the program's own timer ran";

    // The splash is gone before 2100, which leaves at least 200 ms for the program's own loop to
    // fetch the message and a timer tick.
    RunUntilSinceShown(2300);
    EXPECT_EQ(Splash(), nullptr);
    const SplashProgramRecord& record = SplashRecord();
    EXPECT_GE(record.hiddenTick - record.shownTick, 2000u);
    // Five steps of 40 + 10 ms end near 250, slices of 100 lead to about 1950, and as that is
    // below 2000 one more runs, to about 2050.
    EXPECT_LT(record.hiddenTick - record.shownTick, 2100u) << "the last 100 ms slice may run past two seconds";
    ASSERT_EQ(record.callerMessages.size(), 1u) << "the message waited, it was not lost";
    EXPECT_GE(record.callerMessages[0], record.hiddenTick);
    EXPECT_FALSE(record.callerTimers.empty()) << "the timer goes on after the splash";
    EndProgramAndExpectNoLeaks();
}

// All the input falls in roughly the first three seconds, so a box that reacted to it would be
// gone well before the check at 4950.
TEST_F(SplashWindowTest, TheAboutBoxLastsFiveSecondsWhateverThePersonDoes) {
    StartProgram(L"about 1033");
    device.RunFor(500);
    RECT rect = SplashRect();
    device.Tap((rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2);
    device.RunFor(500);
    device.Tap(5, 300);  // beside the box, on the device's own screen
    device.RunFor(500);
    for (BYTE key : {BYTE(VK_RETURN), BYTE(VK_ESCAPE), BYTE(VK_SPACE), BYTE('A')}) {
        device.TypeKey(key);
        device.RunFor(300);
    }
    device.Click(VK_F4);  // a hardware button that nothing has taken
    RunUntilSinceShown(4950);
    EXPECT_NE(Splash(), nullptr) << "shortened by the person";

    RunUntilSinceShown(5300);
    EXPECT_EQ(Splash(), nullptr);
    const SplashProgramRecord& record = SplashRecord();
    EXPECT_GE(record.hiddenTick - record.shownTick, 5000u);
    EXPECT_LE(record.hiddenTick - record.shownTick, 5010u);
    EndProgramAndExpectNoLeaks();
}

// Showing twice, hiding twice, an about box while the splash is up, and
// pumping without a splash: one window at most, and nothing of the caller's
// is taken.
TEST_F(SplashWindowTest, ItNeverNestsAndPumpingWithoutItLeavesTheCallersMessages) {
    // The count, the flag and the handle start with values the checks below reject, so they pass
    // only if the calls really set them.
    int windows = -1;
    DWORD aboutMs = 0;
    bool postedStayed = false;
    HWND after = reinterpret_cast<HWND>(1);
    // One call for the whole sequence, because windows and message queues belong to a thread. It
    // runs under the settings program's path, the name the leak check looks for.
    device.Call([&] {
        HINSTANCE instance = GetModuleHandleW(nullptr);
        ShowSplash(instance);
        ShowSplash(instance);
        windows = 0;
        // FindWindowW would only tell that there is one; counting needs the whole enumeration, so
        // the callback keeps returning TRUE.
        EnumWindows([](HWND window, LPARAM count) -> BOOL {
            wchar_t name[64] = {};
            GetClassNameW(window, name, 64);
            if (std::wstring(name) == L"MorvikSplashWindow") ++*reinterpret_cast<int*>(count);
            return TRUE;
        }, reinterpret_cast<LPARAM>(&windows));
        DWORD before = GetTickCount();
        ShowAboutBox(instance);
        aboutMs = GetTickCount() - before;
        HideSplash(instance);
        HideSplash(instance);
        after = FindWindowW(L"MorvikSplashWindow", nullptr);

        PostThreadMessageW(GetCurrentThreadId(), WM_APP, 0, 0);
        // Windows hands out WM_QUIT only when no posted message is left, so WM_APP has to come out
        // first below, whatever the pump might have done in between.
        PostQuitMessage(3);
        PumpSplash(50);
        MSG message;
        postedStayed = PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) && message.message == WM_APP &&
                       PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE) && message.message == WM_QUIT;
    }, kSettings);
    EXPECT_EQ(windows, 1);
    EXPECT_EQ(aboutMs, 0u) << "an about box over the splash";
    EXPECT_EQ(after, nullptr);
    EXPECT_TRUE(postedStayed);
    for (const sim::LeakReport& leak : device.Leaks()) EXPECT_NE(leak.process, "MorvikSettings.exe");
    EXPECT_EQ(device.Unmodelled(), 0) << device.journal.Text();
}

// ---- the banner's font ----

std::wstring Repeated(const std::wstring& piece, int times) {
    std::wstring text;
    for (int i = 0; i < times; ++i) text += piece;
    return text;
}

struct FitCase {
    const char* name;
    std::wstring languageLine;
    // Start keeps the first size, Shrunk fits unbroken at a smaller one, Wrapped needs broken
    // lines at the smallest.
    enum { Start, Shrunk, Wrapped } expected;
};

struct SplashFitTest : SplashWindowTest, ::testing::WithParamInterface<FitCase> {};

// On the 240-pixel screen: the size the banner is drawn in is the largest
// from the shell's 12 pixels down at which the block is at most 220 wide, or
// the smallest with broken lines.
TEST_P(SplashFitTest, TheFontShrinksOnePixelAtATimeUntilTheBannerFitsTheScreen) {
    const FitCase& test = GetParam();
    UseLanguageLine(test.languageLine);
    SplashFit fit = {};
    int widerAtNextSize = 0, screenWidth = 0;
    device.Call([&] {
        LoadLanguageList(L"\\Program Files\\Morvik\\Morvik.lng", nullptr);
        LoadLanguageStrings(1033);
        WCHAR banner[SPLASH_BANNER_CHARS];
        BuildSplashBanner(banner, SPLASH_BANNER_CHARS);
        HDC screen = GetDC(nullptr);
        screenWidth = GetDeviceCaps(screen, HORZRES);
        // The width limit is 240 - 20 = 220, the number the checks below use.
        fit = FitSplashBanner(screen, banner, UiFontPixels(SPLASH_START_FONT_PX), screenWidth - 20, 260);
        FontSlot slot = {};
        // Measures the same banner one pixel larger: if the fit is 10, the text at 11 must be
        // wider than 220, or the search went down too far.
        SelectSlotFont(&slot, screen, fit.fontPixels + 1, false);
        RECT box = {0, 0, 0, 0};
        DrawTextW(screen, banner, -1, &box, DT_CALCRECT | DT_NOPREFIX);
        widerAtNextSize = box.right - box.left;
        // This still uses the screen's DC, so it comes before ReleaseDC.
        SelectSlotFont(&slot, screen, 0, false);
        ReleaseDC(nullptr, screen);
        FreeLanguageStrings();
    }, kSettings);
    // The fixed numbers below hold only for a screen of 240 by 320.
    ASSERT_EQ(screenWidth, 240);
    EXPECT_EQ(fit.wrapped, test.expected == FitCase::Wrapped);
    if (test.expected == FitCase::Start) {
        EXPECT_EQ(fit.fontPixels, 12) << "the shell's font size";
    } else if (test.expected == FitCase::Shrunk) {
        EXPECT_LT(fit.fontPixels, 12);
        // A line that fits unbroken only at the smallest size matches none of the three kinds, so
        // a new case must not land there.
        EXPECT_GT(fit.fontPixels, SPLASH_SMALLEST_FONT_PX);
        EXPECT_LE(fit.block.cx, 220);
        EXPECT_GT(widerAtNextSize, 220) << "one pixel larger would have fitted";
    } else {
        EXPECT_EQ(fit.fontPixels, SPLASH_SMALLEST_FONT_PX);
        EXPECT_LE(fit.block.cx, 220) << "broken at blanks to the width";
    }

    // The window shows the same: the block and its margins, centred.
    StartProgram(L"about 1033");
    device.RunFor(500);
    RECT rect = SplashRect();
    // A block of 200 by 60 gives a window of 220 by 118, placed at left 10 and top 101.
    EXPECT_EQ(rect.right - rect.left, fit.block.cx + 20);
    EXPECT_EQ(rect.bottom - rect.top, fit.block.cy + 58);
    EXPECT_EQ(rect.left, (240 - (rect.right - rect.left)) / 2);
    EXPECT_EQ(rect.top, (320 - (rect.bottom - rect.top)) / 2);
    device.RunFor(5000);
    EndProgramAndExpectNoLeaks();
}

// The wrapped case has 220 characters with a blank after each word, so there are places to break
// it.
INSTANTIATE_TEST_SUITE_P(
    Banners, SplashFitTest,
    ::testing::Values(FitCase{"ProductLine", L"Language: English", FitCase::Start},
                      FitCase{"TooWide", L"This line under the banner is too wide for a screen", FitCase::Shrunk},
                      FitCase{"TooWideEvenAtTheSmallestSize", Repeated(L"word ", 44), FitCase::Wrapped}),
    [](const ::testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

// One word wider than the screen even at the smallest size: the window is
// the screen's width, no more, and the word is cut at its edges.
TEST_F(SplashWindowTest, AWordWiderThanTheScreenKeepsTheWindowOnTheScreen) {
    // There is no blank to break at, so neither shrinking nor wrapping can make this fit.
    UseLanguageLine(Repeated(L"W", 120));
    StartProgram(L"about 1033");
    device.RunFor(500);
    RECT rect = SplashRect();
    EXPECT_EQ(rect.left, 0);
    EXPECT_EQ(rect.right, 240);
    EXPECT_GT(rect.top, 0);
    EXPECT_TRUE(MatchesPicture(sim::gdi::Screen(device), "splash-long-word-240x320"));
    device.RunFor(5000);
    EndProgramAndExpectNoLeaks();
}

// ---- pictures ----

struct PictureCase {
    const char* profile;
    bool landscape;
    // Used only in the names of the picture and the test; the profile and the turn decide the real
    // size, so the three must agree.
    const char* screen;
    // Exactly four digits, since the test copies four characters into the command line.
    const char* language;
    const char* suffix;
};

struct SplashPictureTest : SplashWindowTest, ::testing::WithParamInterface<PictureCase> {
    std::string ProfileName() const override { return GetParam().profile; }
};

TEST_P(SplashPictureTest, TheIconOverTheCentredBanner) {
    const PictureCase& test = GetParam();
    if (test.landscape) {
        // Turned before the program starts, so the splash is laid out for the new size from the
        // beginning.
        TurnScreen(DMDO_90);
        device.RunFor(500);
    }
    StartProgram(std::wstring(L"about ") + std::wstring(test.language, test.language + 4));
    device.RunFor(1000);
    EXPECT_TRUE(MatchesPicture(sim::gdi::Screen(device), std::string("splash-") + test.screen + "-" + test.suffix));
    // Past the box's five seconds, so that the close message is not held back.
    device.RunFor(5000);
    EndProgramAndExpectNoLeaks();
}

INSTANTIATE_TEST_SUITE_P(Screens, SplashPictureTest,
                         ::testing::Values(PictureCase{"ppc-phone-wm5", false, "240x320", "1033", "en"},
                                           PictureCase{"ppc-phone-wm5", true, "320x240", "1033", "en"},
                                           PictureCase{"ppc-vga", false, "480x640", "1033", "en"},
                                           PictureCase{"ppc-phone-wm5", false, "240x320", "1031", "de"},
                                           PictureCase{"ppc-phone-wm5", true, "320x240", "1031", "de"},
                                           PictureCase{"ppc-vga", false, "480x640", "1031", "de"}),
                         [](const ::testing::TestParamInfo<PictureCase>& info) {
                             // Gives names such as 320x240_de, with an underscore because
                             // GoogleTest allows no hyphen; screen and language together keep them
                             // unique.
                             return std::string(info.param.screen) + "_" + info.param.suffix;
                         });

}  // namespace

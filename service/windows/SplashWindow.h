// The splash window: the program icon over the product banner, shown by the
// settings program while it starts and as its about box. Unlike the other
// tool windows it has no message loop of its own: its caller pumps it.
#ifndef MORVIK_SERVICE_WINDOWS_SPLASHWINDOW_H
#define MORVIK_SERVICE_WINDOWS_SPLASHWINDOW_H

#include "MorvikPlatform.h"

enum {
    SPLASH_BANNER_CHARS = 512,
    SPLASH_START_FONT_PX = 14,
    SPLASH_SMALLEST_FONT_PX = 8,
    SPLASH_ICON_PX = 48,
    ABOUT_BOX_MS = 5000
};

// Creates and shows the window and returns after one short pump. Does
// nothing while the splash is already shown.
void ShowSplash(HINSTANCE instance);
// Dispatches the splash window's own messages, and no others, for this long.
void PumpSplash(DWORD milliseconds);
void HideSplash(HINSTANCE instance);
// The splash for five seconds, whatever the person does meanwhile.
void ShowAboutBox(HINSTANCE instance);

// The product banner, then the language's line under it when it has one.
void BuildSplashBanner(WCHAR* banner, int capacity);

// The font size the banner is drawn in and the block it takes.
struct SplashFit {
    int fontPixels;
    // Lines broken at blanks to the width: nothing fitted even at the smallest size.
    bool wrapped;
    SIZE block;
};
// The largest size from startPixels down, one pixel at a time, at which the
// banner fits widest x highest; at the smallest size the lines are broken
// to the width instead.
SplashFit FitSplashBanner(HDC dc, const WCHAR* banner, int startPixels, int widest, int highest);

#endif

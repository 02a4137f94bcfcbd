#include "service/windows/SplashWindow.h"

#include "config/LanguageFile.h"
#include "config/WideText.h"
#include "resources/Version.h"
#include "service/windows/ToolWindow.h"

#define MORVIK_WIDE_TEXT(text) L##text
#define MORVIK_WIDE(text) MORVIK_WIDE_TEXT(text)

enum { LANGUAGE_LINE_STRING = 1 };

// Product name and version, then the maker's lines. It is the same in every
// language; the language's own line follows it.
static const WCHAR kProductBanner[] =
    L"Morvik " MORVIK_WIDE(MORVIK_VERSION_TEXT) L"\n"
    L"Hardware buttons, your way\n"
    L"\x00A9 " MORVIK_WIDE(MORVIK_COPYRIGHT_YEAR) L" the Morvik developers";

void BuildSplashBanner(WCHAR* banner, int capacity) {
    CopyBounded(banner, kProductBanner, capacity);
    const WCHAR* languageLine = GetString(LANGUAGE_LINE_STRING);
    if (languageLine[0] == 0) return;
    AppendBounded(banner, capacity, L"\n");
    AppendBounded(banner, capacity, languageLine);
}

static SIZE MeasureBanner(HDC dc, const WCHAR* banner, UINT breaking, int widest) {
    RECT box = {0, 0, breaking != 0 ? widest : 0, 0};
    DrawTextW(dc, banner, -1, &box, DT_CALCRECT | DT_NOPREFIX | breaking);
    SIZE size = {box.right - box.left, box.bottom - box.top};
    return size;
}

SplashFit FitSplashBanner(HDC dc, const WCHAR* banner, int startPixels, int widest, int highest) {
    SplashFit fit;
    fit.fontPixels = startPixels > SPLASH_SMALLEST_FONT_PX ? startPixels : SPLASH_SMALLEST_FONT_PX;
    fit.wrapped = false;
    FontSlot slot = {NULL};
    for (;;) {
        SelectSlotFont(&slot, dc, fit.fontPixels, false);
        fit.block = MeasureBanner(dc, banner, 0, widest);
        if (fit.block.cx <= widest && fit.block.cy <= highest) break;
        if (fit.fontPixels <= SPLASH_SMALLEST_FONT_PX) {
            // Smaller type would be unreadable: the lines are broken at blanks
            // to the width instead, so that the window stays on the screen.
            fit.wrapped = true;
            fit.block = MeasureBanner(dc, banner, DT_WORDBREAK, widest);
            break;
        }
        --fit.fontPixels;
    }
    SelectSlotFont(&slot, dc, 0, false);
    return fit;
}

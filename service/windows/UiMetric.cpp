/*
 * Answers questions about the size of the user interface font. GetUiMetric asks the shell library
 * when it exports the query and otherwise derives the value from the system font. UiFontPixels
 * narrows this to a pixel size, with a fallback from the caller.
 */
#include "service/windows/ToolWindow.h"

#include <string.h>

enum { UI_FONTSIZE_POINT = 1, UI_FONTSIZE_PIXEL = 2, UI_FONTSIZE_PERCENTAGE = 3, METRIC_BYTES = 4 };

typedef LONG(WINAPI* UiMetricsFunction)(int metric, void* buffer, DWORD bufferSize, DWORD* requiredSize);

// Without the shell's query the answer comes from the stock system font.
static LONG FallbackUiMetric(int metric, void* buffer, DWORD bufferSize, DWORD* requiredSize) {
    // A missing or short buffer only asks for the size needed, and still gets a success result.
    if (buffer == NULL || bufferSize < METRIC_BYTES) {
        if (requiredSize != NULL) *requiredSize = METRIC_BYTES;
        return 0;
    }
    LOGFONTW font = SystemLogFont();
    DWORD value = 0;
    if (metric == UI_FONTSIZE_POINT) {
        HDC screen = GetDC(NULL);
        int dotsPerInch = GetDeviceCaps(screen, LOGPIXELSY);
        ReleaseDC(NULL, screen);
        if (dotsPerInch <= 0) return 0;
        // Hundredths of a point: a font height of -12 at 96 dots per inch gives 86400 / 96 = 900,
        // which is 9 points.
        value = static_cast<DWORD>(font.lfHeight * -7200 / dotsPerInch);
    } else if (metric == UI_FONTSIZE_PIXEL) {
        value = static_cast<DWORD>(-font.lfHeight);
    } else if (metric == UI_FONTSIZE_PERCENTAGE) {
        value = 100;
    } else {
        return 0;
    }
    memcpy(buffer, &value, METRIC_BYTES);
    return 0;
}

LONG GetUiMetric(int metric, void* buffer, DWORD bufferSize, DWORD* requiredSize) {
    HMODULE shell = LoadLibraryW(L"AYGSHELL");
    UiMetricsFunction query = NULL;
    if (shell != NULL)
        query = reinterpret_cast<UiMetricsFunction>(
            reinterpret_cast<void (*)()>(GetProcAddressW(shell, L"SHGetUIMetrics")));
    LONG result = query != NULL ? query(metric, buffer, bufferSize, requiredSize)
                                : FallbackUiMetric(metric, buffer, bufferSize, requiredSize);
    // Freed only after the call, because the query's code lives in the library.
    if (shell != NULL) FreeLibrary(shell);
    return result;
}

int UiFontPixels(int fallbackPx) {
    // Preset, so that a query that succeeds without writing leaves the fallback in place.
    DWORD pixels = static_cast<DWORD>(fallbackPx);
    if (GetUiMetric(UI_FONTSIZE_PIXEL, &pixels, sizeof(pixels), NULL) != 0) return fallbackPx;
    return static_cast<int>(pixels);
}

// The uptime window: the battery, the charge and the running times of the
// statistics, refreshed once a second, with a button that restarts the
// battery statistics.
#ifndef MORVIK_SERVICE_WINDOWS_UPTIMEWINDOW_H
#define MORVIK_SERVICE_WINDOWS_UPTIMEWINDOW_H

#include "MorvikPlatform.h"
#include "service/windows/ToolWindow.h"
#include "service/windows/UptimeLines.h"

enum { UPTIME_TIMER_ID = 1250, UPTIME_TIMER_MS = 1000, RESET_PRESSED_MS = 1000 };

// Font styles: 1 the labels, 2 the values, 3 titles and the button; 0 restores.
enum { UPTIME_LABEL_STYLE = 1, UPTIME_VALUE_STYLE = 2, UPTIME_TITLE_STYLE = 3 };

struct UptimeWindowState {
    volatile bool open;
    HINSTANCE instance;
    HWND window;
    UptimeLines lines;
    int fontPixels;
    int valueLineHeight, titleLineHeight;
    int labelColumn, valueColumn;
    int gap;
    RECT button;  // client coordinates
    bool pressed;
    FontSlot slot;
};

UptimeWindowState* UptimeWindow();

// Runs the window until it closes.
void ShowUptimeWindow(HINSTANCE instance);
// One refresh: the lines rebuilt and, only when one changed, the window laid
// out and repainted. True when something changed.
bool RefreshUptimeWindow();
void SelectUptimeFont(HDC dc, int style);
void DrawUptimeWindow(HDC dc, const RECT* client);

#endif

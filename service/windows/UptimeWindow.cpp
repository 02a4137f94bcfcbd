/*
 * Runs the uptime window as a modal loop. ShowUptimeWindow builds the lines, opens the window and
 * stays in the loop until the shared open flag is cleared. The window procedure and the key filter
 * do not destroy the window themselves: they clear that flag, and ShowUptimeWindow then closes it.
 * A timer drives RefreshUptimeWindow, which lays out and repaints only when a line has changed.
 */
#include "service/windows/UptimeWindow.h"

#include "service/windows/UptimeLayout.h"
#include "service/windows/UptimeTracking.h"

static LRESULT CALLBACK UptimeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

static const ToolWindowClass kUptimeClass = {L"MorvikUptimeWindow", UptimeWindowProc, 0, true, 0};

PROCESS_LOCAL(UptimeWindowState, g_uptimeWindow);

UptimeWindowState* UptimeWindow() { return g_uptimeWindow.Get(); }

// Style 0 passes size 0, which makes SelectSlotFont put back the DC's own font and create none.
// Labels are in normal weight, values and titles in bold.
void SelectUptimeFont(HDC dc, int style) {
    UptimeWindowState* state = UptimeWindow();
    SelectSlotFont(&state->slot, dc, style == 0 ? 0 : state->fontPixels, style != UPTIME_LABEL_STYLE);
}

static void Repaint(HWND window) { InvalidateRect(window, NULL, FALSE); }

// UpdateWindow paints at once instead of waiting for the message loop, which stands still while
// PressResetButton sleeps.
static void RepaintNow(HWND window) {
    Repaint(window);
    UpdateWindow(window);
}

bool RefreshUptimeWindow() {
    UptimeWindowState* state = UptimeWindow();
    BuildUptimeLines(&state->lines);
    if (!state->lines.changed) return false;
    LayoutUptimeWindow();
    Repaint(state->window);
    return true;
}

// The button shows itself pressed for a second (the service waits with it),
// then the statistics start again; the window stays and shows the new state
// at its next refresh.
static void PressResetButton() {
    UptimeWindowState* state = UptimeWindow();
    // ShowUptimeWindow clears the handle after closing, so a press without a window does nothing,
    // not even the reset.
    if (state->window == NULL) return;
    state->pressed = true;
    RepaintNow(state->window);
    Sleep(RESET_PRESSED_MS);
    state->pressed = false;
    RepaintNow(state->window);
    ResetBatteryStatistics();
}

static bool InsideButton(const RECT* button, LPARAM lParam) {
    // The casts to short keep the sign: a coordinate of 0xFFFF is -1, not 65535. The edges
    // themselves do not count, so a button from 10 to 60 takes x from 11 to 59.
    int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
    return x > button->left && x < button->right && y > button->top && y < button->bottom;
}

static LRESULT CALLBACK UptimeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    UptimeWindowState* state = UptimeWindow();
    switch (message) {
        case WM_CREATE:
            // Stored already here because LayoutUptimeWindow takes no window and runs before
            // ShowUptimeWindow gets the handle back.
            state->window = window;
            LayoutUptimeWindow();
            SetTimer(window, UPTIME_TIMER_ID, UPTIME_TIMER_MS, NULL);
            return 0;
        case WM_PAINT:
            PaintOffScreen(window, DrawUptimeWindow);
            return 0;
        case WM_TIMER:
            if (wParam == UPTIME_TIMER_ID) RefreshUptimeWindow();
            return 0;
        case WM_LBUTTONDOWN:
            if (InsideButton(&state->button, lParam)) PressResetButton();
            else state->open = false;
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) state->open = false;
            return 0;
        case WM_DISPLAYCHANGE:
            // The screen was turned: the lines are fitted to its new shape.
            LayoutUptimeWindow();
            Repaint(window);
            return 0;
        case WM_DESTROY:
            KillTimer(window, UPTIME_TIMER_ID);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Enter presses the reset button and keeps the window; any other key closes it.
static bool FilterUptimeKeys(const MSG* message) {
    // The release of Enter is claimed like its press, but must not press the button a second time.
    if (message->message == WM_KEYUP && message->wParam == VK_RETURN) return true;
    if (message->message != WM_KEYDOWN) return false;
    if (message->wParam != VK_RETURN) {
        UptimeWindow()->open = false;
        return false;
    }
    PressResetButton();
    return true;
}

void ShowUptimeWindow(HINSTANCE instance) {
    UptimeWindowState* state = UptimeWindow();
    // Set before the window exists, so that a loss of activation while it opens can still clear
    // it.
    state->open = true;
    state->instance = instance;
    state->pressed = false;
    ClearUptimeLines(&state->lines);
    // The lines must be there before the window opens, since WM_CREATE lays them out.
    BuildUptimeLines(&state->lines);
    HWND window = OpenToolWindow(instance, &kUptimeClass);
    if (window != NULL) {
        state->window = window;
        RunToolWindowLoop(&state->open, FilterUptimeKeys);
    }
    CloseToolWindow(instance, &kUptimeClass, window);
    state->window = NULL;
    DiscardQueuedMessages();
    // Also covers a window that could not be opened, where no loop ran to clear the flag.
    state->open = false;
}

/*
 * Shows a modal clock window and refits it whenever its texts change. ShowDateTimeWindow sets the
 * open flag, creates the window and stays in the message loop until something clears the flag;
 * taps, keys, deactivation and CloseDateTimeWindow only clear it, and the teardown follows the
 * loop. Each timer tick runs UpdateDateTimeTexts, then, on a change, LayoutDateTimeWindow and a
 * repaint. The order matters: layout measures the stored texts and leaves the font sizes and line
 * heights that DrawDateTime draws with.
 */
#include "service/windows/DateTimeWindow.h"

#include "config/WideText.h"
#include "service/windows/ToolWindow.h"

enum { LINE_COUNT = 3, SMALLEST_FONT_PX = 8 };
// The top margin is half the extra height, so 7 pixels stay free above the lines and 7 below.
enum { FRAME_TOP_PX = 7, EXTRA_WIDTH_PX = 20, EXTRA_HEIGHT_PX = 14, PAUSE_AFTER_ENTER_MS = 1000 };

static LRESULT CALLBACK DateTimeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

static const ToolWindowClass kDateTimeClass = {L"MorvikDateTimeWindow", DateTimeWindowProc, 0, true, 0};

// Lines in drawing order: weekday, date, time.
struct DateTimeWindowState {
    // The message loop watches this flag through its address; clearing it is the one way the
    // window is asked to close.
    volatile bool open;
    HINSTANCE instance;
    HWND window;
    WCHAR texts[LINE_COUNT][DATE_TIME_TEXT_CHARS];
    int fontPixels[LINE_COUNT];
    int lineHeights[LINE_COUNT];
    FontSlot slot;
};
PROCESS_LOCAL(DateTimeWindowState, g_dateTime);

// The first size tried is two below these.
static const int kStartPixels[LINE_COUNT] = {32, 36, 64};

// A negative line stands for no line and passes size 0, which RestoreFont uses once measuring or
// drawing is done.
static void SelectWindowFont(HDC dc, int line) {
    DateTimeWindowState* state = g_dateTime.Get();
    SelectSlotFont(&state->slot, dc, line < 0 ? 0 : state->fontPixels[line], true);
}

static void RestoreFont(HDC dc) { SelectWindowFont(dc, -1); }

bool UpdateDateTimeTexts() {
    DateTimeWindowState* state = g_dateTime.Get();
    SYSTEMTIME now;
    // One clock reading serves all the lines, so weekday, date and time agree even across
    // midnight.
    GetLocalTime(&now);
    WCHAR fresh[LINE_COUNT][DATE_TIME_TEXT_CHARS];
    // Emptied first, so that a format call that writes nothing leaves an empty line, not stray
    // characters.
    for (int i = 0; i < LINE_COUNT; ++i) fresh[i][0] = 0;
    GetDateFormatW(0, 0, &now, L"dddd", fresh[0], DATE_TIME_TEXT_CHARS - 1);
    GetDateFormatW(0, DATE_SHORTDATE, &now, NULL, fresh[1], DATE_TIME_TEXT_CHARS - 1);
    GetTimeFormatW(0, 0, &now, NULL, fresh[2], DATE_TIME_TEXT_CHARS - 1);
    bool same = true;
    for (int i = 0; i < LINE_COUNT; ++i)
        if (CompareTextNoCase(fresh[i], state->texts[i]) != 0) same = false;
    if (same) return false;
    for (int i = 0; i < LINE_COUNT; ++i) CopyBounded(state->texts[i], fresh[i], DATE_TIME_TEXT_CHARS);
    return true;
}

// Shrinks a line's font in steps of two until the text fits the width, down
// to a smallest size at which it stays even when it does not fit.
static int FitLine(HDC dc, int line, int widest) {
    DateTimeWindowState* state = g_dateTime.Get();
    int width = 0;
    state->fontPixels[line] = kStartPixels[line];
    // The time line starts from 64, so 62 is measured first, then 60 and so on while the text is
    // too wide. The sizes stay even, so the last one possible is exactly 8. Size and height of the
    // last try remain in the state for drawing.
    do {
        state->fontPixels[line] -= 2;
        SelectWindowFont(dc, line);
        SIZE size = MeasureLine(dc, state->texts[line]);
        width = size.cx;
        state->lineHeights[line] = size.cy;
    } while (width > widest && state->fontPixels[line] > SMALLEST_FONT_PX);
    return width;
}

bool LayoutDateTimeWindow() {
    DateTimeWindowState* state = g_dateTime.Get();
    int screenWidth = GetSystemMetrics(SM_CXSCREEN), screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // Dividing first rounds down: 240 / 9 * 8 gives 26 * 8 = 208, and with the extra 20 the window
    // is at most 228 wide.
    int widest = screenWidth / 9 * 8;
    HDC screen = GetDC(NULL);
    int contentWidth = 0, contentHeight = 0;
    for (int line = 0; line < LINE_COUNT; ++line) {
        int width = FitLine(screen, line, widest);
        if (width > contentWidth) contentWidth = width;
        contentHeight += state->lineHeights[line];
    }
    RestoreFont(screen);
    ReleaseDC(NULL, screen);
    // Lines at most 150 wide and 126 high together give a window of 170 by 140, placed at 35, 90
    // on a 240 by 320 screen.
    int width = contentWidth + EXTRA_WIDTH_PX, height = contentHeight + EXTRA_HEIGHT_PX;
    return PlaceWindow(state->window, (screenWidth - width) / 2, (screenHeight - height) / 2, width, height);
}

static void DrawDateTime(HDC dc, const RECT* client) {
    DateTimeWindowState* state = g_dateTime.Get();
    DrawToolWindowFrame(dc, client);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, COLOR_WINDOWTEXT);
    int top = FRAME_TOP_PX;
    for (int line = 0; line < LINE_COUNT; ++line) {
        SelectWindowFont(dc, line);
        RECT box = {client->left, top, client->right, top + state->lineHeights[line]};
        DrawTextW(dc, state->texts[line], -1, &box, DT_SINGLELINE | DT_CENTER | DT_NOPREFIX);
        top += state->lineHeights[line];
    }
    RestoreFont(dc);
}

static void Repaint(HWND window) { InvalidateRect(window, NULL, FALSE); }

static void OnTimer(HWND window) {
    if (GetForegroundWindow() != window) SetForegroundWindow(window);
    // A tick with unchanged texts ends here, without measuring or repainting.
    if (!UpdateDateTimeTexts()) return;
    LayoutDateTimeWindow();
    Repaint(window);
}

static LRESULT CALLBACK DateTimeWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    DateTimeWindowState* state = g_dateTime.Get();
    switch (message) {
        case WM_CREATE:
            // Stored here already, because the layout below needs the handle before OpenToolWindow
            // has returned it.
            state->window = window;
            UpdateDateTimeTexts();
            LayoutDateTimeWindow();
            SetTimer(window, DATE_TIME_TIMER_ID, DATE_TIME_TIMER_MS, NULL);
            return 0;
        case WM_PAINT:
            PaintOffScreen(window, DrawDateTime);
            return 0;
        case WM_TIMER:
            if (wParam == DATE_TIME_TIMER_ID) OnTimer(window);
            return 0;
        case WM_LBUTTONDOWN:
            state->open = false;
            return 0;
        case WM_ACTIVATE:
            if (LOWORD(wParam) == WA_INACTIVE) state->open = false;
            return 0;
        case WM_DESTROY:
            KillTimer(window, DATE_TIME_TIMER_ID);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Enter shows the window a second longer, then closes it; any other key closes it at once.
static bool FilterDateTimeKeys(const MSG* message) {
    DateTimeWindowState* state = g_dateTime.Get();
    if (message->message == WM_KEYUP && message->wParam == VK_RETURN) return true;
    if (message->message != WM_KEYDOWN) return false;
    if (message->wParam != VK_RETURN) {
        state->open = false;
        return false;
    }
    if (state->window != NULL) {
        Repaint(state->window);
        // Paints now: during the sleep this thread handles no messages, so neither a queued paint
        // nor a timer tick would get through, and the time shown stands still.
        UpdateWindow(state->window);
        Sleep(PAUSE_AFTER_ENTER_MS);
        Repaint(state->window);
        UpdateWindow(state->window);
    }
    state->open = false;
    return true;
}

void ShowDateTimeWindow(HINSTANCE instance) {
    DateTimeWindowState* state = g_dateTime.Get();
    // Set before the window exists, so that a close request arriving during creation is not
    // overwritten.
    state->open = true;
    state->instance = instance;
    for (int i = 0; i < LINE_COUNT; ++i) state->texts[i][0] = 0;
    HWND window = OpenToolWindow(instance, &kDateTimeClass);
    if (window != NULL) {
        state->window = window;
        RunToolWindowLoop(&state->open, FilterDateTimeKeys);
    }
    CloseToolWindow(instance, &kDateTimeClass, window);
    state->window = NULL;
    DiscardQueuedMessages();
    // Without a window the loop never ran, and the flag could still be set.
    state->open = false;
}

// The timer brings a message about every 100 ms, so the loop does not wait long to notice.
void CloseDateTimeWindow() { g_dateTime.Get()->open = false; }

/*
 * Runs the memory window from opening to closing. ShowMemoryWindow builds the rows, opens the
 * window and stays in the tool window loop until the shared open flag falls. WM_CREATE lays the
 * window out and starts a timer, whose ticks rebuild the rows and lay out and repaint only after a
 * change. Painting reads the heights, widths and level that the last layout stored, so rows come
 * before layout and layout before painting.
 */
#include "service/windows/MemoryWindow.h"

#include <string.h>

#include "service/windows/MemoryWindowLayout.h"

// Half of EXTRA_HEIGHT_PX and EXTRA_WIDTH_PX in the layout, which count both sides: 7 of 14 and 10
// of 20. Change them together, or the rows sit off centre.
enum { FRAME_TOP_PX = 7, MARGIN_PX = 10 };

static LRESULT CALLBACK MemoryWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

static const ToolWindowClass kMemoryClass = {L"MorvikMemoryWindow", MemoryWindowProc, 0, true, 0};

PROCESS_LOCAL(MemoryWindowState, g_memory);

MemoryWindowState* MemoryWindow() { return g_memory.Get(); }

// Measuring and painting share the state's one font slot, so both end with style 0 before their
// device context goes.
void SelectMemoryFont(HDC dc, int style) {
    MemoryWindowState* state = g_memory.Get();
    SelectSlotFont(&state->slot, dc, style == 0 ? 0 : state->fontPixels, style != MEMORY_LABEL_STYLE);
}

static bool RowShown(const MemoryWindowState* state, int index) { return state->rows[index].level <= state->level; }

static int RowHeight(const MemoryWindowState* state, int index) {
    return IsTitleRow(&state->rows[index]) ? state->titleRowHeight : state->valueRowHeight;
}

static void DrawLine(HDC dc, const WCHAR* text, int left, int top, int right, int bottom, UINT alignment) {
    RECT box = {left, top, right, bottom};
    DrawTextW(dc, text, -1, &box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | alignment);
}

static void DrawTitle(HDC dc, const MemoryRow* row, int top, int bottom, int right) {
    int iconSize = MemoryIconPixels();
    int left = MARGIN_PX;
    if (row->icon != NULL) {
        // Centres the icon in its row: a row 20 high with a 16 pixel icon leaves 2 above it. The
        // layout makes title rows at least as high as the icon, so the offset is not negative.
        DrawIconEx(dc, left, top + (bottom - top - iconSize) / 2, row->icon, iconSize, iconSize, 0, NULL, DI_NORMAL);
        left += TitleIconRoomPixels(IsHighResScreen());
    }
    DrawLine(dc, row->label, left, top, right - MARGIN_PX, bottom, DT_END_ELLIPSIS);
}

// The texts of one style down the shown rows: the titles, the labels
// right-aligned in their column, or the figures right-aligned in the next.
static void DrawRowsInStyle(HDC dc, const MemoryWindowState* state, const RECT* client, int style) {
    int labelRight = MARGIN_PX + state->labelColumnWidth;
    int valueRight = labelRight + state->valueColumnWidth;
    SelectMemoryFont(dc, style);
    int top = FRAME_TOP_PX;
    for (int i = 0; i < state->count; ++i) {
        // Skipped before top moves, so a hidden row leaves no gap and the rows add up to the
        // height the layout counted.
        if (!RowShown(state, i)) continue;
        const MemoryRow* row = &state->rows[i];
        int bottom = top + RowHeight(state, i);
        if (IsTitleRow(row)) {
            if (style == MEMORY_TITLE_STYLE) DrawTitle(dc, row, top, bottom, client->right);
        } else if (style == MEMORY_LABEL_STYLE) {
            DrawLine(dc, row->label, MARGIN_PX, top, labelRight, bottom, DT_RIGHT);
        } else if (style == MEMORY_FIGURE_STYLE) {
            DrawLine(dc, row->value, labelRight, top, valueRight, bottom, DT_RIGHT);
        }
        // Moves on for each shown row, even one this style does not draw, so that the three passes
        // agree on every row's place.
        top = bottom;
    }
}

// One font per pass: the titles, then the labels, then the figures.
static void DrawMemoryWindow(HDC dc, const RECT* client) {
    const MemoryWindowState* state = g_memory.Get();
    DrawToolWindowFrame(dc, client);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, COLOR_WINDOWTEXT);
    DrawRowsInStyle(dc, state, client, MEMORY_TITLE_STYLE);
    DrawRowsInStyle(dc, state, client, MEMORY_LABEL_STYLE);
    DrawRowsInStyle(dc, state, client, MEMORY_FIGURE_STYLE);
    SelectMemoryFont(dc, 0);
}

// The background is not erased, because the finished picture is copied over the whole client area.
static void Repaint(HWND window) { InvalidateRect(window, NULL, FALSE); }

// A screen turned while the window is open (a button can turn it) needs a
// new place and perhaps fewer figures.
static bool ScreenTurned(const MemoryWindowState* state) {
    return GetSystemMetrics(SM_CXSCREEN) != state->screenWidth || GetSystemMetrics(SM_CYSCREEN) != state->screenHeight;
}

// The figures are taken every second; the window changes only when a text
// or the screen did.
static void OnTimer(HWND window) {
    // Comes before the test below, which reads the changed mark this rebuild sets.
    BuildMemoryRows();
    const MemoryWindowState* state = g_memory.Get();
    if (!state->changed && !ScreenTurned(state)) return;
    LayoutMemoryWindow();
    Repaint(window);
}

static LRESULT CALLBACK MemoryWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    MemoryWindowState* state = g_memory.Get();
    switch (message) {
        case WM_CREATE:
            // WM_CREATE arrives before OpenToolWindow returns the handle, and the layout places
            // nothing while the stored one is NULL.
            state->window = window;
            LayoutMemoryWindow();
            SetTimer(window, MEMORY_TIMER_ID, MEMORY_TIMER_MS, NULL);
            return 0;
        case WM_PAINT:
            PaintOffScreen(window, DrawMemoryWindow);
            return 0;
        case WM_TIMER:
            if (wParam == MEMORY_TIMER_ID) OnTimer(window);
            return 0;
        case WM_ACTIVATE:
            // Only lowers the flag; ShowMemoryWindow closes the window once the loop has ended.
            if (LOWORD(wParam) == WA_INACTIVE) state->open = false;
            return 0;
        case WM_DESTROY:
            KillTimer(window, MEMORY_TIMER_ID);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

// Any key, tap or pen movement ends the window; the message still goes on.
static bool FilterMemoryInput(const MSG* message) {
    if (message->message == WM_KEYDOWN || message->message == WM_MOUSEMOVE || message->message == WM_LBUTTONDOWN)
        g_memory.Get()->open = false;
    return false;
}

void ShowMemoryWindow(HINSTANCE instance) {
    MemoryWindowState* state = g_memory.Get();
    state->open = true;
    state->instance = instance;
    state->window = NULL;
    memset(state->rows, 0, sizeof(state->rows));
    state->count = 0;
    state->level = LEVEL_USED;
    LoadMemoryIcon();
    // Must precede the opening, since WM_CREATE sizes the window from these rows; an empty list
    // would give one just 14 pixels high.
    BuildMemoryRows();
    HWND window = OpenToolWindow(instance, &kMemoryClass);
    if (window != NULL) {
        state->window = window;
        RunToolWindowLoop(&state->open, FilterMemoryInput);
    }
    CloseToolWindow(instance, &kMemoryClass, window);
    state->window = NULL;
    // The icons go after the window is closed, because painting draws them from the rows.
    ReleaseMemoryRows();
    DiscardQueuedMessages();
    state->open = false;
}

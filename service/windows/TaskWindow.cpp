/*
 * Shows the header band and the rows, and turns pen, keys and timer ticks into a result.
 * RunTaskWindow prepares the shared state, opens the window and blocks in a local message loop
 * until EndLoop, or the window's destruction, clears open. Inside that loop the key filter sees
 * messages before the window procedure does; both move the selection through the layout functions
 * and then repaint. WM_CREATE measures the texts and fixes the size, so list, mode and selection
 * must be ready before the window opens. The header and close icons live for one run.
 */
#include "service/windows/TaskWindow.h"

#include "config/ControlMessages.h"
#include "resources/ResourceIds.h"
#include "service/windows/TaskHeader.h"
#include "service/windows/TaskWindowLayout.h"
#include "service/windows/ToolWindow.h"

enum { ROW_FONT_STYLE = 1, MENU_ROW_EXTRA_PX = 6 };

static LRESULT CALLBACK TaskWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

// WS_EX_TOOLWINDOW also keeps this window out of the task list, because CollectTaskWindow passes
// over tool windows.
static const ToolWindowClass kTaskWindowClass = {L"MorvikTaskManWindow", TaskWindowProc, CS_NOCLOSE, false,
                                                 WS_EX_TOOLWINDOW};

struct TaskWindowFont {
    FontSlot slot;
};
PROCESS_LOCAL(TaskWindowFont, g_taskFont);

// Style 1 is the row font: the system font in bold; style 0 restores.
static void SelectWindowFont(HDC dc, int style) {
    SelectSlotFont(&g_taskFont.Get()->slot, dc, style == ROW_FONT_STYLE ? SystemFontPixels() : 0, true);
}

static void Repaint(TaskWindowState* state) {
    if (state->window != NULL) InvalidateRect(state->window, NULL, FALSE);
}

// Only records the outcome: the loop ends once open is false, and RunTaskWindow then takes the
// window down.
static void EndLoop(TaskWindowState* state, TaskResult result) {
    state->result = result;
    state->open = false;
}

static int TextWidth(HDC dc, const WCHAR* text) { return MeasureLine(dc, text).cx; }

// Measures the content, sizes and places the window.
static void LayOut(HWND window, TaskWindowState* state) {
    HDC screen = GetDC(NULL);
    // The header texts are measured before the bold row font is selected, because DrawHeader draws
    // them without it too. With margin 4 and icons of 16 pixels the header needs 12 + 32 = 44
    // pixels plus both text widths.
    int contentWidth = 3 * state->margin + 2 * state->iconSize + TextWidth(screen, state->batteryText) +
                       TextWidth(screen, state->memoryText);
    SelectWindowFont(screen, ROW_FONT_STYLE);
    // Menu rows show no icons, so their height follows the bold text. It has to be set before
    // ComputeTaskLayout, which divides the free height by it.
    if (state->mode == TaskModeMenu) state->rowHeight = MeasureLine(screen, L"lLQq").cy + MENU_ROW_EXTRA_PX;
    for (int i = 0; i < state->count; ++i) {
        int width = TextWidth(screen, state->entries[i].title);
        if (width > contentWidth) contentWidth = width;
    }
    SelectWindowFont(screen, 0);
    ReleaseDC(NULL, screen);
    TaskLayout layout =
        ComputeTaskLayout(state, contentWidth, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
    state->visibleRows = layout.visibleRows;
    MoveWindow(window, layout.left, layout.top, layout.width, layout.height, TRUE);
}

static void DrawTextIn(HDC dc, const WCHAR* text, int left, int top, int right, int bottom) {
    RECT box = {left, top, right, bottom};
    DrawTextW(dc, text, -1, &box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
}

// The width goes back through the pointer because TrackPen later uses the battery cell's to tell
// the two cells apart. With margin 4 and an icon of 16, a text 40 pixels wide gives 2 + 8 + 16 +
// 40 = 66.
static void DrawHeaderCell(HDC dc, const TaskWindowState* state, int left, int top, int bottom, HICON icon,
                           const WCHAR* text, bool selected, int* width) {
    int margin = state->margin;
    *width = margin / 2 + 2 * margin + state->iconSize + TextWidth(dc, text);
    RECT cell = {left, top + 1, left + *width, bottom - 1};
    if (selected) {
        FillRect(dc, &cell, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, COLOR_HIGHLIGHTTEXT);
    } else {
        SetTextColor(dc, COLOR_CAPTIONTEXT);
    }
    if (icon != NULL)
        DrawIconEx(dc, cell.left + margin / 2, cell.top + margin / 2 - 2, icon, state->iconSize, state->iconSize, 0,
                   NULL, DI_NORMAL);
    DrawTextIn(dc, text, cell.left + margin / 2 + margin + state->iconSize, cell.top, cell.right, cell.bottom);
    if (selected) DrawFocusRect(dc, &cell);
}

static void DrawHeader(HDC dc, TaskWindowState* state, const RECT* inset) {
    RECT band = {inset->left, inset->top, inset->right, inset->top + HeaderHeight(state)};
    FillRect(dc, &band, GetSysColorBrush(COLOR_GRADIENTACTIVECAPTION));
    int left = state->margin / 2 + 2;
    DrawHeaderCell(dc, state, left, band.top, band.bottom, state->batteryIcon, state->batteryText,
                   state->selection == SELECT_BATTERY, &state->batteryCellWidth);
    // Placed by the battery cell's width, which the call before has just stored, so the two calls
    // cannot be swapped.
    DrawHeaderCell(dc, state, left + state->batteryCellWidth, band.top, band.bottom, state->memoryIcon,
                   state->memoryText, state->selection == SELECT_MEMORY, &state->memoryCellWidth);
}

static void DrawRow(HDC dc, const TaskWindowState* state, int index, const RECT* row) {
    const TaskListEntry* entry = &state->entries[index];
    bool selected = index == state->selection;
    FillRect(dc, row, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_MENU));
    SetTextColor(dc, selected ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT);
    int margin = state->margin, icon = state->iconSize;
    if (state->mode == TaskModeMenu) {
        DrawTextIn(dc, entry->title, row->left + margin, row->top, row->right - margin, row->bottom);
    } else {
        if (entry->icon != NULL)
            DrawIconEx(dc, row->left + margin, row->top + margin, entry->icon, icon, icon, 0, NULL, DI_NORMAL);
        // The icon marks the strip where a pen release closes the application. The title's box
        // ends one margin before that place whether or not the icon is drawn, so a long title is
        // cut off there.
        if (entry->closable && state->closeIcon != NULL)
            DrawIconEx(dc, row->right - margin - icon, row->top + margin, state->closeIcon, icon, icon, 0, NULL,
                       DI_NORMAL);
        DrawTextIn(dc, entry->title, row->left + 2 * margin + icon, row->top, row->right - 2 * margin - icon,
                   row->bottom);
    }
    if (selected) DrawFocusRect(dc, row);
}

// An arrow turns inactive when its direction has no more rows. With 12 rows of which 9 show, that
// is the up arrow at firstVisible 0 and the down arrow at 3, since 3 + 9 reaches 12.
static void DrawArrows(HDC dc, const TaskWindowState* state, const RECT* client) {
    RECT up = {client->left, HeaderHeight(state), client->right, HeaderHeight(state) + state->arrowHeight};
    UINT upState = DFCS_SCROLLUP | (state->firstVisible == 0 ? DFCS_INACTIVE : 0);
    DrawFrameControl(dc, &up, DFC_SCROLL, upState);
    RECT down = {client->left, client->bottom - state->arrowHeight - 1, client->right, client->bottom};
    bool nothingBelow = state->firstVisible + state->visibleRows >= state->count;
    DrawFrameControl(dc, &down, DFC_SCROLL, DFCS_SCROLLDOWN | (nothingBelow ? DFCS_INACTIVE : 0));
}

static void DrawTaskWindow(HDC dc, const RECT* client) {
    TaskWindowState* state = TaskWindows();
    // A one-pixel frame; the bands fill the rest.
    HGDIOBJ brush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, client->left, client->top, client->right, client->bottom);
    SelectObject(dc, brush);
    RECT inset = {client->left + 1, client->top + 1, client->right - 1, client->bottom - 1};
    SetBkMode(dc, TRANSPARENT);
    DrawHeader(dc, state, &inset);
    SelectWindowFont(dc, ROW_FONT_STYLE);
    int top = inset.top + ListTop(state);
    for (int i = 0; i < state->visibleRows && state->firstVisible + i < state->count; ++i) {
        RECT row = {inset.left, top + i * state->rowHeight, inset.right, top + (i + 1) * state->rowHeight};
        DrawRow(dc, state, state->firstVisible + i, &row);
    }
    // The row font must leave the device context before painting ends, or the slot would still
    // hold a font displaced from a context that is gone.
    SelectWindowFont(dc, 0);
    if (ListScrolls(state)) DrawArrows(dc, state, client);
}

static void ClientSize(HWND window, int* width, int* height) {
    RECT client;
    GetClientRect(window, &client);
    *width = client.right - client.left;
    *height = client.bottom - client.top;
}

// Ticks come every 100 ms. A timeout of 30 reaches 0 after 30 ticks and the next one activates the
// selection, about 3.1 seconds after it was last set. Nothing counts down while the pen is
// captured, and the action menu waits without limit.
static void OnTimer(TaskWindowState* state) {
    if (GetCapture() != NULL) {
        // The pen rests on the window: an arrow strip under it goes on scrolling.
        if (TrackPen(state)) Repaint(state);
        return;
    }
    if (state->mode != TaskModeTasks) return;
    if (state->timeout > 0) --state->timeout;
    else if (state->timeout == 0) EndLoop(state, TaskResultActivate);
}

static void OnPenDown(HWND window, TaskWindowState* state, LPARAM lParam) {
    // LOWORD and HIWORD are unsigned; the cast to short keeps positions left of or above the
    // window negative while the pen is captured. A low word of 0xFFFB becomes -5 instead of 65531.
    state->penX = static_cast<short>(LOWORD(lParam));
    state->penY = static_cast<short>(HIWORD(lParam));
    int width = 0, height = 0;
    ClientSize(window, &width, &height);
    // An arrow tap returns before SetCapture, so OnPenUp finds no capture and chooses nothing.
    if (PenDownOnArrow(state, height)) {
        Repaint(state);
        state->timeout = TASK_TIMEOUT_TICKS;
        return;
    }
    if (TrackPen(state)) Repaint(state);
    SetCapture(window);
    // Minus one matches neither countdown branch of OnTimer, so the timeout rests until it is set
    // again.
    state->timeout = TIMEOUT_PEN_DOWN;
}

static void OnPenMove(TaskWindowState* state, LPARAM lParam) {
    if (GetCapture() == NULL) return;
    state->penX = static_cast<short>(LOWORD(lParam));
    state->penY = static_cast<short>(HIWORD(lParam));
    if (TrackPen(state)) Repaint(state);
}

static void OnPenUp(HWND window, TaskWindowState* state, LPARAM lParam) {
    state->penX = static_cast<short>(LOWORD(lParam));
    state->penY = static_cast<short>(HIWORD(lParam));
    state->timeout = TASK_TIMEOUT_TICKS;
    if (GetCapture() == NULL) return;
    ReleaseCapture();
    // The selection must first follow the pen to where it was lifted, since PenReleaseResult looks
    // up whether the selected row can be closed.
    if (TrackPen(state)) Repaint(state);
    int width = 0, height = 0;
    ClientSize(window, &width, &height);
    TaskResult result = PenReleaseResult(state, width, height);
    if (result != TaskResultNone) EndLoop(state, result);
}

static LRESULT CALLBACK TaskWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    TaskWindowState* state = TaskWindows();
    switch (message) {
        case WM_CREATE:
            state->window = window;
            // LayOut stores visibleRows, which EnsureSelectionVisible below needs to scroll to the
            // starting row.
            LayOut(window, state);
            SetTimer(window, TASK_WINDOW_TIMER_ID, TASK_WINDOW_TIMER_MS, NULL);
            EnsureSelectionVisible(state);
            return 0;
        case WM_PAINT:
            PaintOffScreen(window, DrawTaskWindow);
            return 0;
        case WM_TIMER:
            if (wParam == TASK_WINDOW_TIMER_ID) OnTimer(state);
            return 0;
        case WM_LBUTTONDOWN:
            OnPenDown(window, state, lParam);
            return 0;
        case WM_MOUSEMOVE:
            OnPenMove(state, lParam);
            return 0;
        case WM_LBUTTONUP:
            OnPenUp(window, state, lParam);
            return 0;
        case WM_COMMAND:
            if (LOWORD(wParam) == IDOK) EndLoop(state, TaskResultActivate);
            else if (LOWORD(wParam) == IDCANCEL) EndLoop(state, TaskResultNone);
            return 0;
        case WM_ACTIVATE:
            // Another window became active: the window goes without a choice.
            // Hiding it after a choice deactivates it too, which must not undo the choice.
            if (LOWORD(wParam) == WA_INACTIVE && state->open) EndLoop(state, TaskResultNone);
            return 0;
        case WM_DESTROY:
            KillTimer(window, TASK_WINDOW_TIMER_ID);
            state->open = false;
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

static bool IsNavigationKey(WPARAM key) {
    return key == VK_RETURN || key == VK_ESCAPE || key == VK_LEFT || key == VK_UP || key == VK_RIGHT ||
           key == VK_DOWN;
}

static void OnNavigationKey(TaskWindowState* state, WPARAM key) {
    switch (key) {
        case VK_RETURN:
        case VK_LEFT:
            EndLoop(state, TaskResultActivate);
            break;
        case VK_ESCAPE:
            EndLoop(state, TaskResultNone);
            break;
        case VK_UP:
            MoveSelectionUp(state);
            Repaint(state);
            break;
        case VK_DOWN:
            MoveSelectionDown(state);
            Repaint(state);
            break;
        // Right backs out of the menu, but in the task list it closes the selected application.
        // Header cells have negative selections, so that test must come before entries is indexed.
        case VK_RIGHT:
            if (state->mode == TaskModeMenu) EndLoop(state, TaskResultNone);
            else if (state->selection >= 0 && state->entries[state->selection].closable)
                EndLoop(state, TaskResultClose);
            break;
    }
}

// A key press or release in this window restarts the timeout, whichever key it is, but only
// navigation keys are swallowed. Their releases are swallowed without acting, so that letting go
// of a key does not move the selection again.
static bool FilterTaskWindowKeys(const MSG* message) {
    TaskWindowState* state = TaskWindows();
    if (message->hwnd != state->window || state->window == NULL) return false;
    if (message->message != WM_KEYDOWN && message->message != WM_KEYUP) return false;
    state->timeout = TASK_TIMEOUT_TICKS;
    if (!IsNavigationKey(message->wParam)) return false;
    if (message->message == WM_KEYDOWN) OnNavigationKey(state, message->wParam);
    return true;
}

static HICON LoadSizedIcon(HINSTANCE instance, int id, int size) {
    return static_cast<HICON>(LoadImageW(instance, MAKEINTRESOURCEW(id), IMAGE_ICON, size, size, 0));
}

static void PrepareWindow(HINSTANCE instance, TaskWindowState* state) {
    ComposeBatteryText(state->batteryText, HEADER_TEXT_CHARS);
    ComposeMemoryText(state->memoryText, HEADER_TEXT_CHARS);
    bool high = IsHighResScreen();
    state->instance = instance;
    state->firstVisible = 0;
    // Provisional: LayOut puts in the number of rows that fit, and in the menu it replaces
    // rowHeight as well.
    state->visibleRows = state->count;
    state->margin = high ? 8 : 4;
    // A row is the icon with a margin above and below: 16 + 2 * 4 = 24, or 32 + 2 * 8 = 48.
    state->rowHeight = high ? 48 : 24;
    state->iconSize = high ? 32 : 16;
    state->arrowHeight = state->rowHeight / 2;
    state->result = TaskResultNone;
    state->timeout = TASK_TIMEOUT_TICKS;
    state->batteryCellWidth = 0;
    state->memoryCellWidth = 0;
    state->closeIcon = LoadSizedIcon(instance, IDI_TASK_CLOSE, state->iconSize);
    state->memoryIcon = LoadSizedIcon(instance, IDI_MEMORY, state->iconSize);
    state->batteryIcon = LoadSizedIcon(instance, IDI_BATTERY, state->iconSize);
}

static void ReleaseHeaderIcons(TaskWindowState* state) {
    // These icons were loaded without LR_SHARED, so they have to be destroyed here; a load that
    // failed left NULL and is skipped.
    HICON* icons[3] = {&state->closeIcon, &state->memoryIcon, &state->batteryIcon};
    for (int i = 0; i < 3; ++i) {
        if (*icons[i] != NULL) DestroyIcon(*icons[i]);
        *icons[i] = NULL;
    }
}

// A header cell chosen opens its own window, after this one is gone and the
// service's busy flag is clear.
static void OpenChosenHeaderWindow(TaskWindowState* state) {
    if (state->result != TaskResultActivate || state->selection >= 0) return;
    HWND service = FindWindowW(SERVICE_WINDOW_CLASS, SERVICE_WINDOW_TITLE);
    if (service != NULL)
        PostMessageW(service, state->selection == SELECT_BATTERY ? WM_BTN_UPTIME : WM_BTN_MEMORY, 0, 0);
    state->result = TaskResultNone;
}

void RunTaskWindow(HINSTANCE instance) {
    TaskWindowState* state = TaskWindows();
    PrepareWindow(instance, state);
    // Set before the window opens: if it loses activation while being shown, WM_ACTIVATE clears
    // open, and setting it afterwards would undo that.
    state->open = true;
    HWND window = OpenToolWindow(instance, &kTaskWindowClass);
    if (window != NULL) {
        state->window = window;
        SetFocus(window);
        RunToolWindowLoop(&state->open, FilterTaskWindowKeys);
    }
    CloseToolWindow(instance, &kTaskWindowClass, window);
    state->window = NULL;
    state->open = false;
    ReleaseHeaderIcons(state);
    OpenChosenHeaderWindow(state);
}

void RefreshTaskWindow() { Repaint(TaskWindows()); }

/*
 * Measures the rows' texts and turns them into the window's detail level, columns, size and place.
 * LayoutMemoryWindow gathers fonts, widths and screen metrics, ComputeMemoryLayout works on those
 * numbers alone, and the result goes into the shared state that painting reads. The row heights
 * must be in the state before the computation, which takes them from there.
 */
#include "service/windows/MemoryWindowLayout.h"

#include <string.h>

enum { EXTRA_WIDTH_PX = 20, EXTRA_HEIGHT_PX = 14, BELOW_CAPTION_PX = 3 };

// A figure row must therefore never get an empty value, or it would be measured and drawn as a
// title.
bool IsTitleRow(const MemoryRow* row) { return row->value[0] == 0; }

int TitleIconRoomPixels(bool highRes) { return highRes ? 40 : 20; }

static int Larger(int a, int b) { return a > b ? a : b; }

static MemoryLayout LayoutAtLevel(const MemoryWindowState* state, const MemoryRowWidths* widths,
                                  const MemoryScreen* screen, bool highRes, int level) {
    MemoryLayout layout;
    memset(&layout, 0, sizeof(layout));
    layout.level = level;
    int titleWidth = 0, contentHeight = 0;
    for (int i = 0; i < state->count; ++i) {
        const MemoryRow* row = &state->rows[i];
        // A row above the level counts neither in height nor in width, so a lower level can narrow
        // the columns too.
        if (row->level > level) continue;
        if (IsTitleRow(row)) {
            contentHeight += state->titleRowHeight;
            titleWidth = Larger(titleWidth, widths->title[i]);
        } else {
            contentHeight += state->valueRowHeight;
            layout.labelColumnWidth = Larger(layout.labelColumnWidth, widths->label[i]);
            layout.valueColumnWidth = Larger(layout.valueColumnWidth, widths->value[i]);
        }
    }
    // Half a character's room between a label and its figure, so that the widest do not touch.
    if (layout.valueColumnWidth > 0) layout.valueColumnWidth += state->fontPixels / 2;
    titleWidth += TitleIconRoomPixels(highRes);
    // A card's long name is cut at the screen's edge rather than pushing the
    // window off both sides.
    if (titleWidth > screen->width - EXTRA_WIDTH_PX) titleWidth = screen->width - EXTRA_WIDTH_PX;
    int columns = layout.labelColumnWidth + layout.valueColumnWidth;
    int contentWidth = columns;
    // With a label column of 40, a value column of 50 and a title of 120, the label column grows
    // by 15 to 55. Labels are right-aligned, so both columns move right and 15 pixels stay free on
    // either side.
    if (columns < titleWidth) {
        // The figures stand in the middle under a wider title.
        layout.labelColumnWidth += (titleWidth - columns) / 2;
        contentWidth = titleWidth;
    }
    layout.width = contentWidth + EXTRA_WIDTH_PX;
    layout.height = contentHeight + EXTRA_HEIGHT_PX;
    layout.left = (screen->width - layout.width) / 2;
    layout.top = (screen->height - layout.height) / 2;
    // On a screen 320 high with a caption of 26, a window 290 high would be centred at 15 and is
    // moved down to 29. Its bottom is then 319, and FitsScreen judges this moved place.
    if (layout.top < screen->captionHeight + BELOW_CAPTION_PX) layout.top = screen->captionHeight + BELOW_CAPTION_PX;
    return layout;
}

// Below the task bar and above the menu bar, so that no figure is hidden or cut off.
static bool FitsScreen(const MemoryLayout* layout, const MemoryScreen* screen) {
    return layout->top + layout->height <= screen->height - screen->menuHeight;
}

MemoryLayout ComputeMemoryLayout(const MemoryWindowState* state, const MemoryRowWidths* widths,
                                 const MemoryScreen* screen, bool highRes) {
    // Each layout starts again from full detail, so rows hidden on a low screen return when there
    // is room.
    int level = LEVEL_USED;
    MemoryLayout layout = LayoutAtLevel(state, widths, screen, highRes, level);
    while (level > LEVEL_FREE && !FitsScreen(&layout, screen)) {
        --level;
        layout = LayoutAtLevel(state, widths, screen, highRes, level);
    }
    return layout;
}

// Leaves its font selected in dc; LayoutMemoryWindow restores the former one after the last
// measurement.
static int LineHeight(HDC dc, int style) {
    SelectMemoryFont(dc, style);
    return MeasureLine(dc, L"Qq").cy;
}

// Each text is measured once, in the font that draws it, whatever the level.
static void MeasureRows(HDC dc, const MemoryWindowState* state, MemoryRowWidths* widths) {
    memset(widths, 0, sizeof(*widths));
    // Going style by style takes three font selections however many rows there are.
    SelectMemoryFont(dc, MEMORY_TITLE_STYLE);
    for (int i = 0; i < state->count; ++i)
        if (IsTitleRow(&state->rows[i])) widths->title[i] = MeasureLine(dc, state->rows[i].label).cx;
    SelectMemoryFont(dc, MEMORY_LABEL_STYLE);
    for (int i = 0; i < state->count; ++i)
        if (!IsTitleRow(&state->rows[i])) widths->label[i] = MeasureLine(dc, state->rows[i].label).cx;
    SelectMemoryFont(dc, MEMORY_FIGURE_STYLE);
    for (int i = 0; i < state->count; ++i)
        if (!IsTitleRow(&state->rows[i])) widths->value[i] = MeasureLine(dc, state->rows[i].value).cx;
}

bool LayoutMemoryWindow() {
    MemoryWindowState* state = MemoryWindow();
    // Set first, because SelectMemoryFont takes the size of all the measuring below from it.
    state->fontPixels = UiFontPixels(MEMORY_DEFAULT_FONT_PX);
    HDC screenDc = GetDC(NULL);
    state->valueRowHeight = LineHeight(screenDc, MEMORY_FIGURE_STYLE);
    state->titleRowHeight = Larger(MemoryIconPixels(), LineHeight(screenDc, MEMORY_TITLE_STYLE));
    MemoryRowWidths widths;
    MeasureRows(screenDc, state, &widths);
    SelectMemoryFont(screenDc, 0);
    ReleaseDC(NULL, screenDc);
    MemoryScreen screen = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                           GetSystemMetrics(SM_CYCAPTION), GetSystemMetrics(SM_CYMENU)};
    MemoryLayout layout = ComputeMemoryLayout(state, &widths, &screen, IsHighResScreen());
    state->level = layout.level;
    state->labelColumnWidth = layout.labelColumnWidth;
    state->valueColumnWidth = layout.valueColumnWidth;
    // Stored for ScreenTurned, so that one turn of the screen causes one new layout.
    state->screenWidth = screen.width;
    state->screenHeight = screen.height;
    // Without a window the state still holds the new layout; only the placing is left out.
    if (state->window == NULL) return false;
    return PlaceWindow(state->window, layout.left, layout.top, layout.width, layout.height);
}

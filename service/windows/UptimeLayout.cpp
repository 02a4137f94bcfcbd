/*
 * Works out how large the uptime window must be for its lines and where it goes on the screen.
 * LayoutUptimeWindow measures the lines at the current font size, passes the measures to the pure
 * arithmetic of ComputeUptimeLayout and repeats with a smaller font while the result does not fit.
 * The final measures and columns go into the shared window state, and only then is the window
 * moved.
 */
#include "service/windows/UptimeLayout.h"

#include "config/LanguageFile.h"
#include "service/windows/UptimeWindow.h"

enum {
    DEFAULT_FONT_PX = 11,
    // Below this a line is no longer readable: the window keeps it even when
    // the lines do not fit the screen.
    SMALLEST_FONT_PX = 8,
    MARGIN_PX = 10,
    FRAME_TOP_PX = 7,
    SEPARATOR_PX = 5,
    ICON_PX = 16,
    HIGH_ICON_PX = 32,
    TITLE_ROOM_PX = 20,
    HIGH_TITLE_ROOM_PX = 40,
    BUTTON_ROOM_PERCENT = 120,
    BELOW_CAPTION_PX = 4,
    STR_RESET_BUTTON = 729
};

// With a line height of 12, label 80, value 60 and title 150 wide on a low resolution screen, the
// gap is 3 and the columns are 84 and 61. Their sum of 145 is less than the title's 170, so the
// label column grows by 12 to 96. The window becomes 190 wide, which on a 240 pixel screen puts
// its left edge at 25.
UptimeLayout ComputeUptimeLayout(const UptimeMeasures* measures, const UptimeScreen* screen) {
    UptimeLayout layout;
    // A quarter of a line's height (about half a character) between a label
    // and its value, so that they do not read as one word; the label column
    // ends that much before the values begin.
    layout.gap = measures->valueLineHeight / 4;
    layout.labelColumn = measures->labelWidth + 1 + layout.gap;
    layout.valueColumn = measures->valueWidth + 1;
    int titleWidth = measures->titleWidth + (screen->high ? HIGH_TITLE_ROOM_PX : TITLE_ROOM_PX);
    int columns = layout.labelColumn + layout.valueColumn;
    int contentWidth = columns;
    // Half of the surplus goes before the values, which keeps the two columns centred under a
    // wider title.
    if (columns < titleWidth) {
        layout.labelColumn += (titleWidth - columns) / 2;
        contentWidth = titleWidth;
    }
    int buttonWidth = measures->buttonTextWidth * BUTTON_ROOM_PERCENT / 100;
    // The content is at least as wide as the button with a margin on both sides.
    if (contentWidth < buttonWidth + 2 * MARGIN_PX) contentWidth = buttonWidth + 2 * MARGIN_PX;
    int lineHeight = measures->valueLineHeight;
    layout.width = contentWidth + 2 * MARGIN_PX;
    layout.height = measures->linesHeight + 2 * (lineHeight + FRAME_TOP_PX);
    layout.left = (screen->width - layout.width) / 2;
    layout.top = (screen->height - layout.height) / 2;
    // Centring alone could cover the caption bar: with a height of 300 on a 320 pixel screen and a
    // caption of 26, the top moves from 10 to 30.
    if (layout.top < screen->captionHeight + BELOW_CAPTION_PX) layout.top = screen->captionHeight + BELOW_CAPTION_PX;
    int buttonBottom = measures->linesHeight + 2 * lineHeight + FRAME_TOP_PX;
    // The button is one and a half lines high, centred on the content, and ends one frame height
    // above the window's lower edge.
    RECT button = {contentWidth / 2 - buttonWidth / 2 + MARGIN_PX, buttonBottom - lineHeight * 3 / 2,
                   contentWidth / 2 + buttonWidth / 2 + MARGIN_PX, buttonBottom};
    layout.button = button;
    // The whole window within the screen's width, frame included.
    layout.fits = layout.height <= screen->height - 2 * screen->captionHeight && layout.width <= screen->width;
    return layout;
}

static void Widen(int* widest, int width) {
    if (width > *widest) *widest = width;
}

// One pass over the lines per font style, so that each style's font is made once.
static UptimeMeasures MeasureLines(HDC dc, const UptimeLines* lines, bool high) {
    UptimeMeasures measures = {0, 0, 0, 0, 0, 0, 0};
    SelectUptimeFont(dc, UPTIME_VALUE_STYLE);
    measures.valueLineHeight = MeasureLine(dc, L"Qq").cy;
    for (int i = 0; i < lines->count; ++i)
        if (KindOfLine(&lines->lines[i]) == UPTIME_VALUE_LINE) Widen(&measures.valueWidth, MeasureLine(dc, lines->lines[i].value).cx);
    // The button's text is measured in the title style, so it shares this pass.
    SelectUptimeFont(dc, UPTIME_TITLE_STYLE);
    // A title line is never lower than its icon, even when the font is smaller.
    measures.titleLineHeight = high ? HIGH_ICON_PX : ICON_PX;
    Widen(&measures.titleLineHeight, MeasureLine(dc, L"Qq").cy);
    measures.buttonTextWidth = MeasureLine(dc, GetString(STR_RESET_BUTTON)).cx;
    for (int i = 0; i < lines->count; ++i)
        if (KindOfLine(&lines->lines[i]) == UPTIME_TITLE_LINE) Widen(&measures.titleWidth, MeasureLine(dc, lines->lines[i].label).cx);
    // This pass comes last because it adds up the heights, which need the value and title line
    // heights found above.
    SelectUptimeFont(dc, UPTIME_LABEL_STYLE);
    for (int i = 0; i < lines->count; ++i) {
        const UptimeLine* line = &lines->lines[i];
        UptimeLineKind kind = KindOfLine(line);
        if (kind == UPTIME_VALUE_LINE) Widen(&measures.labelWidth, MeasureLine(dc, line->label).cx);
        measures.linesHeight += kind == UPTIME_SEPARATOR   ? SEPARATOR_PX
                                : kind == UPTIME_TITLE_LINE ? measures.titleLineHeight
                                                            : measures.valueLineHeight;
    }
    SelectUptimeFont(dc, 0);
    return measures;
}

bool LayoutUptimeWindow() {
    UptimeWindowState* state = UptimeWindow();
    UptimeScreen screen = {GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN),
                           GetSystemMetrics(SM_CYCAPTION), IsHighResScreen()};
    HDC dc = GetDC(NULL);
    UptimeMeasures measures;
    UptimeLayout layout;
    state->fontPixels = UiFontPixels(DEFAULT_FONT_PX);
    for (;;) {
        measures = MeasureLines(dc, &state->lines, screen.high);
        layout = ComputeUptimeLayout(&measures, &screen);
        // Starting from 11 pixels there are at most four rounds: 11, 10, 9 and 8. A size already
        // at or below the smallest is measured once and kept.
        if (layout.fits || state->fontPixels <= SMALLEST_FONT_PX) break;
        --state->fontPixels;
    }
    ReleaseDC(NULL, dc);
    // Stored before the window is placed, because MoveWindow can send size and paint messages to
    // the window at once.
    state->valueLineHeight = measures.valueLineHeight;
    state->titleLineHeight = measures.titleLineHeight;
    state->labelColumn = layout.labelColumn;
    state->valueColumn = layout.valueColumn;
    state->gap = layout.gap;
    state->button = layout.button;
    return PlaceWindow(state->window, layout.left, layout.top, layout.width, layout.height);
}

/*
 * Draws the uptime window from the shared window state, using the lines, column widths and line
 * heights found there and changing none of them. DrawUptimeWindow goes over the lines once per
 * font style, and each pass draws just the parts that belong to its style. The button comes last
 * and uses the title font still selected from the final pass.
 */
#include "service/windows/UptimeWindow.h"

#include "config/LanguageFile.h"

enum { MARGIN_PX = 10, FRAME_TOP_PX = 7, SEPARATOR_PX = 5, SEPARATOR_DROP_PX = 3, STR_RESET_BUTTON = 729 };

static int HeightOf(const UptimeWindowState* state, UptimeLineKind kind) {
    if (kind == UPTIME_SEPARATOR) return SEPARATOR_PX;
    return kind == UPTIME_TITLE_LINE ? state->titleLineHeight : state->valueLineHeight;
}

static void DrawIn(HDC dc, const WCHAR* text, int left, int top, int right, int bottom, UINT align) {
    RECT box = {left, top, right, bottom};
    // DT_NOPREFIX shows an ampersand as it is instead of underlining the next letter, and
    // DT_VCENTER takes effect only together with DT_SINGLELINE.
    DrawTextW(dc, text, -1, &box, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | align);
}

// The parts of every line drawn in one font style, so that each font is made
// once per picture: style 1 the labels of value lines, 2 their values, 3 the
// titles; the separators go with the labels.
static void DrawLinesInStyle(HDC dc, const UptimeWindowState* state, int style, int width) {
    int top = FRAME_TOP_PX;
    int valueLeft = state->labelColumn + MARGIN_PX + 1;
    for (int i = 0; i < state->lines.count; ++i) {
        const UptimeLine* line = &state->lines.lines[i];
        UptimeLineKind kind = KindOfLine(line);
        int bottom = top + HeightOf(state, kind);
        if (kind == UPTIME_SEPARATOR && style == UPTIME_LABEL_STYLE) {
            RECT rule = {MARGIN_PX, top + SEPARATOR_DROP_PX, width - MARGIN_PX, top + SEPARATOR_DROP_PX + 1};
            FillRect(dc, &rule, GetSysColorBrush(COLOR_BTNFACE));
        } else if (kind == UPTIME_TITLE_LINE && style == UPTIME_TITLE_STYLE) {
            DrawIn(dc, line->label, MARGIN_PX, top, width - MARGIN_PX, bottom, DT_LEFT);
        } else if (kind == UPTIME_VALUE_LINE && style == UPTIME_LABEL_STYLE) {
            // With a label column of 80 and a gap of 4 the labels end at 80 - 4 + 10 - 1 = 85,
            // while the values start at 80 + 10 + 1 = 91.
            DrawIn(dc, line->label, MARGIN_PX, top, state->labelColumn - state->gap + MARGIN_PX - 1, bottom, DT_RIGHT);
        } else if (kind == UPTIME_VALUE_LINE && style == UPTIME_VALUE_STYLE) {
            DrawIn(dc, line->value, valueLeft, top, valueLeft + state->valueColumn - 1, bottom, DT_LEFT);
        }
        // Advances past lines this pass did not draw as well, which keeps the passes aligned: a
        // title of 20, a separator of 5 and a value line of 18 start at 7, 27 and 32 in each pass.
        top = bottom;
    }
}

static void DrawResetButton(HDC dc, const UptimeWindowState* state) {
    // A copy, because DrawFrameControl takes a pointer it may write through and the state is const
    // here.
    RECT button = state->button;
    DrawFrameControl(dc, &button, DFC_BUTTON, DFCS_BUTTONPUSH | (state->pressed ? DFCS_PUSHED : 0));
    SetTextColor(dc, state->pressed ? COLOR_HIGHLIGHTTEXT : COLOR_BTNTEXT);
    DrawIn(dc, GetString(STR_RESET_BUTTON), button.left, button.top, button.right, button.bottom, DT_CENTER);
}

void DrawUptimeWindow(HDC dc, const RECT* client) {
    const UptimeWindowState* state = UptimeWindow();
    int width = client->right - client->left;
    DrawToolWindowFrame(dc, client);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, COLOR_WINDOWTEXT);
    SelectUptimeFont(dc, UPTIME_LABEL_STYLE);
    DrawLinesInStyle(dc, state, UPTIME_LABEL_STYLE, width);
    SelectUptimeFont(dc, UPTIME_VALUE_STYLE);
    DrawLinesInStyle(dc, state, UPTIME_VALUE_STYLE, width);
    SelectUptimeFont(dc, UPTIME_TITLE_STYLE);
    DrawLinesInStyle(dc, state, UPTIME_TITLE_STYLE, width);
    DrawResetButton(dc, state);
    // Puts the DC's own font back and deletes the last one made; without it the slot would still
    // hold a font displaced from this DC when the next picture is drawn.
    SelectUptimeFont(dc, 0);
}

/*
 * Supplies fonts derived from the system font and measures text with them. A FontSlot remembers
 * the font that SelectSlotFont displaced from a DC, so calls for one slot must stay on the same DC
 * until a size of 0 restores it.
 */
#include "service/windows/ToolWindow.h"

#include <string.h>

enum { BOLD_WEIGHT = 700 };

LOGFONTW SystemLogFont() {
    LOGFONTW font;
    memset(&font, 0, sizeof(font));
    GetObjectW(GetStockObject(SYSTEM_FONT), sizeof(font), &font);
    return font;
}

int SystemFontPixels() {
    LOGFONTW font = SystemLogFont();
    return font.lfHeight < 0 ? -font.lfHeight : font.lfHeight;
}

void SelectSlotFont(FontSlot* slot, HDC dc, int pixelSize, bool bold) {
    if (slot->displaced != NULL) {
        HGDIOBJ windowFont = SelectObject(dc, slot->displaced);
        // The created font is deleted only once it is out of the DC, as a selected font must not
        // be deleted.
        if (windowFont != NULL) DeleteObject(windowFont);
        slot->displaced = NULL;
    }
    if (pixelSize <= 0) return;
    LOGFONTW font = SystemLogFont();
    font.lfHeight = -pixelSize;
    if (bold) font.lfWeight = BOLD_WEIGHT;
    HFONT created = CreateFontIndirectW(&font);
    if (created == NULL) return;
    slot->displaced = static_cast<HFONT>(SelectObject(dc, created));
    // A DC that refused the font leaves nothing to restore: the font goes now.
    if (slot->displaced == NULL) DeleteObject(created);
}

SIZE MeasureLine(HDC dc, const WCHAR* text) {
    RECT box = {0, 0, 0, 0};
    DrawTextW(dc, text, -1, &box, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    SIZE size = {box.right - box.left, box.bottom - box.top};
    return size;
}

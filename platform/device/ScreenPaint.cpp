/*
 * Draws soft-key bars and text pages through GDI in system colours, with fixed lengths passed
 * through Scaled first. Painting goes from back to front: FillSystem lays a background, then
 * DrawLine puts text over it without clearing anything, so the order of calls matters.
 * SoftKeyPlace divides the bar for the painting code, so a hit test based on it agrees with the
 * picture. The text colour and background mode stay changed in the device context.
 */
#include "device/ScreenPaint.h"

#include <algorithm>

#include "device/Locales.h"

#include "device/DeviceInfo.h"
#include "sim/Device.h"

namespace sim::device {

// Whole-number division rounds down: at 131 dots per inch 6 becomes 786 / 96 = 8, and below 96 a
// length of 1 becomes 0.
int Scaled(int pixels96) { return pixels96 * Dpi(Dev()) / 96; }

void FillSystem(HDC dc, const RECT& rect, int colorIndex) {
    // FillRect takes a system colour index plus one in place of a brush; the one keeps index 0
    // from being a null handle, and there is no brush to delete.
    FillRect(dc, &rect, reinterpret_cast<HBRUSH>(static_cast<uintptr_t>(colorIndex + 1)));
}

void DrawLine(HDC dc, const RECT& box, const std::wstring& text, int colorIndex, UINT format, bool bold) {
    HFONT font = nullptr;
    HGDIOBJ previous = nullptr;
    if (bold) {
        LOGFONTW logical;
        GetObjectW(GetStockObject(SYSTEM_FONT), sizeof logical, &logical);
        logical.lfWeight = FW_BOLD;
        font = CreateFontIndirectW(&logical);
        previous = SelectObject(dc, font);
    }
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, GetSysColor(colorIndex));
    RECT area = box;
    // DT_VCENTER works only with DT_SINGLELINE, so that is added here for the callers; DT_NOPREFIX
    // keeps an '&' in the text from becoming an underline.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
              format | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (font != nullptr) {
        // A font must not be deleted while it is selected, so the earlier one goes back first.
        SelectObject(dc, previous);
        DeleteObject(font);
    }
}

int LineHeight(HDC dc) {
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    return metrics.tmHeight + Scaled(6);
}

// The button is as wide as the bar is high: for a bar from 0 to 240 and 26 high, middle is 120 and
// half 13, giving 0 to 107, 107 to 133 and 133 to 240. Without it half is 0 and the two keys meet
// at 120.
RECT SoftKeyPlace(const RECT& bar, SoftKeyPart part, bool inputPanelButton) {
    int middle = (bar.left + bar.right) / 2;
    int half = inputPanelButton ? (bar.bottom - bar.top) / 2 : 0;
    switch (part) {
        case SoftKeyPart::Left:
            return RECT{bar.left, bar.top, middle - half, bar.bottom};
        case SoftKeyPart::Right:
            return RECT{middle + half, bar.top, bar.right, bar.bottom};
        case SoftKeyPart::InputPanel:
            break;
    }
    return inputPanelButton ? RECT{middle - half, bar.top, middle + half, bar.bottom} : RECT{middle, bar.top, middle, bar.top};
}

namespace {

void PaintKey(HDC dc, const RECT& place, const SoftKey& key) {
    if (key.pressed) FillSystem(dc, place, COLOR_GRADIENTACTIVECAPTION);
    RECT box = {place.left + Scaled(4), place.top, place.right - Scaled(4), place.bottom};
    DrawLine(dc, box, key.text, key.enabled ? COLOR_CAPTIONTEXT : COLOR_INACTIVECAPTION, DT_CENTER | DT_VCENTER, true);
}

// The input panel's button: a keyboard, a frame with two rows of keys and a space bar.
void PaintKeyboard(HDC dc, const RECT& place) {
    int width = (place.right - place.left) * 2 / 3, height = (place.bottom - place.top) * 2 / 5;
    int left = (place.left + place.right - width) / 2, top = (place.top + place.bottom - height) / 2;
    int line = Scaled(1);
    RECT frame[] = {{left, top, left + width, top + line},
                    {left, top + height - line, left + width, top + height},
                    {left, top, left + line, top + height},
                    {left + width - line, top, left + width, top + height}};
    for (const RECT& side : frame) FillSystem(dc, side, COLOR_CAPTIONTEXT);
    // In a place 26 by 26 at 96 dots per inch the frame is 17 by 10, so key is 1 and gap 2, which
    // gives seven dots a row. The loop steps by gap, so gap must stay above zero.
    int key = std::max(line, height / 6), gap = std::max(line, (width - 2 * line) / 6);
    for (int row = 0; row < 2; ++row)
        for (int x = left + gap; x + key <= left + width - gap; x += gap) {
            int y = top + line + key + row * (key * 2);
            RECT dot = {x, y, x + key, y + key};
            FillSystem(dc, dot, COLOR_CAPTIONTEXT);
        }
    RECT space = {left + gap * 2, top + height - line - key * 2, left + width - gap * 2, top + height - line - key};
    FillSystem(dc, space, COLOR_CAPTIONTEXT);
}

}  // namespace

void PaintSoftKeys(HDC dc, const RECT& bar, const SoftKeyBar& keys) {
    FillSystem(dc, bar, COLOR_ACTIVECAPTION);
    PaintKey(dc, SoftKeyPlace(bar, SoftKeyPart::Left, keys.inputPanelButton), keys.left);
    PaintKey(dc, SoftKeyPlace(bar, SoftKeyPart::Right, keys.inputPanelButton), keys.right);
    if (keys.inputPanelButton) {
        PaintKeyboard(dc, SoftKeyPlace(bar, SoftKeyPart::InputPanel, true));
        return;
    }
    int middle = (bar.left + bar.right) / 2;
    RECT divider = {middle, bar.top + Scaled(4), middle + Scaled(1), bar.bottom - Scaled(4)};
    FillSystem(dc, divider, COLOR_INACTIVECAPTION);
}

void PaintSoftKeys(HDC dc, const RECT& bar, const std::wstring& left, const std::wstring& right) {
    SoftKeyBar keys;
    keys.left.text = left;
    keys.right.text = right;
    PaintSoftKeys(dc, bar, keys);
}

void PaintPage(HDC dc, const RECT& client, const std::wstring& title, const std::wstring* lines, int count) {
    int line = LineHeight(dc);
    int margin = Scaled(6);
    RECT band = {client.left, client.top, client.right, client.top + line + Scaled(2)};
    FillSystem(dc, band, COLOR_WINDOW);
    RECT titleBox = {band.left + margin, band.top, band.right - margin, band.bottom};
    DrawLine(dc, titleBox, title, COLOR_HIGHLIGHT, DT_LEFT | DT_VCENTER, true);
    RECT rule = {client.left, band.bottom, client.right, band.bottom + Scaled(1)};
    FillSystem(dc, rule, COLOR_BTNSHADOW);
    int y = rule.bottom + Scaled(4);
    // A line that starts above the bottom edge is drawn even if the edge cuts it; later ones are
    // skipped. Only the band and the rule are filled here, so the caller clears the area below.
    for (int i = 0; i < count && y < client.bottom; ++i, y += line) {
        RECT box = {client.left + margin, y, client.right - margin, y + line};
        DrawLine(dc, box, lines[i], COLOR_WINDOWTEXT, DT_LEFT | DT_VCENTER);
    }
}

// The shell writes the date as the device's locale does.
std::wstring LongDate(const SYSTEMTIME& time) { return LocaleLongDate(Dev(), time); }

std::wstring ClockText(const SYSTEMTIME& time) {
    WCHAR text[16];
    wsprintfW(text, L"%02d:%02d", time.wHour, time.wMinute);
    return text;
}

}  // namespace sim::device

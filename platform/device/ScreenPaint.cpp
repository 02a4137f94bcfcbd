#include "device/ScreenPaint.h"

#include "device/Locales.h"

#include "device/DeviceInfo.h"
#include "sim/Device.h"

namespace sim::device {

int Scaled(int pixels96) { return pixels96 * Dpi(Dev()) / 96; }

void FillSystem(HDC dc, const RECT& rect, int colorIndex) {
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
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area,
              format | DT_SINGLELINE | DT_NOPREFIX | DT_END_ELLIPSIS);
    if (font != nullptr) {
        SelectObject(dc, previous);
        DeleteObject(font);
    }
}

int LineHeight(HDC dc) {
    TEXTMETRICW metrics;
    GetTextMetricsW(dc, &metrics);
    return metrics.tmHeight + Scaled(6);
}

void PaintSoftKeys(HDC dc, const RECT& bar, const std::wstring& left, const std::wstring& right) {
    FillSystem(dc, bar, COLOR_ACTIVECAPTION);
    int middle = (bar.left + bar.right) / 2;
    RECT divider = {middle, bar.top + Scaled(4), middle + Scaled(1), bar.bottom - Scaled(4)};
    FillSystem(dc, divider, COLOR_INACTIVECAPTION);
    RECT leftBox = {bar.left + Scaled(4), bar.top, middle - Scaled(4), bar.bottom};
    RECT rightBox = {middle + Scaled(4), bar.top, bar.right - Scaled(4), bar.bottom};
    DrawLine(dc, leftBox, left, COLOR_CAPTIONTEXT, DT_CENTER | DT_VCENTER, true);
    DrawLine(dc, rightBox, right, COLOR_CAPTIONTEXT, DT_CENTER | DT_VCENTER, true);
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

// What an open pop-up menu looks like on the device: a white box with a
// one-pixel black frame, one row per item in the system font, the
// highlighted item in the selection's colours, greyed items in grey, check
// marks and radio dots in a column at the left, an arrow at the right of an
// item that opens a sub-menu, and separators as a thin grey line. Text after
// a tab (an accelerator's name) is set at the right. A Smartphone numbers the
// first ten items of each menu, 1 to 9 and 0, as the keys that choose them.
// A menu taller than the screen allows scrolls: a band with an arrow above
// and below its items. Sizes are those of a 96-dpi screen, scaled with the
// screen's dots per inch.
#include <algorithm>

#include "device/DeviceInfo.h"
#include "device/ScreenPaint.h"
#include "gdi/Marks.h"
#include "sim/Device.h"
#include "user/MenuState.h"

namespace sim::user {

namespace {

// Measures in whatever font is selected into `dc`, so a width is only right for drawing with that
// same font. Empty text is zero wide without asking GDI.
int TextWidth(HDC dc, const std::wstring& text) {
    if (text.empty()) return 0;
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

// The text before a tab and the text after it.
void SplitAtTab(const std::wstring& text, std::wstring* label, std::wstring* accelerator) {
    // Prefixes go before the split, so measuring and painting see the same characters and DrawText
    // can pass DT_NOPREFIX.
    std::wstring plain = WithoutPrefixes(text);
    // Only the first tab splits: "Open\tCtrl+O" gives "Open" and "Ctrl+O", and a second tab would
    // stay in the accelerator. Without a tab the whole text is the label.
    size_t tab = plain.find(L'\t');
    *label = plain.substr(0, tab);
    *accelerator = tab == std::wstring::npos ? std::wstring() : plain.substr(tab + 1);
}

int ItemHeight(const MenuMetrics& metrics, const MenuItem& item) {
    return item.Separator() ? metrics.separatorHeight : metrics.itemHeight;
}

// Counts the items before `index` that are no separators: the first gets 1, the tenth (number 9)
// gets 10 % 10 = 0, later ones -1. Counting starts at the menu's first item, not the first one
// shown, so scrolling doesn't renumber. ItemOfDigit in MenuTracking.cpp does the reverse and must
// keep the same count, or a key would choose another item than the one it labels.
int Digit(const MenuObject& menu, size_t index) {
    if (!device::IsSmartphone(Dev())) return -1;
    int number = 0;
    for (size_t i = 0; i < index; ++i)
        if (!menu.items[i].Separator()) ++number;
    return number < 10 ? (number + 1) % 10 : -1;
}

void FillSystem(HDC dc, const RECT& rect, int colorIndex) { device::FillSystem(dc, rect, colorIndex); }

void DrawText(HDC dc, const std::wstring& text, RECT box, UINT align, int colorIndex) {
    SetTextColor(dc, GetSysColor(colorIndex));
    // The ellipsis matters when Place has cut the menu to the screen's width and the text no
    // longer fits.
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &box,
              align | DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
}

// Centres a square in the column: side 10 in a column from 0 to 16 starts at 3 and ends at 13. A
// side larger than the column sticks out on both sides.
RECT Square(const RECT& column, int side) {
    int left = column.left + (column.right - column.left - side) / 2;
    int top = column.top + (column.bottom - column.top - side) / 2;
    return RECT{left, top, left + side, top + side};
}

// Fills the row from the left with digit, mark and text columns, and the arrow column at the right
// edge. MenuSize adds up the same widths, so a change to a column or gap here has to be made there
// too.
void PaintItem(HDC dc, const MenuMetrics& metrics, const MenuObject& menu, size_t index, const RECT& row,
               bool highlighted) {
    const MenuItem& item = menu.items[index];
    if (item.Separator()) {
        int middle = (row.top + row.bottom) / 2;
        RECT line = {row.left + device::Scaled(3), middle, row.right - device::Scaled(3), middle + device::Scaled(1)};
        FillSystem(dc, line, COLOR_BTNSHADOW);
        return;
    }
    if (highlighted) FillSystem(dc, row, COLOR_HIGHLIGHT);
    // Grey wins over the highlight: a greyed item under the highlight gets the highlighted
    // background but keeps its grey text.
    int ink = item.Grayed() ? COLOR_GRAYTEXT : highlighted ? COLOR_HIGHLIGHTTEXT : COLOR_MENUTEXT;
    int x = row.left;
    // The column is zero wide except on a Smartphone, and then the marks start at the row's edge.
    if (metrics.digitColumn > 0) {
        int digit = Digit(menu, index);
        RECT box = {x, row.top, x + metrics.digitColumn, row.bottom};
        if (digit >= 0) DrawText(dc, std::wstring(1, static_cast<wchar_t>(L'0' + digit)), box, DT_CENTER, ink);
        x += metrics.digitColumn;
    }
    RECT markColumn = {x, row.top, x + metrics.markColumn, row.bottom};
    // A radio item that isn't checked shows nothing; MFT_RADIOCHECK only picks the shape of the
    // mark.
    if (item.state & MFS_CHECKED) {
        bool radio = (item.type & MFT_RADIOCHECK) != 0;
        gdi::DrawMark(dc, Square(markColumn, device::Scaled(radio ? 8 : 10)),
                      radio ? gdi::MarkKind::Bullet : gdi::MarkKind::Check, GetSysColor(ink));
    }
    x = markColumn.right;
    RECT arrowColumn = {row.right - metrics.arrowColumn, row.top, row.right, row.bottom};
    if (item.subMenu != nullptr)
        gdi::DrawMark(dc, Square(arrowColumn, std::min<int>(metrics.arrowColumn, row.bottom - row.top)),
                      gdi::MarkKind::ArrowRight, GetSysColor(ink));
    std::wstring label, accelerator;
    SplitAtTab(item.text, &label, &accelerator);
    RECT textBox = {x, row.top, arrowColumn.left - metrics.textGap, row.bottom};
    // The accelerator takes its place first, then the box shrinks by its width and the gap, so a
    // long label ends in an ellipsis before reaching it.
    if (!accelerator.empty()) {
        DrawText(dc, accelerator, textBox, DT_RIGHT, ink);
        textBox.right -= TextWidth(dc, accelerator) + device::Scaled(8);
    }
    DrawText(dc, label, textBox, DT_LEFT, ink);
}

// `more` tells whether items remain in the arrow's direction; without any the arrow is grey, but
// the band keeps its place.
void PaintBand(HDC dc, const RECT& band, gdi::MarkKind arrow, bool more) {
    FillSystem(dc, band, COLOR_MENU);
    RECT box = Square(band, std::min<int>(band.bottom - band.top, device::Scaled(12)));
    gdi::DrawMark(dc, box, arrow, GetSysColor(more ? COLOR_MENUTEXT : COLOR_GRAYTEXT));
}

}  // namespace

std::wstring ItemLabel(const std::wstring& text) {
    std::wstring label, accelerator;
    SplitAtTab(text, &label, &accelerator);
    return label;
}

// MenuSize, LayOutMenu and PaintMenu each measure anew, so their DCs must carry the same font, or
// rows would be painted with other sizes than they were laid out with. The border isn't scaled,
// matching the one-pixel pen of the frame.
MenuMetrics MeasureMenu(HDC dc) {
    TEXTMETRICW text{};
    GetTextMetricsW(dc, &text);
    MenuMetrics metrics;
    metrics.border = 1;
    metrics.itemHeight = text.tmHeight + device::Scaled(5);
    metrics.separatorHeight = device::Scaled(7);
    metrics.bandHeight = device::Scaled(12);
    metrics.markColumn = device::Scaled(16);
    metrics.arrowColumn = device::Scaled(14);
    metrics.textGap = device::Scaled(4);
    if (device::IsSmartphone(Dev())) metrics.digitColumn = TextWidth(dc, L"0") + device::Scaled(8);
    return metrics;
}

// The size for all items without scrolling; Place may then reduce it to fit the screen.
SIZE MenuSize(HDC dc, const MenuObject& menu) {
    MenuMetrics metrics = MeasureMenu(dc);
    int widest = 0, height = 0;
    for (const MenuItem& item : menu.items) {
        height += ItemHeight(metrics, item);
        if (item.Separator()) continue;
        std::wstring label, accelerator;
        SplitAtTab(item.text, &label, &accelerator);
        int width = TextWidth(dc, label);
        // Each item's label and accelerator are added before the maximum is taken, so the widest
        // single row decides, not the longest label plus the longest accelerator.
        if (!accelerator.empty()) width += device::Scaled(8) + TextWidth(dc, accelerator);
        widest = std::max(widest, width);
    }
    int width = 2 * metrics.border + metrics.digitColumn + metrics.markColumn + widest + metrics.textGap +
                metrics.arrowColumn;
    return SIZE{std::max(width, device::Scaled(56)), 2 * metrics.border + height};
}

// Needs `level.rect` and the wanted `level.first` set beforehand. The rows it writes are relative
// to the window, not the screen.
void LayOutMenu(HDC dc, const MenuObject& menu, OpenMenu& level) {
    MenuMetrics metrics = MeasureMenu(dc);
    int width = level.rect.right - level.rect.left, height = level.rect.bottom - level.rect.top;
    int whole = 2 * metrics.border;
    for (const MenuItem& item : menu.items) whole += ItemHeight(metrics, item);
    level.scrolls = whole > height;
    if (!level.scrolls) level.first = 0;
    // For an empty menu the upper bound would be -1; the inner max keeps it at 0, as std::clamp
    // needs bounds in order.
    level.first = std::clamp(level.first, 0, std::max(0, static_cast<int>(menu.items.size()) - 1));
    // An all-zero rectangle marks an item out of sight. Painting skips such rows, and
    // EnsureVisible scrolls on until the selected item's bottom is no longer 0.
    level.items.assign(menu.items.size(), RECT{0, 0, 0, 0});
    int top = metrics.border + (level.scrolls ? metrics.bandHeight : 0);
    int bottom = height - metrics.border - (level.scrolls ? metrics.bandHeight : 0);
    level.shown = 0;
    for (size_t i = static_cast<size_t>(level.first); i < menu.items.size(); ++i) {
        int rowHeight = ItemHeight(metrics, menu.items[i]);
        // Only whole rows are shown. With height 100, border 1, bands of 12 and rows of 20, rows
        // start at 13, 33 and 53; a fourth would end at 93, past 87, so `shown` is 3.
        if (top + rowHeight > bottom) break;
        level.items[i] = RECT{metrics.border, top, width - metrics.border, top + rowHeight};
        top += rowHeight;
        ++level.shown;
    }
}

void PaintMenu(HDC dc, const MenuObject& menu, const OpenMenu& level) {
    MenuMetrics metrics = MeasureMenu(dc);
    RECT all = {0, 0, level.rect.right - level.rect.left, level.rect.bottom - level.rect.top};
    // Covers the whole window, which the window procedure relies on when it answers WM_ERASEBKGND
    // without erasing.
    FillSystem(dc, all, COLOR_MENU);
    // The null brush makes Rectangle draw the frame alone and leave the background just filled.
    HGDIOBJ previousBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
    HGDIOBJ previousPen = SelectObject(dc, GetStockObject(BLACK_PEN));
    Rectangle(dc, all.left, all.top, all.right, all.bottom);
    SelectObject(dc, previousPen);
    SelectObject(dc, previousBrush);
    // Otherwise the text would paint its own background over the highlight.
    SetBkMode(dc, TRANSPARENT);
    // Checks both lengths, because the layout holds one rectangle per item only as of the last
    // LayOutMenu.
    for (size_t i = 0; i < menu.items.size() && i < level.items.size(); ++i) {
        const RECT& row = level.items[i];
        if (row.bottom <= row.top) continue;
        PaintItem(dc, metrics, menu, i, row, static_cast<int>(i) == level.selected);
    }
    if (!level.scrolls) return;
    RECT upper = {metrics.border, metrics.border, all.right - metrics.border, metrics.border + metrics.bandHeight};
    RECT lower = {metrics.border, all.bottom - metrics.border - metrics.bandHeight, all.right - metrics.border,
                  all.bottom - metrics.border};
    // One past the last item shown: first 2 with 3 shown gives 5, so in a menu of 8 the lower
    // arrow is drawn as active.
    int last = level.first + level.shown;
    PaintBand(dc, upper, gdi::MarkKind::ArrowUp, level.first > 0);
    PaintBand(dc, lower, gdi::MarkKind::ArrowDown, last < static_cast<int>(menu.items.size()));
}

}  // namespace sim::user

// The list box's rows and drawing, in the device's look: black text on white
// rows as tall as the font, the selected row in the selection's colours
// across the list's width, a dotted focus rectangle around the item with the
// focus while the list box has it, and with WS_VSCROLL a scroll bar at the
// right whenever the items do not all fit (always with LBS_DISABLENOSCROLL,
// its arrows greyed then): two arrow buttons and between them a track with a
// thumb as long as the share of the items that shows. The scroll bar is drawn
// in the list box's own client area. Sizes are those of a 96-dpi screen,
// scaled with the screen.
#include "user/controls/ListBoxPicture.h"

#include <algorithm>

#include "user/UserInternal.h"

namespace sim::user {

namespace {

constexpr int kTextMargin = 2;

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }

bool Selects(DWORD style) { return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }

bool Highlighted(const ListBoxRecord& record, DWORD style, int index) {
    if (record.combo != nullptr && record.hot != ListItems::kNone) return index == record.hot;
    if (Selects(style)) return record.items.At(index).selected;
    return index == record.selected;
}

void PaintScrollBar(const ListLayout& layout, HDC dc, bool enabled) {
    UINT inactive = layout.canScroll && enabled ? 0u : static_cast<UINT>(DFCS_INACTIVE);
    RECT bar{layout.lineUp.left, layout.lineUp.top, layout.lineDown.right, layout.lineDown.bottom};
    FillRect(dc, &bar, GetSysColorBrush(COLOR_SCROLLBAR));
    RECT up = layout.lineUp, down = layout.lineDown;
    DrawFrameControl(dc, &up, DFC_SCROLL, DFCS_SCROLLUP | inactive);
    DrawFrameControl(dc, &down, DFC_SCROLL, DFCS_SCROLLDOWN | inactive);
    if (layout.thumb.bottom <= layout.thumb.top) return;
    // The thumb is a button face in the scroll buttons' grey border.
    FillRect(dc, &layout.thumb, GetSysColorBrush(COLOR_BTNSHADOW));
    int line = std::max(1, ScaleOf(dc));
    RECT face{layout.thumb.left + line, layout.thumb.top + line, layout.thumb.right - line, layout.thumb.bottom - line};
    FillRect(dc, &face, GetSysColorBrush(COLOR_BTNFACE));
}

}  // namespace

int RowHeightOf(HDC dc) {
    TEXTMETRICW metrics{};
    GetTextMetricsW(dc, &metrics);
    return std::max<int>(1, metrics.tmHeight);
}

ListLayout LayOutList(HWND window, const ListBoxRecord& record) {
    ListLayout layout;
    DWORD style = StyleOf(window);
    RECT client;
    GetClientRect(window, &client);
    layout.itemHeight = std::max(1, record.itemHeight);
    int height = client.bottom - client.top;
    layout.wholeRows = std::max(1, height / layout.itemHeight);
    int count = record.items.Count();
    layout.maxTop = std::max(0, count - layout.wholeRows);
    layout.canScroll = count > layout.wholeRows;
    layout.scrollBar = (style & WS_VSCROLL) && (layout.canScroll || (style & LBS_DISABLENOSCROLL));
    layout.rows = client;
    if (!layout.scrollBar) return layout;
    int width = std::min<int>(GetSystemMetrics(SM_CXVSCROLL), client.right - client.left);
    int arrow = std::min<int>(GetSystemMetrics(SM_CYVSCROLL), height / 2);
    layout.rows.right = client.right - width;
    layout.lineUp = RECT{layout.rows.right, client.top, client.right, client.top + arrow};
    layout.lineDown = RECT{layout.rows.right, client.bottom - arrow, client.right, client.bottom};
    layout.track = RECT{layout.rows.right, layout.lineUp.bottom, client.right, layout.lineDown.top};
    int trackLength = layout.track.bottom - layout.track.top;
    int shortest = GetSystemMetrics(SM_CYVTHUMB);
    if (!layout.canScroll || trackLength < shortest) return layout;
    int thumbLength = std::max(shortest, trackLength * layout.wholeRows / count);
    int thumbTop = layout.track.top + (trackLength - thumbLength) * std::min(record.top, layout.maxTop) / layout.maxTop;
    layout.thumb = RECT{layout.track.left, thumbTop, layout.track.right, thumbTop + thumbLength};
    return layout;
}

int ItemAt(const ListLayout& layout, const ListBoxRecord& record, POINT point) {
    const RECT& rows = layout.rows;
    if (point.x < rows.left || point.x >= rows.right || point.y < rows.top || point.y >= rows.bottom)
        return ListItems::kNone;
    int index = record.top + (point.y - rows.top) / layout.itemHeight;
    return record.items.Valid(index) ? index : ListItems::kNone;
}

RECT ItemRect(const ListLayout& layout, const ListBoxRecord& record, int index) {
    int top = layout.rows.top + (index - record.top) * layout.itemHeight;
    return RECT{layout.rows.left, top, layout.rows.right, top + layout.itemHeight};
}

void ShownItems(HWND window, const ListBoxRecord& record, std::vector<VisibleText>* texts) {
    ListLayout layout = LayOutList(window, record);
    for (int index = record.top; index < record.items.Count(); ++index) {
        RECT row = ItemRect(layout, record, index);
        if (row.top >= layout.rows.bottom) break;
        row.bottom = std::min(row.bottom, layout.rows.bottom);
        texts->push_back(VisibleText{record.items.At(index).text, row, index});
    }
}

void ListBoxRecord::VisibleTexts(HWND window, std::vector<VisibleText>* texts) const {
    if (combo == nullptr) ShownItems(window, *this, texts);
}

void PaintListBox(HWND window, const ListBoxRecord& record, HDC dc, const RECT& client, HBRUSH brush) {
    FillRect(dc, &client, brush);
    DWORD style = StyleOf(window);
    ListLayout layout = LayOutList(window, record);
    bool enabled = IsWindowEnabled(window) != FALSE;
    bool focused = GetFocus() == window && record.combo == nullptr;
    COLORREF ink = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    int margin = kTextMargin * ScaleOf(dc);
    for (int index = record.top; index < record.items.Count(); ++index) {
        RECT row = ItemRect(layout, record, index);
        if (row.top >= layout.rows.bottom) break;
        bool highlighted = enabled && Highlighted(record, style, index);
        if (highlighted) FillRect(dc, &row, GetSysColorBrush(COLOR_HIGHLIGHT));
        SetTextColor(dc, highlighted ? GetSysColor(COLOR_HIGHLIGHTTEXT) : ink);
        RECT room{row.left + margin, row.top, row.right - margin, std::min(row.bottom, layout.rows.bottom)};
        const std::wstring& text = record.items.At(index).text;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &room, DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX);
        if (focused && index == record.caret) DrawFocusRect(dc, &row);
    }
    // An empty list box with the focus shows where the focus is all the same.
    if (focused && record.items.Count() == 0) {
        RECT row = ItemRect(layout, record, record.top);
        DrawFocusRect(dc, &row);
    }
    SetTextColor(dc, ink);
    if (layout.scrollBar) PaintScrollBar(layout, dc, enabled);
}

}  // namespace sim::user

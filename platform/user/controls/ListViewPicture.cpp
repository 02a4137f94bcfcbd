// What a list view looks like, in the device's report: a white field of
// rows, each with its small icon and its texts in the columns, under a grey
// header of the columns' titles. A selected row is shown in the selection's
// colours while the list has the focus (the whole row with
// LVS_EX_FULLROWSELECT, else the item's label), in grey without the focus
// when LVS_SHOWSELALWAYS keeps it shown; the focused row has the dotted
// focus rectangle while the list has the focus. The scroll bar is the
// device's flat one: an arrow box at each end, the thumb on a light track.
//
// Only the rows the update reaches are painted, so the parent is asked for
// no more texts than those rows show.
#include <algorithm>

#include "gdi/RectList.h"
#include "user/Painting.h"
#include "user/controls/ListViewRecord.h"

namespace sim::user {

namespace {

constexpr UINT kCellText = DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS;

UINT Alignment(int format) {
    switch (format & LVCFMT_JUSTIFYMASK) {
    case LVCFMT_RIGHT:
        return DT_RIGHT;
    case LVCFMT_CENTER:
        return DT_CENTER;
    default:
        return DT_LEFT;
    }
}

void Fill(HDC dc, const RECT& rect, int colour) { FillRect(dc, &rect, GetSysColorBrush(colour)); }

int TextWidth(HDC dc, const std::wstring& text) {
    SIZE size{};
    GetTextExtentPoint32W(dc, text.c_str(), static_cast<int>(text.size()), &size);
    return size.cx;
}

void DrawCellText(HDC dc, const std::wstring& text, RECT room, UINT alignment, COLORREF colour) {
    if (text.empty() || room.right <= room.left) return;
    SetTextColor(dc, colour);
    DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &room, kCellText | alignment);
}

struct RowLook {
    bool focus = false;     // the list has the focus
    bool showSelection = false;
    bool enabled = true;
};

void PaintRow(HWND window, ListViewRecord& record, const ListViewLayout& layout, HDC dc, int item, const RowLook& look) {
    int image = -1;
    ListViewRow row = AskRow(window, record, item, &image);
    if (!record.Has(item)) return;
    record.shown[item] = row;
    int scale = record.scale;
    RECT bounds = gdi::Intersection(RowBounds(layout, record, item), layout.rows);
    bool selected = look.showSelection && (record.StateOf(item) & LVIS_SELECTED);
    bool fullRow = (record.extended & LVS_EX_FULLROWSELECT) != 0;
    int selectionColour = look.focus ? COLOR_HIGHLIGHT : COLOR_BTNFACE;
    COLORREF selectedText = GetSysColor(look.focus ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT);
    COLORREF plainText = GetSysColor(look.enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT);
    if (selected && fullRow) Fill(dc, bounds, selectionColour);
    RECT focusFrame = bounds;
    for (size_t column = 0; column < record.columns.size() && column < row.texts.size(); ++column) {
        int index = static_cast<int>(column);
        RECT cell = gdi::Intersection(CellRect(layout, record, item, index), layout.rows);
        if (gdi::IsEmptyRect(cell)) continue;
        const std::wstring& text = row.texts[column];
        RECT room{CellRect(layout, record, item, index).left + TextIndent(record, index), cell.top,
                  cell.right - 2 * scale, cell.bottom};
        UINT alignment = column == 0 ? DT_LEFT : Alignment(record.columns[column].format);
        if (column == 0) {
            if (record.smallImages != nullptr && image >= 0) {
                RECT icon = IconRect(layout, record, item);
                int width = 0, height = 0;
                ImageList_GetIconSize(record.smallImages, &width, &height);
                ImageList_Draw(record.smallImages, image, dc, icon.left, icon.top + (icon.bottom - icon.top - height) / 2,
                               ILD_NORMAL);
            }
            if (!fullRow) {
                // Without the whole row, the selection and the focus mark the label: its text and a little room.
                RECT label = LabelRect(layout, record, item);
                label.right = std::min<int>(label.right, room.left + TextWidth(dc, text) + 2 * scale);
                focusFrame = label;
                if (selected) Fill(dc, label, selectionColour);
            }
        }
        DrawCellText(dc, text, room, alignment, selected && (fullRow || column == 0) ? selectedText : plainText);
    }
    if (look.focus && item == record.focused && !gdi::IsEmptyRect(focusFrame)) DrawFocusRect(dc, &focusFrame);
}

void PaintHeader(const ListViewRecord& record, const ListViewLayout& layout, HDC dc) {
    const RECT& header = layout.header;
    int scale = record.scale;
    Fill(dc, header, COLOR_BTNFACE);
    COLORREF ink = GetSysColor(COLOR_BTNTEXT);
    for (size_t column = 0; column < record.columns.size(); ++column) {
        const ListViewColumn& each = record.columns[column];
        int left = header.left + ColumnLeft(record, static_cast<int>(column));
        RECT cell = gdi::Intersection(RECT{left, header.top, left + each.width, header.bottom}, header);
        if (gdi::IsEmptyRect(cell)) continue;
        RECT room{left + TitleIndent(record), cell.top, cell.right - TitleIndent(record), cell.bottom - scale};
        DrawCellText(dc, each.text, room, Alignment(each.format), ink);
        Fill(dc, RECT{cell.right - scale, cell.top + 2 * scale, cell.right, cell.bottom - 2 * scale}, COLOR_BTNSHADOW);
    }
    Fill(dc, RECT{header.left, header.bottom - scale, header.right, header.bottom}, COLOR_BTNSHADOW);
}

void PaintBar(HWND window, const ListViewRecord& record, const ListViewLayout& layout, HDC dc) {
    bool held = GetCapture() == window;
    RECT up = layout.lineUp, down = layout.lineDown;
    Fill(dc, layout.track, COLOR_3DLIGHT);
    DrawFrameControl(dc, &up, DFC_SCROLL,
                     DFCS_SCROLLUP | (held && record.pen.target == PenTarget::LineUp ? DFCS_PUSHED : 0u));
    DrawFrameControl(dc, &down, DFC_SCROLL,
                     DFCS_SCROLLDOWN | (held && record.pen.target == PenTarget::LineDown ? DFCS_PUSHED : 0u));
    if (gdi::IsEmptyRect(layout.thumb)) return;
    Fill(dc, layout.thumb, COLOR_BTNFACE);
    FillRing(dc, layout.thumb, record.scale, GetSysColorBrush(COLOR_BTNSHADOW));
}

bool Meets(const RECT& a, const RECT& b) { return !gdi::IsEmptyRect(gdi::Intersection(a, b)); }

}  // namespace

void PaintListView(HWND window, ListViewRecord& record, HDC dc, const RECT& update) {
    ListViewLayout layout = LayOut(window, record);
    DWORD style = static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE));
    RowLook look;
    look.focus = GetFocus() == window;
    look.showSelection = look.focus || (style & LVS_SHOWSELALWAYS);
    look.enabled = IsWindowEnabled(window) != FALSE;
    Fill(dc, layout.rows, COLOR_WINDOW);
    int end = std::min(record.Count(), record.top + layout.visible);
    for (auto it = record.shown.begin(); it != record.shown.end();)
        it = it->first < record.top || it->first >= end ? record.shown.erase(it) : std::next(it);
    std::vector<int> rows;
    for (int item = record.top; item < end; ++item) {
        RECT bounds = RowBounds(layout, record, item);
        if (Meets(RECT{layout.rows.left, bounds.top, layout.rows.right, bounds.bottom}, update)) rows.push_back(item);
    }
    if (record.ownerData && !rows.empty() && !record.columns.empty()) {
        NMLVCACHEHINT hint{};
        hint.hdr.code = LVN_ODCACHEHINT;
        hint.iFrom = rows.front();
        hint.iTo = rows.back();
        NotifyParent(window, hint.hdr);
    }
    for (int item : rows) PaintRow(window, record, layout, dc, item, look);
    if (!gdi::IsEmptyRect(layout.header) && Meets(layout.header, update)) PaintHeader(record, layout, dc);
    if (layout.bar && Meets(layout.barArea, update)) PaintBar(window, record, layout, dc);
}

}  // namespace sim::user

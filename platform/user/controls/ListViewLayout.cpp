// Where a list view's parts lie. From the top: the header (the columns'
// titles, a text line high with room above and below), then the rows, each
// as high as the text or the small icon, whichever is taller, with a little
// room; the scroll bar takes the list view's right edge from top to bottom
// while more rows are there than show whole. In a row, column 0 holds the
// small icon and the item's label beside it, the other columns the sub-items'
// texts. Sizes are those of a 96-dpi screen, scaled with the screen.
#include <algorithm>

#include "gdi/RectList.h"
#include "user/UserInternal.h"
#include "user/controls/ListViewRecord.h"

namespace sim::user {

namespace {

constexpr int kIconMargin = 2;   // before the small icon
constexpr int kLabelGap = 2;     // between the icon and the label, and the label's text indent
constexpr int kCellIndent = 6;   // a sub-item's text and a column title from their left edge

// Left and top edges count as inside, right and bottom do not, so two rectangles that share an
// edge never both claim a point, and an empty one claims none.
bool Inside(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

// `x` counts from the rows' left edge. With widths 50 and 80, x = 50 gives column 1 and x = 130
// gives -1, past the last column. A column of width 0 is never found.
int ColumnAt(const ListViewRecord& record, int x) {
    int left = 0;
    for (size_t column = 0; column < record.columns.size(); ++column) {
        int right = left + record.columns[column].width;
        if (x >= left && x < right) return static_cast<int>(column);
        left = right;
    }
    return -1;
}

// Without an image list the size is 0 by 0, so it drops out of the row height.
SIZE IconSize(const ListViewRecord& record) {
    int width = 0, height = 0;
    if (record.smallImages != nullptr) ImageList_GetIconSize(record.smallImages, &width, &height);
    return SIZE{width, height};
}

}  // namespace

void UpdateMetrics(HWND window, ListViewRecord& record) {
    int textHeight = 0;
    {
        MeasuringDc measuring(window, record);
        if (measuring.dc() != nullptr) {
            TEXTMETRICW metrics{};
            GetTextMetricsW(measuring.dc(), &metrics);
            textHeight = metrics.tmHeight;
            // The scale has to be set before the heights below, which use it. Without a DC the
            // former scale stays and the text height counts as 0.
            record.scale = ScaleOf(measuring.dc());
        }
    }
    // With text 16 high, a 16-pixel icon and scale 1, a row is 18 high. LayOut and HitTest divide
    // by this height, so it must not become 0; the 1 stands in when there is neither text height
    // nor icon.
    record.rowHeight = std::max<int>({1, textHeight, IconSize(record).cy}) + 2 * record.scale;
    record.headerHeight = textHeight + 4 * record.scale;
    record.barWidth = GetSystemMetrics(SM_CXVSCROLL);
    record.arrowHeight = GetSystemMetrics(SM_CYVSCROLL);
    record.thumbLeast = GetSystemMetrics(SM_CYVTHUMB);
}

// Nothing is cached: each call works from the window's present size and the record's sizes, so
// UpdateMetrics has to come first. A window that is not found gives an empty layout with no rows.
ListViewLayout LayOut(HWND window, const ListViewRecord& record) {
    ListViewLayout layout;
    Window* self = FindWindowRecord(window);
    if (self == nullptr) return layout;
    layout.client = ClientRect(*self);
    const RECT& client = layout.client;
    int headerHeight = (self->style & LVS_NOCOLUMNHEADER) ? 0 : record.headerHeight;
    // The header is cut at the client's bottom, so a list lower than its header gets rows of
    // height 0, not a negative one.
    int rowsTop = std::min<int>(client.top + headerHeight, client.bottom);
    int rowsHeight = client.bottom - rowsTop;
    layout.perPage = rowsHeight / record.rowHeight;
    // Rounded up where perPage is rounded down: 100 pixels of 18-pixel rows give perPage 5 and
    // visible 6, the sixth cut off.
    layout.visible = (rowsHeight + record.rowHeight - 1) / record.rowHeight;
    int count = record.Count();
    // The furthest top row still fills the page: 20 items at 5 a page stop at row 15, with the
    // last item whole at the bottom.
    layout.maxTop = std::max(0, count - layout.perPage);
    // A list no wider than the bar goes without it, as nothing would be left for the rows.
    layout.bar = count > layout.perPage && client.right - client.left > record.barWidth;
    int right = layout.bar ? client.right - record.barWidth : client.right;
    layout.header = RECT{client.left, client.top, right, rowsTop};
    layout.rows = RECT{client.left, rowsTop, right, client.bottom};
    if (!layout.bar) return layout;
    layout.barArea = RECT{right, client.top, client.right, client.bottom};
    // Each arrow gets at most half the height, so in a very low list the two shrink and do not
    // overlap.
    int arrow = std::min<int>(record.arrowHeight, (client.bottom - client.top) / 2);
    layout.lineUp = RECT{right, client.top, client.right, client.top + arrow};
    layout.lineDown = RECT{right, client.bottom - arrow, client.right, client.bottom};
    layout.track = RECT{right, layout.lineUp.bottom, client.right, layout.lineDown.top};
    int span = layout.track.bottom - layout.track.top;
    // A track shorter than the least thumb shows none, and the thumb stays empty. It also keeps
    // std::clamp's lower bound from exceeding its upper one.
    if (span < record.thumbLeast || count == 0) return layout;
    // A track of 100 with 5 of 20 rows on a page gives a thumb of 25.
    int length = std::clamp(span * layout.perPage / count, record.thumbLeast, span);
    // The thumb travels over what it leaves free: with 75 free and maxTop 15, top row 3 puts it 15
    // down and row 15 puts its end on the track's end. Multiplying first keeps the division from
    // losing the fraction early.
    int at = layout.track.top + (layout.maxTop > 0 ? (span - length) * record.top / layout.maxTop : 0);
    layout.thumb = RECT{right, at, client.right, at + length};
    return layout;
}

// A column past the end gives the width of all columns, which TotalWidth relies on; a negative one
// gives 0.
int ColumnLeft(const ListViewRecord& record, int column) {
    int left = 0;
    for (int i = 0; i < column && i < static_cast<int>(record.columns.size()); ++i) left += record.columns[i].width;
    return left;
}

int TotalWidth(const ListViewRecord& record) { return ColumnLeft(record, static_cast<int>(record.columns.size())); }

// Not clipped: an item above the top row lies above the rows' area, and wide columns reach past
// its right edge. Whoever paints or reports a row has to intersect it with layout.rows.
RECT RowBounds(const ListViewLayout& layout, const ListViewRecord& record, int item) {
    int top = layout.rows.top + (item - record.top) * record.rowHeight;
    return RECT{layout.rows.left, top, layout.rows.left + TotalWidth(record), top + record.rowHeight};
}

RECT CellRect(const ListViewLayout& layout, const ListViewRecord& record, int item, int column) {
    RECT row = RowBounds(layout, record, item);
    int left = row.left + ColumnLeft(record, column);
    // An unknown column gets a cell of width 0 instead of a read outside the vector.
    int width = column >= 0 && column < static_cast<int>(record.columns.size()) ? record.columns[column].width : 0;
    return RECT{left, row.top, left + width, row.bottom};
}

RECT IconRect(const ListViewLayout& layout, const ListViewRecord& record, int item) {
    RECT cell = CellRect(layout, record, item, 0);
    // No images: an icon of no width at the cell's left, so HitTest finds only the label in column
    // 0.
    if (record.smallImages == nullptr) return RECT{cell.left, cell.top, cell.left, cell.bottom};
    int left = cell.left + kIconMargin * record.scale;
    return RECT{left, cell.top, left + IconSize(record).cx, cell.bottom};
}

RECT LabelRect(const ListViewLayout& layout, const ListViewRecord& record, int item) {
    RECT cell = CellRect(layout, record, item, 0);
    RECT icon = IconRect(layout, record, item);
    int left = record.smallImages == nullptr ? cell.left : icon.right + kLabelGap * record.scale;
    // A first column narrower than its icon would put the label's left beyond its right; this
    // makes the label empty instead.
    return RECT{std::min(left, cell.right), cell.top, cell.right, cell.bottom};
}

int TextIndent(const ListViewRecord& record, int column) {
    if (column != 0) return kCellIndent * record.scale;
    // The gap counts twice in column 0, once from icon to label and once inside the label. With a
    // 16-pixel icon at scale 1 the label starts at 20 and its text at 22.
    int label = record.smallImages == nullptr ? 0 : (kIconMargin + kLabelGap) * record.scale + IconSize(record).cx;
    return label + kLabelGap * record.scale;
}

int TitleIndent(const ListViewRecord& record) { return kCellIndent * record.scale; }

ListViewHit HitTest(const ListViewLayout& layout, const ListViewRecord& record, POINT point) {
    ListViewHit hit;
    const RECT& client = layout.client;
    if (!Inside(client, point)) {
        // Clears the default LVHT_NOWHERE, so only directions remain; a point off a corner gets
        // two of them.
        hit.flags = 0;
        if (point.x < client.left) hit.flags |= LVHT_TOLEFT;
        if (point.x >= client.right) hit.flags |= LVHT_TORIGHT;
        if (point.y < client.top) hit.flags |= LVHT_ABOVE;
        if (point.y >= client.bottom) hit.flags |= LVHT_BELOW;
        return hit;
    }
    if (layout.bar && Inside(layout.barArea, point)) {
        // On the bar only the target is set; item and column stay -1. Where the track has no
        // thumb, a point between the arrows keeps the target Nothing.
        if (Inside(layout.lineUp, point)) hit.target = PenTarget::LineUp;
        else if (Inside(layout.lineDown, point)) hit.target = PenTarget::LineDown;
        else if (Inside(layout.thumb, point)) hit.target = PenTarget::Thumb;
        else if (!gdi::IsEmptyRect(layout.thumb)) hit.target = point.y < layout.thumb.top ? PenTarget::PageUp : PenTarget::PageDown;
        return hit;
    }
    hit.column = ColumnAt(record, point.x - layout.rows.left);
    if (Inside(layout.header, point)) {
        hit.target = PenTarget::Header;
        return hit;
    }
    hit.target = PenTarget::Row;
    // The division rounds down to whole rows: with top row 3 and 18-pixel rows, a point 40 below
    // the rows' top is on item 5.
    int item = record.top + (point.y - layout.rows.top) / record.rowHeight;
    // The target is already Row here, so a touch on empty space still counts as one on the rows,
    // with item -1 and LVHT_NOWHERE.
    if (!record.Has(item) || hit.column < 0) return hit;
    if (hit.column == 0) {
        // The margin before the icon counts as icon, and the rest of column 0 as label, even
        // beyond the text's end.
        hit.flags = point.x < IconRect(layout, record, item).right ? LVHT_ONITEMICON : LVHT_ONITEMLABEL;
    } else if (record.extended & LVS_EX_FULLROWSELECT) {
        hit.flags = LVHT_ONITEMLABEL;
    } else {
        // Without LVS_EX_FULLROWSELECT a sub-item's cell is no hit on its item: the column is
        // reported, but the item stays -1.
        return hit;
    }
    hit.item = item;
    return hit;
}

// Reports the titles, with item -1, and the rows' texts as PaintRow last stored them in `shown`,
// so the parent is not asked for anything here.
void ListViewRecord::VisibleTexts(HWND window, std::vector<VisibleText>* texts) const {
    ListViewLayout layout = LayOut(window, *this);
    int left = layout.rows.left;
    for (size_t column = 0; column < columns.size() && !gdi::IsEmptyRect(layout.header); ++column) {
        const ListViewColumn& each = columns[column];
        RECT cell{left + ColumnLeft(*this, static_cast<int>(column)), layout.header.top, 0, layout.header.bottom};
        cell.right = cell.left + each.width;
        RECT seen = gdi::Intersection(cell, layout.header);
        if (!each.text.empty() && !gdi::IsEmptyRect(seen)) texts->push_back(VisibleText{each.text, seen, -1});
    }
    for (const auto& [item, row] : shown) {
        // `shown` is pruned only when painting, so it can still hold rows that have since been
        // scrolled away or deleted.
        if (item < top || item >= top + layout.visible || !Has(item)) continue;
        // Both limits are needed, as columns may have been removed or added since the row was
        // painted.
        for (size_t column = 0; column < row.texts.size() && column < columns.size(); ++column) {
            RECT seen = gdi::Intersection(CellRect(layout, *this, item, static_cast<int>(column)), layout.rows);
            if (!row.texts[column].empty() && !gdi::IsEmptyRect(seen))
                texts->push_back(VisibleText{row.texts[column], seen, item});
        }
    }
}

}  // namespace sim::user

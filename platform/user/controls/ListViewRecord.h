// A list view's state and geometry, shared by its parts: ListView.cpp takes
// the messages, keys and pen, ListViewItems.cpp keeps the items, their
// states and the scrolling and tells the parent of changes,
// ListViewLayout.cpp says where everything lies, ListViewPicture.cpp draws.
//
// Only the report view is modelled: a row per item, the items' texts in
// columns, the header of column titles above them, a vertical scroll bar of
// the list view's own at the right while the rows do not fit. The list
// scrolls by whole rows and never across (columns wider than the list are
// cut off).
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "user/controls/Control.h"

namespace sim::user {

struct ListViewColumn {
    std::wstring text;
    int width = 0;
    int format = LVCFMT_LEFT;
    int subItem = 0;  // the items' text it shows (LVCF_SUBITEM)
};

// A text of an ordinary item, or the parent's to give (LPSTR_TEXTCALLBACKW).
struct ListViewCell {
    std::wstring text;
    bool callback = false;
};

struct ListViewItem {
    std::vector<ListViewCell> cells;  // by sub-item; 0 is the item's own text
    int image = 0;                    // I_IMAGECALLBACK: the parent's to give
    LPARAM param = 0;
};

// What a row showed when it was last painted.
struct ListViewRow {
    std::vector<std::wstring> texts;  // by column
};

// What the pen went down on, so that its lift and moves finish the action.
enum class PenTarget { Nothing, Row, Header, LineUp, LineDown, PageUp, PageDown, Thumb };

struct ListViewPen {
    PenTarget target = PenTarget::Nothing;
    int item = -1;              // the row touched
    bool wasSelected = false;   // the row was selected before the touch: lifting on it activates it
    int column = -1;            // the header's column touched
    int grab = 0;               // the thumb's: from its top to the pen
    POINT down{};
};

struct ListViewRecord : ControlRecord {
    bool ownerData = false;          // LVS_OWNERDATA: the parent gives every text and image
    int ownerCount = 0;              // an owner-data list's item count
    std::vector<ListViewItem> items;  // an ordinary list's
    std::vector<ListViewColumn> columns;
    std::set<int> selected;
    int focused = -1;
    int top = 0;                     // the row at the top
    DWORD extended = 0;              // LVS_EX_*
    HIMAGELIST smallImages = nullptr;
    HIMAGELIST normalImages = nullptr;  // kept for the program; the report view does not show it
    // Sizes from the font, the small images and the screen (UpdateMetrics).
    int scale = 1;
    int rowHeight = 1;
    int headerHeight = 0;
    int barWidth = 0, arrowHeight = 0, thumbLeast = 0;
    ListViewPen pen;
    std::map<int, ListViewRow> shown;

    int Count() const { return ownerData ? ownerCount : static_cast<int>(items.size()); }
    bool Has(int item) const { return item >= 0 && item < Count(); }
    UINT StateOf(int item) const {
        return (selected.count(item) ? LVIS_SELECTED : 0u) | (item == focused && item >= 0 ? LVIS_FOCUSED : 0u);
    }
    void VisibleTexts(HWND window, std::vector<VisibleText>* texts) const override;
};

// ---- geometry (ListViewLayout.cpp), in client coordinates ----

struct ListViewLayout {
    RECT client{};
    RECT header{};       // empty with LVS_NOCOLUMNHEADER
    RECT rows{};         // below the header, left of the scroll bar
    bool bar = false;
    RECT barArea{}, lineUp{}, lineDown{}, track{}, thumb{};
    int perPage = 0;     // rows that show whole
    int visible = 0;     // rows that show at all, the last perhaps in part
    int maxTop = 0;
};

// The row height, the header's and the scroll bar's sizes, after the font or the images changed.
void UpdateMetrics(HWND window, ListViewRecord& record);
ListViewLayout LayOut(HWND window, const ListViewRecord& record);
int ColumnLeft(const ListViewRecord& record, int column);
int TotalWidth(const ListViewRecord& record);
RECT RowBounds(const ListViewLayout& layout, const ListViewRecord& record, int item);
RECT CellRect(const ListViewLayout& layout, const ListViewRecord& record, int item, int column);
RECT IconRect(const ListViewLayout& layout, const ListViewRecord& record, int item);
RECT LabelRect(const ListViewLayout& layout, const ListViewRecord& record, int item);
// Where a text of a cell (or of a header column) begins, from the cell's left.
int TextIndent(const ListViewRecord& record, int column);
// A column title's room from the header cell's edges.
int TitleIndent(const ListViewRecord& record);

struct ListViewHit {
    PenTarget target = PenTarget::Nothing;  // Row also for a point below the last row (item -1)
    int item = -1;
    int column = -1;
    UINT flags = LVHT_NOWHERE;
};
ListViewHit HitTest(const ListViewLayout& layout, const ListViewRecord& record, POINT point);

// ---- items, states, scrolling and what the parent hears of them (ListViewItems.cpp) ----

// A text of an item, asked of the parent where it is the parent's (LVN_GETDISPINFOW).
std::wstring TextOf(HWND window, ListViewRecord& record, int item, int subItem);
// A row's texts by column and its image, in one question to the parent per
// cell that is the parent's (the first with the image); -1: no image.
ListViewRow AskRow(HWND window, ListViewRecord& record, int item, int* image);
// Sets the state bits of `mask` to `state` on an item (-1: on every item), as
// the parent allows (LVN_ITEMCHANGING), telling it of each change
// (LVN_ITEMCHANGED). The focus is on one item at most and a single-selection
// list selects one item at most, so others lose theirs first; `selectOnly`
// deselects the others in any list. False when nothing changed.
bool ChangeState(HWND window, ListViewRecord& record, int item, UINT state, UINT mask, bool selectOnly = false);
// Focuses and selects an item alone and scrolls it into view (a move by the person).
bool MoveTo(HWND window, ListViewRecord& record, int item);
bool ScrollTo(HWND window, ListViewRecord& record, int top);
void EnsureVisible(HWND window, ListViewRecord& record, int item, bool partialOk);
// WM_VSCROLL's request; the scroll bar's pen makes the same ones.
bool Scroll(HWND window, ListViewRecord& record, UINT request, int position);
void InvalidateItem(HWND window, const ListViewRecord& record, int item);
// After a change of the items, the columns, the font, the images or the
// size: the top row kept within reach, and the whole list painted and its
// texts asked for anew.
void Relayout(HWND window, ListViewRecord& record);
void SetCount(HWND window, ListViewRecord& record, int count);
int InsertItem(HWND window, ListViewRecord& record, const LVITEMW& item);
bool SetItem(HWND window, ListViewRecord& record, const LVITEMW& item);
bool GetItem(HWND window, ListViewRecord& record, LVITEMW& item);
bool DeleteItem(HWND window, ListViewRecord& record, int item);
void DeleteAllItems(HWND window, ListViewRecord& record);

// ---- the picture (ListViewPicture.cpp) ----

// Paints what of the list view lies in `update` and notes the rows' texts as shown.
void PaintListView(HWND window, ListViewRecord& record, HDC dc, const RECT& update);

}  // namespace sim::user

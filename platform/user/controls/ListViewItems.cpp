// A list view's items and what its parent hears of them. An ordinary list
// keeps its items' texts, images and values (a text or an image may be the
// parent's to give, LPSTR_TEXTCALLBACKW and I_IMAGECALLBACK); an owner-data
// list (LVS_OWNERDATA) keeps only a count, and the parent gives every text
// and image when the list needs it: LVN_GETDISPINFOW, with a buffer of the
// list's to fill or a text of the parent's to point at. Both keep the
// selection and the focus themselves, by item number.
//
// Each change of an item's state is asked of the parent first
// (LVN_ITEMCHANGING, which it may refuse by answering TRUE) and told after
// (LVN_ITEMCHANGED, with the old and the new state), one item at a time. A
// change that takes the focus or the selection from other items is asked
// before theirs: refused, it leaves them as they were.
#include <algorithm>

#include "sim/Device.h"
#include "user/controls/ListViewRecord.h"

namespace sim::user {

namespace {

// The characters of the buffer the list hands out for a text, with its end.
constexpr int kTextBuffer = 260;

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }

// Gives 0 for an owner-data list or a number with no item, so the notifications built from it need
// no check of their own.
LPARAM ParamOf(const ListViewRecord& record, int item) {
    return !record.ownerData && record.Has(item) ? record.items[static_cast<size_t>(item)].param : 0;
}

// Copies at most 259 characters, so a text with no end among them is cut there rather than read
// on. A null pointer or LPSTR_TEXTCALLBACKW, which is a marker and not an address, gives an empty
// text.
std::wstring TextAt(LPCWSTR text) {
    if (text == nullptr || text == LPSTR_TEXTCALLBACKW) return std::wstring();
    std::wstring taken;
    for (int i = 0; i < kTextBuffer - 1 && text[i] != 0; ++i) taken += text[i];
    return taken;
}

// LVN_GETDISPINFOW for what `mask` names of an item's sub-item.
void Ask(HWND window, ListViewRecord& record, UINT mask, int item, int subItem, std::wstring* text, int* image) {
    // The buffer and the structure start zeroed, so a parent that leaves them alone yields an
    // empty text and image 0.
    WCHAR buffer[kTextBuffer] = {};
    NMLVDISPINFOW info{};
    info.hdr.code = LVN_GETDISPINFOW;
    info.item.mask = mask;
    info.item.iItem = item;
    info.item.iSubItem = subItem;
    info.item.lParam = ParamOf(record, item);
    if (mask & LVIF_TEXT) {
        info.item.pszText = buffer;
        info.item.cchTextMax = kTextBuffer;
    }
    NotifyParent(window, info.hdr);
    // The pointer is read back from the structure, not taken from `buffer`, because the parent may
    // have put its own text there. The copy is made here since `buffer` ends with this call.
    if (text != nullptr && (mask & LVIF_TEXT)) *text = TextAt(info.item.pszText);
    if (image != nullptr && (mask & LVIF_IMAGE)) *image = info.item.iImage;
}

// The pointer leads into the record's own vectors, so it must not be kept across a notification or
// an insertion. Null means an owner-data list, no such item, or a sub-item that was never given a
// cell.
const ListViewCell* CellOf(const ListViewRecord& record, int item, int subItem) {
    if (record.ownerData || !record.Has(item) || subItem < 0) return nullptr;
    const std::vector<ListViewCell>& cells = record.items[static_cast<size_t>(item)].cells;
    return static_cast<size_t>(subItem) < cells.size() ? &cells[static_cast<size_t>(subItem)] : nullptr;
}

// A sub-item without a cell counts as not asked: its text is simply empty and the parent is not
// troubled for it.
bool TextIsAsked(const ListViewRecord& record, int item, int subItem) {
    if (record.ownerData) return true;
    const ListViewCell* cell = CellOf(record, item, subItem);
    return cell != nullptr && cell->callback;
}

// Indexes the items directly, so for an ordinary list the caller must have checked `Has(item)`
// since the last notification.
bool ImageIsAsked(const ListViewRecord& record, int item) {
    return record.ownerData || record.items[static_cast<size_t>(item)].image == I_IMAGECALLBACK;
}

// The old state is read from the record at this moment, so the notification has to be built before
// the record is changed.
NMLISTVIEW Change(const ListViewRecord& record, UINT code, int item, UINT now) {
    NMLISTVIEW change{};
    change.hdr.code = code;
    change.iItem = item;
    change.uNewState = now;
    change.uOldState = record.StateOf(item);
    change.uChanged = LVIF_STATE;
    change.lParam = ParamOf(record, item);
    return change;
}

// Whether the parent lets an item's state become `now` (LVN_ITEMCHANGING).
bool Allowed(HWND window, ListViewRecord& record, int item, UINT now) {
    NMLISTVIEW change = Change(record, LVN_ITEMCHANGING, item, now);
    // The parent runs its own code while it answers and may delete items, so its consent only
    // counts if the item number still exists afterwards.
    return NotifyParent(window, change.hdr) == 0 && record.Has(item);
}

// The item's state becomes `now`, and the parent hears of it (LVN_ITEMCHANGED).
void Apply(HWND window, ListViewRecord& record, int item, UINT now) {
    // Built before the lines below alter the record, or the old state would equal the new. It is
    // sent last, so a parent that queries the list while hearing of the change finds it already
    // made.
    NMLISTVIEW change = Change(record, LVN_ITEMCHANGED, item, now);
    if (now & LVIS_SELECTED) record.selected.insert(item);
    else record.selected.erase(item);
    // There is one focus, so setting it here silently overwrites the former holder. ChangeState
    // takes the focus from that item first, with its own notifications. Clearing it only touches
    // the record if this item held it.
    if (now & LVIS_FOCUSED) record.focused = item;
    else if (record.focused == item) record.focused = -1;
    InvalidateItem(window, record, item);
    NotifyParent(window, change.hdr);
}

// Asks, applies and tells for one item. An item already in the wanted state sends nothing and
// counts as unchanged.
bool SetState(HWND window, ListViewRecord& record, int item, UINT now) {
    if (record.StateOf(item) == now || !Allowed(window, record, item, now)) return false;
    Apply(window, record, item, now);
    return true;
}

// The item numbers from `from` on move by `by` (an item inserted or deleted there).
void Renumber(ListViewRecord& record, int from, int by) {
    std::set<int> selected;
    for (int item : record.selected)
        if (item < from) selected.insert(item);
        else if (by > 0 || item > from) selected.insert(item + by);
    record.selected = selected;
    // Deleting the focused item leaves no focus rather than passing it to a neighbour. A focus of
    // -1 is below any valid `from` and stays as it is.
    if (record.focused >= from) record.focused = by < 0 && record.focused == from ? -1 : record.focused + by;
    // The entries are keyed by item number, so after a shift they would belong to the wrong items.
    record.shown.clear();
}

void TellItem(HWND window, ListViewRecord& record, UINT code, int item) {
    NMLISTVIEW told{};
    told.hdr.code = code;
    told.iItem = item;
    told.lParam = ParamOf(record, item);
    NotifyParent(window, told.hdr);
}

// `subItem` must not be negative. Cells up to it are created as needed, so setting sub-item 3 of
// an item with one cell adds three, the ones between being defaults. A cell the parent answers for
// keeps an empty text.
void SetCell(ListViewItem& item, int subItem, LPCWSTR text) {
    if (item.cells.size() <= static_cast<size_t>(subItem)) item.cells.resize(static_cast<size_t>(subItem) + 1);
    ListViewCell& cell = item.cells[static_cast<size_t>(subItem)];
    cell.callback = text == LPSTR_TEXTCALLBACKW;
    cell.text = cell.callback || text == nullptr ? std::wstring() : std::wstring(text);
}

}  // namespace

std::wstring TextOf(HWND window, ListViewRecord& record, int item, int subItem) {
    if (!record.Has(item)) return std::wstring();
    if (!TextIsAsked(record, item, subItem)) {
        const ListViewCell* cell = CellOf(record, item, subItem);
        return cell == nullptr ? std::wstring() : cell->text;
    }
    std::wstring text;
    Ask(window, record, LVIF_TEXT, item, subItem, &text, nullptr);
    return text;
}

ListViewRow AskRow(HWND window, ListViewRecord& record, int item, int* image) {
    ListViewRow row;
    *image = -1;
    // Asking for one column can let the parent delete the item, so its existence is checked again
    // before each. The row may then hold fewer texts than there are columns.
    for (size_t column = 0; column < record.columns.size() && record.Has(item); ++column) {
        int subItem = record.columns[column].subItem;
        bool withImage = column == 0 && record.smallImages != nullptr;
        // Text and image of the first column go into one request when both are the parent's to
        // give. A mask of 0 means the list holds everything itself and sends nothing.
        UINT mask = (TextIsAsked(record, item, subItem) ? LVIF_TEXT : 0u) |
                    (withImage && ImageIsAsked(record, item) ? LVIF_IMAGE : 0u);
        std::wstring text;
        if (const ListViewCell* cell = CellOf(record, item, subItem)) text = cell->text;
        if (withImage && !(mask & LVIF_IMAGE)) *image = record.items[static_cast<size_t>(item)].image;
        // Ask writes only what the mask names, so a stored text or image taken above survives a
        // request for the other.
        if (mask != 0) Ask(window, record, mask, item, subItem, &text, image);
        row.texts.push_back(text);
    }
    return row;
}

// Returns whether anything changed, not whether the request was allowed. Bits other than selection
// and focus are dropped from the mask, and bits outside the mask keep their value in the item:
// state 3 (focused and selected) with mask LVIS_SELECTED and state 0 becomes 1.
bool ChangeState(HWND window, ListViewRecord& record, int item, UINT state, UINT mask, bool selectOnly) {
    mask &= LVIS_SELECTED | LVIS_FOCUSED;
    bool single = (StyleOf(window) & LVS_SINGLESEL) != 0;
    if (item == -1) {
        // Every item: the focus can be taken from all of them, not given to all.
        if (state & LVIS_FOCUSED) mask &= ~static_cast<UINT>(LVIS_FOCUSED);
        // A single-selection list cannot have all its items selected, so that part of the request
        // is ignored.
        if ((state & LVIS_SELECTED) && single) mask &= ~static_cast<UINT>(LVIS_SELECTED);
        std::vector<int> items;
        if ((mask & LVIS_SELECTED) && (state & LVIS_SELECTED)) {
            for (int each = 0; each < record.Count(); ++each) items.push_back(each);
        } else {
            // When nothing is to be selected, only items that hold a state can change, which
            // spares walking a long list. The numbers are copied because SetState edits
            // `record.selected` as it goes.
            items.assign(record.selected.begin(), record.selected.end());
            if (record.focused >= 0) items.push_back(record.focused);
            // The focused item is often selected too: 2 and 5 selected with the focus on 5 gives
            // 2, 5, 5, reduced here to 2, 5 so that each is handled once.
            std::sort(items.begin(), items.end());
            items.erase(std::unique(items.begin(), items.end()), items.end());
        }
        bool changed = false;
        for (int each : items)
            if (record.Has(each)) changed |= SetState(window, record, each, (record.StateOf(each) & ~mask) | (state & mask));
        return changed;
    }
    if (!record.Has(item)) return false;
    UINT wanted = (record.StateOf(item) & ~mask) | (state & mask);
    // What the others lose: the focus, and the selection where this item is to be the only one selected.
    std::map<int, UINT> losing;
    // The losses are gathered by item, so one that loses both bits is asked and told once. Moving
    // from item 4, focused and selected, to item 7 takes 4 from state 3 to 0 in a single change.
    if ((wanted & LVIS_FOCUSED) && record.focused >= 0 && record.focused != item) losing[record.focused] |= LVIS_FOCUSED;
    if ((wanted & LVIS_SELECTED) && (single || selectOnly))
        for (int other : record.selected)
            if (other != item) losing[other] |= LVIS_SELECTED;
    // The item's own change is asked first: refused, it takes nothing from the others.
    bool own = wanted != record.StateOf(item);
    if (own && !Allowed(window, record, item, wanted)) return false;
    bool changed = false;
    for (const auto& [other, lost] : losing)
        if (record.Has(other)) changed |= SetState(window, record, other, record.StateOf(other) & ~lost);
    // The parent may have deleted the item or set its state while the others were changing, so
    // both are looked at again. Apply is used and not SetState, since consent was already given
    // above.
    if (own && record.Has(item) && record.StateOf(item) != wanted) {
        Apply(window, record, item, wanted);
        changed = true;
    }
    return changed;
}

// Makes the item the focused and only selected one, then scrolls to it even if the state did not
// change. The result speaks of the state alone, not of the scrolling.
bool MoveTo(HWND window, ListViewRecord& record, int item) {
    if (!record.Has(item)) return false;
    bool changed = ChangeState(window, record, item, LVIS_SELECTED | LVIS_FOCUSED, LVIS_SELECTED | LVIS_FOCUSED, true);
    EnsureVisible(window, record, item, false);
    return changed;
}

bool ScrollTo(HWND window, ListViewRecord& record, int top) {
    ListViewLayout layout = LayOut(window, record);
    // Callers may pass any number, such as -1 from a line up at the top; it is brought into 0 to
    // `maxTop` here.
    top = std::clamp(top, 0, layout.maxTop);
    if (top == record.top) return false;
    record.top = top;
    // Rows that stay in view keep their entries and the rest are dropped: with top 10 and 5
    // visible rows, 10 to 14 remain.
    for (auto it = record.shown.begin(); it != record.shown.end();)
        it = it->first < top || it->first >= top + layout.visible ? record.shown.erase(it) : std::next(it);
    InvalidateRect(window, nullptr, FALSE);
    return true;
}

void EnsureVisible(HWND window, ListViewRecord& record, int item, bool partialOk) {
    if (!record.Has(item)) return;
    ListViewLayout layout = LayOut(window, record);
    if (item < record.top) {
        ScrollTo(window, record, item);
    } else if (item >= record.top + layout.perPage) {
        if (partialOk && item < record.top + layout.visible) return;
        // Puts the item on the last row of the page: item 12 with 10 rows a page gives top 3,
        // showing 3 to 12. The minimum of 1 keeps a window too low for one row from scrolling past
        // the item.
        ScrollTo(window, record, item - std::max(1, layout.perPage) + 1);
    }
}

bool Scroll(HWND window, ListViewRecord& record, UINT request, int position) {
    ListViewLayout layout = LayOut(window, record);
    // At least one row, so that paging still moves in a very low window.
    int page = std::max(1, layout.perPage);
    switch (request) {
    case SB_LINEUP:
        return ScrollTo(window, record, record.top - 1);
    case SB_LINEDOWN:
        return ScrollTo(window, record, record.top + 1);
    case SB_PAGEUP:
        return ScrollTo(window, record, record.top - page);
    case SB_PAGEDOWN:
        return ScrollTo(window, record, record.top + page);
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION:
        return ScrollTo(window, record, position);
    case SB_TOP:
        return ScrollTo(window, record, 0);
    case SB_BOTTOM:
        return ScrollTo(window, record, layout.maxTop);
    case SB_ENDSCROLL:
        return false;
    default:
        Dev().NoteUnmodelled("SysListView32", "WM_VSCROLL request " + std::to_string(request));
        return false;
    }
}

void InvalidateItem(HWND window, const ListViewRecord& record, int item) {
    ListViewLayout layout = LayOut(window, record);
    if (item < record.top || item >= record.top + layout.visible) return;
    RECT row = RowBounds(layout, record, item);
    // The row's height is combined with the full width of the rows area, so the repaint is not
    // limited to the width RowBounds gives.
    RECT wide{layout.rows.left, row.top, layout.rows.right, row.bottom};
    InvalidateRect(window, &wide, FALSE);
}

void Relayout(HWND window, ListViewRecord& record) {
    record.shown.clear();
    // Scrolling to the present top pulls it back within range if the list has become shorter.
    // ScrollTo returns early when the top is unchanged, hence the repaint asked for separately
    // below.
    ScrollTo(window, record, record.top);
    InvalidateRect(window, nullptr, FALSE);
}

void SetCount(HWND window, ListViewRecord& record, int count) {
    record.ownerCount = std::max(0, count);
    // The set is ordered, so everything from the new count on can be cut in one piece: a count of
    // 3 turns 1, 3, 4 into 1. The parent is not told of these losses.
    record.selected.erase(record.selected.lower_bound(record.ownerCount), record.selected.end());
    if (record.focused >= record.ownerCount) record.focused = -1;
    Relayout(window, record);
}

int InsertItem(HWND window, ListViewRecord& record, const LVITEMW& given) {
    if (record.ownerData) return -1;
    // A number past the end appends and a negative one inserts at the front, so the caller must
    // use the returned index and not the one it gave.
    int index = std::clamp(given.iItem, 0, record.Count());
    ListViewItem item;
    SetCell(item, 0, (given.mask & LVIF_TEXT) ? given.pszText : nullptr);
    if (given.mask & LVIF_IMAGE) item.image = given.iImage;
    if (given.mask & LVIF_PARAM) item.param = given.lParam;
    record.items.insert(record.items.begin() + index, item);
    // The numbers are shifted before the parent hears of the item, so any query it makes then
    // already matches the new order.
    Renumber(record, index, 1);
    Relayout(window, record);
    TellItem(window, record, LVN_INSERTITEM, index);
    // The initial state comes last and goes through ChangeState, so the parent can refuse it and
    // other items lose focus or selection properly. The item is checked first because the parent
    // may have deleted it on hearing of the insertion.
    if ((given.mask & LVIF_STATE) && record.Has(index)) ChangeState(window, record, index, given.state, given.stateMask);
    return index;
}

// For an owner-data list only the state is taken; text, image and value are passed over and the
// call still succeeds. True means the item exists, even if the parent refused the state.
bool SetItem(HWND window, ListViewRecord& record, const LVITEMW& given) {
    if (!record.Has(given.iItem) || given.iSubItem < 0) return false;
    if (!record.ownerData) {
        ListViewItem& item = record.items[static_cast<size_t>(given.iItem)];
        if (given.mask & LVIF_TEXT) SetCell(item, given.iSubItem, given.pszText);
        if ((given.mask & LVIF_IMAGE) && given.iSubItem == 0) item.image = given.iImage;
        if ((given.mask & LVIF_PARAM) && given.iSubItem == 0) item.param = given.lParam;
        InvalidateItem(window, record, given.iItem);
    }
    // Done after the last use of the `item` reference, because the parent's code may run here and
    // change the vector it points into.
    if (given.mask & LVIF_STATE) ChangeState(window, record, given.iItem, given.state, given.stateMask);
    return true;
}

bool GetItem(HWND window, ListViewRecord& record, LVITEMW& item) {
    if (!record.Has(item.iItem)) return false;
    if ((item.mask & LVIF_TEXT) && item.pszText != nullptr && item.cchTextMax > 0) {
        std::wstring text = TextOf(window, record, item.iItem, item.iSubItem);
        // One place is kept for the end: a `cchTextMax` of 5 turns "Report" into "Repo" and a
        // zero.
        size_t count = std::min(text.size(), static_cast<size_t>(item.cchTextMax - 1));
        std::copy_n(text.begin(), count, item.pszText);
        item.pszText[count] = 0;
    }
    // Fetching the text may have run the parent's code, so the item is checked again before its
    // image is indexed.
    if ((item.mask & LVIF_IMAGE) && record.Has(item.iItem)) {
        if (ImageIsAsked(record, item.iItem)) Ask(window, record, LVIF_IMAGE, item.iItem, 0, nullptr, &item.iImage);
        else item.iImage = record.items[static_cast<size_t>(item.iItem)].image;
    }
    if (item.mask & LVIF_PARAM) item.lParam = ParamOf(record, item.iItem);
    if (item.mask & LVIF_STATE) item.state = record.StateOf(item.iItem) & item.stateMask;
    return true;
}

bool DeleteItem(HWND window, ListViewRecord& record, int item) {
    if (!record.Has(item)) return false;
    if (record.ownerData) {
        Dev().NoteUnmodelled("SysListView32", "LVM_DELETEITEM in an owner-data list");
        return false;
    }
    // Told while the item is still in place, so the notification carries its value and the parent
    // can release what belongs to it. The parent may itself delete items meanwhile, hence the
    // check that follows.
    TellItem(window, record, LVN_DELETEITEM, item);
    if (!record.Has(item)) return false;
    record.items.erase(record.items.begin() + item);
    Renumber(record, item, -1);
    Relayout(window, record);
    return true;
}

void DeleteAllItems(HWND window, ListViewRecord& record) {
    // A parent that answers TRUE hears of no single item.
    NMLISTVIEW all{};
    all.hdr.code = LVN_DELETEALLITEMS;
    all.iItem = -1;
    // The answer only decides whether single notifications follow; the items go either way. An
    // owner-data list never sends them.
    bool each = NotifyParent(window, all.hdr) == 0;
    // The count is read anew on every pass, as the parent may change the list while being told.
    if (each && !record.ownerData)
        for (int item = 0; item < record.Count(); ++item) TellItem(window, record, LVN_DELETEITEM, item);
    record.items.clear();
    record.ownerCount = 0;
    // Selection and focus are dropped directly, so no LVN_ITEMCHANGED is sent for them.
    record.selected.clear();
    record.focused = -1;
    record.top = 0;
    record.shown.clear();
    InvalidateRect(window, nullptr, FALSE);
}

}  // namespace sim::user

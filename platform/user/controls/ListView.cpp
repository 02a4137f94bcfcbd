// The common controls' class "SysListView32" in its report view: rows of
// items under a header of column titles, an ordinary list of its own items or
// an owner-data one whose parent gives every text (ListViewItems.cpp).
//
// The person: Up, Down, Home, End, Page Up and Page Down move the focus and
// the selection with it and scroll it into view; Enter activates the
// selected item (NM_RETURN, LVN_ITEMACTIVATE). A touch of the pen on a row
// focuses and selects it; lifting the pen tells the parent NM_CLICK, and
// activates the row when it was selected before (or at once with
// LVS_EX_ONECLICKACTIVATE). Held still on a row, the pen makes the shell's
// tap and hold (SHRecognizeGesture): the red dots, then GN_CONTEXTMENU to
// the parent with the row. A touch below the rows deselects them. A touch on
// a column title tells the parent LVN_COLUMNCLICK (not with
// LVS_NOSORTHEADER). The scroll bar scrolls by a row at its arrows, by a page
// on its track (once a touch: a held arrow does not repeat) and with its
// thumb dragged.
//
// The program's messages are the LVM_* ones of ListView.h. Not modelled,
// and noted as such: the other views (icon, small icon, list), sorting,
// label editing, owner drawing, LVS_NOSCROLL, the extended styles but
// LVS_EX_FULLROWSELECT and LVS_EX_ONECLICKACTIVATE, state bits but selected
// and focused, a state image list, the header window (LVM_GETHEADER),
// scrolling across, colours of the program's (LVM_SETBKCOLOR and the like),
// callback masks, typing to find an item, and the keys with Shift or Ctrl
// in a list of several selections.
#include <algorithm>

#include "sim/Device.h"
#include "user/UserInternal.h"
#include "user/controls/ListViewRecord.h"

namespace sim::user {

namespace {

// Extended bits outside this mask are still stored and handed back by
// LVM_GETEXTENDEDLISTVIEWSTYLE; they are only noted as unmodelled.
constexpr DWORD kModelledExtended = LVS_EX_FULLROWSELECT | LVS_EX_ONECLICKACTIVATE;
constexpr DWORD kUnmodelledStyles = LVS_SORTASCENDING | LVS_SORTDESCENDING | LVS_EDITLABELS | LVS_OWNERDRAWFIXED |
                                    LVS_NOSCROLL;

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }

void Unmodelled(const std::string& what) { Dev().NoteUnmodelled("SysListView32", what); }

// The casts to short keep the sign. While the list has the capture, the pen can be left of or
// above the client area, and 0xFFFB must then read as -5, not as 65531.
POINT PointOf(LPARAM lParam) { return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

// Names a row in the journal by the text of its first column. In an owner-data list that text
// comes from the parent, so even a journal entry can run the parent's code.
std::string Described(HWND window, ListViewRecord& record, int item) {
    if (!record.Has(item)) return "item=none";
    int subItem = record.columns.empty() ? 0 : record.columns[0].subItem;
    return "item=" + std::to_string(item) + " text=" + Quote(TextOf(window, record, item, subItem));
}

void Tell(HWND window, UINT code) {
    NMHDR header{};
    header.code = code;
    NotifyParent(window, header);
}

// NM_CLICK and LVN_ITEMACTIVATE.
void TellItem(HWND window, ListViewRecord& record, UINT code, int item, POINT at) {
    NMITEMACTIVATE told{};
    told.hdr.code = code;
    told.iItem = item;
    told.uNewState = record.StateOf(item);
    told.ptAction = at;
    // An owner-data list holds no items of its own, so `items` must not be indexed there and
    // lParam stays 0. The same goes for item -1, a lift of the pen off the rows.
    if (!record.ownerData && record.Has(item)) told.lParam = record.items[static_cast<size_t>(item)].param;
    NotifyParent(window, told.hdr);
}

void Activate(HWND window, ListViewRecord& record, int item, POINT at, const char* by) {
    // The journal entry is written before the parent is told, because the parent may delete the
    // item or destroy the list in its answer, and Described still has to read the item.
    JournalPersonAction(window, "control-activate", Described(window, record, item) + " by=" + by);
    TellItem(window, record, LVN_ITEMACTIVATE, item, at);
}

void MoveByPerson(HWND window, ListViewRecord& record, int item, const char* by) {
    if (MoveTo(window, record, item))
        JournalPersonAction(window, "control-select", Described(window, record, item) + " by=" + by);
}

void JournalScroll(HWND window, const ListViewRecord& record) {
    JournalPersonAction(window, "control-scroll", "top=" + std::to_string(record.top) + " by=pen");
}

// Page Down goes to the last row that shows whole, and from there a page on;
// Page Up likewise to the first and a page back.
int PageTarget(HWND window, const ListViewRecord& record, bool down) {
    ListViewLayout layout = LayOut(window, record);
    int page = std::max(1, layout.perPage);
    int from = record.focused;
    if (down) {
        // With top 10 and a page of 5, `last` is 14: Page Down from 12 goes to 14, and from 14 to
        // 18, one row less than a page so that row 14 can stay in view. The result may lie past
        // the end; OnKey clamps it.
        int last = record.top + page - 1;
        return from < last ? last : from + page - 1;
    }
    // With top 10 and a page of 5, Page Up from 12 goes to 10, and from 10 to 6. Near the start
    // this turns negative until OnKey clamps it.
    return from > record.top ? record.top : from - page + 1;
}

// The moving keys only compute a target, which may fall outside the list; the single clamp at the
// end brings it into range. With no row focused, each of them but End goes to the first row. Enter
// moves nothing and returns early, so NM_RETURN is told even by an empty list.
void OnKey(HWND window, ListViewRecord& record, WPARAM key) {
    int count = record.Count();
    int focused = record.focused;
    int target = 0;
    switch (key) {
    case VK_UP:
        target = focused < 0 ? 0 : focused - 1;
        break;
    case VK_DOWN:
        target = focused < 0 ? 0 : focused + 1;
        break;
    case VK_HOME:
        target = 0;
        break;
    case VK_END:
        target = count - 1;
        break;
    case VK_PRIOR:
    case VK_NEXT:
        target = focused < 0 ? 0 : PageTarget(window, record, key == VK_NEXT);
        break;
    case VK_RETURN:
        Tell(window, NM_RETURN);
        // The parent's answer to NM_RETURN may destroy the window or move the focus. Hence the
        // window is checked and the focused row read afresh from the record instead of from
        // `focused`, which may be out of date.
        if (IsWindow(window) && record.Has(record.focused) && (record.StateOf(record.focused) & LVIS_SELECTED))
            Activate(window, record, record.focused, POINT{}, "key");
        return;
    default:
        return;
    }
    // This has to come before the clamp: with no items its upper bound would be -1, below the
    // lower bound 0, for which std::clamp is undefined.
    if (count == 0) return;
    bool several = !(StyleOf(window) & LVS_SINGLESEL);
    // The high bit of GetKeyState says that the key is down. The combination is only noted; the
    // row then moves as it does without Shift or Ctrl.
    if (several && ((GetKeyState(VK_SHIFT) & 0x8000) || (GetKeyState(VK_CONTROL) & 0x8000)))
        Unmodelled("Shift or Ctrl with the keys of a list of several selections");
    MoveByPerson(window, record, std::clamp(target, 0, count - 1), "key");
}

// The thumb dragged to `y`: the row at the top that its place stands for
// (`top` where the thumb has no room to move).
int TopForThumb(const ListViewLayout& layout, int y, int top) {
    // `span` is the way the thumb can travel. With a track of 100, a thumb of 20 and maxTop 10 it
    // is 80; a thumb top 30 below the track's top gives (300 + 40) / 80 = 4, the nearest row to
    // 3.75. The full 80 gives exactly 10, so the result stays within 0 and maxTop. Returning early
    // at 0 avoids a division by zero.
    int span = (layout.track.bottom - layout.track.top) - (layout.thumb.bottom - layout.thumb.top);
    if (span <= 0) return top;
    int moved = std::clamp(y - layout.track.top, 0, span);
    return (moved * layout.maxTop + span / 2) / span;
}

void OnPenDown(HWND window, ListViewRecord& record, POINT at) {
    if (GetFocus() != window) SetFocus(window);
    // Taking the focus makes the list tell its parent NM_SETFOCUS, and the parent may destroy the
    // list in its answer. The layout is computed only afterwards, so that it also reflects changes
    // the parent made.
    if (!IsWindow(window)) return;
    ListViewLayout layout = LayOut(window, record);
    ListViewHit hit = HitTest(layout, record, at);
    ListViewPen pen;
    pen.target = hit.target;
    pen.down = at;
    switch (hit.target) {
    case PenTarget::Nothing:
        return;
    case PenTarget::LineUp:
    case PenTarget::LineDown:
    case PenTarget::PageUp:
    case PenTarget::PageDown: {
        // Indexed by the distance from LineUp, so these four requests must stand in the same order
        // as the four targets in PenTarget, and those must follow one another without a gap.
        static const UINT kRequests[] = {SB_LINEUP, SB_LINEDOWN, SB_PAGEUP, SB_PAGEDOWN};
        UINT request = kRequests[static_cast<int>(hit.target) - static_cast<int>(PenTarget::LineUp)];
        // In each branch the capture is taken first and the pen stored after it, because
        // WM_CAPTURECHANGED clears record.pen and would wipe a touch stored earlier. The bar is
        // redrawn to show a touched arrow pushed.
        SetCapture(window);
        record.pen = pen;
        InvalidateRect(window, &layout.barArea, FALSE);
        if (Scroll(window, record, request, 0)) JournalScroll(window, record);
        return;
    }
    case PenTarget::Thumb:
        // The distance from the thumb's top edge to the pen, which OnPenMove subtracts so that the
        // thumb does not jump under the pen. Touched at 46 with its top at 40, the thumb keeps a
        // grab of 6, and a move to 56 asks for a top of 50.
        pen.grab = at.y - layout.thumb.top;
        SetCapture(window);
        record.pen = pen;
        return;
    case PenTarget::Header:
        // Touching a title does nothing yet; OnPenUp compares this column with the one under the
        // lift.
        pen.column = hit.column;
        SetCapture(window);
        record.pen = pen;
        return;
    case PenTarget::Row:
        break;
    }
    if (hit.item < 0) {
        // Item -1 stands for all items, and state 0 under the mask LVIS_SELECTED clears their
        // selection. The journal gets an entry only if ChangeState returns true. pen.item is not
        // set here, so the lift tells NM_CLICK but activates nothing.
        if (ChangeState(window, record, -1, 0, LVIS_SELECTED))
            JournalPersonAction(window, "control-select", "item=none by=pen");
        SetCapture(window);
        record.pen = pen;
        return;
    }
    pen.item = hit.item;
    // Must be read before MoveByPerson selects the row; read afterwards, it would be true at a
    // first touch too, and the lift would activate a row the person only meant to select.
    pen.wasSelected = (record.StateOf(hit.item) & LVIS_SELECTED) != 0;
    MoveByPerson(window, record, hit.item, "pen");
    if (!IsWindow(window)) return;
    // The row shows selected under the dots while the pen is held.
    UpdateWindow(window);
    SetCapture(window);
    SHRGINFO gesture{};
    gesture.cbSize = sizeof gesture;
    gesture.hwndClient = window;
    gesture.ptDown = at;
    // With SHRG_RETURNCMD the result of the gesture comes back as the return value instead of a
    // message from the shell, so that the list can send GN_CONTEXTMENU itself and add the row.
    gesture.dwFlags = SHRG_RETURNCMD;
    if (SHRecognizeGesture(&gesture) != GN_CONTEXTMENU) {
        // If the capture went elsewhere during the gesture the touch is over. Storing the pen then
        // would leave a touch pending that a later lift could take up.
        if (GetCapture() == window) record.pen = pen;
        return;
    }
    // After a hold the touch is used up. Giving back the capture and clearing the pen keep the
    // lift that follows from clicking or activating the row as well.
    if (GetCapture() == window) ReleaseCapture();
    record.pen = ListViewPen{};
    // Time passes and messages may run during the gesture, so the window and the row are checked
    // again before they are used.
    if (!IsWindow(window) || !record.Has(hit.item)) return;
    JournalPersonAction(window, "control-hold", Described(window, record, hit.item));
    NMRGINFO held{};
    held.hdr.code = GN_CONTEXTMENU;
    POINT origin = ClientOrigin(*FindWindowRecord(window));
    // Here the parent gets the touch with the client origin added, whereas TellItem passes the
    // client point on as it is. With the origin at (10, 50), a touch at (5, 8) is told as (15,
    // 58).
    held.ptAction = POINT{origin.x + at.x, origin.y + at.y};
    held.dwItemSpec = static_cast<DWORD>(hit.item);
    NotifyParent(window, held.hdr);
}

void OnPenMove(HWND window, ListViewRecord& record, POINT at) {
    // Only a dragged thumb follows the pen; what other touches do is settled at the touch or at
    // the lift. Nothing is journalled here: OnPenUp writes one entry for the whole drag.
    if (record.pen.target != PenTarget::Thumb || GetCapture() != window) return;
    ListViewLayout layout = LayOut(window, record);
    Scroll(window, record, SB_THUMBTRACK, TopForThumb(layout, at.y - record.pen.grab, record.top));
}

void OnPenUp(HWND window, ListViewRecord& record, POINT at) {
    // The pen is copied and cleared before the capture is released, since releasing it brings
    // WM_CAPTURECHANGED, which resets record.pen. All that follows works on the copy.
    ListViewPen pen = record.pen;
    record.pen = ListViewPen{};
    if (GetCapture() != window || pen.target == PenTarget::Nothing) return;
    ReleaseCapture();
    ListViewLayout layout = LayOut(window, record);
    ListViewHit hit = HitTest(layout, record, at);
    switch (pen.target) {
    case PenTarget::Thumb:
        JournalScroll(window, record);
        return;
    case PenTarget::Header: {
        // The title counts as clicked only if the pen lifts on the column it touched; sliding off
        // to another column or to the rows cancels the click.
        if ((StyleOf(window) & LVS_NOSORTHEADER) || hit.target != PenTarget::Header || hit.column != pen.column ||
            pen.column < 0)
            return;
        JournalPersonAction(window, "control-click",
                            "column=" + std::to_string(pen.column) + " text=" +
                                Quote(record.columns[static_cast<size_t>(pen.column)].text));
        NMLISTVIEW told{};
        told.hdr.code = LVN_COLUMNCLICK;
        told.iItem = -1;
        told.iSubItem = pen.column;
        NotifyParent(window, told.hdr);
        return;
    }
    case PenTarget::Row:
        break;
    default:
        // The arrows and the track did their scrolling at the touch, so the lift only redraws the
        // bar to show the arrow released.
        InvalidateRect(window, &layout.barArea, FALSE);
        return;
    }
    // NM_CLICK names the row under the lift, which need not be the one touched, while activation
    // needs both to be the same. The parent may destroy the list in its answer, hence the check
    // that follows.
    TellItem(window, record, NM_CLICK, hit.item, at);
    if (!IsWindow(window) || pen.item < 0 || hit.item != pen.item) return;
    // If row 5 is touched while row 3 is selected, the touch selects row 5 and the lift only
    // clicks. A second touch of row 5 finds it selected already, and its lift activates it.
    if (pen.wasSelected || (record.extended & LVS_EX_ONECLICKACTIVATE)) Activate(window, record, pen.item, at, "pen");
}

// Turns the width asked for into pixels without storing it; the caller stores the result. Widths
// from 0 up are taken as they are, LVSCW_AUTOSIZE fits the items' texts, and other negative values
// fit the title as well.
int SetColumnWidth(HWND window, ListViewRecord& record, int column, int width) {
    if (width >= 0) return width;
    int subItem = record.columns[static_cast<size_t>(column)].subItem;
    // A copy, not a reference: measuring may ask the parent of an owner-data list for texts, and
    // its answer may change the columns.
    std::wstring title = record.columns[static_cast<size_t>(column)].text;
    MeasuringDc measuring(window, record);
    auto measure = [&](const std::wstring& text) {
        SIZE size{};
        if (measuring.dc() != nullptr) GetTextExtentPoint32W(measuring.dc(), text.c_str(), static_cast<int>(text.size()), &size);
        return static_cast<int>(size.cx);
    };
    int widest = 0;
    // An owner-data list measures the rows that show: asking for every row would ask the parent for all.
    ListViewLayout layout = LayOut(window, record);
    int first = record.ownerData ? record.top : 0;
    // `end` is one past the last row measured. An owner-data list of 15 rows with top 10 and 8
    // visible measures rows 10 to 14.
    int end = record.ownerData ? std::min(record.Count(), record.top + layout.visible) : record.Count();
    for (int item = first; item < end; ++item) widest = std::max(widest, measure(TextOf(window, record, item, subItem)));
    widest += TextIndent(record, column) + 2 * record.scale;
    if (width == LVSCW_AUTOSIZE) return widest;
    widest = std::max(widest, measure(title) + 2 * TitleIndent(record));
    if (column + 1 != static_cast<int>(record.columns.size())) return widest;
    // The last column takes what the list has left.
    return std::max<int>(widest, layout.rows.right - layout.rows.left - ColumnLeft(record, column));
}

// Only the fields named in the mask are taken and the others keep their values, so the same
// function fills a new column and changes an existing one. A null text becomes an empty one, since
// a std::wstring cannot be built from null.
void ReadColumn(ListViewColumn& column, const LVCOLUMNW& given) {
    if (given.mask & LVCF_FMT) column.format = given.fmt & LVCFMT_JUSTIFYMASK;
    if (given.mask & LVCF_WIDTH) column.width = std::max(0, given.cx);
    if (given.mask & LVCF_TEXT) column.text = given.pszText == nullptr ? std::wstring() : std::wstring(given.pszText);
    if (given.mask & LVCF_SUBITEM) column.subItem = given.iSubItem;
    if (given.mask & (LVCF_IMAGE | LVCF_ORDER)) Unmodelled("a column's image or order");
}

void CopyText(const std::wstring& text, LPWSTR buffer, int room) {
    if (buffer == nullptr || room <= 0) return;
    // `room` counts the closing zero: with a room of 5, "Monday" is cut to "Mond" and the zero. A
    // buffer of at least one character is therefore always terminated.
    size_t count = std::min(text.size(), static_cast<size_t>(room - 1));
    std::copy_n(text.begin(), count, buffer);
    buffer[count] = 0;
}

int NextItem(const ListViewRecord& record, int start, UINT flags) {
    if (flags & ~static_cast<UINT>(LVNI_FOCUSED | LVNI_SELECTED)) Unmodelled("LVM_GETNEXTITEM flags " + Hex(flags, 4));
    UINT wanted = flags & (LVNI_FOCUSED | LVNI_SELECTED);
    // The search begins after `start`, so -1 begins it at row 0. With rows 2, 5 and 9 selected, a
    // start of 2 finds 5 and a start of 9 gives -1, which lets a program walk the selection by
    // passing back each answer.
    int from = std::max(start + 1, 0);
    if (wanted == 0) return from < record.Count() ? from : -1;
    // At most one row has the focus, so it is the only candidate; if selected is asked for too, it
    // must have both. The LVNI_ bits equal the LVIS_ bits, which allows the direct comparison with
    // StateOf.
    if (wanted & LVIS_FOCUSED) return record.focused >= from && (record.StateOf(record.focused) & wanted) == wanted ? record.focused : -1;
    auto next = record.selected.lower_bound(from);
    return next == record.selected.end() ? -1 : *next;
}

LRESULT ItemRect(HWND window, const ListViewRecord& record, int item, RECT* rect) {
    if (rect == nullptr || !record.Has(item)) return FALSE;
    ListViewLayout layout = LayOut(window, record);
    // The program passes the part it wants in rect->left, which the answer then overwrites, so the
    // code must be read before anything is written.
    switch (rect->left) {
    case LVIR_BOUNDS:
        *rect = RowBounds(layout, record, item);
        return TRUE;
    case LVIR_ICON:
        *rect = IconRect(layout, record, item);
        return TRUE;
    case LVIR_LABEL:
        *rect = LabelRect(layout, record, item);
        return TRUE;
    case LVIR_SELECTBOUNDS: {
        RECT icon = IconRect(layout, record, item), label = LabelRect(layout, record, item);
        *rect = RECT{icon.left, label.top, label.right, label.bottom};
        return TRUE;
    }
    default:
        return FALSE;
    }
}

// The list view's own messages; `handled` false for one that is not modelled.
LRESULT ListViewMessage(HWND window, ListViewRecord& record, UINT message, WPARAM wParam, LPARAM lParam, bool* handled) {
    // wParam means different things to the messages below: a row, a column, a count, the row to
    // search after, or -1 for all items. Each case checks the range it needs.
    int item = static_cast<int>(wParam);
    switch (message) {
    case LVM_SETIMAGELIST: {
        HIMAGELIST given = reinterpret_cast<HIMAGELIST>(lParam), previous = nullptr;
        if (wParam == LVSIL_SMALL) {
            previous = record.smallImages;
            record.smallImages = given;
            UpdateMetrics(window, record);
            Relayout(window, record);
        } else if (wParam == LVSIL_NORMAL) {
            previous = record.normalImages;
            record.normalImages = given;
        } else {
            Unmodelled("image list " + std::to_string(wParam));
        }
        // The list replaced goes back to the program and is not destroyed here; only the lists
        // still set at WM_NCDESTROY are the list view's to destroy.
        return reinterpret_cast<LRESULT>(previous);
    }
    case LVM_GETIMAGELIST:
        return reinterpret_cast<LRESULT>(wParam == LVSIL_SMALL ? record.smallImages
                                         : wParam == LVSIL_NORMAL ? record.normalImages : nullptr);
    case LVM_GETITEMCOUNT:
        return record.Count();
    case LVM_SETITEMCOUNT:
        if (lParam & ~static_cast<LPARAM>(LVSICF_NOINVALIDATEALL | LVSICF_NOSCROLL))
            Unmodelled("LVM_SETITEMCOUNT flags " + Hex(static_cast<uint32_t>(lParam), 8));
        // The count of a list with its own items follows from those items, so there the message
        // changes nothing, though the answer is still TRUE.
        if (record.ownerData) SetCount(window, record, item);
        return TRUE;
    case LVM_GETNEXTITEM:
        return NextItem(record, item, static_cast<UINT>(lParam));
    case LVM_GETITEMRECT:
        return ItemRect(window, record, item, reinterpret_cast<RECT*>(lParam));
    case LVM_HITTEST: {
        auto* info = reinterpret_cast<LVHITTESTINFO*>(lParam);
        if (info == nullptr) return -1;
        ListViewHit hit = HitTest(LayOut(window, record), record, info->pt);
        info->flags = hit.flags;
        info->iItem = hit.item;
        info->iSubItem = 0;
        return hit.item;
    }
    case LVM_ENSUREVISIBLE:
        if (!record.Has(item)) return FALSE;
        EnsureVisible(window, record, item, lParam != 0);
        return TRUE;
    case LVM_SCROLL: {
        if (wParam != 0) Unmodelled("scrolling across (LVM_SCROLL)");
        int pixels = static_cast<int>(lParam), row = record.rowHeight;
        // Whole rows, the nearest to the pixels asked for.
        int rows = (std::abs(pixels) + row / 2) / row;
        // With rows 16 high, 40 pixels make (40 + 8) / 16 = 3 rows and 39 make 2. The sign is put
        // back only here, so that both directions round alike.
        ScrollTo(window, record, record.top + (pixels < 0 ? -rows : rows));
        return TRUE;
    }
    case LVM_REDRAWITEMS:
        // lParam is the last row, included. Rows above the top do not show, so the loop starts no
        // earlier than there.
        for (int each = std::max(item, record.top); each <= static_cast<int>(lParam) && each < record.Count(); ++each)
            InvalidateItem(window, record, each);
        return TRUE;
    case LVM_UPDATE:
        if (!record.Has(item)) return FALSE;
        InvalidateItem(window, record, item);
        return TRUE;
    case LVM_GETCOLUMNWIDTH:
        return item >= 0 && item < static_cast<int>(record.columns.size()) ? record.columns[static_cast<size_t>(item)].width : 0;
    case LVM_SETCOLUMNWIDTH: {
        if (item < 0 || item >= static_cast<int>(record.columns.size())) return FALSE;
        int width = SetColumnWidth(window, record, item, static_cast<int>(lParam));
        // Checked a second time because measuring an owner-data list asks the parent for texts,
        // and the parent may have deleted columns in the meantime.
        if (item >= static_cast<int>(record.columns.size())) return FALSE;
        record.columns[static_cast<size_t>(item)].width = width;
        Relayout(window, record);
        return TRUE;
    }
    case LVM_GETTOPINDEX:
        return record.top;
    case LVM_GETCOUNTPERPAGE:
        return LayOut(window, record).perPage;
    case LVM_SETITEMSTATE: {
        auto* given = reinterpret_cast<const LVITEMW*>(lParam);
        if (given == nullptr || (item != -1 && !record.Has(item))) return FALSE;
        if (given->stateMask & ~static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED))
            Unmodelled("item state bits " + Hex(given->stateMask & ~static_cast<UINT>(LVIS_SELECTED | LVIS_FOCUSED), 4));
        ChangeState(window, record, item, given->state, given->stateMask);
        return TRUE;
    }
    case LVM_GETITEMSTATE:
        return record.StateOf(item) & static_cast<UINT>(lParam);
    case LVM_GETSELECTEDCOUNT:
        return static_cast<LRESULT>(record.selected.size());
    case LVM_SETEXTENDEDLISTVIEWSTYLE: {
        // A wParam of 0 replaces all the bits; otherwise only the bits in it change. With 0x20
        // set, a mask and value of 0x40 give 0x60.
        DWORD previous = record.extended, mask = wParam == 0 ? 0xFFFFFFFFu : static_cast<DWORD>(wParam);
        record.extended = (record.extended & ~mask) | (static_cast<DWORD>(lParam) & mask);
        if (record.extended & ~kModelledExtended) Unmodelled("extended styles " + Hex(record.extended & ~kModelledExtended, 8));
        InvalidateRect(window, nullptr, FALSE);
        return previous;
    }
    case LVM_GETEXTENDEDLISTVIEWSTYLE:
        return record.extended;
    case LVM_INSERTCOLUMNW: {
        auto* given = reinterpret_cast<const LVCOLUMNW*>(lParam);
        if (given == nullptr) return -1;
        // An index outside the columns is moved to the nearest end: with 2 columns, 7 appends and
        // the answer is 2. The subitem defaults to that index and ReadColumn overrides it only
        // with LVCF_SUBITEM.
        int index = std::clamp(item, 0, static_cast<int>(record.columns.size()));
        ListViewColumn column;
        column.subItem = index;
        ReadColumn(column, *given);
        // The first column's text is the item's label, always at the left.
        if (index == 0) column.format = LVCFMT_LEFT;
        record.columns.insert(record.columns.begin() + index, column);
        Relayout(window, record);
        return index;
    }
    case LVM_SETCOLUMNW:
    case LVM_GETCOLUMNW: {
        auto* given = reinterpret_cast<LVCOLUMNW*>(lParam);
        if (given == nullptr || item < 0 || item >= static_cast<int>(record.columns.size())) return FALSE;
        ListViewColumn& column = record.columns[static_cast<size_t>(item)];
        if (message == LVM_SETCOLUMNW) {
            ReadColumn(column, *given);
            if (item == 0) column.format = LVCFMT_LEFT;
            Relayout(window, record);
            return TRUE;
        }
        if (given->mask & LVCF_FMT) given->fmt = column.format;
        if (given->mask & LVCF_WIDTH) given->cx = column.width;
        if (given->mask & LVCF_TEXT) CopyText(column.text, given->pszText, given->cchTextMax);
        if (given->mask & LVCF_SUBITEM) given->iSubItem = column.subItem;
        return TRUE;
    }
    case LVM_DELETECOLUMN:
        if (item < 0 || item >= static_cast<int>(record.columns.size())) return FALSE;
        record.columns.erase(record.columns.begin() + item);
        Relayout(window, record);
        return TRUE;
    case LVM_INSERTITEMW: {
        auto* given = reinterpret_cast<const LVITEMW*>(lParam);
        return given == nullptr ? -1 : InsertItem(window, record, *given);
    }
    case LVM_SETITEMW: {
        auto* given = reinterpret_cast<const LVITEMW*>(lParam);
        return given != nullptr && SetItem(window, record, *given);
    }
    case LVM_GETITEMW: {
        auto* given = reinterpret_cast<LVITEMW*>(lParam);
        return given != nullptr && GetItem(window, record, *given);
    }
    case LVM_SETITEMTEXTW: {
        auto* given = reinterpret_cast<const LVITEMW*>(lParam);
        if (given == nullptr || record.ownerData) return FALSE;
        // Works on a copy because the row comes from wParam and the message takes nothing but the
        // text, whatever mask or item the program left in its structure.
        LVITEMW text = *given;
        text.mask = LVIF_TEXT;
        text.iItem = item;
        return SetItem(window, record, text);
    }
    case LVM_GETITEMTEXTW: {
        auto* given = reinterpret_cast<LVITEMW*>(lParam);
        if (given == nullptr || given->pszText == nullptr || given->cchTextMax <= 0) return 0;
        std::wstring text = TextOf(window, record, item, given->iSubItem);
        CopyText(text, given->pszText, given->cchTextMax);
        // The length copied without the closing zero, by the same limit as in CopyText: a buffer
        // of 5 gives at most 4.
        return static_cast<LRESULT>(std::min(text.size(), static_cast<size_t>(given->cchTextMax - 1)));
    }
    case LVM_DELETEITEM:
        return DeleteItem(window, record, item);
    case LVM_DELETEALLITEMS:
        DeleteAllItems(window, record);
        return TRUE;
    case LVM_GETCALLBACKMASK:
        return 0;
    default:
        *handled = false;
        return 0;
    }
}

LRESULT CALLBACK ListViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        ListViewRecord* created = AttachControl<ListViewRecord>(window);
        // Read from the creation style before WM_CREATE and before the program can send any LVM_
        // message, since nearly every item operation depends on it.
        if (created != nullptr) created->ownerData = (reinterpret_cast<const CREATESTRUCTW*>(lParam)->style & LVS_OWNERDATA) != 0;
    }
    Window* self = FindWindowRecord(window);
    // The record lives through the parent's answers, even one that destroys the list.
    std::shared_ptr<ControlRecord> held = self != nullptr ? self->control : nullptr;
    auto* record = dynamic_cast<ListViewRecord*>(held.get());
    // Until a record is attached, and after it is gone, messages get the system's default
    // handling.
    if (record == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    if (message >= LVM_FIRST && message < LVM_FIRST + 0x100) {
        bool handled = true;
        LRESULT result = ListViewMessage(window, *record, message, wParam, lParam, &handled);
        if (!handled) Unmodelled("message " + Hex(message, 4));
        return result;
    }
    switch (message) {
    case WM_CREATE: {
        DWORD style = static_cast<DWORD>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->style);
        if ((style & LVS_TYPEMASK) != LVS_REPORT) Unmodelled("view " + std::to_string(style & LVS_TYPEMASK));
        if (style & kUnmodelledStyles) Unmodelled("styles " + Hex(style & kUnmodelledStyles, 4));
        UpdateMetrics(window, *record);
        return 0;
    }
    case WM_NCDESTROY:
        // Image lists that are not shared go with the list.
        if (!(StyleOf(window) & LVS_SHAREIMAGELISTS)) {
            if (record->smallImages != nullptr) ImageList_Destroy(record->smallImages);
            if (record->normalImages != nullptr) ImageList_Destroy(record->normalImages);
        }
        // Cleared so that nothing later in the destruction, which ControlDefault carries on, can
        // reach a destroyed image list through the record.
        record->smallImages = record->normalImages = nullptr;
        return ControlDefault(window, message, wParam, lParam);
    case WM_GETDLGCODE:
        // Asks a dialog to leave the arrow keys and characters to the list; otherwise the dialog
        // would use the arrows to move between its controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
        // The default handling goes first so that the row metrics are taken with the new font, and
        // the layout follows because it builds on those metrics.
        ControlDefault(window, message, wParam, lParam);
        UpdateMetrics(window, *record);
        Relayout(window, *record);
        return 0;
    case WM_SIZE:
        Relayout(window, *record);
        return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        ControlDefault(window, message, wParam, lParam);
        Tell(window, message == WM_SETFOCUS ? NM_SETFOCUS : NM_KILLFOCUS);
        return 0;
    case WM_KEYDOWN:
        OnKey(window, *record, wParam);
        return 0;
    case WM_CHAR:
        // Enter, Tab and the other control characters lie below the space and are dropped without
        // a note.
        if (wParam >= L' ') Unmodelled("typing to find an item");
        return 0;
    case WM_LBUTTONDOWN:
        OnPenDown(window, *record, PointOf(lParam));
        return 0;
    case WM_MOUSEMOVE:
        OnPenMove(window, *record, PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnPenUp(window, *record, PointOf(lParam));
        return 0;
    case WM_CAPTURECHANGED:
        // An arrow held down shows pushed until then.
        if (record->pen.target == PenTarget::LineUp || record->pen.target == PenTarget::LineDown) {
            RECT bar = LayOut(window, *record).barArea;
            InvalidateRect(window, &bar, FALSE);
        }
        // Losing the capture ends any touch: a lift that comes later finds no target and does
        // nothing.
        record->pen = ListViewPen{};
        return 0;
    case WM_VSCROLL:
        Scroll(window, *record, LOWORD(wParam), static_cast<short>(HIWORD(wParam)));
        return 0;
    case WM_PAINT: {
        RECT update{};
        // Fetched before PaintControl, because beginning to paint validates the window and would
        // leave the update rectangle empty.
        GetUpdateRect(window, &update, FALSE);
        PaintControl(window, 0, [&](HDC dc, const RECT&, HBRUSH) { PaintListView(window, *record, dc, update); });
        return 0;
    }
    default:
        return ControlDefault(window, message, wParam, lParam);
    }
}

}  // namespace

void RegisterListViewClass() {
    WNDCLASSW windowClass{};
    windowClass.lpfnWndProc = &ListViewProc;
    windowClass.lpszClassName = WC_LISTVIEWW;
    RegisterSystemClass(windowClass);
}

}  // namespace sim::user

// The class "LISTBOX": a column of text items, one of them selected (or,
// with LBS_MULTIPLESEL or LBS_EXTENDEDSEL, any number), in the order they
// were added or, with LBS_SORT, sorted without regard to case. The program
// fills and reads it with the LB_ messages; the person selects with a tap
// (dragging moves the selection along), with Up, Down, Home, End, PageUp and
// PageDown (Left and Right as Up and Down), or with a letter that selects the
// next item beginning with it; a double tap tells the parent LBN_DBLCLK. With
// LBS_NOTIFY the parent hears LBN_SELCHANGE when the person changed the
// selection (never for the program's LB_SETCURSEL), LBN_DBLCLK for a double
// tap; LBN_SETFOCUS and LBN_KILLFOCUS come always. With LBS_MULTIPLESEL a tap
// or Space turns an item's selection over and the arrows move only the
// focus; with LBS_EXTENDEDSEL a tap selects one item, Shift a range from the
// last one tapped.
//
// Without LBS_NOINTEGRALHEIGHT the list box makes itself as tall as its whole
// rows. With WS_VSCROLL its scroll bar takes taps: an arrow scrolls a row,
// the track above or below the thumb a page, and the thumb follows the pen.
//
// The same procedure runs a combo box's list ("ComboLBox"): a pop-up that
// keeps the pen while it is open, moves a highlight under the pen, and hands
// what the person chose, or a touch outside it, to its combo box.
#include <algorithm>

#include "sim/Device.h"
#include "sim/Journal.h"
#include "sim/Text.h"
#include "user/UserInternal.h"
#include "user/controls/Control.h"
#include "user/controls/ListBoxPicture.h"

namespace sim::user {

namespace {

// Created reports these styles and then sets the list box up all the same.
constexpr DWORD kUnmodelledStyles = LBS_OWNERDRAWFIXED | LBS_OWNERDRAWVARIABLE | LBS_MULTICOLUMN | LBS_USETABSTOPS |
                                    LBS_WANTKEYBOARDINPUT | LBS_NODATA | LBS_NOSEL | LBS_NOREDRAW;

// ListBoxProc sends the whole range up to here to ListMessage, so an unknown message in it is
// reported and does not reach the default handling.
constexpr UINT kLastListMessage = 0x01B3;  // the end of the list boxes' range of messages

DWORD StyleOf(HWND window) { return static_cast<DWORD>(GetWindowLongW(window, GWL_STYLE)); }
// Decides where the selection is kept: in the `selected` mark of each item when this is true, else
// in record.selected. Code that reads or changes the selection has to ask this first.
bool SelectsMany(DWORD style) { return (style & (LBS_MULTIPLESEL | LBS_EXTENDEDSEL)) != 0; }
bool Extended(DWORD style) { return (style & LBS_EXTENDEDSEL) != 0; }

void Redraw(HWND window) { InvalidateRect(window, nullptr, TRUE); }

// The casts to short keep the sign: while the window holds the pen, points left of it or above it
// are negative, and a low word of 0xFFFB means -5.
POINT PointOf(LPARAM lParam) { return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))}; }

// The right and bottom edges are outside, so parts that touch do not both claim a point.
bool Inside(const RECT& rect, POINT point) {
    return point.x >= rect.left && point.x < rect.right && point.y >= rect.top && point.y < rect.bottom;
}

int MeasureRowHeight(const ListBoxRecord& record) { return MeasureInFont(record, record.itemHeight, &RowHeightOf); }

// Without LBS_NOINTEGRALHEIGHT the list box drops the part of a row at its
// bottom; one lower than a row stays as it is.
void FitHeight(HWND window, ListBoxRecord& record) {
    // SetWindowPos below brings a WM_SIZE, which calls this method again; `fitting` stops that
    // inner call.
    if (record.fitting || (StyleOf(window) & LBS_NOINTEGRALHEIGHT)) return;
    RECT client;
    GetClientRect(window, &client);
    int height = client.bottom - client.top, rows = height / std::max(1, record.itemHeight);
    // With rows of 16 pixels, a client height of 100 holds 6 rows and leaves 4 over. Those 4 are
    // taken off the outer height, so the borders keep their size.
    int extra = height - rows * record.itemHeight;
    if (rows < 1 || extra == 0) return;
    RECT outer;
    GetWindowRect(window, &outer);
    record.fitting = true;
    SetWindowPos(window, nullptr, 0, 0, outer.right - outer.left, outer.bottom - outer.top - extra,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    record.fitting = false;
}

// Needed after whatever may lower maxTop: fewer items, higher rows or a new window size.
void ClampTop(HWND window, ListBoxRecord& record) {
    ListLayout layout = LayOutList(window, record);
    record.top = std::clamp(record.top, 0, layout.maxTop);
}

// Scrolls as little as shows the item whole.
void EnsureVisible(HWND window, ListBoxRecord& record, int index) {
    ListLayout layout = LayOutList(window, record);
    if (index < record.top) record.top = index;
    else if (index >= record.top + layout.wholeRows) record.top = index - layout.wholeRows + 1;
    record.top = std::clamp(record.top, 0, layout.maxTop);
}

// The selection of a list that selects several, to tell a change from none.
std::vector<bool> Marks(const ListBoxRecord& record) {
    // A copy by index, which OnPenUp compares with the marks at the end of the touch.
    std::vector<bool> marks;
    for (int i = 0; i < record.items.Count(); ++i) marks.push_back(record.items.At(i).selected);
    return marks;
}

// Only `index` is selected now (none for kNone), and has the focus; true when that changed the selection.
bool SelectOnly(HWND window, ListBoxRecord& record, int index) {
    bool changed = false;
    if (SelectsMany(StyleOf(window))) {
        for (int i = 0; i < record.items.Count(); ++i) {
            bool wanted = i == index;
            // The loop goes on after the first difference, because the remaining marks still have
            // to be set.
            changed = changed || record.items.At(i).selected != wanted;
            record.items.At(i).selected = wanted;
        }
    } else {
        changed = record.selected != index;
        record.selected = index;
    }
    if (record.items.Valid(index)) {
        record.caret = index;
        EnsureVisible(window, record, index);
    }
    Redraw(window);
    return changed;
}

// LBS_EXTENDEDSEL with Shift: the items from the anchor to `index`, and no others.
bool SelectRange(HWND window, ListBoxRecord& record, int index) {
    bool changed = false;
    // The anchor stays where it is, so repeated calls grow, shrink or turn the range: with anchor
    // 3, index 6 marks 3 to 6, and index 2 after it marks 2 and 3 and clears 4 to 6.
    int low = std::min(record.anchor, index), high = std::max(record.anchor, index);
    for (int i = 0; i < record.items.Count(); ++i) {
        bool wanted = i >= low && i <= high;
        changed = changed || record.items.At(i).selected != wanted;
        record.items.At(i).selected = wanted;
    }
    record.caret = index;
    EnsureVisible(window, record, index);
    Redraw(window);
    return changed;
}

void Toggle(HWND window, ListBoxRecord& record, int index) {
    ListItem& item = record.items.At(index);
    item.selected = !item.selected;
    // The anchor moves along, so a later range with Shift starts at this item.
    record.caret = record.anchor = index;
    EnsureVisible(window, record, index);
    Redraw(window);
}

// The person changed the selection: a journal line, then LBN_SELCHANGE.
void TellSelection(HWND window, const ListBoxRecord& record, const char* by) {
    DWORD style = StyleOf(window);
    // A list that selects several has no single selected item, so the one with the focus is
    // reported, along with whether it is now on or off.
    int item = SelectsMany(style) ? record.caret : record.selected;
    std::string details = "item=" + std::to_string(item);
    if (record.items.Valid(item)) details += " text=" + Quote(record.items.At(item).text);
    if (SelectsMany(style) && record.items.Valid(item))
        details += std::string(" selected=") + (record.items.At(item).selected ? "yes" : "no");
    JournalPersonAction(window, "control-select", details + " by=" + by);
    // Told last, after the record has been read, since the parent may act on the list box while it
    // handles the message.
    if (style & LBS_NOTIFY) Notify(window, LBN_SELCHANGE);
}

void Scroll(HWND window, ListBoxRecord& record, int top) {
    ListLayout layout = LayOutList(window, record);
    top = std::clamp(top, 0, layout.maxTop);
    // A scroll that goes nowhere, such as a tap on the up arrow at the top, leaves no journal
    // line.
    if (top == record.top) return;
    record.top = top;
    Redraw(window);
    // A combo box's list is journaled under its combo box, not under the pop-up.
    HWND journaled = record.combo != nullptr ? record.combo : window;
    JournalPersonAction(journaled, "control-scroll", "top=" + std::to_string(top));
}

void MoveByKey(HWND window, ListBoxRecord& record, int to) {
    DWORD style = StyleOf(window);
    if (!SelectsMany(style)) {
        // The parent hears of a real change and nothing else: Up on the first item, when it is
        // selected already, stays silent.
        if (SelectOnly(window, record, to)) TellSelection(window, record, "key");
        return;
    }
    if (!Extended(style)) {  // LBS_MULTIPLESEL: the arrows move the focus alone
        record.caret = to;
        EnsureVisible(window, record, to);
        Redraw(window);
        return;
    }
    bool shift = (GetKeyState(VK_SHIFT) & 0x8000) != 0;
    // Without Shift the anchor goes to the new item before it is selected, so the next move with
    // Shift extends from there. With Shift it must stay.
    if (!shift) record.anchor = to;
    bool changed = shift ? SelectRange(window, record, to) : SelectOnly(window, record, to);
    if (changed) TellSelection(window, record, "key");
}

void OnKeyDown(HWND window, ListBoxRecord& record, WPARAM key) {
    DWORD style = StyleOf(window);
    // In a list box with a single selection Space is not special and goes on to KeyTarget like
    // other keys.
    if (key == VK_SPACE && SelectsMany(style) && record.items.Valid(record.caret)) {
        if (Extended(style)) {
            // Here Space makes the item with the focus the only one selected and the start of the
            // next range.
            record.anchor = record.caret;
            if (SelectOnly(window, record, record.caret)) TellSelection(window, record, "key");
        } else {
            Toggle(window, record, record.caret);
            TellSelection(window, record, "key");
        }
        return;
    }
    ListLayout layout = LayOutList(window, record);
    // A page is one row less than what shows, so one row stays in sight as a guide; it is at least
    // 1, so that the page keys still move in a very low list box.
    int to = KeyTarget(static_cast<unsigned>(key), record.caret, record.items.Count(), std::max(1, layout.wholeRows - 1));
    if (to != ListItems::kNone) MoveByKey(window, record, to);
}

void OnChar(HWND window, ListBoxRecord& record, WCHAR character) {
    // Enter, Tab, Backspace and Escape also arrive as characters, below the blank, and begin no
    // search.
    if (character < L' ') return;
    // The search starts from the item with the focus, so typing the same letter again goes on to
    // the next match. The false asks for a beginning and not the whole text.
    int found = record.items.Find(record.caret, std::wstring(1, character), false);
    if (found != ListItems::kNone) MoveByKey(window, record, found);
}

// The item the pen is over while it drags: the rows that show hold it.
int DraggedTo(const ListLayout& layout, const ListBoxRecord& record, POINT point) {
    int count = record.items.Count();
    if (count == 0) return ListItems::kNone;
    int row = (point.y - layout.rows.top) / layout.itemHeight;
    // Division rounds towards zero, and a point far above would give a negative row; anything
    // above the rows counts as the first one.
    if (point.y < layout.rows.top) row = 0;
    // The answer stays within the whole rows that show, so a drag does not scroll: with top 10, 5
    // whole rows and 30 items, a pen far below the list gives item 14.
    int last = std::min(count - 1, record.top + layout.wholeRows - 1);
    return std::clamp(record.top + row, record.top, last);
}

void TouchScrollBar(HWND window, ListBoxRecord& record, const ListLayout& layout, POINT point) {
    int page = std::max(1, layout.wholeRows - 1);
    // When there is nothing to scroll the pen is not captured and the grip stays as it was, so the
    // touch has no further effect.
    if (!layout.canScroll || !IsWindowEnabled(window)) return;
    SetCapture(window);
    // The arrows and the thumb have to be tested before the two page branches, which look at
    // nothing but whether the point is above the thumb's top.
    if (Inside(layout.lineUp, point)) {
        record.grip = ListGrip::LineUp;
        Scroll(window, record, record.top - 1);
    } else if (Inside(layout.lineDown, point)) {
        record.grip = ListGrip::LineDown;
        Scroll(window, record, record.top + 1);
    } else if (Inside(layout.thumb, point)) {
        record.grip = ListGrip::Thumb;
        // Where on the thumb the pen took hold. DragThumb subtracts it, so the thumb does not jump
        // to put its top under the pen.
        record.grabOffset = point.y - layout.thumb.top;
    } else if (point.y < layout.thumb.top) {
        record.grip = ListGrip::PageUp;
        Scroll(window, record, record.top - page);
    } else {
        record.grip = ListGrip::PageDown;
        Scroll(window, record, record.top + page);
    }
}

void DragThumb(HWND window, ListBoxRecord& record, POINT point) {
    ListLayout layout = LayOutList(window, record);
    // How many pixels the thumb can move. A thumb that fills the track leaves none, and the
    // division below needs more than zero.
    int travel = (layout.track.bottom - layout.track.top) - (layout.thumb.bottom - layout.thumb.top);
    if (travel <= 0) return;
    int offset = point.y - record.grabOffset - layout.track.top;
    // Adding half the travel rounds to the nearest row: with travel 80 and maxTop 20, an offset of
    // 30 gives (600 + 40) / 80 = 8.
    int top = (offset * layout.maxTop + travel / 2) / travel;
    top = std::clamp(top, 0, layout.maxTop);
    if (top == record.top) return;
    // Set directly and not through Scroll, which would write a journal line for each step of the
    // drag.
    record.top = top;
    Redraw(window);
}

void OnPenDown(HWND window, ListBoxRecord& record, POINT point, bool doubleTap) {
    if (record.combo == nullptr) SetFocus(window);
    // Taking the focus runs other windows' handlers, which may destroy this one. The record must
    // not be touched before the window is known to exist still.
    if (FindWindowRecord(window) == nullptr) return;
    RECT client;
    GetClientRect(window, &client);
    // The open list keeps the pen, so touches elsewhere on the screen arrive here too, with points
    // outside the client area.
    if (record.combo != nullptr && !Inside(client, point)) {
        ComboListTouchedOutside(record.combo);
        return;
    }
    ListLayout layout = LayOutList(window, record);
    if (layout.scrollBar && point.x >= layout.rows.right) {
        TouchScrollBar(window, record, layout, point);
        return;
    }
    int item = ItemAt(layout, record, point);
    if (record.combo != nullptr) {
        // In a combo box's list a touch just moves the highlight; the choice is made in OnPenUp,
        // when the pen is lifted.
        record.grip = ListGrip::Items;
        if (item != ListItems::kNone && item != record.hot) {
            record.hot = item;
            Redraw(window);
        }
        return;
    }
    // A tap below the last item leaves the selection alone, and the pen is not captured.
    if (item == ListItems::kNone) return;
    DWORD style = StyleOf(window);
    // The first tap of the two came as a plain WM_LBUTTONDOWN and has already selected the item.
    // The second only tells the parent; it takes no capture, so lifting the pen does not report a
    // selection again.
    if (doubleTap) {
        JournalPersonAction(window, "control-double-tap", "item=" + std::to_string(item) + " text=" + Quote(record.items.At(item).text));
        if (style & LBS_NOTIFY) Notify(window, LBN_DBLCLK);
        return;
    }
    SetCapture(window);
    record.grip = ListGrip::Items;
    // The state before the touch is kept, because the selection changes at once while the parent
    // is told on lifting. Dragging away and back to the same item then counts as no change. Both
    // forms are saved; OnPenUp picks the one that suits the style.
    record.selectedAtTouch = record.selected;
    record.marksAtTouch = Marks(record);
    if (!SelectsMany(style)) {
        SelectOnly(window, record, item);
    } else if (!Extended(style) || (GetKeyState(VK_CONTROL) & 0x8000)) {
        Toggle(window, record, item);
    } else if (GetKeyState(VK_SHIFT) & 0x8000) {
        SelectRange(window, record, item);
    } else {
        // A plain tap sets the anchor, from which a drag or a later tap with Shift marks its
        // range.
        record.anchor = item;
        SelectOnly(window, record, item);
    }
}

void OnPenMove(HWND window, ListBoxRecord& record, POINT point) {
    // Without the capture the pen is merely passing over and selects nothing.
    if (GetCapture() != window) return;
    if (record.grip == ListGrip::Thumb) {
        DragThumb(window, record, point);
        return;
    }
    if (record.grip != ListGrip::Items) return;
    ListLayout layout = LayOutList(window, record);
    if (record.combo != nullptr) {
        int item = ItemAt(layout, record, point);
        // Off the items the last highlight stays, and the same item again causes no redraw.
        if (item != ListItems::kNone && item != record.hot) {
            record.hot = item;
            Redraw(window);
        }
        return;
    }
    int item = DraggedTo(layout, record, point);
    DWORD style = StyleOf(window);
    // With LBS_MULTIPLESEL the item was turned over at the touch, and dragging over others must
    // not turn those.
    if (item == ListItems::kNone || (SelectsMany(style) && !Extended(style))) return;
    if (Extended(style)) SelectRange(window, record, item);
    else SelectOnly(window, record, item);
}

void OnPenUp(HWND window, ListBoxRecord& record, POINT point) {
    // A touch that did not begin here, or whose capture was lost since, ends without effect.
    if (GetCapture() != window) return;
    ListGrip grip = record.grip;
    // Cleared before ReleaseCapture, which sends WM_CAPTURECHANGED at once: the handler there then
    // finds the drag ended already. The copy in `grip` is what the rest goes by.
    record.grip = ListGrip::None;
    if (record.combo != nullptr) {
        // The open list keeps the pen; lifted off the items it stays open.
        int item = ItemAt(LayOutList(window, record), record, point);
        // A touch that began on the scroll bar chooses nothing, even if the pen is lifted over an
        // item.
        if (grip == ListGrip::Items && item != ListItems::kNone) ComboListChosen(record.combo, item);
        return;
    }
    ReleaseCapture();
    if (grip != ListGrip::Items) return;
    bool changed = SelectsMany(StyleOf(window)) ? Marks(record) != record.marksAtTouch : record.selected != record.selectedAtTouch;
    if (changed) TellSelection(window, record, "pen");
}

// After an item came in at `index`: what pointed at or after it moves down one.
void Inserted(HWND window, ListBoxRecord& record, int index) {
    // The selection stays with its item, not its index: with item 2 selected, an insertion at 1
    // makes it 3.
    if (record.selected >= index) ++record.selected;
    // Items.Count() already includes the new item. When it is the first one, caret and anchor stay
    // at 0 and so point at it; moving them would put them past the end.
    if (record.items.Count() > 1 && record.caret >= index) ++record.caret;
    if (record.items.Count() > 1 && record.anchor >= index) ++record.anchor;
    Redraw(window);
}

// Runs after the item is gone, so Count() is the new count. With item 3 selected, erasing 1 makes
// it 2, while erasing 3 itself leaves nothing selected.
void Erased(HWND window, ListBoxRecord& record, int index) {
    if (record.selected == index) record.selected = ListItems::kNone;
    else if (record.selected > index) --record.selected;
    // Caret and anchor on the erased item stay at its index, which is now the item after it, or go
    // back to the last one if it was at the end. In an emptied list both become 0.
    int last = std::max(0, record.items.Count() - 1);
    if (record.caret > index) --record.caret;
    if (record.anchor > index) --record.anchor;
    record.caret = std::min(record.caret, last);
    record.anchor = std::min(record.anchor, last);
    if (record.hot == index) record.hot = ListItems::kNone;
    else if (record.hot > index) --record.hot;
    ClampTop(window, record);
    Redraw(window);
}

LRESULT AddItem(HWND window, ListBoxRecord& record, UINT message, int index, LPCWSTR text) {
    // The simulated failure is asked about before anything changes, so a refused item leaves the
    // list as it was.
    if (Dev().faults.Fire(message == LB_ADDSTRING ? "LB_ADDSTRING" : "LB_INSERTSTRING", WideOf(text))) {
        // The list box is out of room: it tells its parent (a combo box tells its own).
        if (record.combo == nullptr) Notify(window, static_cast<UINT>(LBN_ERRSPACE));
        return LB_ERRSPACE;
    }
    // LB_INSERTSTRING keeps the index it was given even with LBS_SORT; sorting concerns
    // LB_ADDSTRING alone. Without LBS_SORT, -1 puts the item at the end.
    if (message == LB_ADDSTRING) index = (StyleOf(window) & LBS_SORT) ? record.items.SortedPlace(WideOf(text)) : -1;
    int at = record.items.Insert(index, WideOf(text));
    if (at == ListItems::kNone) return LB_ERR;
    Inserted(window, record, at);
    return at;
}

// The buffer must have room for the text and its closing zero, one more than LB_GETTEXTLEN
// answers. The count returned leaves the zero out.
LRESULT CopyText(const ListBoxRecord& record, int index, LPWSTR buffer) {
    if (!record.items.Valid(index) || buffer == nullptr) return LB_ERR;
    const std::wstring& text = record.items.At(index).text;
    std::copy(text.begin(), text.end(), buffer);
    buffer[text.size()] = 0;
    return static_cast<LRESULT>(text.size());
}

LRESULT SetSel(HWND window, ListBoxRecord& record, bool select, int index) {
    if (!SelectsMany(StyleOf(window))) return LB_ERR;
    if (index != -1 && !record.items.Valid(index)) return LB_ERR;
    for (int i = 0; i < record.items.Count(); ++i)
        if (index == -1 || i == index) record.items.At(i).selected = select;
    // Index -1 means all items, so there is no one item to move the focus and the anchor to.
    if (index != -1) record.caret = record.anchor = index;
    Redraw(window);
    return LB_OKAY;
}

LRESULT SelectItemRange(HWND window, ListBoxRecord& record, bool select, int first, int last) {
    if (!SelectsMany(StyleOf(window))) return LB_ERR;
    if (first > last) std::swap(first, last);
    // The ends may come in either order and may lie outside the list: 5 to 2 in a list of 4 items
    // sets items 2 and 3.
    for (int i = std::max(0, first); i <= last && i < record.items.Count(); ++i) record.items.At(i).selected = select;
    Redraw(window);
    return LB_OKAY;
}

LRESULT ItemFromPoint(HWND window, const ListBoxRecord& record, POINT point) {
    ListLayout layout = LayOutList(window, record);
    int count = record.items.Count();
    // The high word 1 says that the point is on no item; the low word then holds the nearest one,
    // 0 for an empty list.
    if (count == 0) return MAKELONG(0, 1);
    int exact = ItemAt(layout, record, point);
    int nearest = DraggedTo(layout, record, point);
    // Below the rows the nearest is the item after the last whole row, which DraggedTo would not
    // give: with top 0, 5 whole rows and 20 items it is 5.
    if (point.y >= layout.rows.bottom) nearest = std::min(count - 1, record.top + layout.wholeRows);
    return MAKELONG(exact != ListItems::kNone ? exact : nearest, exact != ListItems::kNone ? 0 : 1);
}

// The LB_ messages; `known` is false for one that is not modelled.
LRESULT ListMessage(HWND window, ListBoxRecord& record, UINT message, WPARAM wParam, LPARAM lParam, bool* known) {
    // Signed, so that -1 comes through as such. For LB_GETSELITEMS this is the room in the
    // caller's array, for LB_INITSTORAGE a number of items, and for LB_SETSEL and LB_SELITEMRANGE
    // wParam is a flag and the items are in lParam.
    int index = static_cast<int>(static_cast<INT_PTR>(wParam));
    DWORD style = StyleOf(window);
    *known = true;
    switch (message) {
    case LB_ADDSTRING:
        return AddItem(window, record, message, -1, reinterpret_cast<LPCWSTR>(lParam));
    case LB_INSERTSTRING:
        return AddItem(window, record, message, index, reinterpret_cast<LPCWSTR>(lParam));
    case LB_DELETESTRING:
        if (!record.items.Erase(index)) return LB_ERR;
        Erased(window, record, index);
        return record.items.Count();
    case LB_RESETCONTENT:
        record.items.Clear();
        record.selected = record.hot = ListItems::kNone;
        record.caret = record.anchor = record.top = 0;
        Redraw(window);
        return LB_OKAY;
    case LB_GETCOUNT:
        return record.items.Count();
    case LB_GETCURSEL:
        // With several selected this is the item with the focus, whether or not it is marked.
        if (SelectsMany(style)) return record.caret;
        return record.selected == ListItems::kNone ? LB_ERR : record.selected;
    case LB_SETCURSEL:
        if (SelectsMany(style) || (index != -1 && !record.items.Valid(index))) return LB_ERR;
        record.hot = ListItems::kNone;
        SelectOnly(window, record, index);
        // Clearing the selection with -1 answers LB_ERR even though it was done.
        return index == -1 ? LB_ERR : index;
    case LB_GETTEXT:
        return CopyText(record, index, reinterpret_cast<LPWSTR>(lParam));
    case LB_GETTEXTLEN:
        return record.items.Valid(index) ? static_cast<LRESULT>(record.items.At(index).text.size()) : LB_ERR;
    case LB_FINDSTRING:
    case LB_FINDSTRINGEXACT: {
        int found = record.items.Find(index, WideOf(reinterpret_cast<LPCWSTR>(lParam)), message == LB_FINDSTRINGEXACT);
        return found == ListItems::kNone ? LB_ERR : found;
    }
    case LB_SELECTSTRING: {
        int found = record.items.Find(index, WideOf(reinterpret_cast<LPCWSTR>(lParam)), false);
        if (found == ListItems::kNone) return LB_ERR;
        record.hot = ListItems::kNone;
        // Where several can be selected the found item gets the focus alone, and the marks stay as
        // they are.
        if (SelectsMany(style)) {
            record.caret = found;
            EnsureVisible(window, record, found);
            Redraw(window);
        } else {
            SelectOnly(window, record, found);
        }
        return found;
    }
    case LB_GETITEMDATA:
        return record.items.Valid(index) ? static_cast<LRESULT>(record.items.At(index).data) : LB_ERR;
    case LB_SETITEMDATA:
        if (!record.items.Valid(index)) return LB_ERR;
        record.items.At(index).data = static_cast<uintptr_t>(lParam);
        return LB_OKAY;
    case LB_GETTOPINDEX:
        return record.top;
    case LB_SETTOPINDEX:
        // Index 0 is accepted in an empty list too. A valid index near the end may still be
        // lowered by ClampTop, so LB_GETTOPINDEX can answer less than was set.
        if (!record.items.Valid(index) && !(index == 0 && record.items.Count() == 0)) return LB_ERR;
        record.top = index;
        ClampTop(window, record);
        Redraw(window);
        return LB_OKAY;
    case LB_GETITEMRECT: {
        if (!record.items.Valid(index) || lParam == 0) return LB_ERR;
        *reinterpret_cast<RECT*>(lParam) = ItemRect(LayOutList(window, record), record, index);
        return LB_OKAY;
    }
    case LB_GETITEMHEIGHT:
        return record.itemHeight;
    case LB_SETITEMHEIGHT: {
        int height = LOWORD(lParam);
        if (height <= 0 || height > 255) return LB_ERR;
        record.itemHeight = height;
        // From now on WM_SETFONT leaves the height alone.
        record.heightSet = true;
        // The window is fitted first, because the highest possible top depends on how many rows it
        // then holds.
        FitHeight(window, record);
        ClampTop(window, record);
        Redraw(window);
        return LB_OKAY;
    }
    case LB_ITEMFROMPOINT:
        return ItemFromPoint(window, record, PointOf(lParam));
    case LB_GETSEL:
        if (!record.items.Valid(index)) return LB_ERR;
        return SelectsMany(style) ? (record.items.At(index).selected ? 1 : 0) : (index == record.selected ? 1 : 0);
    case LB_SETSEL:
        return SetSel(window, record, wParam != 0, static_cast<int>(lParam));
    case LB_SELITEMRANGE:
        // Both ends travel in the halves of lParam, so they reach no further than 65535;
        // LB_SELITEMRANGEEX takes whole numbers.
        return SelectItemRange(window, record, wParam != 0, LOWORD(lParam), HIWORD(lParam));
    case LB_SELITEMRANGEEX:
        // The order of the ends carries the meaning: 2 to 5 selects those items, 5 to 2 clears
        // them. It has to be settled here, because SelectItemRange swaps the ends without regard
        // to it.
        if (static_cast<int>(lParam) < index) return SelectItemRange(window, record, false, static_cast<int>(lParam), index);
        return SelectItemRange(window, record, true, index, static_cast<int>(lParam));
    case LB_GETSELCOUNT: {
        if (!SelectsMany(style)) return LB_ERR;
        int count = 0;
        for (int i = 0; i < record.items.Count(); ++i) count += record.items.At(i).selected ? 1 : 0;
        return count;
    }
    case LB_GETSELITEMS: {
        if (!SelectsMany(style)) return LB_ERR;
        int* out = reinterpret_cast<int*>(lParam);
        int room = index, count = 0;
        // Stops when the caller's array is full, so the count returned is what was written and may
        // be less than LB_GETSELCOUNT answers.
        for (int i = 0; i < record.items.Count() && count < room; ++i)
            if (record.items.At(i).selected) out[count++] = i;
        return count;
    }
    case LB_GETCARETINDEX:
        return record.caret;
    case LB_SETCARETINDEX:
        if (!record.items.Valid(index)) return LB_ERR;
        record.caret = index;
        EnsureVisible(window, record, index);
        Redraw(window);
        return LB_OKAY;
    case LB_GETANCHORINDEX:
        return record.anchor;
    case LB_SETANCHORINDEX:
        if (!record.items.Valid(index)) return LB_ERR;
        record.anchor = index;
        return LB_OKAY;
    case LB_INITSTORAGE:
        // Nothing is set aside; the answer is just the number of items there would be room for.
        return record.items.Count() + index;
    default:
        *known = false;
        return LB_ERR;
    }
}

void Created(HWND window, ListBoxRecord& record, const CREATESTRUCTW& create) {
    DWORD style = static_cast<DWORD>(create.style);
    if (style & kUnmodelledStyles) Dev().NoteUnmodelled("LISTBOX", "style " + Hex(style & kUnmodelledStyles, 4));
    if (style & WS_HSCROLL) Dev().NoteUnmodelled("LISTBOX", "a horizontal scroll bar (WS_HSCROLL)");
    // The row height must be known before FitHeight, which works out the whole rows from it.
    record.itemHeight = MeasureRowHeight(record);
    FitHeight(window, record);
}

LRESULT CALLBACK ListBoxProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // The record is attached at the window's first creation message, and the same call then goes
    // on to use it below.
    if (message == WM_NCCREATE) {
        ListBoxRecord* created = AttachControl<ListBoxRecord>(window);
        const CREATESTRUCTW& create = *reinterpret_cast<const CREATESTRUCTW*>(lParam);
        // A combo box passes its own window as the creation parameter of its list. The class name
        // and the missing WS_CHILD are checked as well, since a program may pass a parameter of
        // its own meaning to a plain list box.
        if (!(create.style & WS_CHILD) && create.lpCreateParams != nullptr && FindWindowRecord(window)->windowClass->name == L"ComboLBox")
            created->combo = static_cast<HWND>(create.lpCreateParams);
    }
    ListBoxRecord* record = ControlOf<ListBoxRecord>(window);
    // Messages that come while no record is attached get the system's default handling.
    if (record == nullptr) return DefWindowProcW(window, message, wParam, lParam);
    if (message >= LB_ADDSTRING && message <= kLastListMessage) {
        bool known = false;
        LRESULT result = ListMessage(window, *record, message, wParam, lParam, &known);
        if (!known) Dev().NoteUnmodelled("LISTBOX", MessageName(message));
        return result;
    }
    switch (message) {
    case WM_CREATE:
        Created(window, *record, *reinterpret_cast<const CREATESTRUCTW*>(lParam));
        return 0;
    case WM_GETDLGCODE:
        // Asks a dialog for the arrows and characters, which it would otherwise use to move
        // between its controls.
        return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETFONT:
        ControlDefault(window, message, wParam, lParam);
        // A height set with LB_SETITEMHEIGHT outlasts a change of font. Otherwise the rows are
        // measured anew, and the window's height and the top item follow.
        if (!record->heightSet) record->itemHeight = MeasureRowHeight(*record);
        FitHeight(window, *record);
        ClampTop(window, *record);
        return 0;
    case WM_SIZE:
        FitHeight(window, *record);
        ClampTop(window, *record);
        return 0;
    case WM_KEYDOWN:
        OnKeyDown(window, *record, wParam);
        return 0;
    case WM_CHAR:
        OnChar(window, *record, static_cast<WCHAR>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        OnPenDown(window, *record, PointOf(lParam), message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        OnPenMove(window, *record, PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
        OnPenUp(window, *record, PointOf(lParam));
        return 0;
    case WM_CAPTURECHANGED:
        // For a plain list box losing the pen just ends the drag. A combo box's list passes it on
        // even with no grip, since it holds the pen for as long as it is open.
        if (record->grip != ListGrip::None || record->combo != nullptr) {
            record->grip = ListGrip::None;
            if (record->combo != nullptr) ComboListLostPen(record->combo);
        }
        return 0;
    case WM_SETFOCUS:
        ControlDefault(window, message, wParam, lParam);
        if (record->combo == nullptr) Notify(window, LBN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        ControlDefault(window, message, wParam, lParam);
        if (record->combo == nullptr) Notify(window, LBN_KILLFOCUS);
        return 0;
    case WM_PAINT:
        PaintControl(window, WM_CTLCOLORLISTBOX,
                     [&](HDC dc, const RECT& client, HBRUSH brush) { PaintListBox(window, *record, dc, client, brush); });
        return 0;
    default:
        return ControlDefault(window, message, wParam, lParam);
    }
}

}  // namespace

void RegisterListBoxClass() {
    WNDCLASSW windowClass{};
    windowClass.style = CS_DBLCLKS;
    windowClass.lpfnWndProc = &ListBoxProc;
    windowClass.lpszClassName = L"LISTBOX";
    RegisterSystemClass(windowClass);
    // A combo box's list: the same list box in a pop-up of its own.
    windowClass.style = 0;
    // Without CS_DBLCLKS a quick second tap comes as another WM_LBUTTONDOWN, so the open list
    // treats it like any touch.
    windowClass.lpszClassName = L"ComboLBox";
    RegisterSystemClass(windowClass);
}

}  // namespace sim::user

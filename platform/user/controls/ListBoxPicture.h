// A list box's state and its picture: where its rows and its scroll bar lie,
// what a point of it is, and the drawing of the items, the selection, the
// focus and the scroll bar. ListBox.cpp takes the messages, keys and pen.
// A combo box's list is such a list box too, in a pop-up window of its own
// (ComboBox.cpp).
#pragma once

#include <vector>

#include "user/controls/Control.h"
#include "user/controls/ListItems.h"

namespace sim::user {

// What the pen holds while it touches a list box.
enum class ListGrip { None, Items, LineUp, LineDown, PageUp, PageDown, Thumb };

struct ListBoxRecord : ControlRecord {
    ListItems items;
    int selected = ListItems::kNone;  // a list that selects one item: that item
    int caret = 0;                    // the item with the focus (the keys move it)
    int anchor = 0;                   // where a range selected with Shift begins
    int top = 0;                      // the first item shown
    int itemHeight = 0;               // pixels of a row
    bool heightSet = false;           // LB_SETITEMHEIGHT's: the font no longer decides it
    HWND combo = nullptr;             // the combo box whose list this is
    // In a combo box's open list the pen moves a highlight of its own; the
    // selection takes it only when the person lifts the pen on an item.
    int hot = ListItems::kNone;
    ListGrip grip = ListGrip::None;
    // The selection when the pen touched, to tell at the lift whether it changed.
    int selectedAtTouch = ListItems::kNone;
    std::vector<bool> marksAtTouch;
    int grabOffset = 0;               // where on the thumb the pen took it
    bool fitting = false;             // the list box is making its height whole rows

    // A combo box's list leaves its items to its combo box, which shows them as its own.
    void VisibleTexts(HWND window, std::vector<VisibleText>* texts) const override;
};

// The items that show, with their rows.
void ShownItems(HWND window, const ListBoxRecord& record, std::vector<VisibleText>* texts);

// Where the parts of a list box lie in its client area.
struct ListLayout {
    RECT rows{};          // the items' room (the client area less the scroll bar)
    int itemHeight = 1;
    int wholeRows = 1;    // rows that show whole (at least one)
    int maxTop = 0;       // the top item that shows the last one at the bottom
    bool scrollBar = false;
    bool canScroll = false;
    RECT lineUp{}, lineDown{}, track{}, thumb{};
};

ListLayout LayOutList(HWND window, const ListBoxRecord& record);
// The item under a point of the client area (kNone off the items).
int ItemAt(const ListLayout& layout, const ListBoxRecord& record, POINT point);
// The rectangle of an item's row in client coordinates, shown or not.
RECT ItemRect(const ListLayout& layout, const ListBoxRecord& record, int index);
// The row height of the font selected into a DC.
int RowHeightOf(HDC dc);

void PaintListBox(HWND window, const ListBoxRecord& record, HDC dc, const RECT& client, HBRUSH brush);

// A combo box hears what the person does to its open list (ComboBox.cpp):
// the pen lifted on an item, a touch outside the list, or the pen taken
// from the list by another window.
void ComboListChosen(HWND combo, int item);
void ComboListTouchedOutside(HWND combo);
void ComboListLostPen(HWND combo);

}  // namespace sim::user

// The items of a list box (and of a combo box's list): their texts, the value
// a program hangs on each (LB_SETITEMDATA), which are selected, and the
// searches of LB_FINDSTRING and LB_FINDSTRINGEXACT. Plain data: the list
// box's procedure (ListBox.cpp) turns messages into these steps.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace sim::user {

struct ListItem {
    std::wstring text;
    uintptr_t data = 0;
    bool selected = false;  // in a list that selects several
};

class ListItems {
public:
    static constexpr int kNone = -1;

    int Count() const { return static_cast<int>(items_.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    const ListItem& At(int index) const { return items_[static_cast<size_t>(index)]; }
    ListItem& At(int index) { return items_[static_cast<size_t>(index)]; }

    // Where a sorted list puts a text: after every item that does not come
    // after it (compared without regard to case), so that equal texts keep
    // the order they came in.
    int SortedPlace(const std::wstring& text) const;
    // Inserts at `index` (the end for -1); returns where it went, or kNone
    // for an index past the end.
    int Insert(int index, const std::wstring& text);
    bool Erase(int index);
    void Clear() { items_.clear(); }

    // The first item from the one after `after` on, round to the start,
    // whose text begins with `text` (or is it, when exact), without regard
    // to case; -1 for `after` searches from the start. kNone when there is none.
    int Find(int after, const std::wstring& text, bool exact) const;

private:
    std::vector<ListItem> items_;
};

// Where a key moves in a list of `count` items from item `from` (kNone: from
// none, when the first key goes to the first item, End to the last): Up or
// Left one back, Down or Right one on, Home and End to the ends, PageUp and
// PageDown by `page`, never past the ends. kNone for an empty list or a key
// that moves nothing.
int KeyTarget(unsigned key, int from, int count, int page);

// Compares two texts as a sorted list does: without regard to case.
int CompareNoCase(const std::wstring& a, const std::wstring& b);

}  // namespace sim::user

/*
 * Keeps the items in a vector and answers sorted placing, text search and key movement as plain
 * index arithmetic, without any window calls. One comparison, which folds case character by
 * character, serves both the sorted placing and the search, so the two agree on which texts are
 * equal. Nothing here sorts: SortedPlace is a binary search and its answer holds only while the
 * items already stand in that order, and Insert takes whatever valid index it is given.
 */
#include "user/controls/ListItems.h"

#include <algorithm>

#include "MorvikPlatform.h"
#include "sim/Text.h"

namespace sim::user {

int CompareNoCase(const std::wstring& a, const std::wstring& b) {
    size_t common = std::min(a.size(), b.size());
    for (size_t i = 0; i < common; ++i) {
        wchar_t left = FoldCase(a[i]), right = FoldCase(b[i]);
        if (left != right) return left < right ? -1 : 1;
    }
    if (a.size() == b.size()) return 0;
    return a.size() < b.size() ? -1 : 1;
}

int KeyTarget(unsigned key, int from, int count, int page) {
    if (count <= 0) return ListItems::kNone;
    int last = count - 1;
    switch (key) {
    case VK_UP:
    case VK_LEFT:
        // `from` is first brought down to the last item: in a list of 3, Up from 9 counts as Up
        // from 2 and gives 1.
        return from < 0 ? 0 : std::max(0, std::min(from, last) - 1);
    case VK_DOWN:
    case VK_RIGHT:
        return from < 0 ? 0 : std::min(last, from + 1);
    case VK_HOME:
        return 0;
    case VK_END:
        return last;
    case VK_PRIOR:
        return from < 0 ? 0 : std::max(0, std::min(from, last) - page);
    case VK_NEXT:
        return from < 0 ? 0 : std::min(last, from + page);
    default:
        return ListItems::kNone;
    }
}

int ListItems::SortedPlace(const std::wstring& text) const {
    auto after = std::upper_bound(items_.begin(), items_.end(), text, [](const std::wstring& wanted, const ListItem& item) {
        return CompareNoCase(wanted, item.text) < 0;
    });
    return static_cast<int>(after - items_.begin());
}

int ListItems::Insert(int index, const std::wstring& text) {
    if (index < 0) index = Count();
    if (index > Count()) return kNone;
    ListItem item;
    item.text = text;
    items_.insert(items_.begin() + index, item);
    return index;
}

bool ListItems::Erase(int index) {
    if (!Valid(index)) return false;
    items_.erase(items_.begin() + index);
    return true;
}

int ListItems::Find(int after, const std::wstring& text, bool exact) const {
    int count = Count();
    if (count == 0) return kNone;
    // With 3 items and `after` 1 the order tried is 2, 0, 1, so the item at `after` comes last and
    // is found again when no other matches.
    int start = Valid(after) ? after + 1 : 0;
    for (int step = 0; step < count; ++step) {
        int index = (start + step) % count;
        const std::wstring& candidate = At(index).text;
        if (exact ? CompareNoCase(candidate, text) == 0
                  : candidate.size() >= text.size() && CompareNoCase(candidate.substr(0, text.size()), text) == 0)
            return index;
    }
    return kNone;
}

}  // namespace sim::user

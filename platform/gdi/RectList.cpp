/*
 * Does the region arithmetic on rectangles whose right and bottom edges are exclusive.
 * Intersection and the four-band difference are the base; the list operations apply them rectangle
 * by rectangle. Add is the one function that changes its argument, the others return new lists.
 */
#include "gdi/RectList.h"

#include <algorithm>

namespace sim::gdi {

// Equal edges already count as empty, so rectangles that merely touch do not intersect; inverted
// ones are empty too.
bool IsEmptyRect(const RECT& rect) { return rect.left >= rect.right || rect.top >= rect.bottom; }

RECT Intersection(const RECT& a, const RECT& b) {
    RECT cut = {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                std::min(a.bottom, b.bottom)};
    return IsEmptyRect(cut) ? RECT{0, 0, 0, 0} : cut;
}

namespace {

// What of `rect` lies outside `cut`: at most four bands, above, below, left and right.
void PushDifference(const RECT& rect, const RECT& cut, RectList& out) {
    RECT common = Intersection(rect, cut);
    if (IsEmptyRect(common)) {
        out.push_back(rect);
        return;
    }
    // The bands never overlap: those above and below take the full width, those at the sides only
    // the common height. Cutting {2,3,6,7} from {0,0,10,10} leaves {0,0,10,3}, {0,7,10,10},
    // {0,3,2,7} and {6,3,10,7}.
    if (rect.top < common.top) out.push_back(RECT{rect.left, rect.top, rect.right, common.top});
    if (common.bottom < rect.bottom) out.push_back(RECT{rect.left, common.bottom, rect.right, rect.bottom});
    if (rect.left < common.left) out.push_back(RECT{rect.left, common.top, common.left, common.bottom});
    if (common.right < rect.right) out.push_back(RECT{common.right, common.top, rect.right, common.bottom});
}

}  // namespace

RectList Subtract(const RectList& list, const RECT& cut) {
    RectList out;
    for (const RECT& rect : list) PushDifference(rect, cut, out);
    return out;
}

RectList Subtract(const RectList& list, const RectList& cuts) {
    RectList out = list;
    for (const RECT& cut : cuts) out = Subtract(out, cut);
    return out;
}

RectList Clip(const RectList& list, const RECT& bounds) {
    RectList out;
    for (const RECT& rect : list) {
        RECT common = Intersection(rect, bounds);
        if (!IsEmptyRect(common)) out.push_back(common);
    }
    return out;
}

RectList Clip(const RectList& list, const RectList& other) {
    RectList out;
    // The result is disjoint only if both lists are; overlapping bounds would yield their shared
    // part twice.
    for (const RECT& bounds : other)
        for (const RECT& rect : Clip(list, bounds)) out.push_back(rect);
    return out;
}

void Add(RectList& list, const RECT& rect) {
    if (IsEmptyRect(rect)) return;
    // Only the parts not yet covered are appended, so a rectangle already covered adds nothing.
    RectList fresh = Subtract(RectList{rect}, list);
    list.insert(list.end(), fresh.begin(), fresh.end());
}

RECT Bounds(const RectList& list) {
    if (list.empty()) return RECT{0, 0, 0, 0};
    // Starting from a real rectangle keeps the point 0,0 from being drawn into the bounds.
    RECT bounds = list.front();
    for (const RECT& rect : list) {
        bounds.left = std::min(bounds.left, rect.left);
        bounds.top = std::min(bounds.top, rect.top);
        bounds.right = std::max(bounds.right, rect.right);
        bounds.bottom = std::max(bounds.bottom, rect.bottom);
    }
    return bounds;
}

RectList Offset(const RectList& list, int dx, int dy) {
    RectList out = list;
    for (RECT& rect : out) {
        rect.left += dx;
        rect.right += dx;
        rect.top += dy;
        rect.bottom += dy;
    }
    return out;
}

}  // namespace sim::gdi

// Regions as lists of disjoint rectangles: a window's visible part, its
// update region and a DC's reach. Windows are few and their regions a handful
// of rectangles, so plain lists with exact cuts do; nothing here merges
// rectangles back together, which only ever costs a few more of them.
#pragma once

#include <vector>

#include "MorvikPlatform.h"

namespace sim::gdi {

using RectList = std::vector<RECT>;

bool IsEmptyRect(const RECT& rect);
RECT Intersection(const RECT& a, const RECT& b);  // empty (all 0) when they do not meet
// The list without what `cut` covers.
RectList Subtract(const RectList& list, const RECT& cut);
RectList Subtract(const RectList& list, const RectList& cuts);
// What of the list lies within `bounds`, or within the other list.
RectList Clip(const RectList& list, const RECT& bounds);
RectList Clip(const RectList& list, const RectList& other);
// Adds a rectangle, keeping the list disjoint.
void Add(RectList& list, const RECT& rect);
RECT Bounds(const RectList& list);  // empty (all 0) for an empty list
RectList Offset(const RectList& list, int dx, int dy);

}  // namespace sim::gdi

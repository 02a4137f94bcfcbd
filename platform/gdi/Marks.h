// The marks the system's own controls and menus draw, in one colour over
// what is there, each centred in its rectangle: a check mark, a bullet (a
// radio item's dot) and solid arrows. The same shapes as DrawFrameControl's.
#pragma once

#include "MorvikPlatform.h"

namespace sim::gdi {

enum class MarkKind { Check, Bullet, ArrowUp, ArrowDown, ArrowLeft, ArrowRight };

void DrawMark(HDC dc, const RECT& r, MarkKind mark, COLORREF color);

}  // namespace sim::gdi

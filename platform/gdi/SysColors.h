// System colours: the profile's colour scheme ([colors], by the colour's
// name without COLOR_, lower-case), which looks like the device's default
// scheme when the profile gives none. A colour with SYS_COLOR_INDEX_FLAG
// stands for the scheme's colour of that index wherever a colour is taken.
#pragma once

#include "MorvikPlatform.h"

namespace sim {
class Device;
}

namespace sim::gdi {

struct GdiState;

void LoadSysColors(Device& device, GdiState& state);
// A colour as drawing uses it: a system colour index resolved, else the colour itself.
COLORREF ResolveColor(Device& device, COLORREF color);

}  // namespace sim::gdi

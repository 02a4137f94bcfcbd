// The dialog font's measures (DialogUnits.cpp).
#pragma once

#include "MorvikPlatform.h"

namespace sim::user {

// A font's average character width and height in pixels: four horizontal
// and eight vertical dialog units. Null stands for the system font.
SIZE BaseUnitsOf(HFONT font);
// A template's point size in pixels at the screen's dots per inch.
int PointsToPixels(int points, int dpi);

}  // namespace sim::user

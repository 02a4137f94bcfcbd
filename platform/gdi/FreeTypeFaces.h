// The FreeType side of the font faces, for the glyph cache only.
#pragma once

#include <ft2build.h>
#include FT_FREETYPE_H

#include "gdi/Fonts.h"

namespace sim::gdi {

// The loaded face, or null when its file is missing or unreadable.
FT_Face FaceHandle(FaceId face);

}  // namespace sim::gdi

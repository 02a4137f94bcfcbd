// Fonts: the device's one type face, Tahoma (regular and bold), rasterised
// with FreeType from the metric-compatible files of Debian's fonts-wine, with
// DejaVu Sans for the characters Tahoma lacks. A font instance is a logical
// font resolved to a face and a pixel size, with the metrics GetTextMetricsW
// reports; its glyphs are rendered once per face, size and character and
// kept for the life of the host process.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "MorvikPlatform.h"

namespace sim {
class Device;
}

namespace sim::gdi {

enum class FaceId { Tahoma, TahomaBold, DejaVu, DejaVuBold };

struct FaceMetrics {
    int unitsPerEm = 2048;
    int winAscent = 0, winDescent = 0;
    int averageWidth = 0, maxAdvance = 0;
    int underlinePosition = 0, underlineThickness = 0;  // font units; position below the baseline is negative
};

// Loads a face on first use; false (and a clear reason) when its file is missing.
bool FaceAvailable(FaceId face, std::string* reason);
FaceMetrics MetricsOf(FaceId face);
std::string FacePath(FaceId face);

struct FontInstance {
    FaceId face = FaceId::Tahoma;
    FaceId fallback = FaceId::DejaVu;
    int pixelsPerEm = 12;
    bool oblique = false;
    bool underline = false;
    int weight = FW_NORMAL;
    int ascent = 0, descent = 0, internalLeading = 0;
    int averageWidth = 0, maxWidth = 0;
    int underlineOffset = 1, underlineThickness = 1;  // pixels below the baseline
    int Height() const { return ascent + descent; }
};

// The logical font of the stock SYSTEM_FONT at the device's dots per inch.
LOGFONTW SystemLogicalFont(Device& device);
// A logical font resolved as the device's font mapper does (any face name
// maps to Tahoma; lfHeight 0 is the system font's size).
std::shared_ptr<const FontInstance> ResolveFont(Device& device, const LOGFONTW& logical);

// One rendered character: coverage 0 or 255 per pixel (text is drawn
// without smoothing, as the device draws it), placed against the pen
// position on the baseline.
struct Glyph {
    int advance = 0;
    int left = 0, top = 0;  // from the pen position to the bitmap's left edge, from the baseline up to its top
    int width = 0, height = 0;
    std::vector<uint8_t> coverage;
};

// The glyph of a character in a font (the fallback face's when the face
// lacks it). Null when no face can be loaded.
const Glyph* GlyphOf(const FontInstance& font, wchar_t character);
// Empties the glyph cache, so that the next text renders its glyphs afresh
// (the benchmarks measure a first text with it). The glyphs handed out
// before are gone: only for a moment when no text call is under way.
void ForgetGlyphs();

}  // namespace sim::gdi

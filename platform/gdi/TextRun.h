// A run of text in one font: its width (the sum of the glyphs' advances,
// which is also how far drawing it goes) and its drawing at a cell position.
#pragma once

#include "gdi/Fonts.h"
#include "gdi/Painter.h"

namespace sim::gdi {

// The DC's font; null (with a journaled failure) when the font files are missing.
const FontInstance* FontOf(Device& device, DcRecord& dc);
int CharWidth(const FontInstance& font, wchar_t character);
int RunWidth(const FontInstance& font, const wchar_t* text, int count);
// Draws the glyphs with the text's cell at (x, top), in the text colour, the
// font's underline included; `dx`, when given, is the advance of each character.
void DrawRun(Painter& painter, const FontInstance& font, int x, int top, const wchar_t* text, int count,
             const int* dx = nullptr);
// A line under the cell [x, x + width) as the font underlines.
void Underline(Painter& painter, const FontInstance& font, int x, int top, int width);

}  // namespace sim::gdi

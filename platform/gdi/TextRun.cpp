/*
 * Measures and draws one line of characters from a font's glyph bitmaps. FontOf gives callers the
 * font, and CharWidth holds the advance rule that RunWidth sums up. DrawRun applies the same rule
 * to its pen unless the caller passes its own advances, so a measured width matches a drawn run
 * only while the two stay in step.
 */
#include "gdi/TextRun.h"

#include "sim/Device.h"

namespace sim::gdi {

namespace {

// Control characters take no room and draw nothing, as the device shows them.
bool Invisible(wchar_t character) { return character < 0x20; }

}  // namespace

const FontInstance* FontOf(Device& device, DcRecord& dc) {
    const FontInstance* font = FindAs<FontObject>(device, dc.font)->instance.get();
    std::string reason;
    if (!FaceAvailable(font->face, &reason)) {
        device.NoteUnmodelled("text", reason);
        return nullptr;
    }
    return font;
}

int CharWidth(const FontInstance& font, wchar_t character) {
    if (Invisible(character)) return 0;
    const Glyph* glyph = GlyphOf(font, character);
    return glyph ? glyph->advance : 0;
}

int RunWidth(const FontInstance& font, const wchar_t* text, int count) {
    int width = 0;
    for (int i = 0; i < count; ++i) width += CharWidth(font, text[i]);
    return width;
}

void Underline(Painter& painter, const FontInstance& font, int x, int top, int width) {
    // With top 10, ascent 12 and underlineOffset 2 the line starts at y 24.
    int y = top + font.ascent + font.underlineOffset;
    BrushObject ink{false, painter.dc.textColor, nullptr};
    painter.Fill(RECT{x, y, x + width, y + font.underlineThickness}, ink);
}

void DrawRun(Painter& painter, const FontInstance& font, int x, int top, const wchar_t* text, int count,
             const int* dx) {
    uint16_t ink = painter.PixelFor(painter.dc.textColor);
    int baseline = top + font.ascent;
    int pen = x;
    for (int i = 0; i < count; ++i) {
        const Glyph* glyph = Invisible(text[i]) ? nullptr : GlyphOf(font, text[i]);
        if (glyph != nullptr && glyph->width > 0) {
            int left = pen + glyph->left, glyphTop = baseline - glyph->top;
            RECT box = {left, glyphTop, left + glyph->width, glyphTop + glyph->height};
            // Spans hands back surface coordinates, so the glyph's corner is needed in them too,
            // to turn px and y into a column and row of the coverage.
            int surfaceLeft = left + painter.dc.origin.x, surfaceTop = glyphTop + painter.dc.origin.y;
            painter.Spans(box, [&](uint16_t* row, int y, int x0, int x1) {
                const uint8_t* coverage = glyph->coverage.data() + (y - surfaceTop) * glyph->width - surfaceLeft;
                // From half coverage up the pixel takes the ink; below that it keeps its value, so
                // edges are not blended.
                for (int px = x0; px < x1; ++px) row[px] = coverage[px] >= 128 ? ink : row[px];
            });
        }
        // The pen moves even when nothing was drawn, as for a space. With dx, even a control
        // character moves it.
        pen += dx != nullptr ? dx[i] : (glyph ? glyph->advance : 0);
    }
    if (font.underline) Underline(painter, font, x, top, pen - x);
}

}  // namespace sim::gdi

// Glyphs rendered once per face, pixel size, slant and character, and kept
// for the life of the host process, so that drawing a text is copying
// coverage that is already there. Text is rendered as the device renders it
// without ClearType: each pixel on or off, from the font's own hand-made
// bitmaps where it has them (Tahoma's, 8 to 16 pixels) and from the hinted
// outlines above.
#include <atomic>
#include <mutex>
#include <unordered_map>

#include "gdi/FreeTypeFaces.h"

#include FT_OUTLINE_H
#include FT_SYNTHESIS_H

namespace sim::gdi {

namespace {

struct Cache {
    std::unordered_map<uint64_t, Glyph> glyphs;
    std::mutex lock;
};

Cache& TheCache() {
    static Cache* cache = new Cache;
    return *cache;
}

// The glyphs a thread looked up last, by a slot of their key, in front of the
// locked map: a text draws the same few characters again and again. A glyph
// stays where the map put it, so a slot may keep pointing at it until the
// cache is emptied, which moves the generation on.
std::atomic<uint64_t> g_generation{1};

struct Recent {
    uint64_t key = 0;
    uint64_t generation = 0;
    const Glyph* glyph = nullptr;
};
constexpr size_t kRecentSlots = 512;
thread_local Recent t_recent[kRecentSlots];

Recent& RecentSlot(uint64_t key) {
    return t_recent[(key ^ key >> 40 ^ key >> 56) & (kRecentSlots - 1)];
}

uint64_t KeyOf(const FontInstance& font, wchar_t character) {
    return static_cast<uint64_t>(font.face) << 56 | static_cast<uint64_t>(font.oblique) << 52 |
           static_cast<uint64_t>(font.pixelsPerEm & 0xFFF) << 40 | static_cast<uint32_t>(character);
}

// The bold file's outlines are hardly heavier than the regular ones; its
// hand-made bitmaps (up to 16 pixels) carry the bold look. Larger, its stems
// are thickened by 7 % of the em, so that bold reads as bold at 192 dpi too.
constexpr int kBoldStemPercent = 7;

Glyph Render(FT_Face face, FT_UInt index, int pixelsPerEm, bool oblique, bool bold) {
    Glyph glyph;
    if (FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(pixelsPerEm)) != 0) return glyph;
    if (FT_Load_Glyph(face, index, FT_LOAD_TARGET_MONO) != 0) return glyph;
    FT_GlyphSlot slot = face->glyph;
    if (bold && slot->format == FT_GLYPH_FORMAT_OUTLINE)
        FT_Outline_EmboldenXY(&slot->outline, pixelsPerEm * 64 * kBoldStemPercent / 100, 0);
    if (oblique) FT_GlyphSlot_Oblique(slot);
    if (FT_Render_Glyph(slot, FT_RENDER_MODE_MONO) != 0) return glyph;
    glyph.advance = static_cast<int>((slot->advance.x + 32) >> 6);
    const FT_Bitmap& bitmap = slot->bitmap;
    glyph.left = slot->bitmap_left;
    glyph.top = slot->bitmap_top;
    glyph.width = static_cast<int>(bitmap.width);
    glyph.height = static_cast<int>(bitmap.rows);
    glyph.coverage.assign(static_cast<size_t>(glyph.width) * static_cast<size_t>(glyph.height), 0);
    for (int y = 0; y < glyph.height; ++y) {
        const unsigned char* row = bitmap.buffer + y * bitmap.pitch;
        for (int x = 0; x < glyph.width; ++x)
            if (row[x >> 3] & (0x80 >> (x & 7))) glyph.coverage[static_cast<size_t>(y * glyph.width + x)] = 255;
    }
    return glyph;
}

}  // namespace

const Glyph* GlyphOf(const FontInstance& font, wchar_t character) {
    uint64_t key = KeyOf(font, character);
    uint64_t generation = g_generation.load(std::memory_order_acquire);
    Recent& recent = RecentSlot(key);
    if (recent.key == key && recent.generation == generation) return recent.glyph;
    Cache& cache = TheCache();
    {
        std::lock_guard<std::mutex> guard(cache.lock);
        auto found = cache.glyphs.find(key);
        if (found != cache.glyphs.end()) {
            recent = Recent{key, generation, &found->second};
            return &found->second;
        }
    }
    FT_Face face = FaceHandle(font.face);
    if (face == nullptr) return nullptr;
    FT_UInt index = FT_Get_Char_Index(face, static_cast<FT_ULong>(character));
    if (index == 0) {
        // Tahoma lacks it: DejaVu's glyph on the same baseline, or Tahoma's missing-glyph box.
        FT_Face fallback = FaceHandle(font.fallback);
        FT_UInt fallbackIndex = fallback ? FT_Get_Char_Index(fallback, static_cast<FT_ULong>(character)) : 0;
        if (fallbackIndex != 0) {
            face = fallback;
            index = fallbackIndex;
        }
    }
    Glyph glyph = Render(face, index, font.pixelsPerEm, font.oblique, face == FaceHandle(FaceId::TahomaBold));
    std::lock_guard<std::mutex> guard(cache.lock);
    const Glyph* kept = &cache.glyphs.emplace(key, std::move(glyph)).first->second;
    recent = Recent{key, generation, kept};
    return kept;
}

void ForgetGlyphs() {
    Cache& cache = TheCache();
    std::lock_guard<std::mutex> guard(cache.lock);
    cache.glyphs.clear();
    g_generation.fetch_add(1, std::memory_order_acq_rel);
}

}  // namespace sim::gdi

// Fonts rasterised from font files at run time (font_add): the FreeType face, the glyph table
// built when the font is added, and the glyph cache, one texture of equal cells into which
// glyph images are rendered when first looked up. A full cache reuses the cell least recently
// given a glyph; a cell used in the current frame is reused only after the vertex batch is flushed,
// since quads already queued still read it.
//
// FreeType measures (26.6 fixed point) become pixels by ceil64(v) = (v + 63) >> 6.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

struct FontGlyph;
struct FT_FaceRec_;

struct GlyphCacheSlot {
    GlyphCacheSlot* next = nullptr;      // towards the tail
    GlyphCacheSlot* previous = nullptr;  // towards the head
    FontGlyph* glyph = nullptr;          // the glyph held, or none
    int32_t x = 0;                       // top-left of the cell in the texture
    int32_t y = 0;
    int32_t lastFrame = -1;              // frame of last use
};

class GlyphCache {
public:
    GlyphCache() = default;
    ~GlyphCache() { Clear(); }
    GlyphCache(const GlyphCache&) = delete;
    GlyphCache& operator=(const GlyphCache&) = delete;

    // Lays out min(characters, cells that fit) slots (at least 1) from (2, 2) with gaps of 2 and
    // makes a blank width x height texture cleared to 0x00FFFFFF. False when the texture cannot
    // be made.
    bool Init(int32_t width, int32_t height, FT_FaceRec_* face, int32_t characters, int32_t cellWidth,
              int32_t cellHeight, int32_t ascender);
    // Moves the least recently used slot to the head and renders the glyph into it.
    GlyphCacheSlot* RasteriseGlyph(FontGlyph* glyph, int32_t frame, bool antialiased);
    // Frees the slots and forgets the texture (its owner frees it).
    void Clear();

    int32_t TextureId() const { return m_textureId; }
    int32_t SlotCount() const { return static_cast<int32_t>(m_slots.size()); }

private:
    void MoveToHead(GlyphCacheSlot* slot);
    void ClearCell(int32_t x, int32_t y);
    void CopyBitmap(int32_t x, int32_t y);

    std::vector<std::unique_ptr<GlyphCacheSlot>> m_slots;
    GlyphCacheSlot* m_head = nullptr;
    GlyphCacheSlot* m_tail = nullptr;
    int32_t m_textureId = -1;
    FT_FaceRec_* m_face = nullptr;
    int32_t m_cellWidth = 0;
    int32_t m_cellHeight = 0;
    int32_t m_width = 0;
    int32_t m_height = 0;
    int32_t m_ascender = 0;  // the size's ascender, 26.6
};

// What a rasterised font owns besides its CFontTS fields: the file's bytes, the face, the glyph
// records (16 bytes plus 4 per kerning pair each, sorted by character), the cache and, per
// record, the slot that holds its image.
struct FontRaster {
    FontRaster() = default;
    ~FontRaster();
    FontRaster(const FontRaster&) = delete;
    FontRaster& operator=(const FontRaster&) = delete;

    std::string fileBytes;
    FT_FaceRec_* face = nullptr;
    std::vector<uint8_t> records;
    std::vector<FontGlyph*> glyphs;
    std::vector<GlyphCacheSlot*> slotOfGlyph;
    GlyphCache cache;
};

// The glyph table of a face: the space record, then every character below U+10000 with its
// kerning pairs against earlier characters, sorted by character.
void FontRaster_BuildGlyphs(FontRaster& raster);

// The process-wide FreeType library, initialised on first use ("Error while initialising
// FreeType %d\n" when it cannot be); null after a failure.
void* FontRaster_Library();

// ceil64 of a 26.6 measure.
constexpr int32_t FontRaster_Ceil64(long value) { return static_cast<int32_t>((value + 63) >> 6); }

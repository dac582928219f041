// A font: a table of glyph records sorted by character, found by binary search, with the
// metrics text layout needs, and the routines that draw one run of characters.
//
// Glyph records come from the game-data file's FONT chunk (used in place inside the loaded file)
// or are built at run time (sprite fonts). A run is a zero-terminated array of 32-bit
// characters.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Files/IO/IO_GameFile.h"

struct TexturePageEntry;
struct FontRaster;
struct FontBuiltinImage;

// A glyph record: 16-bit little-endian fields, followed by `kerningCount` pairs.
#pragma pack(push, 1)
struct FontGlyph {
    uint16_t character;
    int16_t x, y;           // the image inside the font's texture page entry (or own texture)
    int16_t width, height;  // sprite fonts: width holds the sprite frame index
    int16_t shift;          // advance after the glyph
    int16_t offset;         // horizontal offset of the image from the pen
    uint16_t kerningCount;
};
// The amount added to the pen when the glyph follows `other`.
struct FontKerningPair {
    uint16_t other;
    int16_t amount;
};
#pragma pack(pop)
static_assert(sizeof(FontGlyph) == 16 && sizeof(FontKerningPair) == 4, "glyph records are packed");

// The replacement character looked up when a character has no glyph.
constexpr uint32_t kFontMissingGlyph = 0x25AF;

// What the FONT loader needs besides the record.
struct FontChunkContext {
    const GameFileImage* file;
    bool newerLayout;                // format version 17 or more
    const uint32_t* pageItems;       // sorted file offsets of every texture page item
    size_t pageItemCount;
};

class CFontTS {
public:
    // An empty font with the reset defaults.
    CFontTS();
    // A sprite font (one frame per character of the UTF-8 map); not valid for a missing sprite
    // or one without frames.
    CFontTS(int32_t sprite, const char* map, bool proportional, int32_t separation);
    // A font rasterised from a font file (font_add); not valid when the face cannot be opened
    // or its cache texture cannot be made. First is held at 0 or more and last at 255 or less;
    // they are only reported: the glyph table holds every character of the face below U+10000.
    CFontTS(const char* fileName, float size, bool bold, bool italic, int32_t first, int32_t last,
            bool antialias);
    // A built-in font over its program-held image (own texture) and glyph boxes.
    explicit CFontTS(const FontBuiltinImage& image);
    virtual ~CFontTS();
    CFontTS(const CFontTS&) = delete;
    CFontTS& operator=(const CFontTS&) = delete;

    // Frees what the font owns and applies the defaults.
    void Reset();

    // Fills the font from a FONT record; false with `problem` describing a damaged record.
    bool LoadFromChunk(const FontChunkContext& context, uint32_t record, std::string& problem);

    // A rasterised font renders the glyph into its cache when it is not there, and marks the
    // glyph's cell as used in this frame on every lookup (measuring included).
    const FontGlyph* FindGlyph(uint32_t character) const;
    static const FontKerningPair* FindKerning(uint32_t previous, const FontGlyph* glyph);

    // Over the run: w = truncate(w + shift x scale x); no kerning, missing glyphs add 0.
    int32_t TextWidth(const uint32_t* run) const;
    // The tallest glyph times scale y, truncated (the text is not read).
    int32_t TextHeight(const uint32_t* run) const;
    int32_t GetGlyphShift(uint32_t character) const;

    // Colour 24-bit, alpha 0-1; corner colours top-left, top-right, bottom-right, bottom-left.
    void DrawText(float x, float y, const uint32_t* run, uint32_t colour, float alpha) const;
    void DrawTextColour(float x, float y, const uint32_t* run, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                        float alpha) const;
    // The scales already include the font's own; angle in degrees, counter-clockwise.
    void DrawTextTransformed(float x, float y, const uint32_t* run, float xscale, float yscale, float angle,
                             uint32_t colour, float alpha) const;
    void DrawTextTransformedColour(float x, float y, const uint32_t* run, float xscale, float yscale, float angle,
                                   uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha) const;

    bool GetBold() const { return m_bold; }
    bool GetItalic() const { return m_italic; }
    int32_t GetFirst() const { return m_first; }
    int32_t GetLast() const { return m_last; }
    const std::string& GetFaceName() const { return m_faceName; }
    float GetSize() const { return m_size; }
    bool IsValid() const { return m_valid; }
    bool IsSpriteFont() const { return m_spriteIndex >= 0; }
    bool IsRasterised() const { return m_raster != nullptr; }
    // The glyph cache's slot count and texture (rasterised fonts; 0 and -1 otherwise).
    int32_t GlyphCacheSlots() const;
    int32_t TextureId() const { return m_ownTexture; }
    int32_t GetSpriteIndex() const { return m_spriteIndex; }
    // The font's texture page entry (null for a font drawing from its own texture).
    const TexturePageEntry* GetTexturePageEntry() const { return m_entry; }
    const std::vector<const FontGlyph*>& GetGlyphs() const { return m_glyphs; }

    float m_scaleX = 1.0f;
    float m_scaleY = 1.0f;
    int32_t m_charset = 0;
    int32_t m_antialias = 0;
    int32_t m_ascenderOffset = 0;
    int32_t m_maxGlyphHeight = 0;
    float m_edgeExpansion = 0.0f;

private:
    struct GlyphSource;
    bool GlyphTexture(GlyphSource& source) const;
    void DrawGradientRun(float x, float y, const uint32_t* run, float xscale, float yscale, float angle,
                         bool transformed, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha) const;
    void BuildSpriteGlyphs(const std::vector<uint32_t>& characters, bool proportional, int32_t separation);
    bool OpenFace();
    size_t FindGlyphIndex(uint32_t character) const;
    const FontGlyph* UseRasterisedGlyph(size_t index) const;

    std::string m_faceName;
    TexturePageEntry* m_entry = nullptr;
    std::vector<const FontGlyph*> m_glyphs;  // sorted by character
    std::vector<FontGlyph> m_ownedGlyphs;    // records built at run time
    float m_size = 12.0f;
    int32_t m_first = 32;
    int32_t m_last = 128;
    int32_t m_spriteIndex = -1;
    int32_t m_textureWidth = 0;
    int32_t m_textureHeight = 0;
    int32_t m_ownTexture = -1;
    bool m_bold = false;
    bool m_italic = false;
    bool m_valid = true;
    std::unique_ptr<FontRaster> m_raster;  // rasterised fonts only
};

// Font records: the FONT record, sprite fonts, glyph lookup and measuring.
//
// FONT record words (32-bit little-endian, offsets from the record): 0 name, 4 face name, 8 size,
// 12 bold, 16 italic, 20 range word (first character, charset, antialias level + 1), 24 last
// character, 28 texture page item, 32 scale x, 36 scale y; then with format version 17 on
// 40 ascender offset, 44 glyph count, 48 glyph offsets, else 40 glyph count, 44 glyph offsets.
#include "Files/Font/Font_Class.h"

#include <algorithm>
#include <bit>
#include <cstdio>

#include "Files/Font/Font_BuiltinData.h"
#include "Files/Font/Font_GlyphCache.h"
#include "Files/Function/Function_UTF8.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/IO/IO_Textures.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"

namespace {

constexpr uint32_t kFontHeaderWords = 10;
constexpr uint32_t kFontSizeFloatBit = 0x80000000u;
constexpr uint32_t kFontSpace = 32;

std::string FontProblem(const char* what, uint32_t value) {
    char text[128];
    std::snprintf(text, sizeof text, what, value);
    return text;
}

float FontSizeFromWord(uint32_t word, bool newerLayout) {
    if (newerLayout && (word & kFontSizeFloatBit) != 0) return -std::bit_cast<float>(word);
    return static_cast<float>(static_cast<int32_t>(word));
}

// The horizontal extent of a sprite frame's image: its page entry's trimmed offset and crop
// width when the frame has one, else the frame's computed bounds.
struct FontSpriteExtent {
    int32_t left, right;
};
FontSpriteExtent FontSpriteFrameExtent(const CSprite& sprite, int32_t frame) {
    const TexturePageEntry* entry = sprite.m_entries != nullptr ? sprite.m_entries[frame] : nullptr;
    if (entry != nullptr && sprite.m_kind != SPRITE_KIND_VECTOR) {
        return FontSpriteExtent{entry->xOffset, entry->xOffset + entry->cropWidth};
    }
    const SpriteRect bounds = sprite.GetFrameBounds(frame);
    return FontSpriteExtent{bounds.left, bounds.right};
}

// Truncation towards zero, held inside the int32 range (a file's scale may be anything; NaN
// gives 0) so that later arithmetic on the result cannot overflow.
int32_t FontTruncate(float value) {
    constexpr float kFontLargest = 2147483520.0f;  // the largest float below 2^31
    if (!(value == value)) return 0;
    return static_cast<int32_t>(std::clamp(value, -kFontLargest, kFontLargest));
}

}  // namespace

CFontTS::CFontTS() { Reset(); }

CFontTS::~CFontTS() { Reset(); }

void CFontTS::Reset() {
    if (m_ownTexture >= 0) GR_Texture_Free(m_ownTexture);
    m_raster.reset();
    m_faceName.clear();
    m_entry = nullptr;
    m_glyphs.clear();
    m_ownedGlyphs.clear();
    m_size = 12.0f;
    m_scaleX = m_scaleY = 1.0f;
    m_ascenderOffset = 0;
    m_charset = 0;
    m_antialias = 0;
    m_first = 32;
    m_last = 128;
    m_edgeExpansion = 0.0f;
    m_valid = true;
    m_spriteIndex = -1;
    m_ownTexture = -1;
    m_maxGlyphHeight = 0;
    m_textureWidth = m_textureHeight = 0;
    m_bold = m_italic = false;
}

bool CFontTS::LoadFromChunk(const FontChunkContext& context, uint32_t record, std::string& problem) {
    Reset();
    const GameFileImage& file = *context.file;
    const uint32_t headerWords = kFontHeaderWords + (context.newerLayout ? 2 : 1);
    if (!file.Holds(record, uint64_t{headerWords} * 4)) {
        problem = FontProblem("has a record at %u that runs past the file", record);
        return false;
    }
    const auto word = [&](uint32_t position) { return file.U32(record + position); };
    const char* face = nullptr;
    if (!file.ReadText(word(4), face)) {
        problem = "has a face name outside the file";
        return false;
    }
    m_faceName = face != nullptr ? face : "";
    m_size = FontSizeFromWord(word(8), context.newerLayout);
    m_bold = word(12) != 0;
    m_italic = word(16) != 0;
    const uint32_t range = word(20);
    m_first = static_cast<int32_t>(range & 0xFFFF);
    if (((range >> 16) & 0xFF) != 0) m_charset = static_cast<int32_t>((range >> 16) & 0xFF);
    if ((range >> 24) != 0) m_antialias = static_cast<int32_t>(range >> 24) - 1;
    m_last = static_cast<int32_t>(word(24));
    const uint32_t entry = word(28);
    if (entry != 0) {
        if (!std::binary_search(context.pageItems, context.pageItems + context.pageItemCount, entry) ||
            !file.Holds(entry, kTexturePageItemSize)) {
            problem = FontProblem("names a texture page item at %u that is none", entry);
            return false;
        }
        m_entry = reinterpret_cast<TexturePageEntry*>(file.Base() + entry);
        m_textureWidth = m_entry->width;
        m_textureHeight = m_entry->height;
    }
    m_scaleX = std::bit_cast<float>(word(32));
    m_scaleY = std::bit_cast<float>(word(36));
    uint32_t countAt = 40;
    if (context.newerLayout) {
        m_ascenderOffset = static_cast<int32_t>(word(40));
        countAt = 44;
    }
    const uint32_t count = word(countAt);
    const uint64_t table = uint64_t{record} + countAt + 4;
    if (!file.Holds(table, uint64_t{count} * 4)) {
        problem = FontProblem("has %u glyphs that run past the file", count);
        return false;
    }
    m_glyphs.reserve(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = file.U32(static_cast<uint32_t>(table + uint64_t{i} * 4));
        if (!file.Holds(at, sizeof(FontGlyph))) {
            problem = FontProblem("has glyph %u outside the file", i);
            return false;
        }
        const auto* glyph = reinterpret_cast<const FontGlyph*>(file.Base() + at);
        if (!file.Holds(uint64_t{at} + sizeof(FontGlyph), uint64_t{glyph->kerningCount} * sizeof(FontKerningPair))) {
            problem = FontProblem("has glyph %u whose kerning pairs run past the file", i);
            return false;
        }
        if (!m_glyphs.empty() && glyph->character <= m_glyphs.back()->character) {
            problem = FontProblem("has glyph %u out of ascending character order", i);
            return false;
        }
        m_glyphs.push_back(glyph);
        m_maxGlyphHeight = std::max<int32_t>(m_maxGlyphHeight, glyph->height);
    }
    m_valid = true;
    return true;
}

CFontTS::CFontTS(const FontBuiltinImage& image) {
    Reset();
    m_faceName = image.faceName;
    m_size = image.size;
    m_bold = image.bold;
    m_first = image.first;
    m_last = image.last;
    m_antialias = image.antialias;
    m_edgeExpansion = image.edgeExpansion;
    m_ownedGlyphs.assign(image.glyphs, image.glyphs + image.glyphCount);
    for (const FontGlyph& glyph : m_ownedGlyphs) {
        m_glyphs.push_back(&glyph);
        m_maxGlyphHeight = std::max<int32_t>(m_maxGlyphHeight, glyph.height);
    }
    m_ownTexture = GR_Texture_CreateFromAlpha(image.width, image.height, image.coverage);
    m_textureWidth = image.width;
    m_textureHeight = image.height;
}

CFontTS::CFontTS(int32_t sprite, const char* map, bool proportional, int32_t separation) {
    Reset();
    CSprite* source = Sprite_Get(sprite);
    m_spriteIndex = sprite;
    if (source == nullptr || source->m_frameCount <= 0) {
        m_valid = false;
        return;
    }
    const char* name = Sprite_GetName(sprite);
    m_faceName = name != nullptr ? name : "";
    std::vector<uint32_t> characters;
    const char* cursor = map != nullptr ? map : "";
    while (*cursor != '\0') characters.push_back(static_cast<uint32_t>(UTF8_Decode(&cursor)));
    BuildSpriteGlyphs(characters, proportional, separation);
}

void CFontTS::BuildSpriteGlyphs(const std::vector<uint32_t>& characters, bool proportional, int32_t separation) {
    const CSprite* sprite = Sprite_Get(m_spriteIndex);
    const bool hasSpace = std::find(characters.begin(), characters.end(), kFontSpace) != characters.end();
    const size_t used = std::min(static_cast<size_t>(sprite->m_frameCount), characters.size());
    m_ownedGlyphs.reserve(used + 1);
    for (size_t j = 0; j < used; ++j) {
        FontGlyph glyph{};
        glyph.character = static_cast<uint16_t>(characters[j]);
        glyph.width = static_cast<int16_t>(j);
        glyph.height = static_cast<int16_t>(sprite->m_height);
        if (proportional) {
            const FontSpriteExtent extent = FontSpriteFrameExtent(*sprite, static_cast<int32_t>(j));
            glyph.shift = static_cast<int16_t>(separation + extent.right - extent.left);
            glyph.offset = static_cast<int16_t>(-extent.left);
        } else {
            glyph.shift = static_cast<int16_t>(separation + sprite->m_width);
        }
        m_ownedGlyphs.push_back(glyph);
    }
    if (!hasSpace) {
        FontGlyph space{};
        space.character = kFontSpace;
        space.height = static_cast<int16_t>(sprite->m_height);
        for (const FontGlyph& glyph : m_ownedGlyphs) space.shift = std::max(space.shift, glyph.shift);
        m_ownedGlyphs.push_back(space);
    }
    std::stable_sort(m_ownedGlyphs.begin(), m_ownedGlyphs.end(),
                     [](const FontGlyph& a, const FontGlyph& b) { return a.character < b.character; });
    for (const FontGlyph& glyph : m_ownedGlyphs) m_glyphs.push_back(&glyph);
    m_first = m_glyphs.empty() ? 0 : m_glyphs.front()->character;
    m_last = m_first + static_cast<int32_t>(m_glyphs.size());
    m_maxGlyphHeight = sprite->m_height;
}

size_t CFontTS::FindGlyphIndex(uint32_t character) const {
    const auto at = std::lower_bound(m_glyphs.begin(), m_glyphs.end(), character,
                                     [](const FontGlyph* glyph, uint32_t c) { return glyph->character < c; });
    if (at == m_glyphs.end() || (*at)->character != character) return m_glyphs.size();
    return static_cast<size_t>(at - m_glyphs.begin());
}

const FontGlyph* CFontTS::FindGlyph(uint32_t character) const {
    size_t index = FindGlyphIndex(character);
    if (index == m_glyphs.size() && character != kFontMissingGlyph) index = FindGlyphIndex(kFontMissingGlyph);
    if (index == m_glyphs.size()) return nullptr;
    return m_raster != nullptr ? UseRasterisedGlyph(index) : m_glyphs[index];
}

const FontKerningPair* CFontTS::FindKerning(uint32_t previous, const FontGlyph* glyph) {
    if (glyph == nullptr || glyph->kerningCount == 0) return nullptr;
    const auto* first = reinterpret_cast<const FontKerningPair*>(glyph + 1);
    const auto* last = first + glyph->kerningCount;
    const auto* at = std::lower_bound(first, last, previous,
                                      [](const FontKerningPair& pair, uint32_t c) { return pair.other < c; });
    return at != last && at->other == previous ? at : nullptr;
}

int32_t CFontTS::TextWidth(const uint32_t* run) const {
    int32_t width = 0;
    if (run == nullptr) return 0;
    for (; *run != 0; ++run) {
        const FontGlyph* glyph = FindGlyph(*run);
        if (glyph != nullptr) width = FontTruncate(static_cast<float>(width) + glyph->shift * m_scaleX);
    }
    return width;
}

int32_t CFontTS::TextHeight(const uint32_t*) const {
    return FontTruncate(static_cast<float>(m_maxGlyphHeight) * m_scaleY);
}

int32_t CFontTS::GetGlyphShift(uint32_t character) const {
    const FontGlyph* glyph = FindGlyph(character);
    return glyph != nullptr ? glyph->shift : 0;
}

int32_t CFontTS::GlyphCacheSlots() const { return m_raster != nullptr ? m_raster->cache.SlotCount() : 0; }

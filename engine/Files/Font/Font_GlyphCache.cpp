// The glyph cache of rasterised fonts and the glyph table of a FreeType face.
#include "Files/Font/Font_GlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <algorithm>
#include <cstring>
#include <limits>

#include "Files/Font/Font_Class.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/TexturesM.h"
#include "Files/Support/Support_Console.h"

namespace {

constexpr uint32_t kGlyphCacheClearTexel = 0x00FFFFFFu;  // white, alpha 0
constexpr int32_t kGlyphCacheGap = 2;
constexpr FT_ULong kGlyphCacheLastCode = 0xFFFF;

int16_t GlyphCacheClamp16(int32_t value) {
    return static_cast<int16_t>(std::clamp<int32_t>(value, std::numeric_limits<int16_t>::min(),
                                                    std::numeric_limits<int16_t>::max()));
}

// The coverage (0-255) of column `column` of a bitmap row.
uint8_t GlyphCacheCoverage(const FT_Bitmap& bitmap, const uint8_t* row, uint32_t column) {
    switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_MONO: return ((row[column >> 3] >> (7 - (column & 7))) & 1) != 0 ? 255 : 0;
    case FT_PIXEL_MODE_GRAY2: return static_cast<uint8_t>(((row[column >> 2] >> (6 - 2 * (column & 3))) & 3) * 85);
    case FT_PIXEL_MODE_GRAY4: return static_cast<uint8_t>(((row[column >> 1] >> (4 - 4 * (column & 1))) & 15) * 17);
    default: return row[column];
    }
}

}  // namespace

bool GlyphCache::Init(int32_t width, int32_t height, FT_FaceRec_* face, int32_t characters, int32_t cellWidth,
                      int32_t cellHeight, int32_t ascender) {
    Clear();
    m_face = face;
    m_width = width;
    m_height = height;
    m_cellWidth = std::max(cellWidth, 1);
    m_cellHeight = std::max(cellHeight, 1);
    m_ascender = ascender;
    const int64_t fit = int64_t{std::max((height - 4) / (m_cellHeight + kGlyphCacheGap), 0)} *
                        std::max((width - 4) / (m_cellWidth + kGlyphCacheGap), 0);
    const int64_t count = std::max<int64_t>(std::min<int64_t>(characters, fit), 1);
    if (width <= 0 || height <= 0) return false;
    m_textureId = GR_Texture_CreateEmpty(width, height, false, false, kSurfaceFormatDefault);
    DeviceTexture* texture = GR_Texture_GetHandle(m_textureId);
    if (texture == nullptr || texture->pixels == nullptr) {
        GR_Texture_Free(m_textureId);
        m_textureId = -1;
        return false;
    }
    std::fill_n(texture->pixels, size_t(texture->width) * size_t(texture->height), kGlyphCacheClearTexel);
    int32_t x = kGlyphCacheGap;
    int32_t y = kGlyphCacheGap;
    m_slots.reserve(static_cast<size_t>(count));
    for (int64_t i = 0; i < count; ++i) {
        auto slot = std::make_unique<GlyphCacheSlot>();
        slot->x = x;
        slot->y = y;
        slot->previous = m_tail;
        if (m_tail != nullptr) m_tail->next = slot.get();
        if (m_head == nullptr) m_head = slot.get();
        m_tail = slot.get();
        m_slots.push_back(std::move(slot));
        x += m_cellWidth + kGlyphCacheGap;
        if (x > width - m_cellWidth) {
            x = kGlyphCacheGap;
            y += m_cellHeight + kGlyphCacheGap;
        }
    }
    return true;
}

void GlyphCache::MoveToHead(GlyphCacheSlot* slot) {
    if (slot == m_head) return;
    slot->previous->next = slot->next;
    if (slot->next != nullptr) slot->next->previous = slot->previous;
    if (slot == m_tail) m_tail = slot->previous;
    slot->previous = nullptr;
    slot->next = m_head;
    m_head->previous = slot;
    m_head = slot;
}

GlyphCacheSlot* GlyphCache::RasteriseGlyph(FontGlyph* glyph, int32_t frame, bool antialiased) {
    GlyphCacheSlot* slot = m_tail;
    if (slot == nullptr) return nullptr;
    MoveToHead(slot);
    if (slot->glyph != nullptr) {
        if (slot->lastFrame == frame) GR_Batch_Flush();
        slot->glyph->x = slot->glyph->y = -1;
    }
    slot->glyph = glyph;
    glyph->x = static_cast<int16_t>(slot->x);
    glyph->y = static_cast<int16_t>(slot->y);
    slot->lastFrame = frame;
    ClearCell(slot->x, slot->y);
    auto* face = static_cast<FT_Face>(m_face);
    const FT_UInt index = FT_Get_Char_Index(face, glyph->character);
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0 &&
        FT_Render_Glyph(face->glyph, antialiased ? FT_RENDER_MODE_NORMAL : FT_RENDER_MODE_MONO) == 0) {
        CopyBitmap(slot->x, slot->y);
    }
    DeviceTexture* texture = GR_Texture_GetHandle(m_textureId);
    const int32_t width = std::min(m_cellWidth, texture->width - slot->x);
    const int32_t height = std::min(m_cellHeight, texture->height - slot->y);
    if (width > 0 && height > 0) GR_D3D_UpdateTextureRect(texture, slot->x, slot->y, width, height);
    return slot;
}

// Cells are clipped to the texture: a page size too small for one cell still never writes
// outside the CPU copy.
void GlyphCache::ClearCell(int32_t x, int32_t y) {
    DeviceTexture* texture = GR_Texture_GetHandle(m_textureId);
    const int32_t right = std::min(x + m_cellWidth, texture->width);
    const int32_t bottom = std::min(y + m_cellHeight, texture->height);
    for (int32_t row = y; row < bottom; ++row) {
        for (int32_t column = x; column < right; ++column) {
            texture->pixels[size_t(row) * size_t(texture->width) + size_t(column)] = kGlyphCacheClearTexel;
        }
    }
}

void GlyphCache::CopyBitmap(int32_t x, int32_t y) {
    DeviceTexture* texture = GR_Texture_GetHandle(m_textureId);
    const FT_GlyphSlot rendered = static_cast<FT_Face>(m_face)->glyph;
    const FT_Bitmap& bitmap = rendered->bitmap;
    if (bitmap.buffer == nullptr) return;
    const int32_t top = std::max(0, FontRaster_Ceil64(m_ascender - rendered->metrics.horiBearingY));
    const int32_t pitch = bitmap.pitch < 0 ? -bitmap.pitch : bitmap.pitch;
    for (uint32_t r = 0; r < bitmap.rows; ++r) {
        const int64_t row = int64_t{y} + top + r;
        if (row >= y + m_cellHeight || row >= texture->height) break;
        const uint8_t* source = bitmap.buffer + size_t(r) * size_t(pitch);
        for (uint32_t c = 0; c < bitmap.width && int64_t{c} < m_cellWidth; ++c) {
            const int64_t column = int64_t{x} + c;
            if (column >= texture->width) break;
            texture->pixels[size_t(row) * size_t(texture->width) + size_t(column)] =
                0x00FFFFFFu | uint32_t(GlyphCacheCoverage(bitmap, source, c)) << 24;
        }
    }
}

void GlyphCache::Clear() {
    m_slots.clear();
    m_head = m_tail = nullptr;
    m_textureId = -1;
}

FontRaster::~FontRaster() {
    cache.Clear();
    if (face != nullptr) FT_Done_Face(static_cast<FT_Face>(face));
}

void* FontRaster_Library() {
    static FT_Library library = nullptr;
    static bool tried = false;
    if (!tried) {
        tried = true;
        const FT_Error error = FT_Init_FreeType(&library);
        if (error != 0) {
            Console_Debug().Output("Error while initialising FreeType %d\n", error);
            library = nullptr;
        }
    }
    return library;
}

void FontRaster_BuildGlyphs(FontRaster& raster) {
    auto* face = static_cast<FT_Face>(raster.face);
    const FT_Pos ascender = face->size->metrics.ascender;
    std::vector<size_t> offsets;
    const auto add = [&raster, &offsets](const FontGlyph& glyph, const std::vector<FontKerningPair>& pairs) {
        offsets.push_back(raster.records.size());
        FontGlyph record = glyph;
        record.kerningCount = static_cast<uint16_t>(std::min<size_t>(pairs.size(), 0xFFFF));
        const auto* bytes = reinterpret_cast<const uint8_t*>(&record);
        raster.records.insert(raster.records.end(), bytes, bytes + sizeof record);
        const auto* pairBytes = reinterpret_cast<const uint8_t*>(pairs.data());
        raster.records.insert(raster.records.end(), pairBytes, pairBytes + record.kerningCount * sizeof(FontKerningPair));
    };
    FontGlyph space{};
    space.character = ' ';
    if (FT_Load_Char(face, ' ', FT_LOAD_DEFAULT) == 0) {
        space.shift = GlyphCacheClamp16(FontRaster_Ceil64(face->glyph->metrics.horiAdvance));
    }
    add(space, {});

    const bool kerning = FT_HAS_KERNING(face);
    std::vector<std::pair<FT_ULong, FT_UInt>> earlier;
    std::vector<FontKerningPair> pairs;
    pairs.reserve(128);
    FT_UInt index = 0;
    for (FT_ULong code = FT_Get_First_Char(face, &index); index != 0; code = FT_Get_Next_Char(face, code, &index)) {
        if (code > kGlyphCacheLastCode) continue;
        FontGlyph glyph{};
        glyph.character = static_cast<uint16_t>(code);
        glyph.x = glyph.y = -1;
        if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT) == 0) {
            const FT_Glyph_Metrics& metrics = face->glyph->metrics;
            glyph.width = GlyphCacheClamp16(FontRaster_Ceil64(metrics.width));
            glyph.height = GlyphCacheClamp16(FontRaster_Ceil64(metrics.height - metrics.horiBearingY + ascender));
            glyph.shift = GlyphCacheClamp16(FontRaster_Ceil64(metrics.horiAdvance));
            glyph.offset = GlyphCacheClamp16(FontRaster_Ceil64(metrics.horiBearingX));
        }
        pairs.clear();
        if (kerning) {
            for (const auto& [previous, previousIndex] : earlier) {
                if (previous > code) continue;  // only pairs whose first character comes first
                FT_Vector amount{};
                if (FT_Get_Kerning(face, previousIndex, index, FT_KERNING_DEFAULT, &amount) == 0 && amount.x != 0) {
                    pairs.push_back({static_cast<uint16_t>(previous), GlyphCacheClamp16(FontRaster_Ceil64(amount.x))});
                }
            }
        }
        add(glyph, pairs);
        earlier.emplace_back(code, index);
    }
    raster.glyphs.clear();
    for (size_t offset : offsets) raster.glyphs.push_back(reinterpret_cast<FontGlyph*>(raster.records.data() + offset));
    std::stable_sort(raster.glyphs.begin(), raster.glyphs.end(),
                     [](const FontGlyph* a, const FontGlyph* b) { return a->character < b->character; });
    raster.slotOfGlyph.assign(raster.glyphs.size(), nullptr);
}

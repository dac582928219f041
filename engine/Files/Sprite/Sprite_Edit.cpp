// Sprites changed while the game runs: copies, and the textures and owned texture page entries of
// in-memory frames.
//
// In-memory frames are blocks of width x height words 0xAARRGGBB (bytes blue, green, red,
// alpha); textures take bytes red, green, blue, alpha, so each frame is converted on its way to
// the texture table.
#include <algorithm>
#include <cstring>
#include <vector>

#include "Files/Code/Code_Error.h"
#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/TexturesM.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_NineSlice.h"
#include "Platform/MemoryManager.h"

namespace {

uint32_t* SpriteEdit_CopyPixels(const uint32_t* pixels, size_t count) {
    auto* copy = static_cast<uint32_t*>(QK_ALLOC(sizeof(uint32_t) * (count > 0 ? count : 1)));
    if (count > 0) std::memcpy(copy, pixels, sizeof(uint32_t) * count);
    return copy;
}

// 0xAARRGGBB words as the texture's bytes red, green, blue, alpha.
std::vector<uint32_t> SpriteEdit_ToTextureWords(const uint32_t* pixels, size_t count) {
    std::vector<uint32_t> words(count);
    Bitmap32_SwapRedBlue(pixels, words.data(), static_cast<uint32_t>(count));
    return words;
}

}  // namespace

void CSprite::CreateTextures() {
    FreeTextures();
    QK_FREE(m_textureIds);
    m_textureIds = nullptr;
    m_textureCount = 0;
    if (UsesSharedEntries() || m_bitmaps == nullptr || m_bitmapCount <= 0) return;
    const size_t pixels = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    m_textureIds = static_cast<int32_t*>(QK_ALLOC(sizeof(int32_t) * m_bitmapCount));
    m_textureCount = m_bitmapCount;
    for (int32_t frame = 0; frame < m_bitmapCount; ++frame) {
        const std::vector<uint32_t> words = SpriteEdit_ToTextureWords(m_bitmaps[frame], pixels);
        m_textureIds[frame] = GR_Texture_CreateFromPixels(m_width, m_height, reinterpret_cast<const uint8_t*>(words.data()),
                                                          static_cast<uint32_t>(words.size() * 4));
    }
}

void CSprite::CreateTexturePageEntries() {
    if (UsesSharedEntries()) return;
    QK_FREE(m_entries);
    QK_FREE(m_ownedEntries);
    m_entries = nullptr;
    m_ownedEntries = nullptr;
    m_ownedEntryCount = 0;
    m_ownsEntries = false;
    if (m_bitmaps == nullptr || m_bitmapCount <= 0) return;
    m_ownedEntries = static_cast<TexturePageEntry*>(QK_ALLOC_ZERO(sizeof(TexturePageEntry) * m_bitmapCount));
    m_entries = static_cast<TexturePageEntry**>(QK_ALLOC(sizeof(TexturePageEntry*) * m_bitmapCount));
    const auto width = static_cast<int16_t>(m_width);
    const auto height = static_cast<int16_t>(m_height);
    for (int32_t frame = 0; frame < m_bitmapCount; ++frame) {
        TexturePageEntry& entry = m_ownedEntries[frame];
        entry.width = entry.cropWidth = entry.frameWidth = width;
        entry.height = entry.cropHeight = entry.frameHeight = height;
        entry.textureId = static_cast<int16_t>(frame < m_textureCount ? m_textureIds[frame] : -1);
        m_entries[frame] = &entry;
    }
    m_ownedEntryCount = m_bitmapCount;
    m_ownsEntries = true;
}

void CSprite::Assign(const CSprite& source) {
    if (&source == this || source.m_kind == SPRITE_KIND_VECTOR || source.m_kind == SPRITE_KIND_SKELETON) return;
    Clear();
    m_width = source.m_width;
    m_height = source.m_height;
    m_bboxLeft = source.m_bboxLeft;
    m_bboxTop = source.m_bboxTop;
    m_bboxRight = source.m_bboxRight;
    m_bboxBottom = source.m_bboxBottom;
    m_removeBackground = source.m_removeBackground;
    m_smooth = source.m_smooth;
    m_preload = source.m_preload;
    m_bboxMode = source.m_bboxMode;
    m_precise = source.m_precise;
    m_xOrigin = source.m_xOrigin;
    m_yOrigin = source.m_yOrigin;
    m_frameCount = source.m_frameCount;
    m_cullRadius = source.m_cullRadius;
    if (source.UsesSharedEntries() && source.m_frameCount > 0) {
        m_entries = static_cast<TexturePageEntry**>(QK_ALLOC(sizeof(TexturePageEntry*) * source.m_frameCount));
        std::memcpy(m_entries, source.m_entries, sizeof(TexturePageEntry*) * source.m_frameCount);
    }
    if (source.m_bitmaps != nullptr && source.m_bitmapCount > 0) {
        const size_t pixels = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
        m_bitmaps = static_cast<uint32_t**>(QK_ALLOC(sizeof(uint32_t*) * source.m_bitmapCount));
        m_bitmapCount = source.m_bitmapCount;
        for (int32_t frame = 0; frame < m_bitmapCount; ++frame) {
            m_bitmaps[frame] = SpriteEdit_CopyPixels(source.m_bitmaps[frame], pixels);
        }
    }
    CreateTextures();
    if (source.m_entries == nullptr || source.m_ownsEntries) CreateTexturePageEntries();
    BuildPreciseMasks();
    if (source.m_nineSlice != nullptr) {
        auto* nineSlice = new CNineSliceData();
        const CNineSliceData& from = *source.m_nineSlice;
        nineSlice->m_left = from.m_left;
        nineSlice->m_top = from.m_top;
        nineSlice->m_right = from.m_right;
        nineSlice->m_bottom = from.m_bottom;
        nineSlice->m_enabled = from.m_enabled;
        std::memcpy(nineSlice->m_tileModes, from.m_tileModes, sizeof from.m_tileModes);
        SetNineSlice(nineSlice);
    }
}

namespace {

// In-memory frames in and out of the working bitmap, whose operations they share.
void SpriteEdit_ToBitmap(CBitmap32& bitmap, const uint32_t* pixels, int32_t width, int32_t height) {
    CBitmap32 made(width, height, 0);
    std::memcpy(made.GetBits(nullptr), pixels, sizeof(uint32_t) * static_cast<size_t>(width) * height);
    bitmap.Assign(made);
}

uint32_t* SpriteEdit_FromBitmap(const CBitmap32& bitmap) {
    uint32_t bytes = 0;
    const uint32_t* pixels = bitmap.GetBits(&bytes);
    auto* copy = static_cast<uint32_t*>(QK_ALLOC(bytes > 0 ? bytes : 4));
    std::memcpy(copy, pixels, bytes);
    return copy;
}

// A width x height copy of a frame by nearest pixel.
uint32_t* SpriteEdit_ResizeNearest(const uint32_t* pixels, int32_t fromWidth, int32_t fromHeight, int32_t width,
                                   int32_t height) {
    if (fromWidth <= 0 || fromHeight <= 0 || width <= 0 || height <= 0) {
        return static_cast<uint32_t*>(QK_ALLOC_ZERO(sizeof(uint32_t) * std::max<size_t>(size_t(std::max(width, 0)) * std::max(height, 0), 1)));
    }
    CBitmap32 bitmap;
    SpriteEdit_ToBitmap(bitmap, pixels, fromWidth, fromHeight);
    bitmap.Resize(width, height);
    return SpriteEdit_FromBitmap(bitmap);
}

}  // namespace

void CSprite::Merge(const CSprite& source) {
    if (m_bitmaps == nullptr) {
        Code_Error("sprite_merge() requires the destination sprite to have been duplicated");
        return;
    }
    if (source.m_bitmaps == nullptr) {
        Code_Error("sprite_merge() requires the source sprite to have been duplicated");
        return;
    }
    if (m_frameCount <= 0) {
        m_width = source.m_width;
        m_height = source.m_height;
    }
    const int32_t added = source.m_bitmapCount;
    m_bitmaps = static_cast<uint32_t**>(QK_REALLOC(m_bitmaps, sizeof(uint32_t*) * (m_bitmapCount + added)));
    for (int32_t i = 0; i < added; ++i) {
        m_bitmaps[m_bitmapCount + i] = SpriteEdit_ResizeNearest(source.m_bitmaps[i], source.m_width, source.m_height,
                                                                m_width, m_height);
    }
    m_bitmapCount += added;
    m_frameCount = m_bitmapCount;
    FreeMasks();
    CreateTextures();
    CreateTexturePageEntries();
    ComputeBoundingBox();
    BuildPreciseMasks();
}

void CSprite::SetAlphaFromSprite(const CSprite& source) {
    if (source.m_frameCount <= 0) return;
    if (UsesSharedEntries()) {
        Code_Error("sprite_set_alpha_from_sprite() requires the destination sprite to have been duplicated");
        return;
    }
    if (source.UsesSharedEntries() || source.m_bitmaps == nullptr || source.m_bitmapCount <= 0) {
        Code_Error("sprite_set_alpha_from_sprite() requires the source sprite to have been duplicated");
        return;
    }
    for (int32_t frame = 0; frame < m_bitmapCount; ++frame) {
        CBitmap32 target;
        CBitmap32 from;
        SpriteEdit_ToBitmap(target, m_bitmaps[frame], m_width, m_height);
        SpriteEdit_ToBitmap(from, source.m_bitmaps[frame % source.m_bitmapCount], source.m_width, source.m_height);
        target.AlphaFromBitmap(from);
        std::memcpy(m_bitmaps[frame], target.GetBits(nullptr), sizeof(uint32_t) * static_cast<size_t>(m_width) * m_height);
    }
    CreateTextures();
    CreateTexturePageEntries();
}

// A page may hold a frame at a reduced scale: e = crop width / page width, truncated, and taken
// as 1 when it truncates to 0 (a page wider than the crop), so that no division by 0 follows.
bool CSprite::ReadFramesFromTexturePages() {
    if (m_kind != SPRITE_KIND_BITMAP || m_frameCount <= 0 || m_entries == nullptr) return false;
    if (m_width <= 0 || m_height <= 0) return false;
    const size_t pixels = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    auto** frames = static_cast<uint32_t**>(QK_ALLOC_ZERO(sizeof(uint32_t*) * m_frameCount));
    const auto giveUp = [&](int32_t made) {
        for (int32_t i = 0; i < made; ++i) QK_FREE(frames[i]);
        QK_FREE(frames);
        return false;
    };
    for (int32_t frame = 0; frame < m_frameCount; ++frame) {
        const TexturePageEntry* entry = m_entries[frame];
        const TextureEntry* texture = entry != nullptr ? GR_Texture_GetEntry(entry->textureId) : nullptr;
        if (texture == nullptr || !texture->inUse) return giveUp(frame);
        uint32_t* read = GR_ReadTexturePixels(texture->texture, entry->x, entry->y, entry->width, entry->height);
        if (read == nullptr) return giveUp(frame);
        int32_t scale = entry->width > 0 ? entry->cropWidth / entry->width : 1;
        if (scale < 1) scale = 1;
        auto* out = static_cast<uint32_t*>(QK_ALLOC_ZERO(sizeof(uint32_t) * pixels));
        const int32_t left = entry->xOffset / scale;
        const int32_t top = entry->yOffset / scale;
        Bitmap32_SwapRedBlue(read, read, static_cast<uint32_t>(entry->width) * static_cast<uint32_t>(entry->height));
        for (int32_t y = 0; y < entry->height; ++y) {
            if (top + y < 0 || top + y >= m_height) continue;
            for (int32_t x = 0; x < entry->width; ++x) {
                if (left + x < 0 || left + x >= m_width) continue;
                out[static_cast<size_t>(top + y) * m_width + left + x] = read[static_cast<size_t>(y) * entry->width + x];
            }
        }
        QK_FREE(read);
        frames[frame] = out;
    }
    for (int32_t i = 0; i < m_bitmapCount; ++i) QK_FREE(m_bitmaps[i]);
    QK_FREE(m_bitmaps);
    m_bitmaps = frames;
    m_bitmapCount = m_frameCount;
    return true;
}

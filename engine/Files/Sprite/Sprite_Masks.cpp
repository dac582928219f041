// How a sprite's collision masks come to exist: decoded from its record's packed bits, built from
// its in-memory frames, or built by sprite_collision_mask, and decoded from the run-length masks
// of vector sprites.
#include <algorithm>
#include <cstring>

#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr uint32_t kSpriteMaskAlpha = 0xFF000000u;

// A zeroed mask array of `count` masks of width x height bytes each.
CSpriteMask* SpriteMasks_Allocate(int32_t count, int32_t width, int32_t height) {
    const size_t pixels = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0));
    auto* masks = static_cast<CSpriteMask*>(QK_ALLOC_ZERO(sizeof(CSpriteMask) * static_cast<size_t>(count)));
    for (int32_t i = 0; i < count; ++i) {
        masks[i].size = static_cast<int32_t>(pixels);
        masks[i].pixels = static_cast<uint8_t*>(QK_ALLOC_ZERO(pixels > 0 ? pixels : 1));
    }
    return masks;
}

// The inclusive bounds of the pixels whose alpha (top byte) exceeds the threshold, over every
// frame; false when there is none.
bool SpriteMasks_AlphaBounds(uint32_t* const* frames, int32_t frameCount, int32_t width, int32_t height,
                             uint32_t threshold, SpriteRect& bounds) {
    bool found = false;
    for (int32_t frame = 0; frame < frameCount; ++frame) {
        const uint32_t* pixels = frames[frame];
        if (pixels == nullptr) continue;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                if ((pixels[static_cast<size_t>(y) * width + x] & kSpriteMaskAlpha) <= threshold) continue;
                if (!found) bounds = {x, y, x, y};
                found = true;
                bounds.left = std::min(bounds.left, x);
                bounds.right = std::max(bounds.right, x);
                bounds.top = std::min(bounds.top, y);
                bounds.bottom = std::max(bounds.bottom, y);
            }
        }
    }
    return found;
}

}  // namespace

// Packed masks: per mask, height rows of (width + 7) / 8 bytes, the first pixel of a row in the
// top bit of its first byte. The record loader checked that every mask lies inside the file.
void CSprite::EnsureMasks(int32_t) {
    if (m_masksBuilt || m_fileMaskCount <= 0 || m_maskData == nullptr) return;
    if (m_width <= 0 || m_height <= 0) return;
    m_masksPerFrame = m_fileMaskCount == m_frameCount;
    const size_t rowBytes = (static_cast<size_t>(m_width) + 7) / 8;
    m_masks = SpriteMasks_Allocate(m_fileMaskCount, m_width, m_height);
    const uint8_t* packed = m_maskData;
    for (int32_t i = 0; i < m_fileMaskCount; ++i) {
        for (int32_t row = 0; row < m_height; ++row) {
            const uint8_t* bits = packed + static_cast<size_t>(row) * rowBytes;
            uint8_t* out = m_masks[i].pixels + static_cast<size_t>(row) * m_width;
            for (int32_t column = 0; column < m_width; ++column) {
                out[column] = (bits[column >> 3] >> (7 - (column & 7))) & 1;
            }
        }
        packed += rowBytes * static_cast<size_t>(m_height);
    }
    m_maskCount = m_fileMaskCount;
    m_masksBuilt = true;
}

void CSprite::BuildPreciseMasks() {
    FreeMasks();
    if (!m_precise || !m_removeBackground || m_frameCount <= 0 || m_kind != SPRITE_KIND_BITMAP) return;
    if (UsesSharedEntries() || m_bitmaps == nullptr || m_bitmapCount <= 0) return;
    m_masks = SpriteMasks_Allocate(m_bitmapCount, m_width, m_height);
    m_maskCount = m_bitmapCount;
    for (int32_t frame = 0; frame < m_bitmapCount; ++frame) {
        BuildMask(nullptr, &m_masks[frame], m_bitmaps[frame], 0, 0);
    }
    m_masksBuilt = true;
}

void CSprite::BuildMask(const CSpriteMask* first, CSpriteMask* target, const uint32_t* framePixels,
                        int32_t kind, uint32_t tolerance) const {
    const int32_t width = std::max(m_width, 0);
    const int32_t height = std::max(m_height, 0);
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    uint8_t* mask = target->pixels;
    if (kind == 0) {
        for (size_t i = 0; i < pixels; ++i) {
            mask[i] = framePixels != nullptr && (framePixels[i] & kSpriteMaskAlpha) > tolerance ? 1 : 0;
        }
    } else {
        std::memset(mask, 0, pixels);
        // The box may hold values of an earlier mode; only its part inside the frame is filled.
        const int32_t left = std::max(m_bboxLeft, 0);
        const int32_t top = std::max(m_bboxTop, 0);
        const int32_t right = std::min(m_bboxRight, width - 1);
        const int32_t bottom = std::min(m_bboxBottom, height - 1);
        const int32_t cx = (m_bboxLeft + m_bboxRight) / 2;
        const int32_t cy = (m_bboxTop + m_bboxBottom) / 2;
        const double rx = cx - m_bboxLeft + 0.5;
        const double ry = cy - m_bboxTop + 0.5;
        for (int32_t i = top; i <= bottom; ++i) {
            for (int32_t j = left; j <= right; ++j) {
                bool solid = false;
                if (kind == 1) {
                    solid = true;
                } else if ((kind == 2 || kind == 3) && rx > 0.0 && ry > 0.0) {
                    const double dx = (j - cx) / rx;
                    const double dy = (i - cy) / ry;
                    solid = kind == 2 ? dx * dx + dy * dy < 1.0 : std::abs(dy) + std::abs(dx) < 1.0;
                }
                if (solid) mask[static_cast<size_t>(i) * width + j] = 1;
            }
        }
    }
    if (first != nullptr) {
        for (size_t i = 0; i < pixels; ++i) {
            if (first->pixels[i] != 0) mask[i] = first->pixels[i];
        }
    }
}

void CSprite::SetCollisionMask(bool separateMasks, int32_t bboxMode, const SpriteRect& rectangle, int32_t kind,
                               uint32_t tolerance) {
    if (m_kind == SPRITE_KIND_VECTOR || m_kind == SPRITE_KIND_SKELETON) return;
    FreeMasks();
    // The game data's sprites keep their record's masks, decoded again on the next test.
    if (UsesSharedEntries()) return;
    if (m_frameCount <= 0) return;
    m_masks = SpriteMasks_Allocate(m_frameCount, m_width, m_height);
    m_maskCount = m_frameCount;
    uint32_t* const* frames = m_bitmaps;
    const int32_t frameCount = m_bitmaps != nullptr ? std::min(m_bitmapCount, m_frameCount) : 0;

    m_bboxMode = bboxMode;
    if (bboxMode == SPRITE_BBOX_FULL) {
        m_bboxLeft = 0;
        m_bboxTop = 0;
        m_bboxRight = m_width - 1;
        m_bboxBottom = m_height - 1;
    } else if (bboxMode == SPRITE_BBOX_MANUAL) {
        m_bboxLeft = std::clamp(rectangle.left, 0, std::max(m_width - 1, 0));
        m_bboxRight = std::clamp(rectangle.right, 0, std::max(m_width - 1, 0));
        m_bboxTop = std::clamp(rectangle.top, 0, std::max(m_height - 1, 0));
        m_bboxBottom = std::clamp(rectangle.bottom, 0, std::max(m_height - 1, 0));
    } else if (bboxMode == SPRITE_BBOX_AUTOMATIC) {
        SpriteRect bounds = {0, 0, 0, 0};
        SpriteMasks_AlphaBounds(frames, frameCount, m_width, m_height, tolerance, bounds);
        m_bboxLeft = bounds.left;
        m_bboxTop = bounds.top;
        m_bboxRight = bounds.right;
        m_bboxBottom = bounds.bottom;
        if (m_ownsEntries) TrimOwnedEntries();
    }

    const uint32_t* firstFrame = frameCount > 0 ? frames[0] : nullptr;
    BuildMask(nullptr, &m_masks[0], firstFrame, kind, tolerance);
    for (int32_t frame = 1; frame < m_frameCount; ++frame) {
        const uint32_t* pixels = frame < frameCount ? frames[frame] : nullptr;
        BuildMask(separateMasks ? nullptr : &m_masks[0], &m_masks[frame], pixels, kind, tolerance);
    }
    m_masksBuilt = true;
}

// Each owned entry shrinks to its frame's pixels with alpha above 0. The entry's page position
// is taken from its untrimmed origin, so trimming twice gives the same entry.
void CSprite::TrimOwnedEntries() {
    for (int32_t frame = 0; frame < m_frameCount; ++frame) {
        TexturePageEntry* entry = m_entries[frame];
        if (entry == nullptr) continue;
        const int32_t pageX = entry->x - entry->xOffset;
        const int32_t pageY = entry->y - entry->yOffset;
        SpriteRect area = {0, 0, 0, 0};
        uint32_t* const* pixels = m_bitmaps != nullptr && frame < m_bitmapCount ? &m_bitmaps[frame] : nullptr;
        if (pixels == nullptr || !SpriteMasks_AlphaBounds(pixels, 1, m_width, m_height, 0, area)) {
            entry->x = static_cast<int16_t>(pageX);
            entry->y = static_cast<int16_t>(pageY);
            entry->xOffset = 0;
            entry->yOffset = 0;
            entry->cropWidth = 1;
            entry->cropHeight = 1;
            continue;
        }
        const int16_t width = static_cast<int16_t>(area.right - area.left + 1);
        const int16_t height = static_cast<int16_t>(area.bottom - area.top + 1);
        entry->x = static_cast<int16_t>(pageX + area.left);
        entry->y = static_cast<int16_t>(pageY + area.top);
        entry->xOffset = static_cast<int16_t>(area.left);
        entry->yOffset = static_cast<int16_t>(area.top);
        entry->width = entry->cropWidth = width;
        entry->height = entry->cropHeight = height;
    }
}

void CSprite::DecodeRunLengthMasks(const uint8_t* const* starts, const int32_t* byteCounts, int32_t count) {
    FreeMasks();
    if (!m_precise || count <= 0) return;
    m_masks = SpriteMasks_Allocate(count, m_width, m_height);
    m_maskCount = count;
    const size_t pixels = static_cast<size_t>(m_masks[0].size);
    for (int32_t i = 0; i < count; ++i) {
        size_t filled = 0;
        for (int32_t b = 0; b < byteCounts[i] && filled < pixels; ++b) {
            const uint8_t run = starts[i][b];
            const size_t length = std::min<size_t>((run & 0x7F) + 1, pixels - filled);
            std::memset(m_masks[i].pixels + filled, run >> 7, length);
            filled += length;
        }
    }
    m_masksBuilt = true;
}

// The sprite object's life and the decoding of its record's collision masks.
#include "Files/Sprite/Sprite_Class.h"

#include <cstring>

#include "Platform/MemoryManager.h"

CSprite::CSprite() = default;

CSprite::~CSprite() { FreeMasks(); }

void CSprite::FreeMasks() {
    for (int32_t i = 0; i < m_maskCount; ++i) QK_FREE(m_masks[i].pixels);
    QK_FREE(m_masks);
    m_masks = nullptr;
    m_maskCount = 0;
    m_masksBuilt = false;
}

// Packed masks: per mask, height rows of (width + 7) / 8 bytes, the first pixel of a row in the
// top bit of its first byte.
void CSprite::EnsureMasks(int32_t) {
    if (m_masksBuilt || m_fileMaskCount <= 0 || m_maskData == nullptr) return;
    if (m_width <= 0 || m_height <= 0) return;
    m_masksPerFrame = m_fileMaskCount == m_frameCount;
    const size_t rowBytes = (static_cast<size_t>(m_width) + 7) / 8;
    const size_t pixels = static_cast<size_t>(m_width) * static_cast<size_t>(m_height);
    m_masks = static_cast<CSpriteMask*>(QK_ALLOC_ZERO(sizeof(CSpriteMask) * m_fileMaskCount));
    const uint8_t* packed = m_maskData;
    for (int32_t i = 0; i < m_fileMaskCount; ++i) {
        CSpriteMask& mask = m_masks[i];
        mask.size = static_cast<int32_t>(pixels);
        mask.pixels = static_cast<uint8_t*>(QK_ALLOC(pixels));
        for (int32_t row = 0; row < m_height; ++row) {
            const uint8_t* bits = packed + static_cast<size_t>(row) * rowBytes;
            uint8_t* out = mask.pixels + static_cast<size_t>(row) * m_width;
            for (int32_t column = 0; column < m_width; ++column) {
                out[column] = (bits[column >> 3] >> (7 - (column & 7))) & 1;
            }
        }
        packed += rowBytes * static_cast<size_t>(m_height);
    }
    m_maskCount = m_fileMaskCount;
    m_masksBuilt = true;
}

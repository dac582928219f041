#include "Files/Background/Background_Class.h"

#include <cstring>

#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_TextureDraw.h"
#include "Files/Graphics/Graphics_TextureRef.h"

namespace {

// Degrees to radians in single precision, as sprite drawing converts them.
constexpr float kBackgroundDegreesToRadians = 3.1415927f / 180.0f;

}  // namespace

CBackground::~CBackground() { Reset(); }

void CBackground::Reset() {
    delete m_bitmap;
    m_bitmap = nullptr;
    m_width = m_height = 0;
    m_transparent = m_smooth = m_preload = false;
    if (m_ownEntry && m_entry != nullptr) {
        TextureRef_RemoveEntry(m_entry);
        delete m_entry;
    }
    m_ownEntry = false;
    FreeTexture();
    m_entry = nullptr;
    m_tileWidth = m_tileHeight = m_borderX = m_borderY = m_tileColumns = 0;
}

void CBackground::FreeTexture() {
    if (m_textureId >= 0) GR_Texture_Free(m_textureId);
    m_textureId = -1;
}

void CBackground::RebuildTexture() {
    FreeTexture();
    m_textureId = m_bitmap != nullptr ? GR_Texture_CreateFromBitmap(m_bitmap) : -1;
    if (m_textureId >= 0 && m_preload) GR_Texture_Preload(m_textureId);
}

void CBackground::MakeOwnEntry() {
    if (m_entry != nullptr && !m_ownEntry) return;
    if (m_ownEntry && m_entry != nullptr) {
        TextureRef_RemoveEntry(m_entry);
        delete m_entry;
        m_entry = nullptr;
        m_ownEntry = false;
    }
    if (m_bitmap == nullptr) return;
    const auto w = int16_t(m_bitmap->GetWidth()), h = int16_t(m_bitmap->GetHeight());
    m_entry = new TexturePageEntry{0, 0, w, h, 0, 0, w, h, w, h, int16_t(m_textureId)};
    m_ownEntry = true;
    TextureRef_AddEntry(m_entry);
}

uint32_t CBackground::TileImage(int32_t frame, int32_t tile) const {
    if (m_tiles == nullptr || frame < 0 || frame >= m_framesPerTile || tile < 0 || tile >= m_tileCount) return 0;
    uint32_t image;
    std::memcpy(&image, m_tiles + 4 * (size_t(frame) + size_t(m_framesPerTile) * size_t(tile)), 4);
    return image;
}

void CBackground::DrawGeneral(float left, float top, float width, float height, float x, float y, float xscale,
                              float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                              float alpha) const {
    const float radians = angle * kBackgroundDegreesToRadians;
    if (m_entry != nullptr) {
        GR_Texture_DrawGeneralTPE(m_entry, left, top, width, height, x, y, xscale, yscale, radians, c1, c2, c3, c4,
                                  alpha);
    } else {
        GR_Texture_DrawGeneral(m_textureId, left, top, width, height, x, y, xscale, yscale, radians, c1, c2, c3, c4,
                               alpha);
    }
}

void CBackground::DrawPart(float left, float top, float width, float height, float x, float y, float xscale,
                           float yscale, uint32_t colour, float alpha) const {
    if (m_entry != nullptr) {
        GR_Texture_DrawPartTPE(m_entry, left, top, width, height, x, y, xscale, yscale, 0, colour, alpha);
    } else {
        GR_Texture_DrawPart(m_textureId, left, top, width, height, x, y, xscale, yscale, 0, colour, alpha);
    }
}

void CBackground::DrawTiled(float x, float y, float xscale, float yscale, bool htiled, bool vtiled, float left,
                            float top, float width, float height, uint32_t colour, float alpha) const {
    if (m_entry != nullptr) {
        GR_Texture_DrawTiledTPE(m_entry, 0, 0, x, y, xscale, yscale, htiled, vtiled, left, top, width, height, colour,
                                alpha);
    } else {
        GR_Texture_DrawTiled(m_textureId, 0, 0, x, y, xscale, yscale, htiled, vtiled, left, top, width, height, colour,
                             alpha);
    }
}

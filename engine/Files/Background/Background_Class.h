// A background: an image of the game data (a texture page entry) or a bitmap of its own with a
// texture, and, in newer games, the tileset view of the same image: tiles of a fixed size with a
// border around each, optionally animated through a tile table.
#pragma once

#include <cstdint>

class CBitmap32;
struct TexturePageEntry;

class CBackground {
public:
    CBackground() = default;
    ~CBackground();
    CBackground(const CBackground&) = delete;
    CBackground& operator=(const CBackground&) = delete;

    // Destroys the bitmap and an own entry, frees the texture and clears the size, the flags and
    // the tile geometry.
    void Reset();
    void FreeTexture();
    // A new texture from the bitmap (-1 without one), preloaded when asked.
    void RebuildTexture();
    // An entry of the background's own over its bitmap's texture; an entry of the file stays.
    void MakeOwnEntry();

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    // The image cell a tile shows in an animation frame (both within range), 0 for none.
    uint32_t TileImage(int32_t frame, int32_t tile) const;

    // Drawing through the page entry when there is one, else the texture; angle in degrees.
    void DrawGeneral(float left, float top, float width, float height, float x, float y, float xscale, float yscale,
                     float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4, float alpha) const;
    void DrawPart(float left, float top, float width, float height, float x, float y, float xscale, float yscale,
                  uint32_t colour, float alpha) const;
    void DrawTiled(float x, float y, float xscale, float yscale, bool htiled, bool vtiled, float left, float top,
                   float width, float height, uint32_t colour, float alpha) const;

    int32_t m_width = 0;
    int32_t m_height = 0;
    bool m_transparent = false;
    bool m_smooth = false;
    bool m_preload = false;
    int32_t m_textureId = -1;
    CBitmap32* m_bitmap = nullptr;
    TexturePageEntry* m_entry = nullptr;
    bool m_ownEntry = false;
    // Tileset.
    int32_t m_tileWidth = 0;
    int32_t m_tileHeight = 0;
    int32_t m_borderX = 0;
    int32_t m_borderY = 0;
    int32_t m_tileColumns = 0;
    int32_t m_framesPerTile = 0;
    int32_t m_tileCount = 0;
    uint32_t m_frameTime[2] = {0, 0};
    const uint8_t* m_tiles = nullptr;  // tile count x frames per tile words in the game data
};

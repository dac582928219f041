// The texture table: a texture id is an index into it; an entry pairs a device texture with the
// size drawing code measures it in and the size of one texel in texture coordinates. Texture
// pages of the game-data file, fonts, surfaces and run-time sprites all get ids here. Slots are
// never removed, only marked as not in use and handed out again (lowest first).
//
// The quad routines that draw whole textures and texture page entries are in
// Graphics_TextureDraw.h.
#pragma once

#include <cstdint>

struct DeviceTexture;

struct TextureEntry {
    DeviceTexture* texture;
    int16_t width;
    int16_t height;
    float texelWidth;   // 1 / the device texture's width
    float texelHeight;
    bool inUse;
};

// A texture page entry (TPAG item): one trimmed image on a texture page. Entries of the game-data
// file are read in place (any alignment, hence packed); sprites and fonts also build owned ones.
// "Source" is the rectangle on the page, "target" the offsets and crop size inside the frame.
#pragma pack(push, 1)
struct TexturePageEntry {
    int16_t x, y;                   // the trimmed image on its page
    int16_t width, height;
    int16_t xOffset, yOffset;       // where the trimmed image lies inside the frame
    int16_t cropWidth, cropHeight;  // the trimmed size in frame pixels
    int16_t frameWidth, frameHeight;
    int16_t textureId;              // the page number until the texture chunk replaces it
};
#pragma pack(pop)
static_assert(sizeof(TexturePageEntry) == 22, "texture page entries are 22 bytes in the file");

// Surface formats of GR_Texture_CreateEmpty.
constexpr int32_t kSurfaceFormatDefault = 0;

// width x height 32-bit pixels when size = width x height x 4, else an encoded image ("RAW "
// block or PNG); -1 on failure. The entry measures the given size; texel sizes follow the device
// texture (rounded up to powers of two for pixels).
int32_t GR_Texture_CreateFromPixels(int32_t width, int32_t height, const uint8_t* data, uint32_t size);
class CBitmap32;
// The pixels of a CBitmap32 (converted to bytes R, G, B, A); -1 for no or an invalid bitmap.
int32_t GR_Texture_CreateFromBitmap(const CBitmap32* bitmap);
// White pixels whose alpha is the 8-bit coverage (font glyphs); -1 when the upload fails.
int32_t GR_Texture_CreateFromAlpha(int32_t width, int32_t height, const uint8_t* coverage);
// An encoded image ("RAW " block or PNG) kept by reference; its size comes from its header.
int32_t GR_Texture_CreateFromEncoded(const uint8_t* data, uint32_t size);
// One texture page of the game-data file; fullSize keeps it from being halved by the texture
// scale.
int32_t GR_Texture_CreatePage(const uint8_t* data, uint32_t size, bool fullSize);
// Surfaces and glyph caches: an empty texture, a render target when asked. Formats other than
// the default have no device format here: -1.
int32_t GR_Texture_CreateEmpty(int32_t width, int32_t height, bool renderTarget, bool extra, int32_t format);
// Enters an existing device texture.
int32_t GR_Texture_AddDeviceTexture(DeviceTexture* texture, int32_t width, int32_t height);
// The surfaces' depth-buffer switch: render targets made while it is on get a depth buffer.
void GR_Texture_SetSurfaceDepthBuffers(bool enabled);

void GR_Texture_Free(int32_t id);
// At game end: every texture in use and the table itself.
void GR_Texture_FreeAll();
// At start-up: forgets the entries without touching device textures.
void GR_Texture_Reset();
// Releases the device copy of every texture (rebuilt from its pixels on next use); without all,
// render targets keep theirs.
void GR_Texture_FlushAll(bool all);
// Both do nothing on this device.
void GR_Texture_Preload(int32_t id);
void GR_Texture_SetPriority(int32_t id, int32_t priority);

bool GR_Texture_Exists(int32_t id);
TextureEntry* GR_Texture_GetEntry(int32_t id);
DeviceTexture* GR_Texture_GetHandle(int32_t id);
int32_t GR_Texture_SlotCount();
// The texture coordinate of the image's right (bottom) edge; 1.0 for an invalid id.
float GR_Texture_GetUExtent(int32_t id);
float GR_Texture_GetVExtent(int32_t id);
// The 1 x 1 white texture untextured shapes are drawn with (-1 before start-up made it).
int32_t GR_Texture_WhiteId();
void GR_Texture_SetWhiteId(int32_t id);

// One quad as six vertices of a triangle list, corners given top-left, top-right, bottom-right,
// bottom-left with their colours (0xAABBGGRR), in the vertex order top-left, top-right,
// bottom-right, bottom-right, bottom-left, top-left. z is the current draw depth.
void GR_Batch_WriteQuad(DeviceTexture* texture, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                        float y4, float uLeft, float vTop, float uRight, float vBottom, uint32_t c1, uint32_t c2,
                        uint32_t c3, uint32_t c4);

// The z given to drawn vertices.
void GR_SetDrawDepth(float depth);
float GR_GetDrawDepth();

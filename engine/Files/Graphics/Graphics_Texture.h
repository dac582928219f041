// The texture table: a texture id is an index into it; an entry pairs a device texture with the
// size drawing code measures it in and the size of one texel in texture coordinates. Quads of
// 24-byte textured vertices go into the vertex batch through GR_Batch_WriteQuad.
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

// A texture from width x height 32-bit pixels (size = width x height x 4); -1 on failure.
int32_t GR_Texture_CreateFromPixels(int32_t width, int32_t height, const uint8_t* data, uint32_t size);
void GR_Texture_Free(int32_t id);
// At game end: every texture in use and the table itself.
void GR_Texture_FreeAll();
// At start-up: forgets the entries without touching device textures.
void GR_Texture_Reset();
bool GR_Texture_Exists(int32_t id);
TextureEntry* GR_Texture_GetEntry(int32_t id);
DeviceTexture* GR_Texture_GetHandle(int32_t id);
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

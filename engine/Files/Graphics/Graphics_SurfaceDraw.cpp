// Drawing surfaces through the texture quads, and reading their pixels back.
#include <algorithm>
#include <cstring>
#include <limits>

#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_TextureDraw.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Graphics_API/TexturesM.h"
#include "Files/Support/Support_Console.h"
#include "Platform/MemoryManager.h"

namespace {

// Degrees to radians in single precision.
constexpr float kSurfaceDegreesToRadians = 0.017453292f;

// The surface's texture id, -1 when the id has no record.
int32_t SurfaceDrawTexture(int32_t id) {
    const SurfaceRecord* record = GR_Surface_Get(id);
    return record != nullptr ? record->texture : -1;
}

}  // namespace

bool GR_Surface_Draw(int32_t id, float x, float y) {
    const SurfaceRecord* record = GR_Surface_Get(id);
    if (record == nullptr) return false;
    GR_Texture_Draw(record->texture, 0, 0, x, y, 1, 1, 0, 0xFFFFFF, float(GR_Draw_GetAlpha()));
    return true;
}

bool GR_Surface_DrawExt(int32_t id, float x, float y, float xscale, float yscale, float angle, uint32_t colour,
                        float alpha) {
    if (GR_Surface_Get(id) == nullptr) return false;
    GR_Texture_Draw(SurfaceDrawTexture(id), 0, 0, x, y, xscale, yscale, angle * kSurfaceDegreesToRadians, colour,
                    alpha);
    return true;
}

bool GR_Surface_DrawStretched(int32_t id, float x, float y, float width, float height, uint32_t colour, float alpha) {
    const SurfaceRecord* record = GR_Surface_Get(id);
    if (record == nullptr) return false;
    if (width > 0 && height > 0 && record->width > 0 && record->height > 0) {
        GR_Texture_Draw(record->texture, 0, 0, x, y, width / float(record->width), height / float(record->height), 0,
                        colour, alpha);
    }
    return true;
}

bool GR_Surface_DrawPart(int32_t id, float left, float top, float width, float height, float x, float y, float xscale,
                         float yscale, uint32_t colour, float alpha) {
    if (GR_Surface_Get(id) == nullptr) return false;
    GR_Texture_DrawPart(SurfaceDrawTexture(id), left, top, width, height, x, y, xscale, yscale, 0, colour, alpha);
    return true;
}

bool GR_Surface_DrawGeneral(int32_t id, float left, float top, float width, float height, float x, float y,
                            float xscale, float yscale, float angle, uint32_t c1, uint32_t c2, uint32_t c3, uint32_t c4,
                            float alpha) {
    if (GR_Surface_Get(id) == nullptr) return false;
    GR_Texture_DrawGeneral(SurfaceDrawTexture(id), left, top, width, height, x, y, xscale, yscale,
                           angle * kSurfaceDegreesToRadians, c1, c2, c3, c4, alpha);
    return true;
}

bool GR_Surface_DrawTiled(int32_t id, float x, float y, float xscale, float yscale, bool htile, bool vtile,
                          float left, float top, float width, float height, uint32_t colour, float alpha) {
    if (GR_Surface_Get(id) == nullptr) return false;
    GR_Texture_DrawTiled(SurfaceDrawTexture(id), 0, 0, x, y, xscale, yscale, htile, vtile, left, top, width, height,
                         colour, alpha);
    return true;
}

bool GR_Surface_GrabPixels(int32_t id, int32_t x, int32_t y, int32_t width, int32_t height, SurfacePixels& out) {
    out = SurfacePixels{};
    // Sizes from scripts: nothing to read, or more pixels than one block can address.
    if (width <= 0 || height <= 0 || int64_t(width) * height > std::numeric_limits<int32_t>::max() / 4) return false;
    if (!GR_D3D_Device) return false;
    const SurfaceRecord* record = GR_Surface_Get(id);
    if (record == nullptr) return false;
    DeviceTexture* texture = GR_Texture_GetHandle(record->texture);
    if (texture == nullptr) return false;
    GR_Batch_Flush();
    const int64_t right = int64_t(x) + width, bottom = int64_t(y) + height;
    if (x < 0 || y < 0 || right > texture->width || bottom > texture->height) {
        Console_Debug().Output("Trying to grab data from outside surface bounds: x = %d, y = %d, w = %d, h = %d\n", x,
                               y, width, height);
    }
    // The read-back leaves whatever lies outside the texture zero: transparent black.
    uint32_t* block = GR_D3D_ReadTexturePixels(texture, x, y, width, height);
    if (block == nullptr) return false;
    out.width = width;
    out.height = height;
    out.pixels.assign(block, block + size_t(width) * size_t(height));
    QK_FREE(block);
    return true;
}

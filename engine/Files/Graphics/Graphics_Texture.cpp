#include "Files/Graphics/Graphics_Texture.h"

#include <algorithm>

#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/TexturesM.h"
#include "Platform/MemoryManager.h"

namespace {

TextureEntry** g_entries = nullptr;
int32_t g_slotCount = 0;
int32_t g_whiteId = -1;
float g_drawDepth = 0.0f;
bool g_surfaceDepthBuffers = false;

// Format codes the surface formats ask for; neither has a device format.
constexpr int32_t kTextureFormatSurface1 = 12;
constexpr int32_t kTextureFormatSurface2 = 13;

// The lowest free slot, or a new one at the end.
int32_t AllocateSlot() {
    for (int32_t id = 0; id < g_slotCount; ++id) {
        if (!g_entries[id]->inUse) return id;
    }
    g_entries = static_cast<TextureEntry**>(QK_REALLOC(g_entries, sizeof(TextureEntry*) * uint32_t(g_slotCount + 1)));
    g_entries[g_slotCount] = static_cast<TextureEntry*>(QK_ALLOC_ZERO(sizeof(TextureEntry)));
    return g_slotCount++;
}

// Enters a device texture measured width x height whose device size is deviceWidth x
// deviceHeight.
int32_t TextureTable_Enter(DeviceTexture* texture, int32_t width, int32_t height, int32_t deviceWidth, int32_t deviceHeight) {
    if (texture == nullptr) return -1;
    const int32_t id = AllocateSlot();
    TextureEntry* entry = g_entries[id];
    entry->texture = texture;
    entry->width = int16_t(width);
    entry->height = int16_t(height);
    entry->texelWidth = deviceWidth > 0 ? 1.0f / float(deviceWidth) : 1.0f;
    entry->texelHeight = deviceHeight > 0 ? 1.0f / float(deviceHeight) : 1.0f;
    entry->inUse = true;
    texture->textureId = id;
    return id;
}

int32_t TextureTable_EnterEncoded(const uint8_t* data, uint32_t size, bool fullSize) {
    TextureInfo info;
    DeviceTexture* texture = GR_D3D_CreateTextureFromData(data, size, &info, 0, fullSize);
    if (texture == nullptr) return -1;
    return TextureTable_Enter(texture, info.width, info.height, info.width, info.height);
}

}  // namespace

int32_t GR_Texture_CreateFromPixels(int32_t width, int32_t height, const uint8_t* data, uint32_t size) {
    if (data == nullptr) return -1;
    if (width <= 0 || height <= 0 || uint64_t(size) != uint64_t(width) * uint64_t(height) * 4u) {
        return TextureTable_EnterEncoded(data, size, true);
    }
    TextureInfo info;
    DeviceTexture* texture = GR_D3D_CreateTextureFromPixels(reinterpret_cast<const uint32_t*>(data), width, height, &info);
    return TextureTable_Enter(texture, width, height, info.width, info.height);
}

int32_t GR_Texture_CreateFromBitmap(const CBitmap32* bitmap) {
    if (bitmap == nullptr || !bitmap->IsValid()) return -1;
    uint32_t bytes = 0;
    const uint32_t* words = bitmap->GetBits(&bytes);
    auto* pixels = static_cast<uint32_t*>(QK_ALLOC(bytes));
    Bitmap32_SwapRedBlue(words, pixels, bytes / 4);
    const int32_t id = GR_Texture_CreateFromPixels(bitmap->GetWidth(), bitmap->GetHeight(),
                                                   reinterpret_cast<const uint8_t*>(pixels), bytes);
    QK_FREE(pixels);
    return id;
}

int32_t GR_Texture_CreateFromAlpha(int32_t width, int32_t height, const uint8_t* coverage) {
    if (coverage == nullptr || width <= 0 || height <= 0) return -1;
    const uint32_t count = uint32_t(width) * uint32_t(height);
    auto* pixels = static_cast<uint32_t*>(QK_ALLOC(count * 4));
    for (uint32_t i = 0; i < count; ++i) pixels[i] = 0x00FFFFFFu | uint32_t(coverage[i]) << 24;
    DeviceTexture* texture = GR_D3D_CreateTexture(width, height, 0, 0, kTextureFormatRGBA);
    int32_t id = TextureTable_Enter(texture, width, height, texture->width, texture->height);
    GR_D3D_UploadPixels(texture, pixels, width, height);
    QK_FREE(pixels);
    if (texture->pixels == nullptr) {
        GR_Texture_Free(id);
        id = -1;
    }
    return id;
}

int32_t GR_Texture_CreateFromEncoded(const uint8_t* data, uint32_t size) { return TextureTable_EnterEncoded(data, size, true); }

int32_t GR_Texture_CreatePage(const uint8_t* data, uint32_t size, bool fullSize) {
    return TextureTable_EnterEncoded(data, size, fullSize);
}

int32_t GR_Texture_CreateEmpty(int32_t width, int32_t height, bool renderTarget, bool extra, int32_t format) {
    int32_t code = kTextureFormatRGBA;
    if (format == 1) code = kTextureFormatSurface1;
    if (format == 2) code = kTextureFormatSurface2;
    // Those codes have no device format here: such a texture could never be made.
    if (code != kTextureFormatRGBA) return -1;
    uint32_t flags = 0;
    if (renderTarget) {
        flags = kCreateRenderTarget;
        if (g_surfaceDepthBuffers) flags |= kCreateDepthBuffer;
        if (extra) flags |= 0x8;
    }
    DeviceTexture* texture = GR_D3D_CreateTexture(width, height, 0, flags, code);
    return TextureTable_Enter(texture, width, height, texture->width, texture->height);
}

int32_t GR_Texture_AddDeviceTexture(DeviceTexture* texture, int32_t width, int32_t height) {
    if (texture == nullptr) return -1;
    return TextureTable_Enter(texture, width, height, texture->width, texture->height);
}

void GR_Texture_SetSurfaceDepthBuffers(bool enabled) { g_surfaceDepthBuffers = enabled; }

void GR_Texture_Free(int32_t id) {
    if (!GR_Texture_Exists(id)) return;
    TextureEntry* entry = g_entries[id];
    GR_D3D_DeleteTexture(entry->texture);
    entry->texture = nullptr;
    entry->inUse = false;
    if (id == g_whiteId) g_whiteId = -1;
}

void GR_Texture_FreeAll() {
    for (int32_t id = 0; id < g_slotCount; ++id) {
        GR_Texture_Free(id);
        QK_FREE(g_entries[id]);
    }
    QK_FREE(g_entries);
    g_entries = nullptr;
    g_slotCount = 0;
    g_whiteId = -1;
}

void GR_Texture_Reset() {
    for (int32_t id = 0; id < g_slotCount; ++id) QK_FREE(g_entries[id]);
    QK_FREE(g_entries);
    g_entries = nullptr;
    g_slotCount = 0;
    g_whiteId = -1;
}

void GR_Texture_FlushAll(bool all) {
    for (int32_t id = 0; id < g_slotCount; ++id) {
        if (!g_entries[id]->inUse) continue;
        DeviceTexture* texture = g_entries[id]->texture;
        const bool recreatable = texture->pixels != nullptr || texture->source != nullptr;
        if (all || recreatable) GR_D3D_FreeTexture(texture);
    }
}

void GR_Texture_Preload(int32_t) {}

void GR_Texture_SetPriority(int32_t, int32_t) {}

bool GR_Texture_Exists(int32_t id) { return id >= 0 && id < g_slotCount && g_entries[id]->inUse; }

TextureEntry* GR_Texture_GetEntry(int32_t id) { return GR_Texture_Exists(id) ? g_entries[id] : nullptr; }

DeviceTexture* GR_Texture_GetHandle(int32_t id) { return GR_Texture_Exists(id) ? g_entries[id]->texture : nullptr; }

int32_t GR_Texture_SlotCount() { return g_slotCount; }

float GR_Texture_GetUExtent(int32_t id) {
    const TextureEntry* entry = GR_Texture_GetEntry(id);
    return entry != nullptr ? float(entry->width) * entry->texelWidth : 1.0f;
}

float GR_Texture_GetVExtent(int32_t id) {
    const TextureEntry* entry = GR_Texture_GetEntry(id);
    return entry != nullptr ? float(entry->height) * entry->texelHeight : 1.0f;
}

int32_t GR_Texture_WhiteId() { return g_whiteId; }

void GR_Texture_SetWhiteId(int32_t id) { g_whiteId = id; }

void GR_Batch_WriteQuad(DeviceTexture* texture, float x1, float y1, float x2, float y2, float x3, float y3, float x4,
                        float y4, float uLeft, float vTop, float uRight, float vBottom, uint32_t c1, uint32_t c2,
                        uint32_t c3, uint32_t c4) {
    auto* v = static_cast<VertexTextured*>(GR_Batch_AllocVertices(kPrimTriangleList, texture, kVertexTextured, 6));
    if (v == nullptr) return;
    const float z = g_drawDepth;
    v[0] = VertexTextured{uLeft, vTop, c1, x1, y1, z};
    v[1] = VertexTextured{uRight, vTop, c2, x2, y2, z};
    v[2] = VertexTextured{uRight, vBottom, c3, x3, y3, z};
    v[3] = v[2];
    v[4] = VertexTextured{uLeft, vBottom, c4, x4, y4, z};
    v[5] = v[0];
}

void GR_SetDrawDepth(float depth) {
    g_drawDepth = (GR_IsVersion2Game() || GR_Get3DMode()) ? std::clamp(depth, -16000.0f, 16000.0f) : 0.0f;
}

float GR_GetDrawDepth() { return g_drawDepth; }

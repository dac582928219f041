#include "Files/Graphics/Graphics_Texture.h"

#include <algorithm>

#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/TexturesM.h"
#include "Platform/MemoryManager.h"

namespace {

TextureEntry** g_entries = nullptr;
int32_t g_slotCount = 0;
int32_t g_whiteId = -1;
float g_drawDepth = 0.0f;

// The lowest free slot, or a new one at the end.
int32_t AllocateSlot() {
    for (int32_t id = 0; id < g_slotCount; ++id) {
        if (!g_entries[id]->inUse) return id;
    }
    g_entries = static_cast<TextureEntry**>(QK_REALLOC(g_entries, sizeof(TextureEntry*) * uint32_t(g_slotCount + 1)));
    g_entries[g_slotCount] = static_cast<TextureEntry*>(QK_ALLOC_ZERO(sizeof(TextureEntry)));
    return g_slotCount++;
}

}  // namespace

int32_t GR_Texture_CreateFromPixels(int32_t width, int32_t height, const uint8_t* data, uint32_t size) {
    if (data == nullptr || width <= 0 || height <= 0 || uint64_t(size) != uint64_t(width) * uint64_t(height) * 4u) return -1;
    TextureInfo info;
    DeviceTexture* texture = GR_D3D_CreateTextureFromPixels(reinterpret_cast<const uint32_t*>(data), width, height, &info);
    if (texture == nullptr) return -1;
    const int32_t id = AllocateSlot();
    TextureEntry* entry = g_entries[id];
    entry->texture = texture;
    entry->width = int16_t(width);
    entry->height = int16_t(height);
    entry->texelWidth = 1.0f / float(info.width);
    entry->texelHeight = 1.0f / float(info.height);
    entry->inUse = true;
    texture->textureId = id;
    return id;
}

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

bool GR_Texture_Exists(int32_t id) { return id >= 0 && id < g_slotCount && g_entries[id]->inUse; }

TextureEntry* GR_Texture_GetEntry(int32_t id) { return GR_Texture_Exists(id) ? g_entries[id] : nullptr; }

DeviceTexture* GR_Texture_GetHandle(int32_t id) { return GR_Texture_Exists(id) ? g_entries[id]->texture : nullptr; }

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

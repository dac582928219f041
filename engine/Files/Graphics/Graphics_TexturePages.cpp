#include "Files/Graphics/Graphics_TexturePages.h"

#include <algorithm>

#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/TexturesM.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_Textures.h"

namespace {
std::vector<GameTexturePage> g_pages;
}  // namespace

int32_t TexturePages_Add(const uint8_t* data, uint32_t size, bool fullSize) {
    GameTexturePage page;
    page.data = data;
    page.size = size;
    page.fullSize = fullSize;
    page.textureId = data != nullptr ? GR_Texture_CreatePage(data, size, fullSize) : -1;
    g_pages.push_back(page);
    return page.textureId;
}

void GR_Texture_SetPageExtra(int32_t id, uint32_t extra) {
    for (GameTexturePage& page : g_pages) {
        if (page.textureId != id || id < 0) continue;
        page.flags |= kTextureHasExtra;
        page.extra = extra;
        if (DeviceTexture* texture = GR_Texture_GetHandle(id)) texture->flags |= kTextureMipsAllowed;
        return;
    }
}

void Textures_Finish() {}

const std::vector<GameTexturePage>& GR_Texture_Pages() { return g_pages; }

void GR_Texture_ClearPages() {
    g_pages.clear();
    g_pages.shrink_to_fit();
}

std::vector<uint32_t> TexturePages_ItemOffsets(const GameFileImage& file) {
    std::vector<uint32_t> offsets;
    for (const GameChunk& chunk : g_GameData.chunks) {
        if (chunk.tag != GameFile_Tag("TPAG")) continue;
        ChunkReader reader(file, chunk);
        uint32_t count = 0;
        if (!reader.CountedList(0, count)) break;
        for (uint32_t i = 0; i < count; ++i) {
            const uint32_t at = file.U32(reader.At(4 + i * 4));
            if (at != 0 && chunk.Holds(at, kTexturePageItemSize)) offsets.push_back(at);
        }
        break;
    }
    std::sort(offsets.begin(), offsets.end());
    return offsets;
}

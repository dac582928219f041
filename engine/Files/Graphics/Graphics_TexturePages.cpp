#include "Files/Graphics/Graphics_TexturePages.h"

#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/TexturesM.h"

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

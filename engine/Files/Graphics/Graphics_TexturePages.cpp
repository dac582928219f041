#include "Files/Graphics/Graphics_TexturePages.h"

namespace {
std::vector<GameTexturePage> g_pages;
}  // namespace

int32_t GR_Texture_CreatePage(const uint8_t* data, uint32_t size, bool fullSize) {
    GameTexturePage page;
    page.data = data;
    page.size = size;
    page.fullSize = fullSize;
    g_pages.push_back(page);
    return static_cast<int32_t>(g_pages.size() - 1);
}

void GR_Texture_SetPageExtra(int32_t id, uint32_t extra) {
    if (id < 0 || static_cast<size_t>(id) >= g_pages.size()) return;
    g_pages[id].flags |= kTextureHasExtra;
    g_pages[id].extra = extra;
}

void Textures_Finish() {}

const std::vector<GameTexturePage>& GR_Texture_Pages() { return g_pages; }

void GR_Texture_ClearPages() {
    g_pages.clear();
    g_pages.shrink_to_fit();
}

// The sprite table.
#include "Files/Sprite/Sprite_Main.h"

#include <cstdio>
#include <cstring>

#include "Files/Sprite/Sprite_Class.h"
#include "Platform/MemoryManager.h"

namespace {

// Both arrays always have g_count entries.
int32_t g_count = 0;
CSprite** g_sprites = nullptr;
char** g_names = nullptr;

char* CopyName(const char* text) {
    const size_t length = std::strlen(text);
    char* copy = static_cast<char*>(QK_ALLOC(length + 1));
    std::memcpy(copy, text, length + 1);
    return copy;
}

}  // namespace

CSprite* Sprite_Get(int32_t index) {
    if (index < 0 || index >= g_count) return nullptr;
    return g_sprites[index];
}

bool Sprite_Exists(int32_t index) { return Sprite_Get(index) != nullptr; }

const char* Sprite_GetName(int32_t index) {
    if (Sprite_Get(index) == nullptr || g_names[index] == nullptr) return "<undefined>";
    return g_names[index];
}

int32_t Sprite_Count() { return g_count; }

int32_t Sprite_AddEmpty() {
    const int32_t index = g_count++;
    g_sprites = static_cast<CSprite**>(QK_REALLOC(g_sprites, sizeof(CSprite*) * g_count));
    g_names = static_cast<char**>(QK_REALLOC(g_names, sizeof(char*) * g_count));
    char name[256];
    std::snprintf(name, sizeof(name), "__newsprite%d", index);
    g_names[index] = CopyName(name);
    auto* sprite = new CSprite();
    sprite->m_index = index;
    sprite->m_name = g_names[index];
    g_sprites[index] = sprite;
    return index;
}

void Sprite_Free() {
    for (int32_t i = 0; i < g_count; ++i) {
        delete g_sprites[i];
        QK_FREE(g_names[i]);
    }
    QK_FREE(g_sprites);
    QK_FREE(g_names);
    g_sprites = nullptr;
    g_names = nullptr;
    g_count = 0;
}

void Sprite_Init() { Sprite_Free(); }

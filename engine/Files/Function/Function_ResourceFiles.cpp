// The sprite builtins that load and save image files and load or unload textures, and the texture
// and texture-group builtins of version-2 games.
#include <string>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Resource.h"
#include "Files/Graphics/Graphics_Bitmap32.h"
#include "Files/Graphics/Graphics_BuiltinImage.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Image_Codecs.h"
#include "Files/Graphics_API/TexturesM.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/Support/Support_Console.h"

namespace {

bool ResourceFileFlag(const RValue* args, int32_t index) { return QKGetInt32(args, index) > 0; }

// Writes words 0xAARRGGBB as a PNG of bytes red, green, blue, alpha in the save folder.
void ResourceFileWritePng(const char* name, const uint32_t* pixels, int32_t width, int32_t height) {
    std::vector<uint32_t> rgba(static_cast<size_t>(width) * static_cast<size_t>(height));
    Bitmap32_SwapRedBlue(pixels, rgba.data(), static_cast<uint32_t>(rgba.size()));
    write_png_file(name, reinterpret_cast<const uint8_t*>(rgba.data()), width, height);
}

// The device texture a sprite frame's handle refers to, or null.
DeviceTexture* ResourceFrameDeviceTexture(const CSprite& sprite, int32_t frame) {
    const SpriteFrameTexture texture = sprite.GetTexture(frame);
    const int32_t id = texture.entry != nullptr ? texture.entry->textureId : texture.textureId;
    const TextureEntry* entry = GR_Texture_GetEntry(id);
    return entry != nullptr && entry->inUse ? entry->texture : nullptr;
}

enum class ResourceTextureAction { Prefetch, Flush };

void ResourceApplyToTexture(DeviceTexture* texture, ResourceTextureAction action) {
    if (texture == nullptr) return;
    if (action == ResourceTextureAction::Prefetch) {
        GR_D3D_PrefetchTexture(texture);
    } else {
        GR_D3D_FreeTexture(texture);
    }
}

// Steps 1 and 3-5 of the sprite texture builtins for one sprite; the result they leave.
double ResourceSpriteTextures(int32_t index, ResourceTextureAction action, const char* builtin) {
    const CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr) {
        Console_Debug().Output("%s: Sprite id %d not found\n", builtin, index);
        return 0.0;
    }
    if (sprite->m_kind == SPRITE_KIND_VECTOR) {
        Console_Debug().Output("%s: not supported for vector sprites (sprite id %d)\n", builtin, index);
        return -1.0;
    }
    if (sprite->m_kind == SPRITE_KIND_SKELETON) {
        // Skeletal sprites keep their atlas pages in their skeleton, which this build does not read.
        Console_Debug().Output("%s: spine sprite does not have skeleton (sprite id %d)\n", builtin, index);
        return -1.0;
    }
    for (int32_t frame = 0; frame < sprite->m_frameCount; ++frame) {
        ResourceApplyToTexture(ResourceFrameDeviceTexture(*sprite, frame), action);
    }
    return 0.0;
}

void ResourceSpriteTexturesBuiltin(RValue* result, int32_t argc, RValue* args, ResourceTextureAction action,
                                   const char* builtin) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, -1.0);
    if (action == ResourceTextureAction::Flush) GR_Batch_Flush();
    Builtin_ReturnReal(result, ResourceSpriteTextures(QKGetInt32(a.Values(), 0), action, builtin));
}

void ResourceSpriteTexturesMulti(RValue* result, int32_t argc, RValue* args, ResourceTextureAction action,
                                 const char* builtin) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, -1.0);
    const RValue* list = &a[0];
    if (RValue_KindOf(list) != KIND_ARRAY) {
        Console_Debug().Output("%s: parameter should be array of sprite indices\n", builtin);
        return;
    }
    if (list->array == nullptr || (list->array->length > 0 && list->array->items == nullptr)) {
        Console_Debug().Output("%s: array parameter invalid\n", builtin);
        return;
    }
    if (action == ResourceTextureAction::Flush) GR_Batch_Flush();
    for (int32_t i = 0; i < list->array->length; ++i) {
        ResourceSpriteTextures(RValue_ToInt32(&list->array->items[i]), action, builtin);
    }
    Builtin_ReturnReal(result, 0.0);
}

bool ResourceTextureReady(int32_t id) {
    const TextureEntry* entry = GR_Texture_GetEntry(id);
    return entry != nullptr && entry->inUse && entry->texture != nullptr && entry->texture->device != nullptr;
}

// texture_prefetch and texture_flush: one texture by id, or every texture of a named group.
void ResourceTextureBuiltin(RValue* result, int32_t argc, RValue* args, ResourceTextureAction action,
                            const char* builtin) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, -1.0);
    if (RValue_KindOf(&a[0]) == KIND_STRING) {
        const char* name = RValue_GetCStringOrEmpty(&a[0]);
        const TextureGroup* group = TextureGroup_Find(name);
        if (group == nullptr) {
            Console_Debug().Output("%s(): Texture group %s not found\n", builtin, name);
            return;
        }
        for (int32_t i = 0; i < group->textureCount; ++i) {
            const TextureEntry* entry = GR_Texture_GetEntry(group->textures[i]);
            if (entry != nullptr && entry->inUse) ResourceApplyToTexture(entry->texture, action);
        }
        return;
    }
    const TextureEntry* entry = GR_Texture_GetEntry(QKGetInt32(a.Values(), 0));
    if (entry != nullptr && entry->inUse) ResourceApplyToTexture(entry->texture, action);
}

enum class ResourceGroupList { Textures, Sprites, Fonts, Tilesets };

void ResourceGroupListBuiltin(RValue* result, int32_t argc, RValue* args, ResourceGroupList list, const char* builtin) {
    RefDynamicArrayOfRValue* ids = Array_NewResult(result);
    if (argc != 1) {
        Code_Error("%s() - needs the name of the texture group", builtin);
        return;
    }
    const TextureGroup* group = TextureGroup_Find(RValue_GetCStringOrEmpty(&args[0]));
    if (group == nullptr) return;
    std::vector<int32_t> values;
    if (list == ResourceGroupList::Textures) {
        values.assign(group->textures, group->textures + group->textureCount);
    } else {
        const uint8_t* source = list == ResourceGroupList::Sprites ? group->sprites
                                : list == ResourceGroupList::Fonts ? group->fonts
                                                                   : group->tilesets;
        const int32_t count = list == ResourceGroupList::Sprites ? group->spriteCount
                              : list == ResourceGroupList::Fonts ? group->fontCount
                                                                 : group->tilesetCount;
        for (int32_t i = 0; i < count; ++i) values.push_back(TextureGroup_ListValue(source, i));
    }
    Array_Resize(ids, static_cast<int32_t>(values.size()));
    for (size_t i = 0; i < values.size(); ++i) RValue_SetReal(Array_ElementAt(ids, static_cast<int32_t>(i)), values[i]);
}

}  // namespace

QK_BUILTIN(F_sprite_add) {
    Builtin_ReturnReal(result, -1.0);
    if (argc == 6) {
        CBuiltinArgs<6> a(argc, args);
        const RValue* v = a.Values();
        Builtin_ReturnReal(result, Sprite_Add(QKGetString(v, 0), QKGetInt32(v, 1), false, ResourceFileFlag(v, 2),
                                              ResourceFileFlag(v, 3), false, QKGetInt32(v, 4), QKGetInt32(v, 5)));
        return;
    }
    CBuiltinArgs<8> a(argc, args);
    const RValue* v = a.Values();
    Builtin_ReturnReal(result, Sprite_Add(QKGetString(v, 0), QKGetInt32(v, 1), ResourceFileFlag(v, 2),
                                          ResourceFileFlag(v, 3), ResourceFileFlag(v, 4), ResourceFileFlag(v, 5),
                                          QKGetInt32(v, 6), QKGetInt32(v, 7)));
}

QK_BUILTIN(F_sprite_replace) {
    Builtin_ReturnReal(result, -1.0);
    if (argc != 7 && argc != 9) return;
    const int32_t index = QKGetInt32(args, 0);
    if (!Sprite_Exists(index)) return;
    bool loaded = false;
    if (argc == 7) {
        loaded = Sprite_Replace(index, QKGetString(args, 1), QKGetInt32(args, 2), true, ResourceFileFlag(args, 3),
                                ResourceFileFlag(args, 4), true, QKGetInt32(args, 5), QKGetInt32(args, 6));
    } else {
        loaded = Sprite_Replace(index, QKGetString(args, 1), QKGetInt32(args, 2), ResourceFileFlag(args, 3),
                                ResourceFileFlag(args, 4), ResourceFileFlag(args, 5), ResourceFileFlag(args, 6),
                                QKGetInt32(args, 7), QKGetInt32(args, 8));
    }
    Builtin_ReturnReal(result, loaded ? 1.0 : 0.0);
}

QK_BUILTIN(F_sprite_save) {
    CBuiltinArgs<3> a(argc, args);
    const CSprite* sprite = Sprite_Get(QKGetInt32(a.Values(), 0));
    if (sprite == nullptr) return;
    if (sprite->m_kind != SPRITE_KIND_BITMAP) {
        Code_Error("sprite_save: not supported for vector sprites");
        return;
    }
    const int32_t frame = QKGetInt32(a.Values(), 1);
    const uint32_t* pixels = sprite->GetFrameBitmap(frame);
    if (pixels == nullptr) {
        Console_Debug().Output("sprite_save() failed - no bitmap data available\n");
        return;
    }
    ResourceFileWritePng(QKGetString(a.Values(), 2), pixels, sprite->m_width, sprite->m_height);
}

QK_BUILTIN(F_sprite_save_strip) {
    CBuiltinArgs<2> a(argc, args);
    const CSprite* sprite = Sprite_Get(QKGetInt32(a.Values(), 0));
    if (sprite == nullptr) return;
    if (sprite->m_kind != SPRITE_KIND_BITMAP) {
        Code_Error("sprite_save_strip: not supported for vector sprites");
        return;
    }
    if (sprite->m_frameCount <= 0) return;
    const int64_t stripWidth = int64_t{sprite->m_frameCount} * sprite->m_width;
    if (!Image_SizeAcceptable(stripWidth, sprite->m_height)) return;
    std::vector<uint32_t> strip(static_cast<size_t>(stripWidth) * sprite->m_height, 0xFF000000u);
    for (int32_t frame = 0; frame < sprite->m_frameCount; ++frame) {
        const uint32_t* pixels = sprite->GetFrameBitmap(frame);
        if (pixels == nullptr) {
            Console_Debug().Output("sprite_save_strip() failed - Missing bitmap data\n");
            return;
        }
        for (int32_t y = 0; y < sprite->m_height; ++y) {
            std::copy(pixels + static_cast<size_t>(y) * sprite->m_width, pixels + static_cast<size_t>(y + 1) * sprite->m_width,
                      strip.begin() + static_cast<ptrdiff_t>(y * stripWidth + int64_t{frame} * sprite->m_width));
        }
    }
    ResourceFileWritePng(QKGetString(a.Values(), 1), strip.data(), static_cast<int32_t>(stripWidth), sprite->m_height);
}

QK_BUILTIN(F_sprite_prefetch) {
    ResourceSpriteTexturesBuiltin(result, argc, args, ResourceTextureAction::Prefetch, "sprite_prefetch");
}
QK_BUILTIN(F_sprite_flush) {
    ResourceSpriteTexturesBuiltin(result, argc, args, ResourceTextureAction::Flush, "sprite_flush");
}
QK_BUILTIN(F_sprite_prefetch_multi) {
    ResourceSpriteTexturesMulti(result, argc, args, ResourceTextureAction::Prefetch, "sprite_prefetch_multi");
}
QK_BUILTIN(F_sprite_flush_multi) {
    ResourceSpriteTexturesMulti(result, argc, args, ResourceTextureAction::Flush, "sprite_flush_multi");
}

QK_BUILTIN(F_texture_is_ready) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, 0.0);
    if (RValue_KindOf(&a[0]) == KIND_STRING) {
        const char* name = RValue_GetCStringOrEmpty(&a[0]);
        const TextureGroup* group = TextureGroup_Find(name);
        if (group == nullptr) {
            Console_Debug().Output("texture_is_ready(): Texture group %s not found\n", name);
            return;
        }
        for (int32_t i = 0; i < group->textureCount; ++i) {
            if (!ResourceTextureReady(group->textures[i])) return;
        }
        Builtin_ReturnReal(result, 1.0);
        return;
    }
    Builtin_ReturnReal(result, ResourceTextureReady(QKGetInt32(a.Values(), 0)) ? 1.0 : 0.0);
}

QK_BUILTIN(F_texture_prefetch) {
    ResourceTextureBuiltin(result, argc, args, ResourceTextureAction::Prefetch, "texture_prefetch");
}
QK_BUILTIN(F_texture_flush) {
    ResourceTextureBuiltin(result, argc, args, ResourceTextureAction::Flush, "texture_flush");
}

QK_BUILTIN(F_texturegroup_get_textures) {
    ResourceGroupListBuiltin(result, argc, args, ResourceGroupList::Textures, "texturegroup_get_textures");
}
QK_BUILTIN(F_texturegroup_get_sprites) {
    ResourceGroupListBuiltin(result, argc, args, ResourceGroupList::Sprites, "texturegroup_get_sprites");
}
QK_BUILTIN(F_texturegroup_get_fonts) {
    ResourceGroupListBuiltin(result, argc, args, ResourceGroupList::Fonts, "texturegroup_get_fonts");
}
QK_BUILTIN(F_texturegroup_get_tilesets) {
    ResourceGroupListBuiltin(result, argc, args, ResourceGroupList::Tilesets, "texturegroup_get_tilesets");
}

QK_BUILTIN(F_texture_debug_messages) {
    CBuiltinArgs<1> a(argc, args);
    Texture_SetDebugLevel(QKGetInt32(a.Values(), 0));
    Builtin_ReturnReal(result, -1.0);
}

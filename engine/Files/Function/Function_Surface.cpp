#include "Files/Function/Function_Surface.h"

#include <vector>

#include "Files/Code/Code_Convert.h"
#include "Files/Debug/Debug_Messages.h"
#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_SceneM.h"
#include "Files/Graphics_API/Image_Codecs.h"
#include "Files/Graphics_API/TexturesM.h"
#include "Files/Room/Room_Main.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Platform/MemoryManager.h"

namespace {

// Debug-event kind of surface creation, resizing and freeing.
constexpr int32_t kSurfaceDebugMessageKind = 4;
// Largest side surface_resize accepts.
constexpr int32_t kSurfaceResizeLimit = 8192;

const char* const kSurfaceMissingText = "Trying to use non-existing surface.";
const char* const kSurfaceInUseFreeText =
    "Surface in use via surface_set_target(). It can not be freed until it has been removed from the surface stack.";

// The record of an argument's id, or null after the missing-surface error.
SurfaceRecord* SurfaceArgRecord(const RValue* v, int32_t index) {
    SurfaceRecord* record = GR_Surface_Get(QKGetInt32(v, index));
    if (record == nullptr) Code_Error("%s", kSurfaceMissingText);
    return record;
}

// Draw routines answer false for an id without a record: the missing-surface error.
void SurfaceDrawResult(bool drew) {
    if (!drew) Code_Error("%s", kSurfaceMissingText);
}

float SurfaceDrawAlpha() { return float(GR_Draw_GetAlpha()); }

// A rectangle of a surface's texture (rows from the top, bytes R, G, B, A); empty when unreadable.
std::vector<uint32_t> SurfaceReadRect(const SurfaceRecord& record, int32_t x, int32_t y, int32_t w, int32_t h) {
    std::vector<uint32_t> pixels;
    DeviceTexture* texture = GR_Texture_GetHandle(record.texture);
    if (texture == nullptr || w <= 0 || h <= 0) return pixels;
    GR_Batch_Flush();
    uint32_t* block = GR_D3D_ReadTexturePixels(texture, x, y, w, h);
    if (block == nullptr) return pixels;
    pixels.assign(block, block + size_t(w) * size_t(h));
    QK_FREE(block);
    return pixels;
}

void SurfaceSaveRect(const RValue* v, int32_t x, int32_t y, int32_t w, int32_t h, bool whole) {
    const SurfaceRecord* record = SurfaceArgRecord(v, 0);
    if (record == nullptr) return;
    if (whole) {
        w = record->width;
        h = record->height;
    }
    const std::vector<uint32_t> pixels = SurfaceReadRect(*record, x, y, w, h);
    if (pixels.empty()) return;
    write_png_file(QKGetString(v, 1), reinterpret_cast<const uint8_t*>(pixels.data()), w, h);
}

// Copies a rectangle of src into dest at (x, y), drawing through the surface stack with
// blending and the depth test off.
void SurfaceCopy(int32_t dest, int32_t x, int32_t y, int32_t src, int32_t xs, int32_t ys, int32_t ws, int32_t hs,
                 bool whole) {
    const SurfaceRecord* destination = GR_Surface_Get(dest);
    if (destination == nullptr) {
        Code_Error("%s", kSurfaceMissingText);
        return;
    }
    const SurfaceRecord* source = GR_Surface_Get(src);
    if (source == nullptr) {
        Code_Error("%s", kSurfaceMissingText);
        return;
    }
    if (whole) {
        xs = ys = 0;
        ws = source->width;
        hs = source->height;
    }
    DeviceTexture* sourceTexture = GR_Texture_GetHandle(source->texture);
    DeviceTexture* destinationTexture = GR_Texture_GetHandle(destination->texture);
    if (sourceTexture == nullptr || destinationTexture == nullptr) return;
    if (!Surface_SetTargetDirect(dest)) return;
    RenderState::PushState();
    RenderState::SetRenderState(RS_ALPHABLENDENABLE, 0);
    RenderState::SetRenderState(RS_ZENABLE, 0);
    GR_D3D_CopyTextureRect(destinationTexture, x, y, sourceTexture, xs, ys, ws, hs);
    RenderState::PopState();
    Surface_ResetTargetDirect();
}

QK_BUILTIN(F_surface_create) {
    Builtin_ReturnReal(result, -1);
    CBuiltinArgs<2> a(argc, args);
    const int32_t w = QKGetInt32(a.Values(), 0), h = QKGetInt32(a.Values(), 1);
    if (w == 0 || h == 0) Code_Error("Can't create a surface with either a width or height of 0");
    const int32_t id = GR_Surface_Create(w, h, -1);
    Builtin_ReturnReal(result, id);
    if (Debug_GameQueuesMessages()) Debug_QueueMessage(kSurfaceDebugMessageKind, "Create %ix%i surface (id %i)", w, h, id);
}

QK_BUILTIN(F_surface_create_ext) {
    Builtin_ReturnReal(result, -1);
    Code_Error("surface_create_ext() not supported");
}

QK_BUILTIN(F_surface_resize) {
    CBuiltinArgs<3> a(argc, args);
    const RValue* v = a.Values();
    const int32_t id = QKGetInt32(v, 0), w = QKGetInt32(v, 1), h = QKGetInt32(v, 2);
    if (w <= 0 || h <= 0 || w > kSurfaceResizeLimit || h > kSurfaceResizeLimit) {
        Code_Error("Invalid surface dimensions");
        return;
    }
    ApplicationSurfaceState& app = Surface_AppState();
    if (id == app.id) {
        app.pendingWidth = w;
        app.pendingHeight = h;
        app.pending = true;
        Builtin_ReturnReal(result, 1);
        return;
    }
    if (!GR_Surface_Exists(id)) {
        Code_Error("Surface does not exist");
        return;
    }
    if (!GR_Surface_Resize(id, w, h)) return;
    Builtin_ReturnReal(result, 1);
    if (Debug_GameQueuesMessages()) Debug_QueueMessage(kSurfaceDebugMessageKind, "Resize surface to %ix%i (id %i)", w, h, id);
}

QK_BUILTIN(F_surface_free) {
    CBuiltinArgs<1> a(argc, args);
    const int32_t id = QKGetInt32(a.Values(), 0);
    if (id < 0) return;
    if (GR_Surface_InStack(id)) {
        Code_Error("%s", kSurfaceInUseFreeText);
        return;
    }
    GR_Surface_Free(id, false);
    if (Debug_GameQueuesMessages()) Debug_QueueMessage(kSurfaceDebugMessageKind, "Free surface (id %i)", id);
}

QK_BUILTIN(F_surface_exists) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, GR_Surface_Exists(QKGetInt32(a.Values(), 0)) ? 1 : 0);
}

QK_BUILTIN(F_surface_get_width) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, GR_Surface_GetWidth(QKGetInt32(a.Values(), 0)));
}

QK_BUILTIN(F_surface_get_height) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, GR_Surface_GetHeight(QKGetInt32(a.Values(), 0)));
}

QK_BUILTIN(F_surface_get_texture) {
    CBuiltinArgs<1> a(argc, args);
    const int32_t texture = GR_Surface_GetTexture(QKGetInt32(a.Values(), 0));
    RValue_Free(result);
    result->ptr = reinterpret_cast<void*>(intptr_t(texture));
    result->flags = 0;
    result->kind = KIND_PTR;
}

QK_BUILTIN(F_surface_get_target) { Builtin_ReturnReal(result, GR_Surface_GetTarget()); }

QK_BUILTIN(F_surface_get_target_ext) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, GR_Surface_GetTargetExt(QKGetInt32(a.Values(), 0)));
}

QK_BUILTIN(F_surface_set_target) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, 0);
    Builtin_ReturnReal(result, GR_Surface_SetTarget(0, QKGetInt32(a.Values(), 0)) ? 1 : 0);
}

QK_BUILTIN(F_surface_set_target_ext) {
    CBuiltinArgs<2> a(argc, args);
    Builtin_ReturnReal(result, 0);
    Builtin_ReturnReal(result, GR_Surface_SetTarget(QKGetInt32(a.Values(), 0), QKGetInt32(a.Values(), 1)) ? 1 : 0);
}

QK_BUILTIN(F_surface_reset_target) {
    Builtin_ReturnReal(result, 0);
    Builtin_ReturnReal(result, Surface_ResetTargetDirect() ? 1 : 0);
}

QK_BUILTIN(F_surface_depth_disable) {
    CBuiltinArgs<1> a(argc, args);
    GR_Surface_SetDepthEnabled(!QKGetBool(a.Values(), 0));
}

QK_BUILTIN(F_surface_get_depth_disable) { Builtin_ReturnReal(result, GR_Surface_GetDepthEnabled() ? 0 : 1); }

// The pixel at (x, y): red in the low byte, alpha in the top one; 0 when it cannot be read.
uint32_t SurfacePixelAt(const RValue* v) {
    const SurfaceRecord* record = SurfaceArgRecord(v, 0);
    if (record == nullptr) return 0;
    const std::vector<uint32_t> pixel = SurfaceReadRect(*record, QKGetInt32(v, 1), QKGetInt32(v, 2), 1, 1);
    return pixel.empty() ? 0 : pixel[0];
}

QK_BUILTIN(F_surface_getpixel_ext) {
    CBuiltinArgs<3> a(argc, args);
    Builtin_ReturnReal(result, 0);
    Builtin_ReturnReal(result, double(SurfacePixelAt(a.Values())));
}

QK_BUILTIN(F_surface_getpixel) {
    CBuiltinArgs<3> a(argc, args);
    Builtin_ReturnReal(result, 0);
    Builtin_ReturnReal(result, double(SurfacePixelAt(a.Values()) & 0xFFFFFF));
}

QK_BUILTIN(F_surface_save) {
    CBuiltinArgs<2> a(argc, args);
    SurfaceSaveRect(a.Values(), 0, 0, 0, 0, true);
}

QK_BUILTIN(F_surface_save_part) {
    CBuiltinArgs<6> a(argc, args);
    const RValue* v = a.Values();
    SurfaceSaveRect(v, QKGetInt32(v, 2), QKGetInt32(v, 3), QKGetInt32(v, 4), QKGetInt32(v, 5), false);
}

QK_BUILTIN(F_surface_copy) {
    CBuiltinArgs<4> a(argc, args);
    const RValue* v = a.Values();
    SurfaceCopy(QKGetInt32(v, 0), QKGetInt32(v, 1), QKGetInt32(v, 2), QKGetInt32(v, 3), 0, 0, 0, 0, true);
}

QK_BUILTIN(F_surface_copy_part) {
    CBuiltinArgs<8> a(argc, args);
    const RValue* v = a.Values();
    SurfaceCopy(QKGetInt32(v, 0), QKGetInt32(v, 1), QKGetInt32(v, 2), QKGetInt32(v, 3), QKGetInt32(v, 4),
                QKGetInt32(v, 5), QKGetInt32(v, 6), QKGetInt32(v, 7), false);
}

QK_BUILTIN(F_draw_surface) {
    CBuiltinArgs<3> a(argc, args);
    const RValue* v = a.Values();
    SurfaceDrawResult(GR_Surface_Draw(QKGetInt32(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2)));
}

QK_BUILTIN(F_draw_surface_ext) {
    CBuiltinArgs<8> a(argc, args);
    const RValue* v = a.Values();
    SurfaceDrawResult(GR_Surface_DrawExt(QKGetInt32(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3),
                                         QKGetFloat(v, 4), QKGetFloat(v, 5), uint32_t(QKGetInt32(v, 6)),
                                         QKGetFloat(v, 7)));
}

QK_BUILTIN(F_draw_surface_stretched) {
    CBuiltinArgs<5> a(argc, args);
    const RValue* v = a.Values();
    SurfaceDrawResult(GR_Surface_DrawStretched(QKGetInt32(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3),
                                               QKGetFloat(v, 4), 0xFFFFFF, SurfaceDrawAlpha()));
}

QK_BUILTIN(F_draw_surface_stretched_ext) {
    CBuiltinArgs<7> a(argc, args);
    const RValue* v = a.Values();
    SurfaceDrawResult(GR_Surface_DrawStretched(QKGetInt32(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3),
                                               QKGetFloat(v, 4), uint32_t(QKGetInt32(v, 5)), QKGetFloat(v, 6)));
}

QK_BUILTIN(F_draw_surface_part) {
    CBuiltinArgs<7> a(argc, args);
    const RValue* v = a.Values();
    SurfaceDrawResult(GR_Surface_DrawPart(QKGetInt32(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3),
                                          QKGetFloat(v, 4), QKGetFloat(v, 5), QKGetFloat(v, 6), 1, 1, 0xFFFFFF,
                                          SurfaceDrawAlpha()));
}

QK_BUILTIN(F_draw_surface_part_ext) {
    CBuiltinArgs<11> a(argc, args);
    const RValue* v = a.Values();
    SurfaceDrawResult(GR_Surface_DrawPart(QKGetInt32(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3),
                                          QKGetFloat(v, 4), QKGetFloat(v, 5), QKGetFloat(v, 6), QKGetFloat(v, 7),
                                          QKGetFloat(v, 8), uint32_t(QKGetInt32(v, 9)), QKGetFloat(v, 10)));
}

QK_BUILTIN(F_draw_surface_general) {
    CBuiltinArgs<15> a(argc, args);
    const RValue* v = a.Values();
    SurfaceDrawResult(GR_Surface_DrawGeneral(
        QKGetInt32(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3), QKGetFloat(v, 4), QKGetFloat(v, 5),
        QKGetFloat(v, 6), QKGetFloat(v, 7), QKGetFloat(v, 8), QKGetFloat(v, 9), uint32_t(QKGetInt32(v, 10)),
        uint32_t(QKGetInt32(v, 11)), uint32_t(QKGetInt32(v, 12)), uint32_t(QKGetInt32(v, 13)), QKGetFloat(v, 14)));
}

// Tiles over the current room's area; nothing without a room.
void SurfaceDrawTiledOverRoom(int32_t id, float x, float y, float xscale, float yscale, uint32_t colour, float alpha) {
    if (g_RunRoom == nullptr) return;
    SurfaceDrawResult(GR_Surface_DrawTiled(id, x, y, xscale, yscale, true, true, 0, 0, float(g_RunRoom->m_width),
                                           float(g_RunRoom->m_height), colour, alpha));
}

QK_BUILTIN(F_draw_surface_tiled) {
    CBuiltinArgs<3> a(argc, args);
    const RValue* v = a.Values();
    SurfaceDrawTiledOverRoom(QKGetInt32(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), 1, 1, 0xFFFFFF, SurfaceDrawAlpha());
}

QK_BUILTIN(F_draw_surface_tiled_ext) {
    CBuiltinArgs<7> a(argc, args);
    const RValue* v = a.Values();
    SurfaceDrawTiledOverRoom(QKGetInt32(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3), QKGetFloat(v, 4),
                             uint32_t(QKGetInt32(v, 5)), QKGetFloat(v, 6));
}

}  // namespace

// sprite_create_from_surface(surface, x, y, w, h, removeback, smooth, xorig, yorig), or with
// precise and preload as well (11 arguments). The new index whatever follows; an area the
// surface cannot supply leaves the sprite without frames.
QK_BUILTIN(F_sprite_create_from_surface) {
    const bool longForm = argc == 11;
    CBuiltinArgs<11> a(argc, args);
    const RValue* v = a.Values();
    const int32_t index = Sprite_AddEmpty();
    Builtin_ReturnReal(result, index);
    SurfacePixels grabbed;
    if (!GR_Surface_GrabPixels(QKGetInt32(v, 0), QKGetInt32(v, 1), QKGetInt32(v, 2), QKGetInt32(v, 3),
                               QKGetInt32(v, 4), grabbed)) {
        return;
    }
    SpriteLoadRequest request{};
    request.frameCount = 1;
    request.precise = longForm ? QKGetBool(v, 5) : true;
    const int32_t rest = longForm ? 6 : 5;
    request.removeBackground = QKGetBool(v, rest);
    request.smooth = QKGetBool(v, rest + 1);
    request.xOrigin = QKGetInt32(v, longForm ? 9 : 7);
    request.yOrigin = QKGetInt32(v, longForm ? 10 : 8);
    request.copyAsIs = longForm || !request.removeBackground;
    CSprite* sprite = Sprite_Get(index);
    if (sprite == nullptr) return;
    sprite->LoadFromPixels(reinterpret_cast<const uint8_t*>(grabbed.pixels.data()), grabbed.width, grabbed.height,
                           request);
}

// sprite_add_from_surface(sprite, surface, x, y, w, h, removeback, smooth): appends the area as a
// frame resized to the sprite's size.
QK_BUILTIN(F_sprite_add_from_surface) {
    CBuiltinArgs<8> a(argc, args);
    const RValue* v = a.Values();
    CSprite* sprite = Sprite_Get(QKGetInt32(v, 0));
    if (sprite == nullptr) return;
    if (sprite->m_kind != SPRITE_KIND_BITMAP) {
        Code_Error("sprite_add_from_surface: not supported with vector sprites");
        return;
    }
    if (sprite->m_bitmaps == nullptr) {
        Code_Error("sprite_add_from_surface() requires the destination sprite to have been duplicated");
        return;
    }
    SurfacePixels grabbed;
    if (!GR_Surface_GrabPixels(QKGetInt32(v, 1), QKGetInt32(v, 2), QKGetInt32(v, 3), QKGetInt32(v, 4),
                               QKGetInt32(v, 5), grabbed)) {
        return;
    }
    SpriteLoadRequest request{};
    request.frameCount = 1;
    request.precise = true;
    request.removeBackground = QKGetBool(v, 6);
    request.smooth = QKGetBool(v, 7);
    request.copyAsIs = !request.removeBackground;
    CSprite frame;
    if (!frame.LoadFromPixels(reinterpret_cast<const uint8_t*>(grabbed.pixels.data()), grabbed.width, grabbed.height,
                              request)) {
        return;
    }
    sprite->Merge(frame);
}

void Surface_RegisterBuiltins() {
    static const BuiltinTableEntry kSurfaceBuiltins[] = {
        {"surface_create", F_surface_create, 2},
        {"surface_create_ext", F_surface_create_ext, 3},
        {"surface_resize", F_surface_resize, 3},
        {"surface_free", F_surface_free, 1},
        {"surface_exists", F_surface_exists, 1},
        {"surface_get_width", F_surface_get_width, 1},
        {"surface_get_height", F_surface_get_height, 1},
        {"surface_get_texture", F_surface_get_texture, 1},
        {"surface_get_target", F_surface_get_target, 0},
        {"surface_get_target_ext", F_surface_get_target_ext, 1},
        {"surface_set_target", F_surface_set_target, 1},
        {"surface_set_target_ext", F_surface_set_target_ext, 2},
        {"surface_reset_target", F_surface_reset_target, 0},
        {"surface_depth_disable", F_surface_depth_disable, 1},
        {"surface_get_depth_disable", F_surface_get_depth_disable, 0},
        {"surface_getpixel", F_surface_getpixel, 3},
        {"surface_getpixel_ext", F_surface_getpixel_ext, 3},
        {"surface_save", F_surface_save, 2},
        {"surface_save_part", F_surface_save_part, 6},
        {"surface_copy", F_surface_copy, 4},
        {"surface_copy_part", F_surface_copy_part, 8},
        {"draw_surface", F_draw_surface, 3},
        {"draw_surface_ext", F_draw_surface_ext, 8},
        {"draw_surface_stretched", F_draw_surface_stretched, 5},
        {"draw_surface_stretched_ext", F_draw_surface_stretched_ext, 7},
        {"draw_surface_part", F_draw_surface_part, 7},
        {"draw_surface_part_ext", F_draw_surface_part_ext, 11},
        {"draw_surface_general", F_draw_surface_general, 15},
        {"draw_surface_tiled", F_draw_surface_tiled, 3},
        {"draw_surface_tiled_ext", F_draw_surface_tiled_ext, 7},
    };
    Function_AddTable(kSurfaceBuiltins);
}

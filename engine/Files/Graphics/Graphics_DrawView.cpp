// One view of the room: its clear, the draw-begin events, the layers (or the legacy depth walk
// of rooms without layers) and the draw-end events.
#include <algorithm>

#include "Files/Background/Background_Class.h"
#include "Files/Background/Background_Main.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Events.h"
#include "Files/Particle/Particle_Main.h"
#include "Files/Room/Room_Main.h"
#include "Files/Support/Support_Timing.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Platform/CInstance.h"

namespace {

// Legacy rooms draw their background slots behind this depth and foregrounds in front.
constexpr float kLegacyBackgroundDepth = 12000.0f;
constexpr float kLegacyForegroundDepth = -12000.0f;
constexpr float kLegacyAfterForegroundDepth = -13000.0f;
// Interleaved with tiles, instances and tiles are drawn no deeper than this.
constexpr float kLegacyDeepestInstanceDepth = 11000.0f;
// Particle systems this deep or deeper take no part in the walks.
constexpr float kLegacyLowestParticleDepth = -100000000.0f;
// Below every depth the walk compares with.
constexpr float kLegacyUnboundedDepth = 3.0e38f;

// Depth and stencil with the 3D mode or when the room asks for it; colour when the room shows
// its colour. Any clear resets depth and stencil as well.
void ClearView(const CRoom* room) {
    uint32_t flags = 0;
    if (GR_Get3DMode() || room->m_clearDisplayBuffer) flags |= kClearDepth;
    if (room->m_showColour) flags |= kClearColour;
    if (flags == 0) return;
    const int64_t start = Timing_GetMicroseconds();
    GR_D3D_Clear((room->m_colour & 0xFFFFFF) | 0xFF000000u, 1.0f, 0, flags | kClearDepth);
    Draw_GetState().gpuWaitMicroseconds += Timing_GetMicroseconds() - start;
}

// The instance list in draw order: deepest first. Instances of equal depth keep the list's
// order reversed, the newest first.
CInstance* DeepestInstance(const CRoom* room) {
    return room->m_active.last;
}
CInstance* NextShallower(const CInstance* instance) {
    return instance->m_previous;
}

// The visible background slots of one kind (behind or in front of the instances), tiled over
// the rectangle.
void DrawLegacyBackgrounds(const CRoom* room, const DrawRect& rect, bool foreground) {
    for (const RoomBackground* slot : room->m_backgrounds) {
        if (slot == nullptr || !slot->visible || slot->foreground != foreground) continue;
        const CBackground* background = Background_Get(slot->background);
        if (background == nullptr) continue;
        background->DrawTiled(slot->x, slot->y, slot->xscale, slot->yscale, slot->htiled, slot->vtiled,
                              float(rect.left), float(rect.top), float(rect.right - rect.left),
                              float(rect.bottom - rect.top), uint32_t(slot->blend) & 0xFFFFFF, slot->alpha);
    }
}

void DrawLegacyWalk(CRoom* room, const DrawRect& rect) {
    GR_SetDrawDepth(kLegacyBackgroundDepth);
    DrawLegacyBackgrounds(room, rect, false);
    if (room->m_tileCount > 0 || room->m_active.first == nullptr) {
        Draw_InstancesTilesParticles(room, rect);
    } else if (ParticleSystem_MaxDepth() > kParticleNoDepth) {
        Draw_InstancesParticles(room, rect);
    } else {
        Draw_Instances(room, rect);
    }
    GR_SetDrawDepth(kLegacyForegroundDepth);
    DrawLegacyBackgrounds(room, rect, true);
    GR_SetDrawDepth(kLegacyAfterForegroundDepth);
}

// The cursors of a legacy depth walk: the next instance (draw order), tile and particle depth.
struct LegacyDepthWalk {
    explicit LegacyDepthWalk(CRoom* walkedRoom)
        : room(walkedRoom), instance(DeepestInstance(walkedRoom)), particleDepth(ParticleSystem_MaxDepth()) {}

    void SkipHidden() {
        while (instance != nullptr && !Instance_IsDrawable(instance)) instance = NextShallower(instance);
        while (tile < room->m_tileCount && !room->m_tiles[tile].visible) ++tile;
    }
    bool HaveParticles() const { return particleDepth > kLegacyLowestParticleDepth; }
    // The particle systems go next when they lie above the instance and not below the tile.
    bool ParticlesBefore(float tileDepth) const {
        if (!HaveParticles()) return false;
        const float instanceDepth = instance != nullptr ? instance->m_depth : -kLegacyUnboundedDepth;
        return particleDepth > instanceDepth && particleDepth >= tileDepth;
    }
    void DrawParticles() {
        ParticleSystem_DrawAtDepth(particleDepth);
        particleDepth = ParticleSystem_NextDepthBelow(particleDepth);
    }
    void DrawInstance() {
        CInstance* next = NextShallower(instance);
        Draw_Instance(instance);
        instance = next;
    }

    CRoom* room;
    CInstance* instance;
    int32_t tile = 0;
    float particleDepth;
};

// A legacy tile from its background when its box meets the rectangle (edges included).
void DrawLegacyTile(const RoomTile& tile, const DrawRect& rect) {
    const CBackground* background = Background_Get(tile.background);
    if (background == nullptr) return;
    const float x2 = tile.x + float(tile.width) * tile.xscale, y2 = tile.y + float(tile.height) * tile.yscale;
    if (std::max(tile.x, x2) < float(rect.left) || std::min(tile.x, x2) > float(rect.right) ||
        std::max(tile.y, y2) < float(rect.top) || std::min(tile.y, y2) > float(rect.bottom)) {
        return;
    }
    background->DrawPart(float(tile.sourceLeft), float(tile.sourceTop), float(tile.width), float(tile.height), tile.x,
                         tile.y, tile.xscale, tile.yscale, uint32_t(tile.blend) & 0xFFFFFF, tile.alpha);
}

}  // namespace

void Draw_View(CRoom* room, const DrawRect& rect) {
    Draw_GetState().visibleRect = rect;
    ClearView(room);
    Draw_PerformEvent(room, rect, EVENT_DRAW, DRAW_EVENT_BEGIN);
    if (room->m_layers.first != nullptr) {
        Draw_Layers(room, rect);
    } else {
        DrawLegacyWalk(room, rect);
    }
    Draw_PerformEvent(room, rect, EVENT_DRAW, DRAW_EVENT_END);
}

void Draw_Instance(CInstance* instance) {
    if (instance->m_object == nullptr ||
        !instance->m_object->HasEvent(EVENT_DRAW, DRAW_EVENT_DRAW)) {
        // Without a draw event an instance shows its sprite: plainly while its appearance is the
        // plain one, else with its scales, angle, blend colour and alpha.
        if (CSprite* sprite = Sprite_Get(instance->m_spriteIndex)) {
            if (instance->m_instanceFlags & INSTANCE_FLAG_PLAIN_TRANSFORM) {
                sprite->DrawInstanceSimple(instance);
            } else {
                sprite->DrawInstance(instance);
            }
        }
        return;
    }
    DrawState& state = Draw_GetState();
    state.instanceBeingDrawn = instance;
    Perform_Event(instance, instance, EVENT_DRAW, DRAW_EVENT_DRAW);
    state.instanceBeingDrawn = nullptr;
}

// Instances, tiles and particle systems merged by depth, deepest first; each tile is drawn from
// its background asset.
void Draw_InstancesTilesParticles(CRoom* room, const DrawRect& rect) {
    LegacyDepthWalk walk(room);
    for (;;) {
        walk.SkipHidden();
        const bool haveTile = walk.tile < room->m_tileCount;
        if (walk.instance == nullptr && !haveTile && !walk.HaveParticles()) break;
        const float tileDepth = haveTile ? room->m_tiles[walk.tile].depth : -kLegacyUnboundedDepth;
        if (walk.ParticlesBefore(tileDepth)) {
            GR_SetDrawDepth(std::min(walk.particleDepth, kLegacyDeepestInstanceDepth));
            walk.DrawParticles();
        } else if (walk.instance != nullptr && (!haveTile || walk.instance->m_depth >= tileDepth)) {
            GR_SetDrawDepth(std::min(walk.instance->m_depth, kLegacyDeepestInstanceDepth));
            walk.DrawInstance();
        } else {
            GR_SetDrawDepth(std::min(tileDepth, kLegacyDeepestInstanceDepth));
            DrawLegacyTile(room->m_tiles[walk.tile], rect);
            ++walk.tile;
        }
    }
    GR_Batch_Flush();
}

// Instances and particle systems merged by depth; the draw depth is set only in the 3D mode.
void Draw_InstancesParticles(CRoom* room, const DrawRect&) {
    LegacyDepthWalk walk(room);
    walk.tile = room->m_tileCount;
    for (;;) {
        walk.SkipHidden();
        if (walk.instance == nullptr && !walk.HaveParticles()) break;
        if (walk.ParticlesBefore(-kLegacyUnboundedDepth)) {
            if (GR_Get3DMode()) GR_SetDrawDepth(walk.particleDepth);
            walk.DrawParticles();
        } else {
            if (GR_Get3DMode()) GR_SetDrawDepth(walk.instance->m_depth);
            walk.DrawInstance();
        }
    }
    GR_Batch_Flush();
}

void Draw_Instances(CRoom* room, const DrawRect&) {
    for (CInstance* instance = DeepestInstance(room); instance != nullptr;) {
        CInstance* next = NextShallower(instance);
        if (Instance_IsDrawable(instance)) {
            if (GR_Get3DMode()) GR_SetDrawDepth(instance->m_depth);
            Draw_Instance(instance);
        }
        instance = next;
    }
}

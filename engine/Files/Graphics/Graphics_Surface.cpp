#include "Files/Graphics/Graphics_Surface.h"

#include <algorithm>
#include <map>

#include "Files/Code/Code_Error.h"
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics/Graphics_View.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Graphics_API/Graphics_SceneM.h"
#include "Files/Graphics_API/TexturesM.h"
#include "Files/Room/Room_Camera.h"

namespace {

// One saved level of the surface stack.
struct SurfaceStackLevel {
    int32_t viewport[4];
    float viewArea[5];  // x, y, width, height, angle
    bool cameraSaved;
    float cameraView[16];
    float cameraProjection[16];
    bool noCulling;
    int32_t slots[kSurfaceSlots];
};

struct SurfaceModule {
    std::map<int32_t, SurfaceRecord> table;
    int32_t nextId = 0;  // never rewound
    bool depthEnabled = true;
    int32_t slots[kSurfaceSlots] = {-1, -1, -1, -1};
    SurfaceStackLevel stack[kSurfaceStackLevels];
    int32_t stackCount = 0;
    ApplicationSurfaceState app;
};

SurfaceModule& Surfaces() {
    static SurfaceModule module;
    return module;
}

bool SurfaceSlotsHold(int32_t id) {
    const SurfaceModule& m = Surfaces();
    return std::find(std::begin(m.slots), std::end(m.slots), id) != std::end(m.slots);
}

DeviceTexture* SurfaceDeviceTexture(const SurfaceRecord& record) {
    return record.texture >= 0 ? GR_Texture_GetHandle(record.texture) : nullptr;
}

// The viewport and view area a slot-0 set saves, with the active camera's matrices in a
// version-2 game.
void SurfaceSaveLevel(SurfaceStackLevel& level) {
    const ViewportRect& viewport = GR_D3D_GetViewport();
    level.viewport[0] = viewport.x;
    level.viewport[1] = viewport.y;
    level.viewport[2] = viewport.width;
    level.viewport[3] = viewport.height;
    CCamera* camera = GR_IsVersion2Game() ? Camera_Manager().GetActiveCamera() : nullptr;
    level.cameraSaved = camera != nullptr;
    if (camera != nullptr) {
        level.viewArea[0] = camera->GetViewX();
        level.viewArea[1] = camera->GetViewY();
        level.viewArea[2] = camera->GetViewWidth();
        level.viewArea[3] = camera->GetViewHeight();
        level.viewArea[4] = camera->GetViewAngle();
        camera->GetViewMat(level.cameraView);
        camera->GetProjMat(level.cameraProjection);
    } else {
        const ViewArea& area = GR_GetViewArea();
        level.viewArea[0] = area.x;
        level.viewArea[1] = area.y;
        level.viewArea[2] = area.w;
        level.viewArea[3] = area.h;
        level.viewArea[4] = area.angle;
    }
    level.noCulling = Draw_GetState().noCulling;
    std::copy(std::begin(Surfaces().slots), std::end(Surfaces().slots), level.slots);
}

// The viewport and view of a popped level, where the pop changed the target.
void SurfaceRestoreView(const SurfaceStackLevel& level) {
    GR_SetViewport(level.viewport[0], level.viewport[1], level.viewport[2], level.viewport[3]);
    const float* a = level.viewArea;
    if (!GR_IsVersion2Game()) {
        GR_SetViewProjection(a[0], a[1], a[2], a[3], a[4]);
        return;
    }
    CCamera* camera = Camera_Manager().GetActiveCamera();
    if (camera == nullptr) {
        GR_SetViewProjection(a[0], a[1], a[2], a[3], a[4]);
        return;
    }
    View_SetCamera(a[0], a[1], a[2], a[3], a[4], camera);
    if (level.cameraSaved) {
        camera->SetViewMat(level.cameraView);
        camera->SetProjMat(level.cameraProjection);
        camera->Begin();
    }
}

// Every surface goes at a reset, also one still bound to a slot (a slot set through the
// extra slots, or a main slot set more than once): its slots let go of it first, since a
// texture that is still a target cannot be released.
void SurfaceReleaseSlots(int32_t id) {
    SurfaceModule& m = Surfaces();
    for (int32_t slot = 0; slot < kSurfaceSlots; ++slot) {
        if (m.slots[slot] != id) continue;
        m.slots[slot] = -1;
        if (GR_D3D_Device) GR_D3D_SetRenderTarget(slot, slot == 0 ? GR_D3D_ScreenTexture() : nullptr);
    }
}

// Slot 0 takes the surface: a new device target level, the surface's texture as target 0,
// its whole area as viewport and view.
bool SurfaceBindMainTarget(const SurfaceRecord& record, DeviceTexture* texture) {
    if (!GR_D3D_PushRenderTarget()) {
        Code_Error("surface stack is full - ensure surface_reset_target() is called for each surface_set_target().");
        return false;
    }
    if (!GR_D3D_SetRenderTarget(0, texture)) return false;
    GR_SetViewport(0, 0, record.width, record.height);
    const float w = float(record.width), h = float(record.height);
    // Without a default camera the view is set directly, as in older games.
    if (GR_IsVersion2Game() && Camera_Manager().GetCamera(Camera_DefaultId()) != nullptr) {
        View_SetDefaultCameraRect(0, 0, w, h, 0);
    } else {
        GR_SetViewProjection(0, 0, w, h, 0);
    }
    Surfaces().slots[0] = record.id;
    View_SetDirty();
    return true;
}

}  // namespace

ApplicationSurfaceState& Surface_AppState() { return Surfaces().app; }

void Surface_ResetAppState() { Surfaces().app = ApplicationSurfaceState{}; }

int32_t GR_Surface_Create(int32_t width, int32_t height, int32_t id) {
    SurfaceModule& m = Surfaces();
    if (id < 0) {
        id = m.nextId;
        while (m.table.count(id) != 0) ++id;
        m.nextId = id + 1;
        m.table[id] = SurfaceRecord{id, -1, 0, 0};
    } else if (m.table.count(id) == 0) {
        return -1;
    }
    // Sizes no texture can have fail like a texture the device refuses.
    const int32_t largest = GR_D3D_MaxTextureSize();
    const bool fits = width > 0 && height > 0 && (largest <= 0 || (width <= largest && height <= largest));
    const int32_t texture = fits ? GR_Texture_CreateEmpty(width, height, true, false, kSurfaceFormatDefault) : -1;
    if (texture < 0) {
        if (id == m.app.id) m.app.cachedWidth = m.app.cachedHeight = 1;
        m.table.erase(id);
        return -1;
    }
    SurfaceRecord& record = m.table[id];
    record.texture = texture;
    record.width = width;
    record.height = height;
    if (id == m.app.id) {
        m.app.cachedWidth = width;
        m.app.cachedHeight = height;
    }
    return id;
}

bool GR_Surface_Exists(int32_t id) { return Surfaces().table.count(id) != 0; }

SurfaceRecord* GR_Surface_Get(int32_t id) {
    auto found = Surfaces().table.find(id);
    return found == Surfaces().table.end() ? nullptr : &found->second;
}

int32_t GR_Surface_GetWidth(int32_t id) {
    if (id == Surfaces().app.id) return Surfaces().app.cachedWidth;
    const SurfaceRecord* record = GR_Surface_Get(id);
    return record != nullptr ? record->width : -1;
}

int32_t GR_Surface_GetHeight(int32_t id) {
    if (id == Surfaces().app.id) return Surfaces().app.cachedHeight;
    const SurfaceRecord* record = GR_Surface_Get(id);
    return record != nullptr ? record->height : -1;
}

int32_t GR_Surface_GetTexture(int32_t id) {
    const SurfaceRecord* record = GR_Surface_Get(id);
    return record != nullptr ? record->texture : -1;
}

bool GR_Surface_FreeTexture(int32_t id) {
    SurfaceRecord* record = GR_Surface_Get(id);
    if (record == nullptr) return false;
    GR_Batch_Flush();
    if (SurfaceSlotsHold(id)) Surface_ResetTargetDirect();
    if (record->texture >= 0) GR_Texture_Free(record->texture);
    record->texture = -1;
    record->width = 0;
    record->height = 0;
    if (id == Surfaces().app.id) Surfaces().app.cachedWidth = Surfaces().app.cachedHeight = 1;
    return true;
}

void GR_Surface_Free(int32_t id, bool force) {
    if (id == Surfaces().app.id && !force) return;
    if (!GR_Surface_FreeTexture(id)) return;
    Surfaces().table.erase(id);
}

bool GR_Surface_Resize(int32_t id, int32_t width, int32_t height) {
    if (GR_Surface_InStack(id)) {
        Code_Error("Surface in use via surface_set_target(). It can not be resized until it has been removed from the "
                   "surface stack.");
        return false;
    }
    if (!GR_Surface_FreeTexture(id)) return false;
    return GR_Surface_Create(width, height, id) >= 0;
}

void GR_Surface_FreeAll() {
    SurfaceModule& m = Surfaces();
    for (auto& [id, record] : m.table) {
        if (SurfaceSlotsHold(id) && m.stackCount > 0) Surface_ResetTargetDirect();
        SurfaceReleaseSlots(id);
        if (record.texture >= 0) GR_Texture_Free(record.texture);
        record.texture = -1;
    }
    m.table.clear();
    m.app.id = kNoApplicationSurface;
}

void GR_Surface_Forget() {
    SurfaceModule& m = Surfaces();
    m.table.clear();
    GR_Surface_ForgetStack();
    m.app = ApplicationSurfaceState{};
}

bool GR_Surface_InStack(int32_t id) {
    const SurfaceModule& m = Surfaces();
    if (SurfaceSlotsHold(id)) return true;
    for (int32_t level = 0; level < m.stackCount; ++level) {
        const int32_t* slots = m.stack[level].slots;
        if (std::find(slots, slots + kSurfaceSlots, id) != slots + kSurfaceSlots) return true;
    }
    return false;
}

void GR_Surface_SetDepthEnabled(bool enabled) {
    Surfaces().depthEnabled = enabled;
    GR_Texture_SetSurfaceDepthBuffers(enabled);
}

bool GR_Surface_GetDepthEnabled() { return Surfaces().depthEnabled; }

bool GR_Surface_SetTarget(int32_t slot, int32_t id) {
    if (slot < 0 || slot >= kSurfaceSlots) return false;
    SurfaceModule& m = Surfaces();
    const bool changes = id != m.slots[slot];
    if (changes) {
        if (!GR_D3D_Device) return false;
        GR_Batch_Flush();
    }
    SurfaceRecord* record = GR_Surface_Get(id);
    if (record == nullptr) {
        Code_Error("Trying to set a surface target that does not exist.");
        return false;
    }
    DeviceTexture* texture = SurfaceDeviceTexture(*record);
    if (texture == nullptr) return false;
    if (m.stackCount >= kSurfaceStackLevels) {
        Code_Error("Surface stack is full - ensure surface_reset_target() is called for each surface_set_target().");
        return false;
    }
    if (slot != 0) {
        if (!changes) return true;
        m.slots[slot] = id;
        return GR_D3D_SetRenderTarget(slot, texture);
    }
    SurfaceSaveLevel(m.stack[m.stackCount++]);
    if (!changes) return true;
    return SurfaceBindMainTarget(*record, texture);
}

bool Surface_SetTargetDirect(int32_t id) { return GR_Surface_SetTarget(0, id); }

bool Surface_ResetTargetDirect() {
    SurfaceModule& m = Surfaces();
    if (m.stackCount == 0) {
        Code_Error("Unbalanced surface stack. you are trying to pop a surface that has not been set.");
        return false;
    }
    const SurfaceStackLevel& level = m.stack[m.stackCount - 1];
    const bool changed = !std::equal(level.slots, level.slots + kSurfaceSlots, m.slots);
    if (changed) {
        if (!GR_D3D_Device) return false;
        GR_Batch_Flush();
        GR_D3D_PopRenderTarget();
    }
    --m.stackCount;
    std::copy(level.slots, level.slots + kSurfaceSlots, m.slots);
    Draw_GetState().noCulling = level.noCulling;
    if (Draw_GetState().drawingGUI && m.stackCount == 0) {
        GR_SetGUIProjection();
    } else if (changed) {
        SurfaceRestoreView(level);
    }
    if (changed) View_SetDirty();
    return true;
}

int32_t GR_Surface_GetTarget() { return Surfaces().slots[0]; }

int32_t GR_Surface_GetTargetExt(int32_t slot) {
    return slot >= 0 && slot < kSurfaceSlots ? Surfaces().slots[slot] : -1;
}

int32_t GR_Surface_StackDepth() { return Surfaces().stackCount; }

void GR_Surface_ForgetStack() {
    SurfaceModule& m = Surfaces();
    m.stackCount = 0;
    std::fill(std::begin(m.slots), std::end(m.slots), -1);
}

// Clearing the current render targets: directly when the viewport covers the whole target,
// otherwise by drawing a quad over the viewport, so that only the viewport is cleared.
#include <vector>

#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics/Graphics_Shader.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Graphics_API/Graphics_SceneM.h"
#include "Files/Graphics_API/StateManagerM.h"
#include "Files/Graphics_API/TexturesM.h"

namespace {

struct ClearTargets {
    std::vector<DeviceTexture*> textures;  // empty: the back buffer
    std::vector<std::shared_ptr<gpu::IRenderTargetView>> views;
    std::shared_ptr<gpu::IDepthStencilView> depthView;
    int32_t width = 0;
    int32_t height = 0;
};

ClearTargets GatherTargets() {
    ClearTargets targets;
    const RenderTargetLevel& level = GR_D3D_CurrentRenderTargets();
    for (DeviceTexture* texture : level.colour) {
        if (texture == nullptr) continue;
        if (texture->device == nullptr) SetupD3DTexture(texture, 0);
        if (texture->device == nullptr || !texture->device->targetView) continue;
        if (targets.textures.empty()) {
            targets.width = texture->width;
            targets.height = texture->height;
        }
        targets.textures.push_back(texture);
        targets.views.push_back(texture->device->targetView);
    }
    if (targets.views.empty()) {
        const DisplayState& display = GR_D3D_Display();
        if (display.backBufferView) targets.views.push_back(display.backBufferView);
        targets.width = display.swapWidth;
        targets.height = display.swapHeight;
        return targets;
    }
    if (level.depth != nullptr && level.depth->device != nullptr) targets.depthView = level.depth->device->depthView;
    return targets;
}

void ClearDirectly(const ClearTargets& targets, uint32_t colour, uint32_t flags) {
    StateManagerM::SaveMirror();
    StateManagerM::SetRenderState(RS_COLORWRITEENABLE, 15);
    if ((flags & kClearColour) != 0) {
        const float rgba[4] = {float(colour & 0xFF) / 255.0f, float((colour >> 8) & 0xFF) / 255.0f,
                               float((colour >> 16) & 0xFF) / 255.0f, float((colour >> 24) & 0xFF) / 255.0f};
        for (const auto& view : targets.views) GR_D3D_Context->ClearRenderTargetView(view, rgba);
    }
    if ((flags & kClearDepth) != 0 && targets.depthView) {
        GR_D3D_Context->ClearDepthStencilView(targets.depthView, gpu::clear_flags::Depth | gpu::clear_flags::Stencil, 1.0f, 0);
    }
    StateManagerM::RestoreMirror();
}

void DrawClearQuad(uint32_t colour, float depth) {
    auto* v = static_cast<VertexColour*>(GR_Batch_AllocVertices(kPrimTriangleStrip, nullptr, kVertexColour, 4));
    if (v == nullptr) return;
    v[0] = VertexColour{-1, -1, depth, colour};
    v[1] = VertexColour{-1, 1, depth, colour};
    v[2] = VertexColour{1, -1, depth, colour};
    v[3] = VertexColour{1, 1, depth, colour};
    GR_Batch_Flush();
}

void ClearByDrawing(const ClearTargets& targets, uint32_t colour, float depth, uint32_t flags) {
    float world[16], view[16], projection[16], identity[16];
    GR_GetMatrix(kMatrixWorld, world);
    GR_GetMatrix(kMatrixView, view);
    GR_GetMatrix(kMatrixProjection, projection);
    for (int i = 0; i < 16; ++i) identity[i] = (i % 5 == 0) ? 1.0f : 0.0f;
    GR_SetMatrices(identity, identity, identity);

    StateManagerM::SaveMirror();
    StateManagerM::SetRenderState(RS_CULLMODE, 0);
    StateManagerM::SetRenderState(RS_ALPHATESTENABLE, 0);
    StateManagerM::SetRenderState(RS_ALPHABLENDENABLE, 0);
    StateManagerM::SetRenderState(RS_COLORWRITEENABLE, (flags & kClearColour) != 0 ? 15 : 0);
    if ((flags & kClearDepth) != 0) {
        StateManagerM::SetRenderState(RS_ZENABLE, 1);
        StateManagerM::SetRenderState(RS_ZFUNC, 8);
        StateManagerM::SetRenderState(RS_ZWRITEENABLE, 1);
    } else {
        StateManagerM::SetRenderState(RS_ZENABLE, 0);
    }
    ShaderEntry* shader = Shader_GetRequested();
    Shader_SetRequested(nullptr);

    const bool several = targets.textures.size() > 1;
    if (several) {
        GR_D3D_PushRenderTarget();
        for (int32_t slot = 1; slot < kRenderTargetSlots; ++slot) GR_D3D_SetRenderTarget(slot, nullptr);
        for (DeviceTexture* texture : targets.textures) {
            GR_D3D_SetRenderTarget(0, texture);
            DrawClearQuad(colour, depth);
        }
        GR_D3D_PopRenderTarget();
    } else {
        DrawClearQuad(colour, depth);
    }

    GR_SetMatrices(world, view, projection);
    StateManagerM::RestoreMirror();
    Shader_SetRequested(shader);
}

}  // namespace

// Pending vertices are drawn first, so that what was drawn before the clear stays before it.
void GR_D3D_Clear(uint32_t colour, float depth, uint32_t /*unused*/, uint32_t flags) {
    if (!GR_D3D_Device || flags == 0) return;
    GR_Batch_Flush();
    const ClearTargets targets = GatherTargets();
    if (targets.views.empty()) return;
    const ViewportRect& viewport = GR_D3D_GetViewport();
    if (viewport.x == 0 && viewport.y == 0 && viewport.width == targets.width && viewport.height == targets.height) {
        ClearDirectly(targets, colour, flags);
    } else {
        ClearByDrawing(targets, colour, depth, flags);
    }
    ++GR_Batch_Stats().clears;
}

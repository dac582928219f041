#include "Files/Graphics_API/Graphics_SceneM.h"

#include "Files/Debug/Debug_Overlay.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Graphics_API/TexturesM.h"
#include "Win32/Win32_Window.h"
#include "layers/os/Os_Window.h"

namespace {

int32_t g_openScenes = 0;
uint32_t g_scenesBegun = 0;
bool g_frameParity = false;
ViewportRect g_viewport = {0, 0, 0, 0};

int32_t g_requestedAntialias = -1;  // -1: not requested since the last display reset
int32_t g_requestedVSync = -1;

bool DeviceReady() { return GR_D3D_Device && GR_D3D_Context && !GR_D3D_Display().deviceLost; }

}  // namespace

void GR_BeginScene() {
    if (g_openScenes > 0 || !DeviceReady()) return;
    ++g_scenesBegun;
    GR_D3D_ResetStages();
    g_frameParity = !g_frameParity;
    GR_D3D_TextureBindCount() = 0;
    GR_D3D_SetRenderTarget(0, GR_D3D_ScreenTexture());
    g_openScenes = 1;
    DebugOverlay_BeginFrame();
}

void GR_EndScene() {
    if (g_openScenes == 0) return;
    DebugOverlay_EndFrame();
    if (DeviceReady()) {
        GR_Batch_Flush();
        GR_Batch_EndFrame();
    }
    g_openScenes = 0;
}

bool GR_SceneIsOpen() { return g_openScenes > 0; }

void GR_Scene_Forget() { g_openScenes = 0; }

uint32_t GR_ScenesBegun() { return g_scenesBegun; }

void GR_D3D_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height) {
    g_viewport = ViewportRect{x, y, width, height};
    if (!GR_D3D_Context) return;
    const gpu::Viewport viewport{float(x), float(y), float(width), float(height), 0.0f, 1.0f};
    GR_D3D_Context->RSSetViewports(1, &viewport);
    const gpu::Rect scissor{x, y, x + width, y + height};
    GR_D3D_Context->RSSetScissorRects(1, &scissor);
}

const ViewportRect& GR_D3D_GetViewport() { return g_viewport; }

void GR_D3D_CopyTextureRect(DeviceTexture* destination, int32_t dx, int32_t dy, DeviceTexture* source, int32_t sx,
                            int32_t sy, int32_t width, int32_t height) {
    if (destination == nullptr || source == nullptr || source->width <= 0 || source->height <= 0) return;
    GR_Batch_Flush();
    float saved[5][16];
    for (int32_t slot = 0; slot < 5; ++slot) GR_GetMatrix(slot, saved[slot]);
    const ViewportRect viewport = g_viewport;
    const ViewArea area = GR_GetViewArea();
    GR_SetViewProjection(0, 0, float(destination->width), float(destination->height), 0);
    const float left = float(dx), top = float(dy), right = float(dx + width), bottom = float(dy + height);
    const float uLeft = float(sx) / float(source->width), vTop = float(sy) / float(source->height);
    const float uRight = float(sx + width) / float(source->width), vBottom = float(sy + height) / float(source->height);
    const uint32_t white = 0xFFFFFFFFu;
    GR_Batch_WriteQuad(source, left, top, right, top, right, bottom, left, bottom, uLeft, vTop, uRight, vBottom, white, white,
                       white, white);
    GR_Batch_Flush();
    GR_SetMatrices(saved[kMatrixWorld], saved[kMatrixView], saved[kMatrixProjection]);
    GR_RestoreViewArea(area);
    GR_SetViewport(viewport.x, viewport.y, viewport.width, viewport.height);
}

uint32_t* GR_ReadScreenPixels(int32_t x, int32_t y, int32_t width, int32_t height) {
    GR_Batch_Flush();
    return GR_D3D_ReadTexturePixels(GR_D3D_ScreenTexture(), x, y, width, height);
}

void Display_SetAntialias(int32_t level) {
    const uint32_t supported = GR_D3D_Display().multisampleMask;
    g_requestedAntialias = (level != 0 && (uint32_t(level) & supported) != 0) ? level : 0;
}

void Display_SetVSync(bool vsync) { g_requestedVSync = vsync ? 1 : 0; }

int32_t Display_GetRequestedAntialias() { return g_requestedAntialias; }

bool Display_GetRequestedVSync() { return g_requestedVSync != 0; }

// The display reset takes what display_reset asked for.
void Display_TakeRequestedSettings() {
    DisplayState& display = GR_D3D_Display();
    if (g_requestedAntialias >= 0) display.multisampleLevel = g_requestedAntialias;
    if (g_requestedVSync >= 0) display.vsync = g_requestedVSync != 0;
    g_requestedAntialias = g_requestedVSync = -1;
}

void Display_ApplyWindowSize() {
    const WindowState& state = Window_State();
    OsWindow* window = GR_D3D_Display().window;
    if (state.fullscreen || state.requestedClientWidth == -1 || state.requestedClientHeight == -1) return;
    if (window != nullptr) {
        int x = 0, y = 0;
        Os_GetClientOrigin(window, x, y);
        Window_State().ignoreNextSize = true;
        Os_SetClientSize(window, state.requestedClientWidth, state.requestedClientHeight);
        Os_SetClientOrigin(window, x, y);
    }
    GR_SetScreenSize(state.requestedClientWidth, state.requestedClientHeight);
}

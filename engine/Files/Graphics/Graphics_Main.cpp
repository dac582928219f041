#include "Files/Graphics/Graphics_Main.h"

#include "Files/Graphics/Graphics_AppSurface.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Graphics_API/Graphics_SceneM.h"
#include "Files/Graphics_API/StateManagerM.h"
#include "Files/Graphics_API/TexturesM.h"
#include "Win32/Win32_MessageBox.h"
#include "layers/os/Os_Window.h"

bool GR_Init(OsWindow* window, int32_t width, int32_t height, uint32_t flags) {
    OsRect client;
    if (window != nullptr && Os_GetClientRect(window, client) && client.Width() > 0 && client.Height() > 0) {
        if (width > client.Width()) width = client.Width();
        if (height > client.Height()) height = client.Height();
    }
    DisplayState& display = GR_D3D_Display();
    display.screenWidth = width;
    display.screenHeight = height;

    // A depth that cannot be read (no display mode to ask) is not held against the desktop.
    const int32_t depth = Display_GetColourDepth();
    if (depth != -1 && depth != 16 && depth != 32) {
        Win32_MessageBoxUtf8(
            "This program requires 16-bit (High Color) or 32-bit (Full Color) mode. Please change this in your display "
            "properties and run again.");
        return false;
    }
    const bool started = GR_D3D_InitDevice(window, width, height, flags);
    width = display.screenWidth;
    height = display.screenHeight;

    float identity[16];
    Matrix_SetIdentity(identity);
    GR_SetMatrix(kMatrixWorld, identity);
    GR_Texture_Reset();
    GR_Surface_Forget();
    AppSurface_Switches() = AppSurfaceSwitches{};
    RenderState::InitDefaults();
    GR_RestoreStates();
    GR_D3D_Clear(0, 1.0f, 0, kClearColour | kClearDepth);

    if (GR_D3D_Device) {
        GR_Batch_Flush();
        GR_D3D_SetViewport(0, 0, width, height);
        GR_SetViewProjection(0, 0, float(width), float(height), 0);
        GR_D3D_ResetDebugOverlay();
    }
    if (GR_Texture_WhiteId() < 0) {
        const uint32_t white = 0xFFFFFFFFu;
        GR_Texture_SetWhiteId(GR_Texture_CreateFromPixels(1, 1, reinterpret_cast<const uint8_t*>(&white), 4));
    }
    return started;
}

void GR_RestoreStates() {
    if (!GR_D3D_Device) return;
    GR_D3D_ResetStages();
    StateManagerM::ResetMirror();
    const RenderStateExtras& extras = RenderState_Extras();
    RenderState::SetRenderState(RS_ALPHABLENDENABLE, 1);
    RenderState::SetRenderState(RS_ZENABLE, (GR_Get3DMode() && extras.wantedZTest != 0) ? 1 : 0);
    GR_SetFog(extras.fogEnable, extras.fogColour, int16_t(extras.fogStart), int16_t(extras.fogEnd));
    GR_D3D_SetTexture(0, nullptr);
    GR_SetInterpolationAll((GR_D3D_Display().flags & kDisplayFlagInterpolate) != 0);
    GR_Batch_Flush();
    GR_SetTextureRepeatAll(extras.repeat[0] != 0);
    RenderState::ApplyAll();
}

bool GR_ResetDisplay() {
    GR_Surface_FreeAll();
    if (!GR_D3D_ResetDisplay()) return false;
    GR_D3D_Clear(0, 1.0f, 0, kClearColour | kClearDepth);
    if (GR_IsVersion2Game()) {
        RenderState::ApplyAll();
    } else {
        GR_RestoreStates();
    }
    return true;
}

bool GR_StartFrame() {
    if (!GR_D3D_Device) return false;
    GR_BeginScene();
    return true;
}

void GR_ApplyWindowSize() { Display_ApplyWindowSize(); }

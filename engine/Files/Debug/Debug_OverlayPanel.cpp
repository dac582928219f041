// What the overlay does at the end of each frame after its timing: the clicks on the panel and
// the hidden click gestures, then the frame-time bar, the frames-per-second line, the
// information panel and the audio views, drawn in window pixels over the game's drawing.
#include "Files/Debug/Debug_OverlayPanel.h"

#include "Files/Debug/Debug_Overlay.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Graphics_API/Graphics_SceneM.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_Input.h"
#include "Files/Object/Object_Class.h"
#include "Files/Option/Option_CommandLine.h"
#include "Files/Option/Option_Main.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Main.h"
#include "Files/Sound/Audio_Main.h"
#include "Win32/Win32_Startup.h"
#include "Win32/Win32_Window.h"

namespace {

constexpr int32_t kPanelGridCells = 10;
constexpr uint32_t kPanelWhite = 0xFFFFFFFFu;
constexpr uint32_t kPanelBlack = 0xFF000000u;
constexpr uint32_t kPanelBackground = 0xC0000000u;
constexpr float kPanelHeight = 100.0f;
constexpr float kPanelDepthFar = 32000.0f;
constexpr float kPanelDepthNear = 1.0f;

// Corners and the centre: top-left, top-right, bottom-right, bottom-left, top-left,
// bottom-right, centre.
constexpr DebugOverlayCell kPanelShowSequence[kDebugOverlayPanelSequenceLength] = {
    {0, 0, 1}, {9, 0, 1}, {9, 9, 1}, {0, 9, 1}, {0, 0, 1}, {9, 9, 1}, {5, 5, 1}};
// Kept to the left half, away from the panel's CLOSE area at the top right.
constexpr DebugOverlayCell kPanelSwitchSequence[kDebugOverlaySwitchSequenceLength] = {
    {4, 4, 1}, {1, 6, 1}, {1, 2, 1}, {4, 4, 1}, {2, 8, 1}, {1, 6, 1}, {3, 2, 1}, {4, 4, 1}};

int32_t g_panelClicks = 0;

uint32_t& PanelFlags() { return Options_Get().overlayFlags; }

struct PanelWindowSize {
    int32_t width, height;
};

// The window's requested size, or the back buffer's when none was requested.
PanelWindowSize PanelRequestedSize() {
    const WindowState& window = Window_State();
    const DisplayState& display = GR_D3D_Display();
    return {window.requestedClientWidth > 0 ? window.requestedClientWidth : display.swapWidth,
            window.requestedClientHeight > 0 ? window.requestedClientHeight : display.swapHeight};
}

// Advances a gesture; true when its last cell was clicked.
bool PanelGestureStep(const DebugOverlayCell* sequence, int32_t length, int32_t column, int32_t row) {
    if (column < 0 || row < 0 || column >= kPanelGridCells || row >= kPanelGridCells) return false;
    const DebugOverlayCell& cell = sequence[g_panelClicks];
    const int32_t dc = column - cell.column, dr = row - cell.row;
    if (dc < -cell.tolerance || dc > cell.tolerance || dr < -cell.tolerance || dr > cell.tolerance) {
        g_panelClicks = 0;
        return false;
    }
    if (++g_panelClicks < length) return false;
    g_panelClicks = 0;
    return true;
}

void PanelClickAreas(float x, float y, int32_t W) {
    uint32_t& flags = PanelFlags();
    if (x > W - 80 && x < W - 16 && y >= 81 && y <= 95) {
        flags &= ~(kOverlayInfoPanel | kOverlayPanelSwitches);
        g_panelClicks = 0;
        return;
    }
    if ((flags & kOverlayPanelSwitches) == 0) return;
    if (x >= 11 && x <= 73 && y >= 11 && y <= 25) {
        flags ^= kOverlayFrameTimeBar;
    } else if (x > 10 && x < 74 && y > 30 && y < 46) {
        flags ^= kOverlayAudioDebug;
    }
}

void PanelReadInput(PanelWindowSize size) {
    if (!IO_ButtonReleased(1, 0) || size.width <= 0 || size.height <= 0) return;
    float scaleWidth = float(size.width), scaleHeight = float(size.height);
    if (g_RunRoom != nullptr) {
        scaleWidth = float(g_RunRoom->m_width);
        scaleHeight = float(g_RunRoom->m_height);
        const RoomView* first = g_RunRoom->m_views[0];
        if (g_RunRoom->m_enableViews && first != nullptr && first->visible) {
            scaleWidth = float(first->portWidth);
            scaleHeight = float(first->portHeight);
        }
    }
    const IOInputState& input = IO_FrameState();
    const float x = float(input.mouseX[0]) * scaleWidth / float(size.width);
    const float y = float(input.mouseY[0]) * scaleHeight / float(size.height);
    const int32_t column = int32_t(x / float(size.width) * kPanelGridCells);
    const int32_t row = int32_t(y / float(size.height) * kPanelGridCells);
    const bool outside = x < 0 || y < 0;
    uint32_t& flags = PanelFlags();
    if ((flags & kOverlayInfoPanel) == 0) {
        if (!outside && PanelGestureStep(kPanelShowSequence, kDebugOverlayPanelSequenceLength, column, row)) {
            flags |= kOverlayInfoPanel;
        }
        return;
    }
    PanelClickAreas(x, y, size.width);
    if ((flags & kOverlayInfoPanel) != 0 && (flags & kOverlayPanelSwitches) == 0 && !outside &&
        PanelGestureStep(kPanelSwitchSequence, kDebugOverlaySwitchSequenceLength, column, row)) {
        flags |= kOverlayPanelSwitches;
    }
}

// The drawing state the overlay changes, kept to put back afterwards.
class PanelDrawingState {
public:
    explicit PanelDrawingState(PanelWindowSize client) {
        for (int32_t i = 0; i < 4; ++i) m_states[i] = RenderState::GetRenderState(kSavedStates[i]);
        GR_GetMatrix(kMatrixWorld, m_world);
        GR_GetMatrix(kMatrixView, m_view);
        GR_GetMatrix(kMatrixProjection, m_projection);
        m_viewport = GR_D3D_GetViewport();
        RenderState::SetRenderState(RS_ZENABLE, 0);
        RenderState::SetRenderState(RS_ZWRITEENABLE, 0);
        RenderState::SetRenderState(RS_ALPHABLENDENABLE, 1);
        RenderState::SetRenderState(RS_CULLMODE, 0);
        // Window pixels, y downwards; the overlay's depths (0 to 0.7) lie at the front of the
        // 1 to 32,000 range. The device samples pixel centres, so no half-pixel shift is needed.
        float identity[16], projection[16] = {};
        Matrix_SetIdentity(identity);
        const float w = float(client.width > 0 ? client.width : 1), h = float(client.height > 0 ? client.height : 1);
        projection[0] = 2.0f / w;
        projection[5] = -2.0f / h;
        projection[10] = 1.0f / (kPanelDepthFar - kPanelDepthNear);
        projection[12] = -1.0f;
        projection[13] = 1.0f;
        projection[15] = 1.0f;
        GR_SetMatrices(identity, identity, projection);
        GR_SetViewport(0, 0, client.width, client.height);
    }
    ~PanelDrawingState() {
        GR_Batch_Flush();
        for (int32_t i = 0; i < 4; ++i) RenderState::SetRenderState(kSavedStates[i], m_states[i]);
        GR_SetMatrices(m_world, m_view, m_projection);
        GR_SetViewport(m_viewport.x, m_viewport.y, m_viewport.width, m_viewport.height);
    }
    PanelDrawingState(const PanelDrawingState&) = delete;
    PanelDrawingState& operator=(const PanelDrawingState&) = delete;

private:
    static constexpr int32_t kSavedStates[4] = {RS_ZENABLE, RS_ZWRITEENABLE, RS_ALPHABLENDENABLE, RS_CULLMODE};
    int32_t m_states[4];
    float m_world[16], m_view[16], m_projection[16];
    ViewportRect m_viewport;
};

void PanelDrawTimeBar(int32_t W) {
    const DebugOverlayMarker* markers = DebugOverlay_Markers();
    const int64_t frameStart = markers[0].start;
    const float scale = float(W) / DebugOverlay_TimeScale();
    for (int32_t i = 0; i < DebugOverlay_MarkerCount(); ++i) {
        const float x0 = float(markers[i].start - frameStart) * scale;
        const float x1 = float(markers[i].end - frameStart) * scale;
        DebugOverlay_DrawRectAt(x0, 10.0f, x1 - x0, 10.0f, markers[i].colour, 0.5f);
    }
    const int32_t q = W / 4;
    for (int32_t tick = 0; tick < 5; ++tick) DebugOverlay_DrawRectAt(float(tick * q), 8.0f, 1.0f, 12.0f, kPanelWhite, 0.4f);
}

void PanelDrawInformation(int32_t W) {
    const uint32_t flags = PanelFlags();
    DebugOverlay_DrawRect(0.0f, 0.0f, float(W), kPanelHeight, kPanelBackground);
    DebugOverlay_PrintCentred(40.0f, W, kPanelWhite, "Tessel Runner %d.%d.%d.%d%c", kEngineVersionMajor,
                              kEngineVersionMinor, kEngineVersionBuild, kEngineVersionRelease,
                              Object_MarkedFlag() ? '*' : ' ');
    if (!g_GameData.file.Empty()) {
        DebugOverlay_PrintCentred(54.0f, W, kPanelWhite, "Game : %s v%d.%d", g_GameData.header.gameName.c_str(),
                                  g_GameOptions.versionMajor, g_GameOptions.versionMinor);
    }
    DebugOverlay_PrintText(float(W - 80), 80.0f, kPanelWhite, "CLOSE");
    if ((flags & kOverlayPanelSwitches) == 0) return;
    DebugOverlay_PrintText(10.0f, 10.0f, kPanelWhite, "FPS : %s", (flags & kOverlayFrameTimeBar) != 0 ? "ON" : "OFF");
    DebugOverlay_PrintText(10.0f, 30.0f, kPanelWhite, "AUDIO : %s", (flags & kOverlayAudioDebug) != 0 ? "ON" : "OFF");
}

}  // namespace

int32_t DebugOverlay_ClickCount() { return g_panelClicks; }
const DebugOverlayCell* DebugOverlay_PanelSequence() { return kPanelShowSequence; }
const DebugOverlayCell* DebugOverlay_SwitchSequence() { return kPanelSwitchSequence; }

void DebugOverlay_ResetClicks() { g_panelClicks = 0; }

void DebugOverlay_InputAndDraw(float shownFramesPerSecond) {
    const PanelWindowSize size = PanelRequestedSize();
    PanelReadInput(size);
    constexpr uint32_t kDrawnFlags = kOverlayFrameTimeBar | kOverlayInfoPanel | kOverlayAudioDebug | kOverlayAudioSyncDebug;
    if ((PanelFlags() & kDrawnFlags) == 0) return;
    const DisplayState& display = GR_D3D_Display();
    const PanelDrawingState saved(PanelWindowSize{display.swapWidth, display.swapHeight});
    const uint32_t flags = PanelFlags();
    if ((flags & kOverlayFrameTimeBar) != 0) {
        if (!Run_IsDebuggerPaused()) PanelDrawTimeBar(size.width);
        DebugOverlay_DrawTextOutlined(0.0f, 0.0f, kPanelBlack, kPanelWhite, "%dfps\t\t(%d)(%d)",
                                      int32_t(shownFramesPerSecond), int32_t(DebugOverlay_TextureChanges()),
                                      int32_t(DebugOverlay_BatchCount()));
    }
    if ((flags & kOverlayInfoPanel) != 0) PanelDrawInformation(size.width);
    if ((flags & kOverlayAudioDebug) != 0) Audio_DrawDebugOverlay();
    if ((flags & kOverlayAudioSyncDebug) != 0) Audio_DrawSyncDebugOverlay();
}

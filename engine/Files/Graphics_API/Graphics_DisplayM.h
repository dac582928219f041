// The bottom of the graphics stack: the device, its immediate context and the swap chain of the
// game window; presenting with vertical-blank pacing; display changes; device rebuilds; the one
// result check of every device call; and the display-mode helpers behind the display builtins.
//
// Every frame is drawn into the screen texture, an off-screen target of the window's size
// (TexturesM.h). Only the last step of a frame, GR_D3D_PresentFrame, touches the swap chain's
// back buffer: it copies the screen texture onto it with one quad and presents.
//
// What the frame loop calls:
//   each drawn frame:   GR_StartFrame (Graphics_Main.h) ... drawing ... GR_EndScene
//                       (Graphics_SceneM.h), then GR_D3D_PresentFrame;
//   each skipped frame: GR_D3D_WaitForVSync, so skipped frames keep the pace;
//   each frame:         GR_D3D_SetFrameRate with the game's frames per second, and
//                       GR_D3D_SetVBlankCount with GR_D3D_ChooseVBlankCount's answer;
//                       the window's display-reset countdown (Window_State) counted down, and
//                       GR_ResetDisplay when it reaches 1;
//   game end:           GR_D3D_Shutdown.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "layers/gpu/Gpu.h"

struct OsWindow;

// Display flags handed to GR_D3D_InitDevice.
constexpr uint32_t kDisplayFlagFullscreen = 0x1;
constexpr uint32_t kDisplayFlagVSync = 0x2;
constexpr uint32_t kDisplayFlagInterpolate = 0x8;
constexpr uint32_t kDisplayFlagKeepAspect = 0x10;
constexpr uint32_t kDisplayFlagBorderless = 0x4000;

// Null while no device exists; every graphics operation then does nothing.
extern std::shared_ptr<gpu::IDevice> GR_D3D_Device;
extern std::shared_ptr<gpu::IContext> GR_D3D_Context;
extern std::shared_ptr<gpu::ISwapChain> g_SwapChain;

constexpr int32_t kVBlankRingSize = 60;

struct DisplayState {
    gpu::FeatureLevel featureLevel = gpu::FeatureLevel::Level_11_0;
    uint32_t multisampleMask = 0;  // bit n set when n samples (2, 4, 8, 16) are supported
    std::shared_ptr<gpu::ITexture2D> backBuffer;
    std::shared_ptr<gpu::IRenderTargetView> backBufferView;
    gpu::AdapterDesc adapter;

    OsWindow* window = nullptr;
    uint32_t flags = 0;
    int32_t swapWidth = 0;  // the size the swap chain was last built with
    int32_t swapHeight = 0;
    int32_t screenWidth = 0;  // the back-buffer size the rest of the engine reads
    int32_t screenHeight = 0;
    int32_t displayWidth = 0;  // right and bottom edge of the adapter's first output
    int32_t displayHeight = 0;
    int32_t windowWidth = 640;  // the client size this module last set
    int32_t windowHeight = 480;

    bool fullscreenWanted = false;
    bool fullscreenAchieved = false;
    bool resizing = false;
    bool deviceLost = false;

    int32_t multisampleLevel = 0;  // requested for render targets; 0 = none
    bool vsync = true;
    bool sleepTiming = false;   // the game chose sleep-based timing
    bool vsyncFallback = false;  // vertical-blank timing given up for this monitor

    float refreshRate = 60.0f;
    float compositorRate = 60.0f;
    int32_t lastMonitor = -1;

    int64_t waitRing[kVBlankRingSize] = {};
    int32_t ringWrite = 0;
    int32_t ringRead = 0;
    int32_t outliers = 0;
    int64_t lastWaitEnd = -1;     // microseconds; -1 = no wait yet
    int64_t lastWaitDuration = 0;  // read by the frame loop

    int32_t fullscreenStartWidth = -1;  // the size asked for when the game started fullscreen
    int32_t fullscreenStartHeight = -1;
    bool keepPlacement = false;
    bool showWindowPending = true;  // the window is shown when the first frame is presented

    // Values of the frame loop.
    float framesPerSecond = 60.0f;
    int32_t vblankCount = 0;

    int32_t maxTextureSize = 2048;
    // Driver types tried in order. Hardware then software normally; tests use the null device.
    std::vector<gpu::DriverType> driverTypes = {gpu::DriverType::Hardware, gpu::DriverType::Software};
};

DisplayState& GR_D3D_Display();

bool GR_D3D_InitDevice(OsWindow* window, int32_t width, int32_t height, uint32_t flags);
void GR_D3D_CreateDevice();
void GR_D3D_CreateSwapChain(OsWindow* window, int32_t width, int32_t height, uint32_t flags);

// The result check of every device call: failures show a message box naming the call, the line
// and the file; a removed device is recorded and reported once.
void GR_D3D_CheckResult(gpu::Result result, const char* call, const char* file, int line);
#define GR_D3D_CHECK(result, call) GR_D3D_CheckResult((result), (call), __FILE__, __LINE__)

void GR_D3D_PresentFrame();
// True when it made no wait because the frame is late or vertical sync is not in use.
bool GR_D3D_WaitForVSync();
void GR_D3D_Present();
// Records one measured vertical-blank wait in the 60-entry ring; true when ten waits longer than
// 1.1 periods switched the display to sleep-based timing.
bool GR_D3D_RecordVBlankWait(int64_t duration, float period);
// The refresh rate kept after a frame: the compositor's rate, replaced by the display mode's
// frequency when the two differ by more than 1% and the mode's is the lower.
float GR_D3D_ChooseRefreshRate(float compositorRate, int32_t modeFrequency, float currentRate);
// How many vertical blanks a frame lasts, for the frame loop: with vertical-blank timing in use,
// refresh rate / frames per second when that is within 0.1 of a whole number from 1 to 4;
// otherwise 1 with vertical sync and 0 without. pacedByVBlank (may be
// null) tells whether the count came from the ratio, in which case the frame loop skips its own
// sleep and lets the vertical-blank wait pace the frame.
int32_t GR_D3D_ChooseVBlankCount(float framesPerSecond, bool* pacedByVBlank);
void GR_D3D_SetFrameRate(float framesPerSecond);
void GR_D3D_SetVBlankCount(int32_t count);
int64_t GR_D3D_GetLastWaitDuration();
// The window is shown again on the next present (the game-restart path).
void GR_D3D_ArmShowWindow();

bool GR_D3D_ResetDisplay();
void GR_D3D_ApplyDisplayChange();
void GR_D3D_ResetDevice();
void GR_D3D_Shutdown();
void GR_D3D_ForgetDevice();
void GR_D3D_ResetDebugOverlay();

// display_set_timing_method: 0 chooses sleep-based timing, 1 vertical-blank timing.
void Display_SetTimingMethod(int32_t method);
int32_t Display_GetTimingMethod();

// Display-mode helpers behind the display builtins.
int32_t Display_GetColourDepth();  // bits per pixel, -1 when unknown
int32_t Display_GetFrequency();    // Hz, -1 when unknown
int32_t Display_GetMouseX();
int32_t Display_GetMouseY();
void Display_SetMouse(int32_t x, int32_t y);
bool Display_SetAll(int32_t width, int32_t height, int32_t frequency, int32_t bits);
bool Display_SetSize(int32_t width, int32_t height);
bool Display_SetColourDepth(int32_t bits);
bool Display_SetFrequency(int32_t frequency);
bool Display_TestAll(int32_t width, int32_t height, int32_t frequency, int32_t bits);
int32_t Display_GetWidth();
int32_t Display_GetHeight();
int32_t GR_D3D_GetWindowWidth();
int32_t GR_D3D_GetWindowHeight();

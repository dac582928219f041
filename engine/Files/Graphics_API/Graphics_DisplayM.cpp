// The device and swap chain: creation with its fallbacks, the result check, device rebuilds and
// shutdown.
#include "Files/Graphics_API/Graphics_DisplayM.h"

#include <cstdio>
#include <cstring>

#include "Files/Debug/Debug_Overlay.h"
#include "Files/Graphics/Graphics_VertexBuffer.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_SceneM.h"
#include "Files/Graphics_API/ShaderM.h"
#include "Files/Graphics_API/StateManagerM.h"
#include "Files/Graphics_API/TexturesM.h"
#include "Files/Support/Support_Console.h"
#include "Win32/Win32_MessageBox.h"
#include "Win32/Win32_Window.h"
#include "layers/os/Os_Display.h"

std::shared_ptr<gpu::IDevice> GR_D3D_Device;
std::shared_ptr<gpu::IContext> GR_D3D_Context;
std::shared_ptr<gpu::ISwapChain> g_SwapChain;

namespace {

const gpu::FeatureLevel kFeatureLevels[] = {
    gpu::FeatureLevel::Level_11_1, gpu::FeatureLevel::Level_11_0, gpu::FeatureLevel::Level_10_1,
    gpu::FeatureLevel::Level_10_0, gpu::FeatureLevel::Level_9_3,  gpu::FeatureLevel::Level_9_2,
    gpu::FeatureLevel::Level_9_1,
};
constexpr uint32_t kFeatureLevelCount = sizeof kFeatureLevels / sizeof kFeatureLevels[0];

const char* const kOccludedText =
    "Couldn't set app to fullscreen as it's occluded by something. Will try again later...\n";

int32_t LargestTextureSide(gpu::FeatureLevel level) {
    switch (level) {
        case gpu::FeatureLevel::Level_9_3: return 4096;
        case gpu::FeatureLevel::Level_10_0:
        case gpu::FeatureLevel::Level_10_1: return 8192;
        case gpu::FeatureLevel::Level_11_0:
        case gpu::FeatureLevel::Level_11_1: return 16384;
        default: return 2048;
    }
}

// The file's last path component with the separator in front of it.
const char* FileTail(const char* file) {
    if (file == nullptr) return "";
    const char* tail = file;
    for (const char* c = file; *c != '\0'; ++c) {
        if (*c == '/' || *c == '\\') tail = c;
    }
    return tail;
}

void ReadMultisampleSupport(DisplayState& display) {
    display.multisampleMask = 0;
    for (uint32_t samples : {2u, 4u, 8u, 16u}) {
        uint32_t quality = 0;
        GR_D3D_Device->CheckMultisampleQualityLevels(gpu::Format::R8G8B8A8_UNorm, samples, &quality);
        if (quality > 0) display.multisampleMask |= samples;
    }
    for (uint32_t samples : {2u, 4u, 8u, 16u}) {
        uint32_t quality = 0;
        GR_D3D_Device->CheckMultisampleQualityLevels(gpu::Format::D24_UNorm_S8_UInt, samples, &quality);
        if (quality == 0) display.multisampleMask &= ~samples;
    }
}

void UnbindTargets() {
    if (GR_D3D_Context) GR_D3D_Context->OMSetRenderTargets(0, nullptr, nullptr);
}

void ReadAdapterAndOutput(DisplayState& display) {
    GR_D3D_Device->GetAdapterDesc(&display.adapter);
    std::shared_ptr<gpu::IOutput> output;
    if (gpu::Result_Succeeded(GR_D3D_Device->EnumOutputs(0, &output)) && output) {
        gpu::OutputDesc desc;
        if (gpu::Result_Succeeded(output->GetDesc(&desc))) {
            display.displayWidth = desc.desktopCoordinates.right;
            display.displayHeight = desc.desktopCoordinates.bottom;
        }
    }
}

bool MakeSwapChain(DisplayState& display, int32_t width, int32_t height) {
    UnbindTargets();
    GR_D3D_Context->Flush();
    ReadAdapterAndOutput(display);
    gpu::SwapChainDesc desc;
    desc.width = uint32_t(width);
    desc.height = uint32_t(height);
    desc.format = gpu::Format::B8G8R8A8_UNorm;
    desc.bufferCount = 1;
    desc.window = display.window != nullptr ? Os_GetSDLWindow(display.window) : nullptr;
    desc.windowed = !display.fullscreenWanted;
    const gpu::Result result = GR_D3D_Device->CreateSwapChain(desc, &g_SwapChain);
    if (display.fullscreenWanted) {
        display.fullscreenAchieved = result != gpu::result::Occluded;
        if (result == gpu::result::Occluded) Console_Debug().Output("%s", kOccludedText);
    } else {
        display.fullscreenAchieved = false;
    }
    GR_D3D_CHECK(result, "pDXGIFactory->CreateSwapChain");
    return g_SwapChain != nullptr;
}

// False when the device was found removed (a rebuild has then taken over).
bool ResizeSwapChain(DisplayState& display, int32_t width, int32_t height) {
    Console_Debug().Output("Resizing swap chain...\n");
    display.resizing = true;
    UnbindTargets();
    display.backBufferView.reset();
    display.backBuffer.reset();
    g_SwapChain->ResizeBuffers(2, uint32_t(width), uint32_t(height), gpu::Format::B8G8R8A8_UNorm, 0);
    if (display.fullscreenWanted) {
        const gpu::Result result = g_SwapChain->SetFullscreenState(true);
        display.fullscreenAchieved = result != gpu::result::ModeChangeInProgress;
        if (!display.fullscreenAchieved) Console_Debug().Output("%s", kOccludedText);
    } else {
        g_SwapChain->SetFullscreenState(false);
        display.fullscreenAchieved = false;
    }
    const gpu::Result result =
        g_SwapChain->ResizeBuffers(2, uint32_t(width), uint32_t(height), gpu::Format::B8G8R8A8_UNorm, 0);
    display.resizing = false;
    if (result == gpu::result::DeviceRemoved) {
        GR_D3D_ResetDevice();
        return false;
    }
    GR_D3D_CHECK(result, "g_SwapChain->ResizeBuffers");
    return true;
}

void BindBackBuffer(DisplayState& display) {
    GR_D3D_CHECK(g_SwapChain->GetBuffer(0, &display.backBuffer), "g_SwapChain->GetBuffer");
    if (!display.backBuffer) return;
    GR_D3D_CHECK(GR_D3D_Device->CreateRenderTargetView(display.backBuffer, &display.backBufferView),
                 "GR_D3D_Device->CreateRenderTargetView");
    display.swapWidth = int32_t(display.backBuffer->GetDesc().width);
    display.swapHeight = int32_t(display.backBuffer->GetDesc().height);
    const gpu::Viewport viewport{0, 0, float(display.swapWidth), float(display.swapHeight), 0, 1};
    GR_D3D_Context->RSSetViewports(1, &viewport);
    GR_D3D_Context->OMSetRenderTargets(1, &display.backBufferView, nullptr);
    if (display.backBufferView) {
        const float black[4] = {0, 0, 0, 1};
        GR_D3D_Context->ClearRenderTargetView(display.backBufferView, black);
    }
    Window_State().pendingClientWidth = -1;
    Window_State().pendingClientHeight = -1;
}

// Device objects of every graphics module, released before a rebuild or at shutdown.
void FreeDeviceObjects() {
    GR_D3D_FreeSpecialTextures();
    GR_D3D_FreeVertexObjects();
    GR_D3D_FreeDeviceShaders();
    VertexBuffer_ReleaseFrozen();
    GR_D3D_FreeAllDeviceParts();
    StateManagerM::ReleaseAll();
}

void CreateDeviceObjects() {
    GR_D3D_CreateSpecialTextures();
    GR_D3D_CreateBuiltinShaders();
    GR_D3D_RecreateDeviceShaders();
    StateManagerM::MarkStale(~0u);
}

}  // namespace

DisplayState& GR_D3D_Display() {
    static DisplayState display;
    return display;
}

void GR_D3D_CreateDevice() {
    DisplayState& display = GR_D3D_Display();
    display.deviceLost = false;
    gpu::Result result = gpu::result::Fail;
    gpu::DriverType used = gpu::DriverType::Hardware;
    for (gpu::DriverType driver : display.driverTypes) {
        gpu::FeatureLevel level = gpu::FeatureLevel::Level_11_0;
        result = gpu::Device_Create(driver, kFeatureLevels, kFeatureLevelCount, &GR_D3D_Device, &GR_D3D_Context, &level);
        // A runtime that does not know 11_1 refuses the whole list; ask again from 11_0 down.
        if (result == gpu::result::InvalidArg) {
            result = gpu::Device_Create(driver, kFeatureLevels + 1, kFeatureLevelCount - 1, &GR_D3D_Device,
                                        &GR_D3D_Context, &level);
        }
        if (gpu::Result_Succeeded(result) && GR_D3D_Device) {
            display.featureLevel = level;
            used = driver;
            break;
        }
        GR_D3D_Device.reset();
        GR_D3D_Context.reset();
    }
    GR_D3D_CheckResult(result, "", __FILE__, __LINE__);
    if (!GR_D3D_Device) return;
    switch (used) {
        case gpu::DriverType::Hardware: Console_Debug().Output("DirectX11: Using hardware device\n"); break;
        case gpu::DriverType::Software: Console_Debug().Output("DirectX11: Using warp device\n"); break;
        default: Console_Debug().Output("DirectX11: Using null device\n"); break;
    }
}

bool GR_D3D_InitDevice(OsWindow* window, int32_t width, int32_t height, uint32_t flags) {
    DisplayState& display = GR_D3D_Display();
    display.window = window;
    display.flags = flags;
    if ((flags & kDisplayFlagFullscreen) != 0) {
        display.fullscreenStartWidth = width;
        display.fullscreenStartHeight = height;
        display.fullscreenWanted = display.fullscreenAchieved = true;
        Window_State().fullscreen = true;
        OsRect screen;
        if (Os_GetDisplayBounds(0, screen)) {
            width = screen.Width();
            height = screen.Height();
        }
    } else {
        display.fullscreenWanted = display.fullscreenAchieved = false;
    }
    display.windowWidth = display.screenWidth = width;
    display.windowHeight = display.screenHeight = height;
    display.multisampleLevel = 0;
    display.vsync = (flags & kDisplayFlagVSync) != 0;
    GR_D3D_CreateDevice();
    if (!GR_D3D_Device) return true;  // the engine runs on without drawing
    GR_D3D_CreateSwapChain(window, width, height, flags);
    Window_State().deviceFullscreen = display.fullscreenAchieved;
    display.maxTextureSize = LargestTextureSide(display.featureLevel);
    CreateDeviceObjects();
    ReadMultisampleSupport(display);
    return true;
}

void GR_D3D_CreateSwapChain(OsWindow* window, int32_t width, int32_t height, uint32_t flags) {
    DisplayState& display = GR_D3D_Display();
    if (!GR_D3D_Device) return;
    display.window = window;
    display.flags = flags;
    display.swapWidth = width;
    display.swapHeight = height;
    if (g_SwapChain) {
        if (!ResizeSwapChain(display, width, height)) return;
    } else if (!MakeSwapChain(display, width, height)) {
        return;
    }
    BindBackBuffer(display);
    GR_D3D_SetViewport(0, 0, display.swapWidth, display.swapHeight);
}

void GR_D3D_CheckResult(gpu::Result result, const char* call, const char* file, int line) {
    DisplayState& display = GR_D3D_Display();
    if (gpu::Result_Succeeded(result) || display.deviceLost) return;
    char text[1024];
    int length = std::snprintf(text, sizeof text, "Win32 function failed: HRESULT: 0x%x\n\nCall: %s at line %d in file %s",
                               uint32_t(result), call != nullptr ? call : "", line, FileTail(file));
    if (result == gpu::result::DeviceRemoved) {
        display.deviceLost = true;
        const gpu::Result reason = GR_D3D_Device ? GR_D3D_Device->GetDeviceRemovedReason() : result;
        if (length > 0 && size_t(length) < sizeof text) {
            std::snprintf(text + length, sizeof text - size_t(length), "\nDevice lost - reason: 0x%x\n", uint32_t(reason));
        }
        if (reason == gpu::result::DeviceRemoved) {
            Console_Debug().Output("%s", text);
            return;
        }
    }
    Win32_MessageBoxUtf8(text);
}

// Pending vertices belong to a lost frame and are dropped; every device object is released and
// made again on a new device. Game textures are made again when next bound.
void GR_D3D_ResetDevice() {
    DisplayState& display = GR_D3D_Display();
    GR_Batch_Discard();
    g_SwapChain.reset();
    display.backBufferView.reset();
    display.backBuffer.reset();
    if (GR_D3D_Context) {
        UnbindTargets();
        GR_D3D_Context->Flush();
    }
    GR_D3D_Context.reset();
    GR_D3D_Device.reset();
    FreeDeviceObjects();
    GR_D3D_CreateDevice();
    if (!GR_D3D_Device) return;
    GR_D3D_CreateSwapChain(display.window, display.swapWidth, display.swapHeight, display.flags);
    Window_State().deviceFullscreen = display.fullscreenAchieved;
    CreateDeviceObjects();
}

void GR_D3D_Shutdown() {
    DisplayState& display = GR_D3D_Display();
    GR_D3D_FreeSpecialTextures();
    GR_D3D_FreeVertexObjects();
    StateManagerM::ReleaseAll();
    DebugOverlay_Shutdown();
    g_SwapChain.reset();
    display.backBufferView.reset();
    display.backBuffer.reset();
    if (GR_D3D_Context && GR_D3D_Device) {
        UnbindTargets();
        GR_D3D_Context->Flush();
        GR_D3D_FreeAllDeviceParts();
    }
    GR_D3D_ForgetDevice();
    // The game window is destroyed after the graphics stop: a display call made after this must
    // find no window rather than the destroyed one.
    display.window = nullptr;
}

void GR_D3D_ForgetDevice() {
    GR_Batch_Discard();
    GR_D3D_Context.reset();
    GR_D3D_Device.reset();
    FreeDeviceObjects();
    GR_Scene_Forget();
    GR_D3D_ForgetRenderTargets();
}

void GR_D3D_ResetDebugOverlay() { DebugOverlay_Reset(); }

int32_t Display_GetWidth() { return GR_D3D_Display().displayWidth; }

int32_t Display_GetHeight() { return GR_D3D_Display().displayHeight; }

int32_t GR_D3D_GetWindowWidth() { return GR_D3D_Display().windowWidth; }

int32_t GR_D3D_GetWindowHeight() { return GR_D3D_Display().windowHeight; }

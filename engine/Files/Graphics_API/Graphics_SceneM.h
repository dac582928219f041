// Small device-level operations shared by the frame, surface and display code: the frame's scene,
// the viewport with its scissor rectangle, copying a rectangle between textures by drawing,
// reading pixels back from the screen texture, and the display settings taken at the next
// display reset.
#pragma once

#include <cstdint>

struct DeviceTexture;

// Opens the frame's scene: every stage gets the white texture and the screen texture becomes
// render target 0. Nothing while a scene is open or without a device.
void GR_BeginScene();
// Flushes the batch and ends its frame; nothing while no scene is open.
void GR_EndScene();
bool GR_SceneIsOpen();
// The device is gone: no scene stays open.
void GR_Scene_Forget();
uint32_t GR_ScenesBegun();

// Sets the device viewport and the scissor rectangle to the same rectangle, and remembers it.
void GR_D3D_SetViewport(int32_t x, int32_t y, int32_t width, int32_t height);
struct ViewportRect {
    int32_t x, y, width, height;
};
const ViewportRect& GR_D3D_GetViewport();

// Draws the rectangle (sx, sy, width, height) of source at (dx, dy) in destination; the
// matrices and the viewport are as before afterwards.
void GR_D3D_CopyTextureRect(DeviceTexture* destination, int32_t dx, int32_t dy, DeviceTexture* source, int32_t sx,
                            int32_t sy, int32_t width, int32_t height);
// Pixels of the screen texture (see GR_D3D_ReadTexturePixels); the caller frees the block.
uint32_t* GR_ReadScreenPixels(int32_t x, int32_t y, int32_t width, int32_t height);

// Requested at display_reset, taken at the next display reset.
void Display_SetAntialias(int32_t level);
void Display_SetVSync(bool vsync);
int32_t Display_GetRequestedAntialias();  // -1 when nothing was requested
bool Display_GetRequestedVSync();
// The display reset takes the requested settings (those asked for since the last reset).
void Display_TakeRequestedSettings();

// shaders_are_supported.
inline bool GR_ShadersSupported() { return true; }

// In windowed mode, resizes the window to the requested client size (keeping its top-left
// corner) and draws at that size.
void Display_ApplyWindowSize();

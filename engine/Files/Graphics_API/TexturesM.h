// Device textures: every texture of the engine is a DeviceTexture, a size, a format and a CPU
// source of pixels, with its device objects made on demand. This module also binds textures to
// the eight stages, keeps the stack of render-target levels, reads pixels back, and owns the two
// special textures: the white texture (bound wherever a stage holds nothing) and the screen
// texture (the off-screen target every frame is drawn into).
//
// Textures are made from 32-bit pixels, from an encoded image (a "RAW " block or PNG bytes, kept
// by reference and decoded when the device texture is first made) or as render targets.
#pragma once

#include <cstdint>
#include <memory>

#include "layers/gpu/Gpu.h"

// Format codes.
constexpr int32_t kTextureFormatRGBA = 6;   // R8G8B8A8, the normal 32-bit format
constexpr int32_t kTextureFormatR16F = 9;
constexpr int32_t kTextureFormatR32F = 10;
constexpr int32_t kTextureFormatRGB565 = 11;

// Creation flags of GR_D3D_CreateTexture.
constexpr uint32_t kCreateRenderTarget = 0x2;
constexpr uint32_t kCreateDepthBuffer = 0x4;
constexpr uint32_t kCreateMipmaps = 0x20;
constexpr uint32_t kCreateScreen = 0x40;

// Record flags.
constexpr uint32_t kTextureFullSize = 0x2;
constexpr uint32_t kTextureMipsAllowed = 0x10;
constexpr uint32_t kTextureUnpacked = 0x80;
constexpr uint32_t kTextureScreen = 0x100;
constexpr uint32_t kTextureWantsDepth = 0x200;
constexpr uint32_t kTextureSourceBroken = 0x4000;  // its encoded source failed to decode once

// Device-part flags.
constexpr uint32_t kDevicePartNeedsResolve = 0x1;
constexpr uint32_t kDevicePartMultisampled = 0x2;
constexpr uint32_t kDevicePartFourBytes = 0x4;
constexpr uint32_t kDevicePartMipmapped = 0x8;

struct DeviceTexturePart {
    gpu::TextureDesc desc;
    std::shared_ptr<gpu::ITexture2D> texture;
    std::shared_ptr<gpu::IShaderResourceView> view;
    std::shared_ptr<gpu::ITexture2D> multisampled;
    std::shared_ptr<gpu::IRenderTargetView> targetView;
    std::shared_ptr<gpu::ITexture2D> depthTexture;
    std::shared_ptr<gpu::IDepthStencilView> depthView;
    uint32_t flags = 0;
};

struct DeviceTexture {
    int32_t format = kTextureFormatRGBA;
    int32_t width = 0;
    int32_t height = 0;
    int32_t mipLimit = 0;
    int32_t textureId = -1;
    uint32_t flags = 0;
    DeviceTexturePart* device = nullptr;
    DeviceTexture* next = nullptr;
    uint32_t* pixels = nullptr;  // width x height 32-bit pixels (+16 bytes), owned; null for targets
    // The encoded source: the game-data file's or the built-in image block's bytes, referenced;
    // any other bytes are copied when the record is made and the copy is owned.
    const uint8_t* source = nullptr;
    uint32_t sourceSize = 0;
    bool sourceOwned = false;
};

// What the creation from pixels reports back.
struct TextureInfo {
    int32_t width = 0;
    int32_t height = 0;
    int32_t bitsPerPixel = 0;
    int32_t format = 0;
};

// Width or height 0 gives an empty record. Without kCreateRenderTarget the size is rounded up to
// powers of two (at most the largest texture side) and a CPU block is allocated.
DeviceTexture* GR_D3D_CreateTexture(int32_t width, int32_t height, int32_t mipLimit, uint32_t creationFlags,
                                    int32_t format);
// A power-of-two texture holding the pixels (rows from the top, bytes R, G, B, A), the image's
// right column and bottom row repeated into the padding.
DeviceTexture* GR_D3D_CreateTextureFromPixels(const uint32_t* pixels, int32_t width, int32_t height, TextureInfo* info);
void GR_D3D_UploadPixels(DeviceTexture* texture, const uint32_t* pixels, int32_t width, int32_t height);
// A record for an encoded image: "RAW " (16-byte header: magic, width, height, kind; kind 1 is
// 16-bit B5G6R5, format 11, else format 6) or PNG (its size read from its header; format 6).
// Without fullSize the record gets kTextureFullSize (decoded without halving). Null for anything
// else, a damaged header or a side above the largest texture side. format is not used. The
// caller keeps its bytes: only the game-data file's and the built-in block's are referenced.
DeviceTexture* GR_D3D_CreateTextureFromData(const uint8_t* data, uint32_t length, TextureInfo* info, int32_t format,
                                            bool fullSize);
// Makes the device texture now, with the mip mode of stage 0.
void GR_D3D_PrefetchTexture(DeviceTexture* texture);
// Re-sends a rectangle of the CPU block; false without one.
bool GR_D3D_UpdateTextureRect(DeviceTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height);
// Writes a rectangle of 32-bit pixels (rows width x 4 bytes apart) into the device texture,
// clipped to it.
void GR_D3D_WriteTexturePixels(const uint32_t* pixels, DeviceTexture* texture, int32_t x, int32_t y, int32_t width,
                               int32_t height);
// mipMode: -1 default, 0 none, 1 mipmaps, 2 mipmaps when the texture allows them.
bool SetupD3DTexture(DeviceTexture* texture, int32_t mipMode);
void GR_D3D_EnsureTexture(DeviceTexture* texture, bool resolve, int32_t mipMode);
// Releases the device part (it is made again on next use); the record stays.
void GR_D3D_FreeTexture(DeviceTexture* texture);
// Frees record and device part; a surface that is still a render target raises a runtime error.
void GR_D3D_DeleteTexture(DeviceTexture* texture);
// Releases the device part of every texture (device rebuild, shutdown).
void GR_D3D_FreeAllDeviceParts();

// Binds a texture to a stage (0-7); null binds the white texture.
void GR_D3D_SetTexture(int32_t stage, DeviceTexture* texture);
DeviceTexture* GR_D3D_GetStageTexture(int32_t stage);
// Every stage back to the white texture (the start of each frame).
void GR_D3D_ResetStages();
// Texture binds since the frame began (the scene start resets it).
uint32_t& GR_D3D_TextureBindCount();

// Render-target levels 0-8, each with four colour slots and a depth slot.
constexpr int32_t kRenderTargetLevels = 9;
constexpr int32_t kRenderTargetSlots = 4;
struct RenderTargetLevel {
    DeviceTexture* colour[kRenderTargetSlots];
    DeviceTexture* depth;
};
bool GR_D3D_PushRenderTarget();
void GR_D3D_PopRenderTarget();
bool GR_D3D_SetRenderTarget(int32_t slot, DeviceTexture* texture);
void GR_D3D_ApplyRenderTargets();
const RenderTargetLevel& GR_D3D_CurrentRenderTargets();
// Back to level 0 with every slot empty (the device is gone).
void GR_D3D_ForgetRenderTargets();
int32_t GR_D3D_RenderTargetDepth();

void GR_D3D_CreateSpecialTextures();
void GR_D3D_RecreateScreenTexture();
void GR_D3D_FreeSpecialTextures();
DeviceTexture* GR_D3D_WhiteTexture();
DeviceTexture* GR_D3D_ScreenTexture();

// A new block of width x height 32-bit pixels (rows from the top, bytes R, G, B, A) read from the
// texture, zero where the rectangle leaves it; null when nothing is readable. Free it with
// MemoryManager_Free.
uint32_t* GR_D3D_ReadTexturePixels(DeviceTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height);
uint32_t* GR_ReadTexturePixels(DeviceTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height);

int32_t GR_D3D_MaxTextureSize();

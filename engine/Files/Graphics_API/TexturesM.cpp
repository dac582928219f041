#include "Files/Graphics_API/TexturesM.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "Files/Code/Code_Error.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Graphics_API/Image_Codecs.h"
#include "Files/Graphics_API/StateManagerM.h"
#include "Files/Graphics/Graphics_BuiltinImage.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Support/Support_Console.h"
#include "Platform/MemoryManager.h"
#include "Win32/Win32_MessageBox.h"

namespace {

constexpr int32_t kLargestDeviceSide = 0x4000;

DeviceTexture* g_textures = nullptr;  // every record, newest first
DeviceTexture* g_white = nullptr;
DeviceTexture* g_screen = nullptr;
DeviceTexture* g_stages[kTextureStageCount] = {};
RenderTargetLevel g_targets[kRenderTargetLevels] = {};
int32_t g_targetLevel = 0;
uint32_t g_bindCount = 0;

gpu::Format TextureDeviceFormat(int32_t code) {
    switch (code) {
        case 1: case 2: return gpu::Format::BC1_UNorm;
        case 3: case 4: return gpu::Format::BC2_UNorm;
        case 5: return gpu::Format::BC3_UNorm;
        case kTextureFormatRGBA: return gpu::Format::R8G8B8A8_UNorm;
        case kTextureFormatR16F: return gpu::Format::R16_Float;
        case kTextureFormatR32F: return gpu::Format::R32_Float;
        case kTextureFormatRGB565: return gpu::Format::B5G6R5_UNorm;
        default: return gpu::Format::Unknown;
    }
}

uint32_t TextureBytesPerTexel(gpu::Format format) {
    switch (format) {
        case gpu::Format::R8G8B8A8_UNorm:
        case gpu::Format::R32_Float: return 4;
        case gpu::Format::R16_Float:
        case gpu::Format::B5G6R5_UNorm: return 2;
        default: return 0;
    }
}

int32_t PowerOfTwoAtLeast(int32_t value) {
    int32_t power = 1;
    while (power < value && power < (1 << 30)) power <<= 1;
    return power;
}

int32_t MipLevelsFor(int32_t width, int32_t height, int32_t mipLimit) {
    int32_t levels = 1;
    for (int32_t side = std::max(width, height); side > 1; side >>= 1) ++levels;
    if (mipLimit > 0) levels = std::min(levels, mipLimit + 1);
    return levels;
}

// One mip level from the one above: each channel the average of the texels it covers, the
// remainder dropped; a side of 1 averages pairs along the other side.
void HalveLevel(const uint8_t* source, int32_t width, int32_t height, uint8_t* destination, int32_t newWidth,
                int32_t newHeight) {
    if (width > 1 && height > 1) {
        for (int32_t y = 0; y < newHeight; ++y) {
            for (int32_t x = 0; x < newWidth; ++x) {
                const uint8_t* a = source + (size_t(2 * y) * width + 2 * x) * 4;
                const uint8_t* b = a + 4;
                const uint8_t* c = a + size_t(width) * 4;
                const uint8_t* d = c + 4;
                uint8_t* out = destination + (size_t(y) * newWidth + x) * 4;
                for (int channel = 0; channel < 4; ++channel) {
                    out[channel] = uint8_t((a[channel] + b[channel] + c[channel] + d[channel]) / 4);
                }
            }
        }
        return;
    }
    for (int32_t i = 0; i < newWidth * newHeight; ++i) {
        const uint8_t* a = source + size_t(2 * i) * 4;
        uint8_t* out = destination + size_t(i) * 4;
        for (int channel = 0; channel < 4; ++channel) out[channel] = uint8_t((a[channel] + a[4 + channel]) / 2);
    }
}

void SendGeneratedMips(const uint32_t* pixels, int32_t width, int32_t height, DeviceTexturePart* part) {
    uint8_t* scratch[2] = {static_cast<uint8_t*>(QK_ALLOC(uint32_t(width) * uint32_t(height) * 4)),
                           static_cast<uint8_t*>(QK_ALLOC(uint32_t(width) * uint32_t(height) * 4))};
    const uint8_t* source = reinterpret_cast<const uint8_t*>(pixels);
    for (uint32_t level = 1; level < part->desc.mipLevels && (width > 1 || height > 1); ++level) {
        const int32_t newWidth = std::max(width / 2, 1), newHeight = std::max(height / 2, 1);
        uint8_t* destination = scratch[level & 1];
        HalveLevel(source, width, height, destination, newWidth, newHeight);
        GR_D3D_Context->UpdateSubresource(part->texture, level, nullptr, destination, uint32_t(newWidth) * 4);
        source = destination;
        width = newWidth;
        height = newHeight;
    }
    QK_FREE(scratch[0]);
    QK_FREE(scratch[1]);
    part->flags |= kDevicePartMipmapped;
}

void ReleasePart(DeviceTexture* texture) {
    if (texture->device == nullptr) return;
    delete texture->device;
    texture->device = nullptr;
    if ((texture->flags & kTextureUnpacked) != 0) {
        texture->flags &= ~kTextureUnpacked;
        Texture_ReportFlushed(texture);
    }
}

constexpr uint32_t kTextureRawHeaderBytes = 16;
constexpr uint8_t kTexturePngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool TextureSource_IsRaw(const uint8_t* data, uint32_t length) {
    return data != nullptr && length >= kTextureRawHeaderBytes && std::memcmp(data, "RAW ", 4) == 0;
}

bool TextureSource_IsPng(const uint8_t* data, uint32_t length) {
    return data != nullptr && length >= sizeof kTexturePngSignature &&
           std::memcmp(data, kTexturePngSignature, sizeof kTexturePngSignature) == 0;
}

uint32_t TextureSource_RawWord(const uint8_t* data, uint32_t at) {
    uint32_t value;
    std::memcpy(&value, data + at, 4);
    return value;
}

// The size of a "RAW " block's pixels when its header is sound and they fit in the block.
bool TextureSource_RawHeader(const uint8_t* data, uint32_t length, int32_t* width, int32_t* height, int32_t* format) {
    const uint32_t w = TextureSource_RawWord(data, 4), h = TextureSource_RawWord(data, 8);
    if (!Image_SizeAcceptable(w, h)) return false;
    const bool sixteenBit = TextureSource_RawWord(data, 12) == 1;
    const uint64_t bytes = uint64_t(w) * h * (sixteenBit ? 2 : 4);
    if (bytes > length - kTextureRawHeaderBytes) return false;
    *width = int32_t(w);
    *height = int32_t(h);
    *format = sixteenBit ? kTextureFormatRGB565 : kTextureFormatRGBA;
    return true;
}

// The pixels a device texture is made from: the CPU block, the pixels of a "RAW " source, or a
// decoded PNG source (halved by the texture scale unless the record keeps full size).
struct TextureSourcePixels {
    const void* pixels = nullptr;
    int32_t width = 0;
    int32_t height = 0;
    uint8_t* decoded = nullptr;  // owned when the source had to be decoded
};

bool TextureSource_Resolve(const DeviceTexture* texture, TextureSourcePixels& out) {
    out.width = texture->width;
    out.height = texture->height;
    if (texture->pixels != nullptr || texture->source == nullptr) {
        out.pixels = texture->pixels;
        return true;
    }
    if (TextureSource_IsRaw(texture->source, texture->sourceSize)) {
        int32_t format = 0;
        if (!TextureSource_RawHeader(texture->source, texture->sourceSize, &out.width, &out.height, &format)) return false;
        out.pixels = texture->source + kTextureRawHeaderBytes;
        return true;
    }
    const bool halve = (texture->flags & kTextureFullSize) == 0;
    const uint8_t* pixels = PNG_DecodeFromMemory(texture->source, texture->sourceSize, &out.width, &out.height, halve);
    if (pixels == nullptr) return false;
    const uint32_t bytes = uint32_t(out.width) * uint32_t(out.height) * 4;
    out.decoded = static_cast<uint8_t*>(QK_ALLOC(bytes));
    std::memcpy(out.decoded, pixels, bytes);
    ReadPNG_FreeCache();
    out.pixels = out.decoded;
    return true;
}

// Bytes of the game-data file and of the built-in block live as long as the textures made from
// them; any other bytes are copied, so that no caller has to keep them or hand them over.
void TextureSource_Keep(DeviceTexture* texture, const uint8_t* data, uint32_t length) {
    texture->sourceSize = length;
    if (GameData_Contains(data) || BuiltinImage_Contains(data)) {
        texture->source = data;
        return;
    }
    auto* copy = static_cast<uint8_t*>(QK_ALLOC(length));
    std::memcpy(copy, data, length);
    texture->source = copy;
    texture->sourceOwned = true;
}

void TextureSource_Free(DeviceTexture* texture) {
    if (texture->sourceOwned) QK_FREE(const_cast<uint8_t*>(texture->source));
    texture->source = nullptr;
    texture->sourceSize = 0;
    texture->sourceOwned = false;
}

// Clips a rectangle to the texture as the pixel readers and writers do: the start moves inside,
// the size shrinks. False when nothing of it lies on the texture.
struct TextureClippedRect {
    int32_t x, y, width, height;  // on the texture
    int32_t fromX, fromY;         // where that starts in the caller's rectangle
};

bool TextureRect_Clip(const DeviceTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height, TextureClippedRect& out) {
    out.fromX = x < 0 ? -x : 0;
    out.fromY = y < 0 ? -y : 0;
    out.x = x < 0 ? 0 : x;
    out.y = y < 0 ? 0 : y;
    out.width = std::min(width - out.fromX, texture->width - out.x);
    out.height = std::min(height - out.fromY, texture->height - out.y);
    return out.width > 0 && out.height > 0;
}

void BindStageView(int32_t stage, const std::shared_ptr<gpu::IShaderResourceView>& view) {
    GR_D3D_Context->PSSetShaderResources(uint32_t(stage), 1, &view);
    ++g_bindCount;
}

std::shared_ptr<gpu::IShaderResourceView> WhiteView() {
    return (g_white != nullptr && g_white->device != nullptr) ? g_white->device->view : nullptr;
}

void UnbindFromStages(DeviceTexture* texture) {
    for (int32_t stage = 0; stage < kTextureStageCount; ++stage) {
        if (g_stages[stage] != texture) continue;
        g_stages[stage] = nullptr;
        if (GR_D3D_Context) BindStageView(stage, WhiteView());
    }
}

// Removes the texture from every render-target slot; true when the current level held it.
bool RemoveFromTargets(DeviceTexture* texture) {
    bool current = false;
    for (int32_t level = 0; level < kRenderTargetLevels; ++level) {
        RenderTargetLevel& slots = g_targets[level];
        for (DeviceTexture*& colour : slots.colour) {
            if (colour == texture) {
                colour = nullptr;
                current = current || level == g_targetLevel;
            }
        }
        if (slots.depth == texture) {
            slots.depth = nullptr;
            current = current || level == g_targetLevel;
        }
    }
    return current;
}

bool IsColourTargetUpToCurrentLevel(const DeviceTexture* texture) {
    for (int32_t level = 0; level <= g_targetLevel; ++level) {
        for (const DeviceTexture* colour : g_targets[level].colour) {
            if (colour == texture) return true;
        }
    }
    return false;
}

bool CreateTargetViews(DeviceTexture* texture, DeviceTexturePart* part) {
    const std::shared_ptr<gpu::ITexture2D>& colour = part->multisampled ? part->multisampled : part->texture;
    GR_D3D_CHECK(GR_D3D_Device->CreateRenderTargetView(colour, &part->targetView), "GR_D3D_Device->CreateRenderTargetView");
    if ((texture->flags & kTextureWantsDepth) == 0) return true;
    gpu::TextureDesc depth = part->desc;
    depth.mipLevels = 1;
    depth.format = gpu::Format::D24_UNorm_S8_UInt;
    depth.bindFlags = gpu::bind::DepthStencil;
    depth.sampleCount = part->multisampled ? part->multisampled->GetDesc().sampleCount : 1;
    GR_D3D_CHECK(GR_D3D_Device->CreateTexture2D(depth, nullptr, &part->depthTexture), "GR_D3D_Device->CreateTexture2D");
    if (part->depthTexture) {
        GR_D3D_CHECK(GR_D3D_Device->CreateDepthStencilView(part->depthTexture, &part->depthView),
                     "GR_D3D_Device->CreateDepthStencilView");
    }
    return true;
}

// With a requested multisample level the device supports for this format, render targets draw
// into a multisampled texture that is resolved into the texture before it is sampled.
void CreateMultisampled(DeviceTexturePart* part) {
    const int32_t samples = GR_D3D_Display().multisampleLevel;
    if (samples < 1) return;
    uint32_t quality = 0;
    GR_D3D_Device->CheckMultisampleQualityLevels(part->desc.format, uint32_t(samples), &quality);
    if (quality == 0) return;
    gpu::TextureDesc desc = part->desc;
    desc.sampleCount = uint32_t(samples);
    desc.sampleQuality = 0;
    desc.bindFlags = gpu::bind::RenderTarget;
    GR_D3D_CHECK(GR_D3D_Device->CreateTexture2D(desc, nullptr, &part->multisampled), "GR_D3D_Device->CreateTexture2D");
    if (part->multisampled) part->flags |= kDevicePartMultisampled;
}

bool WantsMips(const DeviceTexture* texture, const DeviceTexturePart* part, int32_t mipMode) {
    if ((part->flags & kDevicePartFourBytes) == 0) return false;
    return mipMode == 1 || (mipMode == 2 && (texture->flags & kTextureMipsAllowed) != 0);
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// Records.

DeviceTexture* GR_D3D_CreateTexture(int32_t width, int32_t height, int32_t mipLimit, uint32_t creationFlags,
                                    int32_t format) {
    auto* texture = new DeviceTexture;
    texture->format = format;
    texture->mipLimit = mipLimit;
    texture->next = g_textures;
    g_textures = texture;
    if (width <= 0 || height <= 0) return texture;
    if ((creationFlags & kCreateMipmaps) != 0) texture->flags |= kTextureMipsAllowed;
    if ((creationFlags & kCreateScreen) != 0) texture->flags |= kTextureScreen;
    if ((creationFlags & kCreateRenderTarget) != 0) {
        texture->width = width;
        texture->height = height;
        texture->mipLimit = 0;
        if ((creationFlags & kCreateDepthBuffer) != 0) texture->flags |= kTextureWantsDepth;
        return texture;
    }
    const int32_t largest = GR_D3D_MaxTextureSize();
    texture->width = std::min(PowerOfTwoAtLeast(width), largest);
    texture->height = std::min(PowerOfTwoAtLeast(height), largest);
    texture->pixels = static_cast<uint32_t*>(QK_ALLOC_ZERO(uint32_t(texture->width) * uint32_t(texture->height) * 4 + 16));
    return texture;
}

DeviceTexture* GR_D3D_CreateTextureFromPixels(const uint32_t* pixels, int32_t width, int32_t height, TextureInfo* info) {
    DeviceTexture* texture = GR_D3D_CreateTexture(width, height, 0, 0, kTextureFormatRGBA);
    GR_D3D_UploadPixels(texture, pixels, width, height);
    if (info != nullptr) *info = TextureInfo{texture->width, texture->height, 32, kTextureFormatRGBA};
    return texture;
}

DeviceTexture* GR_D3D_CreateTextureFromData(const uint8_t* data, uint32_t length, TextureInfo* info, int32_t format,
                                            bool fullSize) {
    (void)format;
    int32_t width = 0, height = 0, code = kTextureFormatRGBA;
    if (TextureSource_IsRaw(data, length)) {
        if (!TextureSource_RawHeader(data, length, &width, &height, &code)) return nullptr;
    } else if (TextureSource_IsPng(data, length)) {
        if (!PNG_GetSize(data, length, &width, &height)) {
            Console_Debug().Output("an error occured\n");
            return nullptr;
        }
    } else {
        return nullptr;
    }
    DeviceTexture* texture = GR_D3D_CreateTexture(0, 0, 0, 0, code);
    texture->width = width;
    texture->height = height;
    TextureSource_Keep(texture, data, length);
    if (!fullSize) texture->flags |= kTextureFullSize;
    if (info != nullptr) *info = TextureInfo{width, height, code == kTextureFormatRGB565 ? 16 : 32, code};
    return texture;
}

// The image's last column and row are repeated into the padding, so that bilinear filtering at
// its right and bottom edges does not sample garbage.
void GR_D3D_UploadPixels(DeviceTexture* texture, const uint32_t* pixels, int32_t width, int32_t height) {
    if (texture == nullptr || pixels == nullptr || texture->pixels == nullptr) return;
    if (texture->format != kTextureFormatRGB565) {
        const int32_t rows = std::min(height, texture->height), columns = std::min(width, texture->width);
        uint32_t* block = texture->pixels;
        const int32_t pitch = texture->width;
        for (int32_t row = 0; row < rows; ++row) {
            std::memcpy(block + size_t(row) * pitch, pixels + size_t(row) * width, size_t(columns) * 4);
            if (columns < pitch && columns > 0) block[size_t(row) * pitch + columns] = block[size_t(row) * pitch + columns - 1];
        }
        if (rows < texture->height && rows > 0) {
            std::memcpy(block + size_t(rows) * pitch, block + size_t(rows - 1) * pitch, size_t(columns) * 4);
            if (columns < pitch && columns > 0) {
                block[size_t(rows) * pitch + columns] = block[size_t(rows - 1) * pitch + columns - 1];
            }
        }
    }
    if (texture->device != nullptr && GR_D3D_Context) {
        GR_D3D_Context->UpdateSubresource(texture->device->texture, 0, nullptr, texture->pixels, uint32_t(texture->width) * 4);
        if (texture->device->desc.mipLevels > 1) {
            SendGeneratedMips(texture->pixels, texture->width, texture->height, texture->device);
        }
    }
}

namespace {

bool SetupD3DTextureFrom(DeviceTexture* texture, int32_t mipMode, const TextureSourcePixels& source) {
    if (source.width > kLargestDeviceSide || source.height > kLargestDeviceSide) {
        char text[256];
        std::snprintf(text, sizeof text,
                      "Attempting to create a texture of size %d x %d in SetupD3DTexture, this is bigger than the "
                      "maximum allowable dimension (%d)\n",
                      source.width, source.height, kLargestDeviceSide);
        Win32_MessageBoxUtf8(text);
        return false;
    }
    const gpu::Format format = TextureDeviceFormat(texture->format);
    if (format == gpu::Format::Unknown) {
        GR_D3D_CHECK(gpu::result::InvalidArg, "GR_D3D_Device->CreateTexture2D");
        return false;
    }
    // A remake (another mip state) keeps the unpacked mark: nothing was flushed.
    delete texture->device;
    texture->device = nullptr;
    auto* part = new DeviceTexturePart;
    const bool hasPixels = source.pixels != nullptr;
    part->desc.width = uint32_t(source.width);
    part->desc.height = uint32_t(source.height);
    part->desc.format = format;
    part->desc.bindFlags = gpu::bind::ShaderResource;
    if (hasPixels && TextureBytesPerTexel(format) == 4) part->flags |= kDevicePartFourBytes;
    part->desc.mipLevels = WantsMips(texture, part, mipMode) ? uint32_t(MipLevelsFor(source.width, source.height, texture->mipLimit)) : 1;
    if (!hasPixels) {
        CreateMultisampled(part);
        if (!part->multisampled) part->desc.bindFlags |= gpu::bind::RenderTarget;
    }
    GR_D3D_CHECK(GR_D3D_Device->CreateTexture2D(part->desc, nullptr, &part->texture), "GR_D3D_Device->CreateTexture2D");
    if (!part->texture) {
        delete part;
        return false;
    }
    texture->device = part;
    if (hasPixels) {
        GR_D3D_Context->UpdateSubresource(part->texture, 0, nullptr, source.pixels,
                                          uint32_t(source.width) * TextureBytesPerTexel(format));
        if (part->desc.mipLevels > 1) {
            SendGeneratedMips(static_cast<const uint32_t*>(source.pixels), source.width, source.height, part);
        }
    }
    GR_D3D_CHECK(GR_D3D_Device->CreateShaderResourceView(part->texture, &part->view), "GR_D3D_Device->CreateShaderResourceView");
    if (!hasPixels) CreateTargetViews(texture, part);
    if ((texture->flags & kTextureUnpacked) == 0) {
        texture->flags |= kTextureUnpacked;
        Texture_ReportUnpacked(texture);
    }
    return true;
}

}  // namespace

bool SetupD3DTexture(DeviceTexture* texture, int32_t mipMode) {
    if (!GR_D3D_Device || texture == nullptr || texture->width <= 0 || texture->height <= 0) return false;
    // A source that failed to decode is not decoded again on every bind: the texture draws white.
    if ((texture->flags & kTextureSourceBroken) != 0) return false;
    TextureSourcePixels source;
    if (!TextureSource_Resolve(texture, source)) {
        texture->flags |= kTextureSourceBroken;
        return false;
    }
    const bool made = SetupD3DTextureFrom(texture, mipMode, source);
    QK_FREE(source.decoded);
    return made;
}

void GR_D3D_EnsureTexture(DeviceTexture* texture, bool resolve, int32_t mipMode) {
    if (texture == nullptr || !GR_D3D_Device) return;
    DeviceTexturePart* part = texture->device;
    bool remake = part == nullptr;
    if (part != nullptr) {
        const bool mipmapped = (part->flags & kDevicePartMipmapped) != 0;
        const bool eligible = (part->flags & kDevicePartFourBytes) != 0;
        const bool allowed = (texture->flags & kTextureMipsAllowed) != 0;
        if (mipMode == 1) remake = eligible && !mipmapped;
        if (mipMode == 2) remake = (mipmapped && !allowed) || (allowed && eligible && !mipmapped);
        if (mipMode == 0) remake = mipmapped;
    }
    if (remake) SetupD3DTexture(texture, mipMode);
    part = texture->device;
    if (resolve && part != nullptr && (part->flags & kDevicePartNeedsResolve) != 0) {
        GR_D3D_Context->ResolveSubresource(part->texture, part->multisampled);
        part->flags &= ~kDevicePartNeedsResolve;
    }
}

void GR_D3D_FreeTexture(DeviceTexture* texture) {
    if (texture == nullptr) return;
    GR_Batch_DropTexture(texture);
    const bool current = RemoveFromTargets(texture);
    UnbindFromStages(texture);
    ReleasePart(texture);
    if (current && GR_D3D_Context) GR_D3D_ApplyRenderTargets();
}

void GR_D3D_DeleteTexture(DeviceTexture* texture) {
    if (texture == nullptr) return;
    GR_Batch_DropTexture(texture);
    if (texture != g_screen && IsColourTargetUpToCurrentLevel(texture)) {
        Code_Error("Cannot free this surface - call surface_reset_target before calling surface_free\n");
        return;
    }
    const bool current = RemoveFromTargets(texture);
    UnbindFromStages(texture);
    ReleasePart(texture);
    if (current && GR_D3D_Context) GR_D3D_ApplyRenderTargets();
    QK_FREE(texture->pixels);
    TextureSource_Free(texture);
    DeviceTexture** link = &g_textures;
    while (*link != nullptr && *link != texture) link = &(*link)->next;
    if (*link == texture) *link = texture->next;
    if (texture == g_white) g_white = nullptr;
    if (texture == g_screen) g_screen = nullptr;
    delete texture;
}

void GR_D3D_PrefetchTexture(DeviceTexture* texture) {
    GR_D3D_EnsureTexture(texture, true, RenderState::GetAppliedSamplerState(0, SS_MIPENABLE));
}

bool GR_D3D_UpdateTextureRect(DeviceTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height) {
    if (texture == nullptr || texture->pixels == nullptr) return false;
    if (texture->device == nullptr || !GR_D3D_Context) return true;
    TextureClippedRect clip;
    if (!TextureRect_Clip(texture, x, y, width, height, clip)) return true;
    auto* scratch = static_cast<uint32_t*>(QK_ALLOC(uint32_t(clip.width) * uint32_t(clip.height) * 4));
    for (int32_t row = 0; row < clip.height; ++row) {
        std::memcpy(scratch + size_t(row) * clip.width, texture->pixels + size_t(clip.y + row) * texture->width + clip.x,
                    size_t(clip.width) * 4);
    }
    const gpu::Box box{uint32_t(clip.x), uint32_t(clip.y), 0, uint32_t(clip.x + clip.width), uint32_t(clip.y + clip.height), 1};
    GR_D3D_Context->UpdateSubresource(texture->device->texture, 0, &box, scratch, uint32_t(clip.width) * 4);
    QK_FREE(scratch);
    return true;
}

void GR_D3D_WriteTexturePixels(const uint32_t* pixels, DeviceTexture* texture, int32_t x, int32_t y, int32_t width,
                               int32_t height) {
    GR_Batch_Flush();
    if (!GR_D3D_Device || pixels == nullptr || texture == nullptr || width <= 0 || height <= 0) return;
    TextureClippedRect clip;
    if (!TextureRect_Clip(texture, x, y, width, height, clip)) return;
    GR_D3D_EnsureTexture(texture, true, -1);
    if (texture->device == nullptr) return;
    if (clip.width == width && clip.height == height) {
        const gpu::Box box{uint32_t(x), uint32_t(y), 0, uint32_t(x + width), uint32_t(y + height), 1};
        GR_D3D_Context->UpdateSubresource(texture->device->texture, 0, &box, pixels, uint32_t(width) * 4);
        return;
    }
    for (int32_t row = 0; row < clip.height; ++row) {
        const gpu::Box box{uint32_t(clip.x), uint32_t(clip.y + row), 0, uint32_t(clip.x + clip.width),
                           uint32_t(clip.y + row + 1), 1};
        GR_D3D_Context->UpdateSubresource(texture->device->texture, 0, &box,
                                          pixels + size_t(clip.fromY + row) * width + clip.fromX, uint32_t(width) * 4);
    }
}

void GR_D3D_FreeAllDeviceParts() {
    for (DeviceTexture*& stage : g_stages) stage = nullptr;
    for (DeviceTexture* texture = g_textures; texture != nullptr; texture = texture->next) ReleasePart(texture);
}

// ------------------------------------------------------------------------------------------------
// Stages.

void GR_D3D_SetTexture(int32_t stage, DeviceTexture* texture) {
    if (stage < 0 || stage >= kTextureStageCount) return;
    if (g_stages[stage] == texture) return;
    if (g_targetLevel > 0 && texture != nullptr) {
        const RenderTargetLevel& level = g_targets[g_targetLevel];
        if (texture == level.depth) {
            Console_Debug().Output("Trying to set texture that is also bound as depth buffer - bailing...\n");
            return;
        }
        for (const DeviceTexture* colour : level.colour) {
            if (colour == texture) {
                Console_Debug().Output("Trying to set texture that is also bound as surface - bailing...\n");
                return;
            }
        }
    }
    if (!GR_D3D_Device) return;
    if (g_stages[stage] == nullptr && texture != nullptr) StateManagerM::MarkStale(kStaleSamplerStage0 << stage);
    g_stages[stage] = texture;
    if (texture == nullptr) {
        BindStageView(stage, WhiteView());
        return;
    }
    GR_D3D_EnsureTexture(texture, true, RenderState::GetAppliedSamplerState(stage, SS_MIPENABLE));
    if (texture->device == nullptr) {
        g_stages[stage] = nullptr;
        BindStageView(stage, WhiteView());
        return;
    }
    BindStageView(stage, texture->device->view);
}

DeviceTexture* GR_D3D_GetStageTexture(int32_t stage) {
    return (stage >= 0 && stage < kTextureStageCount) ? g_stages[stage] : nullptr;
}

void GR_D3D_ResetStages() {
    for (DeviceTexture*& stage : g_stages) stage = nullptr;
    if (!GR_D3D_Context) return;
    std::shared_ptr<gpu::IShaderResourceView> views[kTextureStageCount];
    for (auto& view : views) view = WhiteView();
    GR_D3D_Context->PSSetShaderResources(0, kTextureStageCount, views);
    g_bindCount += kTextureStageCount;
}

uint32_t& GR_D3D_TextureBindCount() { return g_bindCount; }

// ------------------------------------------------------------------------------------------------
// Render targets.

bool GR_D3D_PushRenderTarget() {
    if (g_targetLevel >= kRenderTargetLevels - 1) return false;
    g_targets[g_targetLevel + 1] = g_targets[g_targetLevel];
    ++g_targetLevel;
    return true;
}

void GR_D3D_PopRenderTarget() {
    GR_Batch_Flush();
    if (g_targetLevel > 0) --g_targetLevel;
    GR_D3D_ApplyRenderTargets();
}

bool GR_D3D_SetRenderTarget(int32_t slot, DeviceTexture* texture) {
    if (slot < 0 || slot >= kRenderTargetSlots) return false;
    GR_Batch_Flush();
    RenderTargetLevel& level = g_targets[g_targetLevel];
    level.colour[slot] = texture;
    if (slot == 0) level.depth = texture;
    GR_D3D_ApplyRenderTargets();
    return true;
}

void GR_D3D_ApplyRenderTargets() {
    if (!GR_D3D_Context) return;
    const RenderTargetLevel& level = g_targets[g_targetLevel];
    std::shared_ptr<gpu::IRenderTargetView> views[kRenderTargetSlots];
    bool anyView = false;
    for (int32_t slot = 0; slot < kRenderTargetSlots; ++slot) {
        DeviceTexture* texture = level.colour[slot];
        if (texture == nullptr) continue;
        if (texture->device == nullptr) SetupD3DTexture(texture, 0);
        if (texture->device == nullptr) continue;
        if ((texture->device->flags & kDevicePartMultisampled) != 0) texture->device->flags |= kDevicePartNeedsResolve;
        views[slot] = texture->device->targetView;
        anyView = anyView || views[slot] != nullptr;
        UnbindFromStages(texture);
    }
    std::shared_ptr<gpu::IDepthStencilView> depthView;
    if (level.depth != nullptr) {
        if (level.depth->device == nullptr) SetupD3DTexture(level.depth, 0);
        if (level.depth->device != nullptr) depthView = level.depth->device->depthView;
    }
    if (!anyView && !depthView) {
        views[0] = GR_D3D_Display().backBufferView;
    }
    GR_D3D_Context->OMSetRenderTargets(kRenderTargetSlots, views, depthView);
}

const RenderTargetLevel& GR_D3D_CurrentRenderTargets() { return g_targets[g_targetLevel]; }

int32_t GR_D3D_RenderTargetDepth() { return g_targetLevel; }

void GR_D3D_ForgetRenderTargets() {
    for (RenderTargetLevel& level : g_targets) level = RenderTargetLevel{};
    g_targetLevel = 0;
}

// ------------------------------------------------------------------------------------------------
// The white and screen textures.

void GR_D3D_CreateSpecialTextures() {
    if (g_white == nullptr) {
        g_white = GR_D3D_CreateTexture(16, 16, 0, 0, kTextureFormatRGBA);
        std::memset(g_white->pixels, 0xFF, 16 * 16 * 4);
        SetupD3DTexture(g_white, 0);
    }
    if (g_screen == nullptr) {
        const DisplayState& display = GR_D3D_Display();
        g_screen = GR_D3D_CreateTexture(std::max(display.windowWidth, 1), std::max(display.windowHeight, 1), 0,
                                        kCreateRenderTarget | kCreateScreen, kTextureFormatRGBA);
        SetupD3DTexture(g_screen, 0);
    }
}

void GR_D3D_RecreateScreenTexture() {
    if (g_screen != nullptr) GR_D3D_DeleteTexture(g_screen);
    g_screen = nullptr;
    GR_D3D_CreateSpecialTextures();
}

void GR_D3D_FreeSpecialTextures() {
    if (g_white != nullptr) GR_D3D_DeleteTexture(g_white);
    if (g_screen != nullptr) GR_D3D_DeleteTexture(g_screen);
    g_white = nullptr;
    g_screen = nullptr;
}

DeviceTexture* GR_D3D_WhiteTexture() { return g_white; }

DeviceTexture* GR_D3D_ScreenTexture() { return g_screen; }

// ------------------------------------------------------------------------------------------------
// Reading pixels.

uint32_t* GR_D3D_ReadTexturePixels(DeviceTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height) {
    GR_Batch_Flush();
    if (!GR_D3D_Device || texture == nullptr || width <= 0 || height <= 0) return nullptr;
    TextureClippedRect clip;
    if (!TextureRect_Clip(texture, x, y, width, height, clip)) return nullptr;
    const int32_t destinationX = clip.fromX, destinationY = clip.fromY;
    const int32_t readableWidth = clip.width, readableHeight = clip.height;
    x = clip.x;
    y = clip.y;
    GR_D3D_EnsureTexture(texture, true, -1);
    if (texture->device == nullptr) return nullptr;

    gpu::TextureDesc desc;
    desc.width = uint32_t(width);
    desc.height = uint32_t(height);
    desc.format = gpu::Format::R8G8B8A8_UNorm;
    desc.usage = gpu::Usage::Staging;
    desc.bindFlags = 0;
    desc.cpuAccessFlags = gpu::cpu_access::Read;
    std::shared_ptr<gpu::ITexture2D> staging;
    GR_D3D_CHECK(GR_D3D_Device->CreateTexture2D(desc, nullptr, &staging), "GR_D3D_Device->CreateTexture2D");
    if (!staging) return nullptr;
    const gpu::Box box{uint32_t(x), uint32_t(y), 0, uint32_t(x + readableWidth), uint32_t(y + readableHeight), 1};
    GR_D3D_Context->CopySubresourceRegion(staging, 0, 0, 0, texture->device->texture, 0, &box);
    gpu::MappedSubresource mapped;
    const gpu::Result result = GR_D3D_Context->Map(staging, 0, gpu::MapType::Read, &mapped);
    GR_D3D_CHECK(result, "GR_D3D_Context->Map");
    if (gpu::Result_Failed(result)) return nullptr;
    auto* pixels = static_cast<uint32_t*>(QK_ALLOC_ZERO(uint32_t(width) * uint32_t(height) * 4));
    for (int32_t row = 0; row < readableHeight; ++row) {
        std::memcpy(pixels + size_t(destinationY + row) * width + destinationX,
                    static_cast<const uint8_t*>(mapped.data) + size_t(row) * mapped.rowPitch, size_t(readableWidth) * 4);
    }
    GR_D3D_Context->Unmap(staging, 0);
    return pixels;
}

uint32_t* GR_ReadTexturePixels(DeviceTexture* texture, int32_t x, int32_t y, int32_t width, int32_t height) {
    return GR_D3D_ReadTexturePixels(texture, x, y, width, height);
}

int32_t GR_D3D_MaxTextureSize() { return GR_D3D_Device ? GR_D3D_Display().maxTextureSize : 2048; }

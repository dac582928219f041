// GIF over giflib: the first image of a file read whole from memory, as 32-bit pixels (bytes
// R, G, B, A) of the logical screen's size.
#include <cstring>

#include <gif_lib.h>

#include "Files/Graphics_API/Image_Codecs.h"
#include "Platform/MemoryManager.h"

namespace {

struct GifDecodeInput {
    const uint8_t* data;
    uint32_t size;
    uint32_t position;
};

int GifDecode_Read(GifFileType* gif, GifByteType* out, int count) {
    auto* input = static_cast<GifDecodeInput*>(gif->UserData);
    if (count <= 0) return 0;
    const uint32_t left = input->size - input->position;
    const uint32_t taken = uint32_t(count) < left ? uint32_t(count) : left;
    std::memcpy(out, input->data + input->position, taken);
    input->position += taken;
    return int(taken);
}

// The first image of a file as giflib reads it record by record, so that its size is checked
// before anything is allocated for it.
struct GifFirstImage {
    GifImageDesc desc;
    const ColorMapObject* map;  // the image's local map, else the global one; may be null
    GifPixelType* raster;       // desc.Width x desc.Height indices, owned
    int transparent;            // -1 for none
};

// A graphic control extension of 4 bytes whose first byte has bit 0 set names the transparent
// index in its fourth byte.
bool GifDecode_ReadExtension(GifFileType* gif, int* transparent) {
    int code = 0;
    GifByteType* block = nullptr;
    if (DGifGetExtension(gif, &code, &block) != GIF_OK) return false;
    if (code == GRAPHICS_EXT_FUNC_CODE && block != nullptr && block[0] == 4 && (block[1] & 1) != 0) {
        *transparent = block[4];
    }
    while (block != nullptr) {
        if (DGifGetExtensionNext(gif, &block) != GIF_OK) return false;
    }
    return true;
}

bool GifDecode_ReadRaster(GifFileType* gif, GifFirstImage& image) {
    const int32_t width = image.desc.Width, height = image.desc.Height;
    image.raster = static_cast<GifPixelType*>(QK_ALLOC(uint32_t(width) * uint32_t(height)));
    if (!image.desc.Interlace) {
        for (int32_t y = 0; y < height; ++y) {
            if (DGifGetLine(gif, image.raster + size_t(y) * width, width) != GIF_OK) return false;
        }
        return true;
    }
    static const int kPassStart[4] = {0, 4, 2, 1}, kPassStep[4] = {8, 8, 4, 2};
    for (int pass = 0; pass < 4; ++pass) {
        for (int32_t y = kPassStart[pass]; y < height; y += kPassStep[pass]) {
            if (DGifGetLine(gif, image.raster + size_t(y) * width, width) != GIF_OK) return false;
        }
    }
    return true;
}

bool GifDecode_ReadFirstImage(GifFileType* gif, GifFirstImage& image) {
    int transparent = -1;
    for (;;) {
        GifRecordType type;
        if (DGifGetRecordType(gif, &type) != GIF_OK) return false;
        if (type == TERMINATE_RECORD_TYPE) return false;
        if (type == EXTENSION_RECORD_TYPE) {
            if (!GifDecode_ReadExtension(gif, &transparent)) return false;
            continue;
        }
        if (type != IMAGE_DESC_RECORD_TYPE) continue;
        if (DGifGetImageDesc(gif) != GIF_OK) return false;
        image.desc = gif->Image;
        if (!Image_SizeAcceptable(image.desc.Width, image.desc.Height)) return false;
        image.map = gif->Image.ColorMap != nullptr ? gif->Image.ColorMap : gif->SColorMap;
        image.transparent = transparent;
        return GifDecode_ReadRaster(gif, image);
    }
}

void GifDecode_Place(const GifFirstImage& image, int32_t screenWidth, int32_t screenHeight, uint8_t* pixels) {
    const ColorMapObject* map = image.map;
    for (int32_t y = 0; y < image.desc.Height; ++y) {
        const int32_t screenY = image.desc.Top + y;
        if (screenY < 0 || screenY >= screenHeight) continue;
        for (int32_t x = 0; x < image.desc.Width; ++x) {
            const int32_t screenX = image.desc.Left + x;
            if (screenX < 0 || screenX >= screenWidth) continue;
            const int index = image.raster[size_t(y) * size_t(image.desc.Width) + size_t(x)];
            if (index >= map->ColorCount) continue;
            uint8_t* out = pixels + (size_t(screenY) * screenWidth + screenX) * 4;
            out[0] = map->Colors[index].Red;
            out[1] = map->Colors[index].Green;
            out[2] = map->Colors[index].Blue;
            out[3] = index == image.transparent ? 0 : 0xFF;
        }
    }
}

}  // namespace

// The first image placed on the logical screen: indices past the colour map and parts outside
// the screen are left transparent. Without any colour map the screen stays zero.
uint8_t* Image_DecodeGIF(const uint8_t* data, uint32_t size, int32_t* width, int32_t* height) {
    if (data == nullptr || size == 0) return nullptr;
    GifDecodeInput input{data, size, 0};
    int error = 0;
    GifFileType* gif = DGifOpen(&input, GifDecode_Read, &error);
    if (gif == nullptr) return nullptr;
    GifFirstImage image{};
    uint8_t* pixels = nullptr;
    const int32_t screenWidth = gif->SWidth, screenHeight = gif->SHeight;
    if (Image_SizeAcceptable(screenWidth, screenHeight) && GifDecode_ReadFirstImage(gif, image)) {
        pixels = static_cast<uint8_t*>(QK_ALLOC_ZERO(uint32_t(screenWidth) * uint32_t(screenHeight) * 4));
        if (image.map != nullptr) GifDecode_Place(image, screenWidth, screenHeight, pixels);
        if (width != nullptr) *width = screenWidth;
        if (height != nullptr) *height = screenHeight;
    }
    QK_FREE(image.raster);
    DGifCloseFile(gif, &error);
    return pixels;
}

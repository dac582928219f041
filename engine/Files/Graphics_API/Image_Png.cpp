// PNG over libpng. libpng reports errors by longjmp: the frames that call setjmp hold no C++
// object with a destructor, and everything read after a jump lives in the decoder state.
#include <png.h>

#include <cstring>
#include <string>

#include "Files/Graphics_API/Image_Codecs.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Support/Support_Console.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr size_t kPngSignatureSize = 8;

struct PngDecoderState {
    bool error;
    const uint8_t* input;
    uint32_t size;
    uint32_t position;
    int32_t width;
    int32_t height;
    png_structp png;
    png_infop info;
    png_infop endInfo;
    uint8_t* pixels;
    uint32_t pixelsCapacity;
    png_bytep* rows;
};

PngDecoderState* g_pngState = nullptr;
int32_t g_textureGlobalScale = 1;

void PngDecode_ReadFromMemory(png_structp png, png_bytep out, png_size_t count) {
    auto* state = static_cast<PngDecoderState*>(png_get_io_ptr(png));
    if (count > state->size - state->position) png_error(png, "the image data end early");
    std::memcpy(out, state->input + state->position, count);
    state->position += uint32_t(count);
}

// Errors end the decode through the decoder's jump buffer; warnings are not printed.
void PngCodec_Error(png_structp png, png_const_charp) { png_longjmp(png, 1); }
void PngCodec_Warning(png_structp, png_const_charp) {}

void PngDecode_FreeStructures(PngDecoderState* state) {
    if (state->png != nullptr) png_destroy_read_struct(&state->png, &state->info, &state->endInfo);
    state->png = nullptr;
    state->info = nullptr;
    state->endInfo = nullptr;
}

// Expansion to 8-bit RGBA: palettes to RGB (their transparency to alpha), grey to RGB, low-bit
// grey to 8 bits, 16-bit channels to 8, interlaced passes merged, an opaque alpha byte added
// where the image has none.
void PngDecode_SetTransforms(png_structp png, png_infop info) {
    const int colourType = png_get_color_type(png, info);
    const int bitDepth = png_get_bit_depth(png, info);
    const bool transparency = png_get_valid(png, info, PNG_INFO_tRNS) != 0;
    if (bitDepth == 16) png_set_strip_16(png);
    if (colourType == PNG_COLOR_TYPE_PALETTE) png_set_palette_to_rgb(png);
    if (colourType == PNG_COLOR_TYPE_GRAY && bitDepth < 8) png_set_expand_gray_1_2_4_to_8(png);
    if (transparency) png_set_tRNS_to_alpha(png);
    if (colourType == PNG_COLOR_TYPE_GRAY || colourType == PNG_COLOR_TYPE_GRAY_ALPHA) png_set_gray_to_rgb(png);
    if ((colourType & PNG_COLOR_MASK_ALPHA) == 0 && !transparency) png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
}

// Signature, structures, header and transformations. No C++ objects live in this frame.
bool PngDecode_ReadHeader(PngDecoderState* state) {
    if (state->size < kPngSignatureSize || png_sig_cmp(state->input, 0, kPngSignatureSize) != 0) {
        Console_Debug().Output("Not a PNG\n");
        return false;
    }
    state->png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, PngCodec_Error, PngCodec_Warning);
    if (state->png == nullptr) return false;
    state->info = png_create_info_struct(state->png);
    state->endInfo = png_create_info_struct(state->png);
    if (state->info == nullptr || state->endInfo == nullptr) return false;
    if (setjmp(png_jmpbuf(state->png))) {
        Console_Debug().Output("ReadPNG :: a PNG error occured\n");
        state->error = true;
        return false;
    }
    png_set_read_fn(state->png, state, PngDecode_ReadFromMemory);
    state->position = kPngSignatureSize;
    png_set_sig_bytes(state->png, int(kPngSignatureSize));
    // Larger images are refused while the header is read, before anything is allocated.
    png_set_user_limits(state->png, kImageLargestSide, kImageLargestSide);
    png_read_info(state->png, state->info);
    PngDecode_SetTransforms(state->png, state->info);
    png_read_update_info(state->png, state->info);
    state->width = int32_t(png_get_image_width(state->png, state->info));
    state->height = int32_t(png_get_image_height(state->png, state->info));
    if (png_get_rowbytes(state->png, state->info) != size_t(state->width) * 4) {
        png_error(state->png, "the transformed rows are not 8-bit RGBA");
    }
    return Image_SizeAcceptable(state->width, state->height);
}

bool PngDecode_ReadImage(PngDecoderState* state) {
    const uint32_t rowBytes = uint32_t(state->width) * 4;
    const uint32_t bytes = rowBytes * uint32_t(state->height);
    if (state->pixels == nullptr || state->pixelsCapacity < bytes) {
        QK_FREE(state->pixels);
        state->pixels = static_cast<uint8_t*>(QK_ALLOC(bytes));
        state->pixelsCapacity = bytes;
    }
    QK_FREE(state->rows);
    state->rows = static_cast<png_bytep*>(QK_ALLOC(sizeof(png_bytep) * uint32_t(state->height)));
    for (int32_t row = 0; row < state->height; ++row) state->rows[row] = state->pixels + size_t(row) * rowBytes;
    if (setjmp(png_jmpbuf(state->png))) {
        Console_Debug().Output("ReadPNG :: a PNG error occured\n");
        state->error = true;
        return false;
    }
    png_read_image(state->png, state->rows);
    return true;
}

PngDecoderState* PngDecode_NewState(const uint8_t* data, uint32_t size) {
    auto* state = static_cast<PngDecoderState*>(QK_ALLOC_ZERO(sizeof(PngDecoderState)));
    state->input = data;
    state->size = data != nullptr ? size : 0;
    state->width = -1;
    state->height = -1;
    return state;
}

void PngDecode_Fail(int32_t* width, int32_t* height) {
    ReadPNG_FreeCache();
    if (width != nullptr) *width = -1;
    if (height != nullptr) *height = -1;
}

// ------------------------------------------------------------------------------------------------
// Writing.

struct PngEncodeOutput {
    uint8_t* data;
    uint32_t size;
    uint32_t capacity;
    bool overflow;
};

void PngEncode_Append(png_structp png, png_bytep bytes, png_size_t count) {
    auto* out = static_cast<PngEncodeOutput*>(png_get_io_ptr(png));
    if (count > UINT32_MAX - out->size) {
        out->overflow = true;
        png_error(png, "the encoded image is too large");
    }
    const uint32_t needed = out->size + uint32_t(count);
    if (needed > out->capacity) {
        uint32_t capacity = out->capacity < 4096 ? 4096 : out->capacity;
        while (capacity < needed) capacity = capacity > UINT32_MAX / 2 ? UINT32_MAX : capacity * 2;
        out->data = static_cast<uint8_t*>(QK_REALLOC(out->data, capacity));
        out->capacity = capacity;
    }
    std::memcpy(out->data + out->size, bytes, count);
    out->size = needed;
}

void PngEncode_Flush(png_structp) {}

// The stage a write failed in, for its message.
enum PngWriteStage { kPngWriteInit, kPngWriteHeader, kPngWriteBytes, kPngWriteEnd, kPngWriteDone };

const char* PngEncode_StageMessage(int stage) {
    switch (stage) {
        case kPngWriteInit: return "[write_png_file] Error during init_io\n";
        case kPngWriteHeader: return "[write_png_file] Error during writing header\n";
        case kPngWriteBytes: return "[write_png_file] Error during writing bytes";
        default: return "[write_png_file] Error during end of write";
    }
}

// No C++ objects live in this frame; the stage reached is kept in *stage across a jump.
bool PngEncode_Run(png_structp png, png_infop info, const uint8_t* pixels, int32_t width, int32_t height,
                   png_bytep* rows, PngEncodeOutput* out, volatile int* stage) {
    *stage = kPngWriteInit;
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, PngEncode_Append, PngEncode_Flush);
    *stage = kPngWriteHeader;
    png_set_IHDR(png, info, uint32_t(width), uint32_t(height), 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(png, info);
    *stage = kPngWriteBytes;
    for (int32_t row = 0; row < height; ++row) {
        rows[row] = const_cast<png_bytep>(pixels + size_t(row) * size_t(width) * 4);
    }
    png_write_image(png, rows);
    *stage = kPngWriteEnd;
    png_write_end(png, nullptr);
    *stage = kPngWriteDone;
    return true;
}

}  // namespace

bool Image_SizeAcceptable(int64_t width, int64_t height) {
    return width >= 1 && height >= 1 && width <= kImageLargestSide && height <= kImageLargestSide;
}

void Image_SetTextureGlobalScale(int32_t scale) { g_textureGlobalScale = scale < 1 ? 1 : scale; }

int32_t Image_GetTextureGlobalScale() { return g_textureGlobalScale; }

void Image_Halve(int32_t newWidth, int32_t newHeight, uint8_t* buffer, int32_t width, int32_t height) {
    (void)height;
    const size_t pitch = size_t(width) * 4;
    for (int32_t y = 0; y < newHeight; ++y) {
        for (int32_t x = 0; x < newWidth; ++x) {
            const uint8_t* a = buffer + size_t(2 * y) * pitch + size_t(2 * x) * 4;
            const uint8_t* c = a + pitch;
            uint8_t* out = buffer + (size_t(y) * newWidth + x) * 4;
            for (int channel = 0; channel < 4; ++channel) {
                out[channel] = uint8_t((a[channel] + a[4 + channel] + c[channel] + c[4 + channel]) >> 2);
            }
        }
    }
}

uint8_t* PNG_DecodeFromMemory(const uint8_t* data, uint32_t size, int32_t* width, int32_t* height, bool allowHalving) {
    // Whatever an earlier caller left behind belongs to other data: decode this input.
    ReadPNG_FreeCache();
    g_pngState = PngDecode_NewState(data, size);
    if (!PngDecode_ReadHeader(g_pngState) || !PngDecode_ReadImage(g_pngState)) {
        PngDecode_Fail(width, height);
        return nullptr;
    }
    int32_t w = g_pngState->width, h = g_pngState->height;
    if (allowHalving) {
        for (int32_t scale = g_textureGlobalScale; scale >= 2 && w >= 2 && h >= 2; scale /= 2) {
            Image_Halve(w / 2, h / 2, g_pngState->pixels, w, h);
            w /= 2;
            h /= 2;
        }
    }
    g_pngState->width = w;
    g_pngState->height = h;
    if (width != nullptr) *width = w;
    if (height != nullptr) *height = h;
    return g_pngState->pixels;
}

bool PNG_GetSize(const uint8_t* data, uint32_t size, int32_t* width, int32_t* height) {
    ReadPNG_FreeCache();
    g_pngState = PngDecode_NewState(data, size);
    const bool read = PngDecode_ReadHeader(g_pngState);
    if (width != nullptr) *width = read ? g_pngState->width : -1;
    if (height != nullptr) *height = read ? g_pngState->height : -1;
    ReadPNG_FreeCache();
    return read;
}

void ReadPNG_FreeCache() {
    if (g_pngState == nullptr) return;
    PngDecode_FreeStructures(g_pngState);
    QK_FREE(g_pngState->pixels);
    QK_FREE(g_pngState->rows);
    QK_FREE(g_pngState);
    g_pngState = nullptr;
}

const char* PNG_LibraryVersion() { return png_get_libpng_ver(nullptr); }

bool PNG_EncodeToMemory(const uint8_t* pixels, int32_t width, int32_t height, uint8_t** out, uint32_t* outSize) {
    *out = nullptr;
    *outSize = 0;
    if (pixels == nullptr || !Image_SizeAcceptable(width, height)) return false;
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, PngCodec_Error, PngCodec_Warning);
    if (png == nullptr) {
        Console_Debug().Output("[write_png_file] png_create_write_struct failed\n");
        return false;
    }
    png_infop info = png_create_info_struct(png);
    if (info == nullptr) {
        Console_Debug().Output("[write_png_file] png_create_info_struct failed\n");
        png_destroy_write_struct(&png, nullptr);
        return false;
    }
    auto* rows = static_cast<png_bytep*>(QK_ALLOC(sizeof(png_bytep) * uint32_t(height)));
    PngEncodeOutput output = {nullptr, 0, 0, false};
    volatile int stage = kPngWriteInit;
    const bool done = PngEncode_Run(png, info, pixels, width, height, rows, &output, &stage);
    if (!done) Console_Debug().Output("%s", PngEncode_StageMessage(stage));
    QK_FREE(rows);
    png_destroy_write_struct(&png, &info);
    if (!done) {
        QK_FREE(output.data);
        return false;
    }
    *out = output.data;
    *outSize = output.size;
    return true;
}

bool write_png_file(const char* name, const uint8_t* pixels, int32_t width, int32_t height) {
    std::string path;
    if (name == nullptr || Path_ResolveSave(name, path) != 0 || path.empty()) return false;
    File_EnsureParentDirectory(path);
    uint8_t* encoded = nullptr;
    uint32_t encodedSize = 0;
    if (!PNG_EncodeToMemory(pixels, width, height, &encoded, &encodedSize)) return false;
    // Written to a temporary file renamed over the old one: a failed write keeps the old file.
    const bool written = File_WriteAll(path.c_str(), encoded, encodedSize);
    QK_FREE(encoded);
    return written;
}

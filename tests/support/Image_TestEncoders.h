// Encoders for codec tests: PNG files of any colour type, bit depth and interlacing, JPEG files
// of 1, 3 or 4 components, and GIF files with local or global colour maps. The library frames
// that call setjmp hold no C++ objects with destructors.
#pragma once

#include <csetjmp>
#include <cstdio>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <vector>

#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>

namespace image_test {

struct EncodedBytes {
    uint8_t* data;
    size_t size;
};

inline void EncodedBytes_Append(EncodedBytes* out, const void* bytes, size_t count) {
    out->data = static_cast<uint8_t*>(std::realloc(out->data, out->size + count));
    std::memcpy(out->data + out->size, bytes, count);
    out->size += count;
}

inline std::vector<uint8_t> EncodedBytes_Take(EncodedBytes* out) {
    std::vector<uint8_t> bytes(out->data, out->data + out->size);
    std::free(out->data);
    return bytes;
}

// ---- PNG ----

struct PngTestImage {
    int width, height, colourType, bitDepth;
    bool interlaced;
    const uint8_t* rows;  // packed rows, rowBytes apart
    size_t rowBytes;
    const png_color* palette;
    int paletteCount;
    const uint8_t* transparency;  // palette alpha values
    int transparencyCount;
};

inline void PngTest_Write(png_structp png, png_bytep bytes, png_size_t count) {
    EncodedBytes_Append(static_cast<EncodedBytes*>(png_get_io_ptr(png)), bytes, count);
}
inline void PngTest_Flush(png_structp) {}

inline bool PngTest_Run(const PngTestImage* image, EncodedBytes* out) {
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    png_infop info = png_create_info_struct(png);
    if (setjmp(png_jmpbuf(png))) {
        png_destroy_write_struct(&png, &info);
        return false;
    }
    png_set_write_fn(png, out, PngTest_Write, PngTest_Flush);
    png_set_IHDR(png, info, image->width, image->height, image->bitDepth, image->colourType,
                 image->interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    if (image->palette != nullptr) png_set_PLTE(png, info, image->palette, image->paletteCount);
    if (image->transparency != nullptr) {
        png_set_tRNS(png, info, image->transparency, image->transparencyCount, nullptr);
    }
    png_write_info(png, info);
    if (image->bitDepth == 16) png_set_swap(png);  // rows hold little-endian 16-bit samples
    const int passes = png_set_interlace_handling(png);
    for (int pass = 0; pass < passes; ++pass) {
        for (int y = 0; y < image->height; ++y) png_write_row(png, image->rows + size_t(y) * image->rowBytes);
    }
    png_write_end(png, nullptr);
    png_destroy_write_struct(&png, &info);
    return true;
}

inline std::vector<uint8_t> EncodePng(const PngTestImage& image) {
    EncodedBytes out{nullptr, 0};
    if (!PngTest_Run(&image, &out)) {
        std::free(out.data);
        return {};
    }
    return EncodedBytes_Take(&out);
}

// An 8-bit RGBA PNG of the 32-bit pixels (bytes R, G, B, A).
inline std::vector<uint8_t> EncodeRgbaPng(const std::vector<uint32_t>& pixels, int width, int height) {
    PngTestImage image{width, height, PNG_COLOR_TYPE_RGBA, 8, false,
                       reinterpret_cast<const uint8_t*>(pixels.data()), size_t(width) * 4, nullptr, 0, nullptr, 0};
    return EncodePng(image);
}

// ---- JPEG ----

struct JpegTestErrors {
    jpeg_error_mgr manager;
    jmp_buf jump;
};

inline void JpegTest_ErrorExit(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegTestErrors*>(info->err)->jump, 1); }

inline bool JpegTest_Run(const uint8_t* samples, int width, int height, int components, J_COLOR_SPACE space,
                         unsigned char** out, unsigned long* outSize) {
    jpeg_compress_struct info;
    JpegTestErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = JpegTest_ErrorExit;
    if (setjmp(errors.jump)) {
        jpeg_destroy_compress(&info);
        return false;
    }
    jpeg_create_compress(&info);
    jpeg_mem_dest(&info, out, outSize);
    info.image_width = JDIMENSION(width);
    info.image_height = JDIMENSION(height);
    info.input_components = components;
    info.in_color_space = space;
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, 100, TRUE);
    jpeg_start_compress(&info, TRUE);
    while (info.next_scanline < info.image_height) {
        JSAMPROW row = const_cast<JSAMPROW>(samples + size_t(info.next_scanline) * size_t(width) * size_t(components));
        jpeg_write_scanlines(&info, &row, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    return true;
}

// samples: width x height x components bytes (grey, RGB or CMYK).
inline std::vector<uint8_t> EncodeJpeg(const std::vector<uint8_t>& samples, int width, int height, int components) {
    unsigned char* data = nullptr;
    unsigned long size = 0;
    const J_COLOR_SPACE space = components == 1 ? JCS_GRAYSCALE : components == 3 ? JCS_RGB : JCS_CMYK;
    std::vector<uint8_t> bytes;
    if (JpegTest_Run(samples.data(), width, height, components, space, &data, &size)) bytes.assign(data, data + size);
    std::free(data);
    return bytes;
}

// ---- GIF ----

inline int GifTest_Write(GifFileType* gif, const GifByteType* bytes, int count) {
    EncodedBytes_Append(static_cast<EncodedBytes*>(gif->UserData), bytes, size_t(count));
    return count;
}

struct GifTestImage {
    int screenWidth, screenHeight;
    const GifColorType* globalColours;  // null: no global map
    int globalCount;                    // a power of two
    int left, top, width, height;
    const GifColorType* localColours;  // null: no local map
    int localCount;
    const uint8_t* indices;  // width x height
    int transparent;         // -1: no graphic control extension
};

inline std::vector<uint8_t> EncodeGif(const GifTestImage& image) {
    EncodedBytes out{nullptr, 0};
    int error = 0;
    GifFileType* gif = EGifOpen(&out, GifTest_Write, &error);
    ColorMapObject* global = image.globalColours ? GifMakeMapObject(image.globalCount, image.globalColours) : nullptr;
    ColorMapObject* local = image.localColours ? GifMakeMapObject(image.localCount, image.localColours) : nullptr;
    EGifSetGifVersion(gif, true);
    EGifPutScreenDesc(gif, image.screenWidth, image.screenHeight, 8, 0, global);
    if (image.transparent >= 0) {
        const GifByteType control[4] = {1, 0, 0, GifByteType(image.transparent)};
        EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, 4, control);
    }
    EGifPutImageDesc(gif, image.left, image.top, image.width, image.height, false, local);
    for (int y = 0; y < image.height; ++y) {
        EGifPutLine(gif, const_cast<GifPixelType*>(image.indices + size_t(y) * image.width), image.width);
    }
    EGifCloseFile(gif, &error);
    GifFreeMapObject(global);
    GifFreeMapObject(local);
    return EncodedBytes_Take(&out);
}

}  // namespace image_test

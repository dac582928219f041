// JPEG over libjpeg, decoding whole images from memory into 32-bit pixels (bytes R, G, B, A).
// libjpeg reports errors by longjmp: the frame that calls setjmp holds
// no C++ object with a destructor, and what is read after a jump lives in the context.
#include <csetjmp>
#include <cstdio>
#include <cstring>

#include <jpeglib.h>
#include <jerror.h>

#include "Files/Graphics_API/Image_Codecs.h"
#include "Platform/MemoryManager.h"

namespace {

struct JpegDecodeContext {
    jpeg_error_mgr errors;  // first: libjpeg hands the error manager back as the decompressor's err
    jmp_buf jump;
    bool truncated;
    uint8_t* pixels;
    uint8_t* row;
    int32_t width;
    int32_t height;
};

// Errors end the decode instead of the process.
void JpegDecode_ErrorExit(j_common_ptr info) {
    auto* context = reinterpret_cast<JpegDecodeContext*>(info->err);
    std::longjmp(context->jump, 1);
}

// Warnings are not printed; data that end early (the memory source then supplies an end
// marker) make the decode fail rather than give a half-grey image.
void JpegDecode_Message(j_common_ptr info, int level) {
    auto* context = reinterpret_cast<JpegDecodeContext*>(info->err);
    if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) context->truncated = true;
}

void JpegDecode_ConvertRow(const uint8_t* in, int components, int32_t width, uint8_t* out) {
    for (int32_t x = 0; x < width; ++x, out += 4) {
        if (components == 1) {
            out[0] = out[1] = out[2] = in[x];
            out[3] = 0xFF;
        } else if (components == 3) {
            out[0] = in[x * 3];
            out[1] = in[x * 3 + 1];
            out[2] = in[x * 3 + 2];
            out[3] = 0xFF;
        } else {
            std::memcpy(out, in + x * 4, 4);
        }
    }
}

// No C++ objects live in this frame.
bool JpegDecode_Run(jpeg_decompress_struct* info, JpegDecodeContext* context, const uint8_t* data, uint32_t size) {
    if (setjmp(context->jump)) return false;
    jpeg_create_decompress(info);
    jpeg_mem_src(info, data, size);
    if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) return false;
    if (!Image_SizeAcceptable(info->image_width, info->image_height)) return false;
    jpeg_start_decompress(info);
    const int components = info->output_components;
    if (components != 1 && components != 3 && components != 4) return false;
    if (!Image_SizeAcceptable(info->output_width, info->output_height)) return false;
    context->width = int32_t(info->output_width);
    context->height = int32_t(info->output_height);
    context->pixels = static_cast<uint8_t*>(QK_ALLOC(uint32_t(context->width) * uint32_t(context->height) * 4));
    context->row = static_cast<uint8_t*>(QK_ALLOC(uint32_t(context->width) * uint32_t(components)));
    while (info->output_scanline < info->output_height) {
        const uint32_t line = info->output_scanline;
        JSAMPROW rows[1] = {context->row};
        if (jpeg_read_scanlines(info, rows, 1) != 1) return false;
        JpegDecode_ConvertRow(context->row, components, context->width,
                              context->pixels + size_t(line) * size_t(context->width) * 4);
    }
    jpeg_finish_decompress(info);
    return !context->truncated;
}

}  // namespace

uint8_t* Image_DecodeJPEG(const uint8_t* data, uint32_t size, int32_t* width, int32_t* height) {
    if (data == nullptr || size == 0) return nullptr;
    jpeg_decompress_struct info;
    std::memset(&info, 0, sizeof info);
    auto* context = static_cast<JpegDecodeContext*>(QK_ALLOC_ZERO(sizeof(JpegDecodeContext)));
    info.err = jpeg_std_error(&context->errors);
    context->errors.error_exit = JpegDecode_ErrorExit;
    context->errors.emit_message = JpegDecode_Message;
    const bool decoded = JpegDecode_Run(&info, context, data, size);
    jpeg_destroy_decompress(&info);
    uint8_t* pixels = context->pixels;
    if (decoded) {
        if (width != nullptr) *width = context->width;
        if (height != nullptr) *height = context->height;
    } else {
        QK_FREE(pixels);
        pixels = nullptr;
    }
    QK_FREE(context->row);
    QK_FREE(context);
    return pixels;
}

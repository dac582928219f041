// Image codecs: PNG over libpng (decoding from memory and writing files), JPEG over libjpeg and
// GIF over giflib. Every decoder produces 32-bit pixels, bytes red, green, blue, alpha, rows
// from the top, no padding between rows. Images with a side above kImageLargestSide, or whose
// size does not fit, are refused before anything is allocated.
#pragma once

#include <cstdint>

constexpr int32_t kImageLargestSide = 16384;

// The PNG decoder keeps one process-wide state (main thread only): the result of
// PNG_DecodeFromMemory belongs to it until ReadPNG_FreeCache. Every decode reads its own input.
// With allowHalving the image is halved while the texture global scale allows it (scale s >= 2
// and both sides at least 2: halve, s /= 2). Null with sizes -1 on failure.
uint8_t* PNG_DecodeFromMemory(const uint8_t* data, uint32_t size, int32_t* width, int32_t* height, bool allowHalving);
// Reads only the header; the state is released before returning. False with -1, -1 on failure.
bool PNG_GetSize(const uint8_t* data, uint32_t size, int32_t* width, int32_t* height);
void ReadPNG_FreeCache();
// The version string of the libpng in use.
const char* PNG_LibraryVersion();

// Writes width x height pixels as an 8-bit RGBA PNG file in the save folder. The file appears
// whole or not at all: a failed write leaves an older file of that name untouched.
bool write_png_file(const char* name, const uint8_t* pixels, int32_t width, int32_t height);
// Encodes width x height pixels as an 8-bit RGBA PNG; false on failure. The result is a
// memory-manager block the caller frees.
bool PNG_EncodeToMemory(const uint8_t* pixels, int32_t width, int32_t height, uint8_t** out, uint32_t* outSize);

// The pixels of a JPEG (1, 3 or 4 components) or GIF image, owned by the caller
// (MemoryManager_Free); null on failure.
uint8_t* Image_DecodeJPEG(const uint8_t* data, uint32_t size, int32_t* width, int32_t* height);
uint8_t* Image_DecodeGIF(const uint8_t* data, uint32_t size, int32_t* width, int32_t* height);

// Halves an image in place: each destination pixel the per-channel average (sum >> 2) of the
// 2 x 2 source block at twice its position, written row after row with the new width.
void Image_Halve(int32_t newWidth, int32_t newHeight, uint8_t* buffer, int32_t width, int32_t height);

// texture_global_scale: a power of two, 1 by default.
void Image_SetTextureGlobalScale(int32_t scale);
int32_t Image_GetTextureGlobalScale();

// True when width x height 32-bit pixels are acceptable: both sides 1..kImageLargestSide.
bool Image_SizeAcceptable(int64_t width, int64_t height);

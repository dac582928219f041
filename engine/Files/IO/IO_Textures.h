// TXTR (texture pages) and the fix-up of the TPAG texture-page items.
//
// TXTR: u32 count, then count u32 offsets of page entries: {u32 flags, u32 extra, u32 image
// offset} in version-2 games, else {u32 flags, u32 image offset}. The image is a "RAW " block
// or a PNG stream; offset 0 means no image.
// TPAG: u32 count, then count u32 offsets of 22-byte items (eleven s16 fields); the s16 at
// byte 20 holds the item's page number until TXTR replaces it with the page's texture id.
// TPAG therefore has to come before TXTR in the file.
#pragma once

#include <cstdint>

#include "Files/IO/IO_GameFile.h"

constexpr uint32_t kTexturePageItemSize = 22;
constexpr uint32_t kTexturePageItemTextureField = 20;

bool Texture_LoadPages(const GameFileImage& file, const GameChunk& chunk);

// The length of the encoded image at `data` with `available` bytes left in the file: a "RAW "
// block (16-byte header: magic, width, height, kind; kind 1 has 2 bytes per pixel, others 4)
// or a PNG stream up to its IEND chunk. 0 when it is neither or does not fit.
uint32_t TextureImage_Measure(const uint8_t* data, uint64_t available);

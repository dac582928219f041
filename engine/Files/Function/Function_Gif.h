// Recording surfaces as the frames of an animated GIF89a image (gif_open, gif_add_surface,
// gif_save, gif_save_buffer). giflib writes the container and compresses the frames into a
// grow buffer; frames are mapped onto the fixed 3-3-2 palette or quantised to their own.
#pragma once

#include <cstdint>

#include "Files/Function/Function_Args.h"

// The 3-3-2 palette index of an engine colour (red in the low byte).
int32_t Gif_PaletteIndex(uint32_t colour);

// A new writer of the size; -1 when no writer was made (sizes of 0 or below, or whose product
// does not fit in memory).
int32_t Gif_Open(int32_t width, int32_t height, int32_t backgroundIndex);
// Appends a frame taken from a block of pixels (32-bit, red in the low byte, rows from the top)
// with the offsets; quantise or map to the palette. 0 when added, -1 otherwise.
int32_t Gif_AddFrame(int32_t id, const uint32_t* pixels, int32_t pixelWidth, int32_t pixelHeight, int32_t delay,
                     int32_t x, int32_t y, bool quantise);
// Writes the whole image into the writer's buffer and frees the writer: the buffer's id, or -1
// for an unknown id or a failed write.
int32_t Gif_Finish(int32_t id);
// Frees every open writer and its buffer.
void Gif_CloseAll();

QK_BUILTIN(F_gif_open);
QK_BUILTIN(F_gif_add_surface);
QK_BUILTIN(F_gif_save);
QK_BUILTIN(F_gif_save_buffer);

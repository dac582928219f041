// Sizes of the layer's formats: bytes per texel or per 4 x 4 block, pitches and mip sizes.
#pragma once

#include <cstdint>

#include "layers/gpu/Gpu_Types.h"

namespace gpu {

struct FormatInfo {
  bool known = false;
  uint32_t blockBytes = 0;  // bytes per texel, or per 4 x 4 block when compressed
  bool compressed = false;
  bool depth = false;
  bool texture = false;      // usable as a texture format
  bool vertex = false;       // usable in an input layout
  uint32_t components = 0;   // vertex components
};

FormatInfo Format_Info(Format format);
// Tightly packed row pitch and number of rows (block rows for compressed formats).
uint32_t Format_RowPitch(Format format, uint32_t width);
uint32_t Format_RowCount(Format format, uint32_t height);
// Size of mip level `level` of a side of `size` texels (at least 1).
inline uint32_t Format_MipSize(uint32_t size, uint32_t level) {
  const uint32_t s = level < 32 ? size >> level : 0;
  return s ? s : 1;
}
// Levels of a full chain for the larger side.
uint32_t Format_FullMipCount(uint32_t width, uint32_t height);

}  // namespace gpu

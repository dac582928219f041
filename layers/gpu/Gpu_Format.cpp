// Format table of the GPU layer.
#include "layers/gpu/Gpu_Format.h"

namespace gpu {

FormatInfo Format_Info(Format format) {
  FormatInfo info;
  info.known = true;
  switch (format) {
    case Format::R32G32B32A32_Float: info.blockBytes = 16; info.texture = true; info.vertex = true; info.components = 4; break;
    case Format::R32G32B32_Float: info.blockBytes = 12; info.vertex = true; info.components = 3; break;
    case Format::R32G32_Float: info.blockBytes = 8; info.texture = true; info.vertex = true; info.components = 2; break;
    case Format::R8G8B8A8_UNorm: info.blockBytes = 4; info.texture = true; info.vertex = true; info.components = 4; break;
    case Format::R8G8B8A8_UInt: info.blockBytes = 4; info.vertex = true; info.components = 4; break;
    case Format::R32_Float: info.blockBytes = 4; info.texture = true; info.vertex = true; info.components = 1; break;
    case Format::R32_UInt: info.blockBytes = 4; break;  // index buffers
    case Format::R16_UInt: info.blockBytes = 2; break;  // index buffers
    case Format::R16_Float: info.blockBytes = 2; info.texture = true; break;
    case Format::B5G6R5_UNorm: info.blockBytes = 2; info.texture = true; break;
    case Format::B8G8R8A8_UNorm: info.blockBytes = 4; info.texture = true; break;
    case Format::D24_UNorm_S8_UInt: info.blockBytes = 4; info.texture = true; info.depth = true; break;
    case Format::D32_Float: info.blockBytes = 4; info.texture = true; info.depth = true; break;
    case Format::BC1_UNorm: info.blockBytes = 8; info.compressed = true; info.texture = true; break;
    case Format::BC2_UNorm:
    case Format::BC3_UNorm: info.blockBytes = 16; info.compressed = true; info.texture = true; break;
    default: info = FormatInfo{}; break;
  }
  return info;
}

uint32_t Format_RowPitch(Format format, uint32_t width) {
  const FormatInfo info = Format_Info(format);
  return info.compressed ? ((width + 3) / 4) * info.blockBytes : width * info.blockBytes;
}

uint32_t Format_RowCount(Format format, uint32_t height) {
  return Format_Info(format).compressed ? (height + 3) / 4 : height;
}

uint32_t Format_FullMipCount(uint32_t width, uint32_t height) {
  uint32_t side = width > height ? width : height, levels = 1;
  while (side > 1) {
    side >>= 1;
    ++levels;
  }
  return levels;
}

}  // namespace gpu

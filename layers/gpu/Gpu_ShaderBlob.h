// Compiled shader programs as the game-data file carries them: GLSL 4.50 text plus the
// reflection tables the engine reads (constant buffers with their sizes, uniforms with their
// byte offsets, samplers and textures with their slots, vertex inputs with their semantics).
//
// Blob layout. Every field is a 32-bit little-endian word; offsets count from the blob's first
// byte; a table whose count is 0 may have offset 0. Names are zero-terminated strings anywhere
// in the blob.
//
//   header (52 bytes)
//     +0   format tag: the bytes "QKGV" for a vertex program, "QKGP" for a pixel program
//     +4   constant-buffer count        +28  offset of the constant-buffer table (20-byte entries)
//     +8   uniform count                +32  offset of the uniform table         (32-byte entries)
//     +12  sampler count                +36  offset of the sampler table         (12-byte entries)
//     +16  texture count                +40  offset of the texture table         (12-byte entries)
//     +20  vertex-input count           +44  offset of the vertex-input table    (20-byte entries)
//     +24  GLSL text size in bytes      +48  offset of the GLSL text
//   constant buffer: name offset, slot (register), reserved, reserved, size in bytes
//   uniform:         name offset, constant-buffer index, byte offset in that buffer, size in bytes,
//                    class, columns, rows, array elements (0 = not an array)
//   sampler:         name offset, slot, reserved
//   texture:         name offset, slot, reserved
//   vertex input:    semantic name offset, semantic index, attribute location, reserved, reserved
//   GLSL text:       the program's source, beginning "#version 450", no terminator needed and no
//                    zero byte inside
//
// How the tables meet the GLSL text (the device checks this when it creates the program):
//   - constant buffer in slot s: a std140 uniform block with `layout(binding = B)`, where
//     B = s for a vertex program and B = kPixelConstantBufferBinding + s for a pixel program;
//     members at the uniform table's byte offsets (use `layout(offset = N)` where std140 alone
//     would place them elsewhere; a vector the table puts off its std140 alignment, such as three
//     floats at byte 4, is declared as separate floats); block size at most the table's size;
//   - sampler in slot s: a sampler uniform with `layout(binding = s)` (texture unit s; the texture
//     bound to slot s is sampled with the sampler state of slot s); pixel programs only;
//   - vertex input: a vertex attribute with `layout(location = L)`, L the entry's location;
//   - a vertex program redeclares `out gl_PerVertex { vec4 gl_Position; };` and passes values to
//     the pixel program through `layout(location = N)` outputs and inputs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace gpu {

enum class ShaderStage : uint32_t { Vertex = 0, Pixel = 1 };

// Uniform-block binding of constant-buffer slot 0 of a pixel program (vertex programs start at 0).
constexpr uint32_t kPixelConstantBufferBinding = 14;

constexpr uint32_t kShaderBlobHeaderSize = 52;
constexpr uint32_t kShaderBlobTagVertex = 0x5647'4B51u;  // "QKGV" read as a little-endian word
constexpr uint32_t kShaderBlobTagPixel = 0x5047'4B51u;   // "QKGP"

struct ShaderConstantBuffer {
  std::string name;
  uint32_t slot = 0;
  uint32_t reserved1 = 0, reserved2 = 0;
  uint32_t size = 0;
};

struct ShaderUniform {
  std::string name;
  uint32_t bufferIndex = 0;
  uint32_t offset = 0;
  uint32_t size = 0;
  uint32_t varClass = 0;
  uint32_t columns = 0, rows = 0, elements = 0;
};

struct ShaderSlot {  // a sampler or a texture
  std::string name;
  uint32_t slot = 0;
  uint32_t reserved = 0;
};

struct ShaderInput {
  std::string semantic;
  uint32_t semanticIndex = 0;
  uint32_t location = 0;
  uint32_t reserved1 = 0, reserved2 = 0;
};

struct ShaderBlob {
  ShaderStage stage = ShaderStage::Vertex;
  std::vector<ShaderConstantBuffer> constantBuffers;
  std::vector<ShaderUniform> uniforms;
  std::vector<ShaderSlot> samplers;
  std::vector<ShaderSlot> textures;
  std::vector<ShaderInput> inputs;
  std::string glsl;
};

// Reads a blob. A damaged blob (short header, unknown tag, a table or name outside the blob, an
// unterminated name, missing or malformed GLSL text) gives false and a one-line reason in `error`.
bool ShaderBlob_Parse(const void* data, size_t size, ShaderBlob* out, std::string* error);

// Writes a blob in the layout above (header, tables, names, then the GLSL text).
std::vector<uint8_t> ShaderBlob_Write(const ShaderBlob& blob);

}  // namespace gpu

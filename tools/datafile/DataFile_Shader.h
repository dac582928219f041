// Description and builder of the SHDR (shaders) chunk.
//
// SHDR: u32 count, count record offsets. Record: name (text offset), type word, programs 1-4 as
// (vertex, fragment) offsets, u32 attribute count and the attribute names' text offsets, then,
// when bit 31 of the type word is set, the extension block: u32 version and, from version 1,
// programs 5 and 6 as (offset, length) pairs for vertex and fragment, from version 2 program 7's
// vertex offset, a word, its fragment offset and a word. This writer fills program 4 (the
// compiled containers the engine draws with) and leaves the others 0.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "layers/gpu/Gpu_ShaderBlob.h"
#include "tools/datafile/DataFile_Builder.h"

namespace datafile {

struct ShaderDesc {
    bool present = true;  // false: the chunk's offset for this record is 0
    std::string name;
    uint32_t typeWord = 1;  // written as given; bit 31 asks for the extension block
    uint32_t extensionVersion = 2;
    // Program 4: a compiled container, or a text standing in its place (the error a build
    // left), or nothing (offset 0).
    std::optional<gpu::ShaderBlob> vertex, pixel;
    std::optional<std::string> vertexText, pixelText;
    std::optional<std::vector<uint8_t>> vertexBytes, pixelBytes;  // raw bytes, for damaged containers
    std::vector<std::string> attributes;
};

namespace detail {
ChunkData BuildShaders(const std::vector<ShaderDesc>& shaders, StringPool& pool);
}  // namespace detail

}  // namespace datafile

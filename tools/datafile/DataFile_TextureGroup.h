// Descriptions and builders of the TGIN (texture groups) and EMBI (embedded images) chunks.
//
// TGIN: u32 version, u32 count, count offsets of group records. Group record: u32 name (text
// offset), then five u32 offsets of lists inside the chunk (texture pages, sprites, skeletal
// sprites, fonts, tilesets); each list is a u32 count and that many u32 values.
// EMBI: u32 version, u32 count, then count pairs {u32 name (text offset), u32 offset of a TPAG
// item (0 for none)}.
// Versions and values are written as given, so tests can describe damaged chunks too.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tools/datafile/DataFile_Builder.h"

namespace datafile {

struct TextureGroupDesc {
    std::string name;
    std::vector<uint32_t> pages;  // texture page numbers
    std::vector<uint32_t> sprites;
    std::vector<uint32_t> skeletons;
    std::vector<uint32_t> fonts;
    std::vector<uint32_t> tilesets;
};

struct EmbeddedImageDesc {
    std::string name;
    int32_t item = -1;  // index of a TPAG item; -1 for none (offset 0)
};

namespace detail {
ChunkData BuildTextureGroups(const std::vector<TextureGroupDesc>& groups, uint32_t version, StringPool& pool);
ChunkData BuildEmbeddedImages(const std::vector<EmbeddedImageDesc>& images, uint32_t version, size_t itemCount,
                              StringPool& pool);
}  // namespace detail

// An 8-bit RGBA PNG of width x height pixels (bytes R, G, B, A, rows from the top): the encoded
// form of texture pages. Throws WriteError when the image cannot be encoded.
std::vector<uint8_t> DataFile_PngImage(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels);

}  // namespace datafile

#include "tools/datafile/DataFile_TextureGroup.h"

#include <png.h>

#include "tools/datafile/DataFile.h"

namespace datafile {
namespace detail {

namespace {

// A counted list written at the chunk's end; its offset goes into the word at `at`.
void TextureGroupWriter_List(ChunkData& chunk, uint32_t at, const std::vector<uint32_t>& values) {
    chunk.AddressAt(at, "TGIN", chunk.Size());
    chunk.U32(static_cast<uint32_t>(values.size()));
    for (uint32_t value : values) chunk.U32(value);
}

}  // namespace

ChunkData BuildTextureGroups(const std::vector<TextureGroupDesc>& groups, uint32_t version, StringPool& pool) {
    ChunkData chunk("TGIN");
    chunk.U32(version);
    chunk.U32(static_cast<uint32_t>(groups.size()));
    const uint32_t table = chunk.Size();
    for (size_t i = 0; i < groups.size(); ++i) chunk.U32(0);
    for (size_t i = 0; i < groups.size(); ++i) {
        const TextureGroupDesc& group = groups[i];
        chunk.AddressAt(table + static_cast<uint32_t>(i) * 4, "TGIN", chunk.Size());
        const uint32_t record = chunk.Size();
        chunk.Text(pool, group.name);
        for (int list = 0; list < 5; ++list) chunk.U32(0);
        TextureGroupWriter_List(chunk, record + 4, group.pages);
        TextureGroupWriter_List(chunk, record + 8, group.sprites);
        TextureGroupWriter_List(chunk, record + 12, group.skeletons);
        TextureGroupWriter_List(chunk, record + 16, group.fonts);
        TextureGroupWriter_List(chunk, record + 20, group.tilesets);
    }
    return chunk;
}

ChunkData BuildEmbeddedImages(const std::vector<EmbeddedImageDesc>& images, uint32_t version, size_t itemCount,
                              StringPool& pool) {
    ChunkData chunk("EMBI");
    chunk.U32(version);
    chunk.U32(static_cast<uint32_t>(images.size()));
    for (const EmbeddedImageDesc& image : images) {
        chunk.Text(pool, image.name);
        if (image.item < 0) {
            chunk.U32(0);
            continue;
        }
        if (static_cast<size_t>(image.item) >= itemCount) {
            throw WriteError("embedded image " + image.name + " names a texture-page item the file does not have");
        }
        // TPAG: count, the offset table, then 22-byte items.
        const uint32_t item = 4 + static_cast<uint32_t>(itemCount) * 4 + static_cast<uint32_t>(image.item) * 22;
        chunk.Address("TPAG", item);
    }
    return chunk;
}

}  // namespace detail

std::vector<uint8_t> DataFile_PngImage(uint32_t width, uint32_t height, const std::vector<uint32_t>& pixels) {
    if (width == 0 || height == 0 || pixels.size() != static_cast<size_t>(width) * height) {
        throw WriteError("a PNG page needs width x height pixels");
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = width;
    image.height = height;
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_get_memory_size(image, size, 0, pixels.data(), 0, nullptr)) {
        throw WriteError("the PNG page could not be encoded");
    }
    std::vector<uint8_t> bytes(size);
    if (!png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr)) {
        throw WriteError("the PNG page could not be encoded");
    }
    bytes.resize(size);
    return bytes;
}

}  // namespace datafile

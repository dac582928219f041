// Description and builder of the BGND chunk (backgrounds and tilesets).
//
// BGND: u32 count, count offsets of background records (0 = empty slot). A record is 32-bit
// words: name (text offset), transparent, smooth, preload, texture-page item (offset, 0 = none),
// tileset version, tile width, tile height, output border x, output border y, tile columns,
// frames per tile, tile count, one unused word, frame time (two words), then the tile table:
// tile count x frames per tile words. The tileset part is written only when a tileset version is
// given; values are written as given, so tests can describe damaged records too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/datafile/DataFile_Builder.h"

namespace datafile {

struct TilesetDesc {
    uint32_t version = 2;
    int32_t tileWidth = 0, tileHeight = 0;
    int32_t borderX = 0, borderY = 0;
    int32_t columns = 0;
    int32_t framesPerTile = 1;
    int32_t tileCount = 0;
    uint64_t frameTime = 0;
    std::vector<int32_t> tiles;  // the tile table, written as given
};

struct BackgroundDesc {
    bool empty = false;  // an empty slot (offset 0)
    std::optional<std::string> name;
    uint32_t transparent = 0, smooth = 0, preload = 0;
    int32_t texturePageItem = -1;  // index of its TPAG item, -1 for none
    std::optional<TilesetDesc> tileset;
};

namespace detail {
ChunkData BuildBackgrounds(const std::vector<BackgroundDesc>& backgrounds, size_t texturePageItemCount,
                           StringPool& pool);
}  // namespace detail

}  // namespace datafile

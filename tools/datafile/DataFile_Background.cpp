// The BGND chunk.
#include "tools/datafile/DataFile_Background.h"

#include "tools/datafile/DataFile_Sprite.h"

namespace datafile::detail {

ChunkData BuildBackgrounds(const std::vector<BackgroundDesc>& backgrounds, size_t texturePageItemCount,
                           StringPool& pool) {
    ChunkData chunk("BGND");
    chunk.U32(static_cast<uint32_t>(backgrounds.size()));
    const uint32_t table = chunk.Size();
    for (size_t i = 0; i < backgrounds.size(); ++i) chunk.U32(0);
    for (size_t i = 0; i < backgrounds.size(); ++i) {
        const BackgroundDesc& background = backgrounds[i];
        if (background.empty) continue;
        chunk.AddressAt(table + static_cast<uint32_t>(i) * 4, "BGND", chunk.Size());
        chunk.OptionalText(pool, background.name);
        chunk.U32(background.transparent);
        chunk.U32(background.smooth);
        chunk.U32(background.preload);
        if (background.texturePageItem < 0) {
            chunk.U32(0);
        } else {
            chunk.Address("TPAG",
                          TexturePageItemPosition(texturePageItemCount, static_cast<size_t>(background.texturePageItem)));
        }
        if (!background.tileset) {
            chunk.U32(0);
            continue;
        }
        const TilesetDesc& tileset = *background.tileset;
        chunk.U32(tileset.version);
        for (int32_t value : {tileset.tileWidth, tileset.tileHeight, tileset.borderX, tileset.borderY, tileset.columns,
                              tileset.framesPerTile, tileset.tileCount}) {
            chunk.S32(value);
        }
        chunk.U32(0);
        chunk.U32(static_cast<uint32_t>(tileset.frameTime));
        chunk.U32(static_cast<uint32_t>(tileset.frameTime >> 32));
        for (int32_t tile : tileset.tiles) chunk.S32(tile);
    }
    return chunk;
}

}  // namespace datafile::detail

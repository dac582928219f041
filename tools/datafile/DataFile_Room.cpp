// The ROOM chunk: room records with their lists, definitions and layers.
#include "tools/datafile/DataFile_Room.h"

#include <cstring>

#include "tools/datafile/DataFile.h"
#include "tools/datafile/DataFile_Builder.h"

namespace datafile {

using detail::ChunkData;
using detail::StringPool;

namespace {

const std::string kTag = "ROOM";

uint32_t FloatBits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// A list of records: the count, a table of offsets, then each record written by `write`.
template <typename Item, typename Write>
void WriteList(ChunkData& chunk, const std::vector<Item>& items, Write write) {
    chunk.U32(static_cast<uint32_t>(items.size()));
    const uint32_t table = chunk.Size();
    for (size_t i = 0; i < items.size(); ++i) chunk.U32(0);
    for (size_t i = 0; i < items.size(); ++i) {
        chunk.AddressAt(table + static_cast<uint32_t>(i) * 4, kTag, chunk.Size());
        write(items[i]);
    }
}

// Points the word at `at` to the current end of the chunk and writes the list there.
template <typename Item, typename Write>
void WriteListAt(ChunkData& chunk, uint32_t at, const std::vector<Item>& items, Write write) {
    chunk.AddressAt(at, kTag, chunk.Size());
    WriteList(chunk, items, write);
}

void WriteInstance(ChunkData& chunk, const RoomInstanceDesc& instance) {
    for (int32_t word : {instance.x, instance.y, instance.objectIndex, instance.id, instance.creationCode}) {
        chunk.S32(word);
    }
    chunk.U32(FloatBits(instance.xscale));
    chunk.U32(FloatBits(instance.yscale));
    chunk.U32(FloatBits(instance.imageSpeed));
    chunk.S32(instance.imageIndex);
    chunk.U32(instance.colour);
    chunk.U32(FloatBits(instance.angle));
    chunk.S32(instance.preCreationCode);
}

void WriteTile(ChunkData& chunk, const RoomTileDesc& tile) {
    for (int32_t word : {tile.x, tile.y, tile.background, tile.sourceLeft, tile.sourceTop, tile.width, tile.height,
                         tile.depth, tile.id}) {
        chunk.S32(word);
    }
    chunk.U32(FloatBits(tile.xscale));
    chunk.U32(FloatBits(tile.yscale));
    chunk.U32(tile.colour);
}

void WritePlacement(ChunkData& chunk, StringPool& pool, const RoomPlacementDesc& placement) {
    chunk.Text(pool, placement.name);
    chunk.S32(placement.asset);
    chunk.S32(placement.x);
    chunk.S32(placement.y);
    chunk.U32(FloatBits(placement.xscale));
    chunk.U32(FloatBits(placement.yscale));
    chunk.U32(placement.colour);
    chunk.U32(FloatBits(placement.animationSpeed));
    chunk.S32(placement.speedType);
    chunk.U32(FloatBits(placement.frame));
    chunk.U32(FloatBits(placement.angle));
}

void WriteLayer(ChunkData& chunk, StringPool& pool, const RoomLayerDesc& layer) {
    chunk.Text(pool, layer.name);
    chunk.S32(layer.id);
    chunk.S32(layer.type);
    chunk.S32(layer.depth);
    for (float value : {layer.x, layer.y, layer.hspeed, layer.vspeed}) chunk.U32(FloatBits(value));
    chunk.S32(layer.visible);
    switch (layer.type) {
        case kRoomLayerBackground: {
            const RoomBackgroundLayerDesc& data = layer.background;
            for (int32_t word : {data.visible, data.foreground, data.sprite, data.htiled, data.vtiled, data.stretch}) {
                chunk.S32(word);
            }
            chunk.U32(data.colour);
            chunk.U32(FloatBits(data.firstFrame));
            chunk.U32(FloatBits(data.animationSpeed));
            chunk.S32(data.speedType);
            break;
        }
        case kRoomLayerInstances:
            chunk.U32(static_cast<uint32_t>(layer.instances.size()));
            for (int32_t id : layer.instances) chunk.S32(id);
            break;
        case kRoomLayerAssets: {
            const uint32_t lists = chunk.Size();
            chunk.U32(0);
            chunk.U32(0);
            chunk.U32(0);
            WriteListAt(chunk, lists, layer.tiles, [&](const RoomTileDesc& tile) { WriteTile(chunk, tile); });
            auto placement = [&](const RoomPlacementDesc& item) { WritePlacement(chunk, pool, item); };
            WriteListAt(chunk, lists + 4, layer.sprites, placement);
            WriteListAt(chunk, lists + 8, layer.sequences, placement);
            break;
        }
        case kRoomLayerTilemap:
            if (layer.cells.size() != size_t(layer.width) * size_t(layer.height)) {
                throw WriteError("tilemap layer " + layer.name + ": the cells do not fill width x height");
            }
            chunk.S32(layer.tileset);
            chunk.S32(layer.width);
            chunk.S32(layer.height);
            for (uint32_t cell : layer.cells) chunk.U32(cell);
            break;
        default:
            break;
    }
}

// The words of a room record that its version and the bytecode version say the loader reads.
uint32_t RecordWords(int16_t version, uint8_t bytecodeVersion) {
    if (version >= 3) return 24;
    if (version >= 2) return 23;
    if (bytecodeVersion >= 6) return 22;
    return 14;
}

void WriteRoom(ChunkData& chunk, StringPool& pool, const RoomDesc& room, uint8_t bytecodeVersion) {
    const uint32_t record = chunk.Size();
    const uint32_t words = RecordWords(room.version, bytecodeVersion);
    for (uint32_t i = 0; i < words; ++i) chunk.U32(0);
    auto word = [&](uint32_t index, uint32_t value) { chunk.PutU32(record + index * 4, value); };
    chunk.TextAt(record, pool, room.name);
    if (room.caption) chunk.TextAt(record + 4, pool, *room.caption);
    word(2, static_cast<uint32_t>(room.width));
    word(3, static_cast<uint32_t>(room.height));
    word(4, static_cast<uint32_t>(room.speed));
    word(5, static_cast<uint32_t>(room.persistent));
    word(6, room.colour);
    word(7, static_cast<uint32_t>(room.showColour));
    word(8, static_cast<uint32_t>(room.creationCode));
    const uint32_t flags = (room.enableViews ? 1u : 0u) | (room.clearViewBackground ? 2u : 0u) |
                           (room.keepDisplayBuffer ? 4u : 0u) | uint32_t{static_cast<uint16_t>(room.version)} << 16;
    word(9, flags);
    if (words > 14) {
        word(14, static_cast<uint32_t>(room.physicsWorld));
        word(19, FloatBits(room.gravityX));
        word(20, FloatBits(room.gravityY));
        word(21, FloatBits(room.pixelsToMetres));
    }
    WriteListAt(chunk, record + 40, room.backgrounds, [&](const RoomBackgroundDesc& background) {
        for (int32_t value : {background.visible, background.foreground, background.background, background.x,
                              background.y, background.htiled, background.vtiled, background.hspeed,
                              background.vspeed, background.stretch}) {
            chunk.S32(value);
        }
    });
    WriteListAt(chunk, record + 44, room.views, [&](const RoomViewDesc& view) {
        for (int32_t value : {view.visible, view.viewX, view.viewY, view.viewWidth, view.viewHeight, view.portX,
                              view.portY, view.portWidth, view.portHeight, view.hborder, view.vborder, view.hspeed,
                              view.vspeed, view.object}) {
            chunk.S32(value);
        }
    });
    WriteListAt(chunk, record + 48, room.instances, [&](const RoomInstanceDesc& item) { WriteInstance(chunk, item); });
    WriteListAt(chunk, record + 52, room.tiles, [&](const RoomTileDesc& item) { WriteTile(chunk, item); });
    if (words > 22) {
        WriteListAt(chunk, record + 88, room.layers, [&](const RoomLayerDesc& item) { WriteLayer(chunk, pool, item); });
    } else if (!room.layers.empty()) {
        throw WriteError("room " + room.name + ": layers need record version 2");
    }
    if (words > 23) WriteListAt(chunk, record + 92, std::vector<int32_t>{}, [](int32_t) {});
}

}  // namespace

namespace detail {

ChunkData BuildRooms(const std::vector<RoomDesc>& rooms, uint8_t bytecodeVersion, StringPool& pool) {
    ChunkData chunk(kTag);
    chunk.U32(static_cast<uint32_t>(rooms.size()));
    const uint32_t table = chunk.Size();
    for (size_t i = 0; i < rooms.size(); ++i) chunk.U32(0);
    for (size_t i = 0; i < rooms.size(); ++i) {
        if (rooms[i].empty) continue;
        chunk.AddressAt(table + static_cast<uint32_t>(i) * 4, kTag, chunk.Size());
        WriteRoom(chunk, pool, rooms[i], bytecodeVersion);
    }
    return chunk;
}

}  // namespace detail

uint32_t DataFile_RoomRecordOffset(const std::vector<uint8_t>& file, uint32_t index) {
    const auto chunk = DataFile_FindChunk(file, kTag.c_str());
    if (!chunk || index >= DataFile_ReadU32(file, chunk->offset)) return 0;
    return DataFile_ReadU32(file, chunk->offset + 4 + index * 4);
}

}  // namespace datafile

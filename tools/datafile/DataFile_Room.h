// Room descriptions for the writer: the ROOM chunk as the engine's room loader reads it.
//
// Layout (all offsets count from the start of the file; a list is a count followed by that many
// offsets; texts are offsets of STRG texts):
// - ROOM: u32 count, then the offset of each room record (0 for an empty slot), then the
//   records, each followed by the lists and records it refers to.
// - Room record: name, caption, width, height, speed, persistent, colour, show colour, creation
//   code id, flags (bit 0 views enabled, bit 1 clear view background, bit 2 keep the display
//   buffer; the record version in the upper 16 bits), then the offsets of the background, view,
//   instance-definition and tile-definition lists, the physics world flag, 16 unused bytes,
//   gravity x, gravity y, pixels to metres (floats), the layer list (version 2 on) and the
//   sequence list (version 3 on, written empty). The physics words are written from bytecode
//   version 6 on; the record ends after the last field its version and bytecode version read.
// - Background 10 words, view 14 words, instance definition and tile definition 48 bytes each.
// - Layer record: name, id, type, depth, x, y, hspeed, vspeed (floats), visible, then by type:
//   background (visible, foreground, sprite, htiled, vtiled, stretch, colour, first frame,
//   animation speed, speed type), instances (count, ids), assets (offsets of the tile,
//   sprite and sequence lists), tilemap (tile set, width, height, the cells row by row).
// - Sprite and sequence placement: name, asset, x, y, xscale, yscale, colour, animation speed,
//   speed type, frame, angle (44 bytes).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace datafile {

struct RoomBackgroundDesc {
    int32_t visible = 0, foreground = 0, background = -1, x = 0, y = 0;
    int32_t htiled = 1, vtiled = 1, hspeed = 0, vspeed = 0, stretch = 0;
};

struct RoomViewDesc {
    int32_t visible = 0, viewX = 0, viewY = 0, viewWidth = 640, viewHeight = 480;
    int32_t portX = 0, portY = 0, portWidth = 640, portHeight = 480;
    int32_t hborder = 32, vborder = 32, hspeed = -1, vspeed = -1, object = -1;
};

struct RoomInstanceDesc {
    int32_t x = 0, y = 0;
    int32_t objectIndex = 0;
    int32_t id = 100001;
    int32_t creationCode = -1;
    float xscale = 1.0f, yscale = 1.0f, imageSpeed = 1.0f;
    int32_t imageIndex = 0;
    uint32_t colour = 0xFFFFFFFF;
    float angle = 0.0f;
    int32_t preCreationCode = -1;
};

struct RoomTileDesc {
    int32_t x = 0, y = 0, background = 0;
    int32_t sourceLeft = 0, sourceTop = 0, width = 16, height = 16;
    int32_t depth = 0, id = 10000001;
    float xscale = 1.0f, yscale = 1.0f;
    uint32_t colour = 0xFFFFFFFF;
};

// A sprite or a sequence placed on an assets layer.
struct RoomPlacementDesc {
    std::string name;
    int32_t asset = 0;
    int32_t x = 0, y = 0;
    float xscale = 1.0f, yscale = 1.0f;
    uint32_t colour = 0xFFFFFFFF;
    float animationSpeed = 1.0f;
    int32_t speedType = 0;
    float frame = 0.0f;
    float angle = 0.0f;
};

struct RoomBackgroundLayerDesc {
    int32_t visible = 1, foreground = 0, sprite = -1, htiled = 0, vtiled = 0, stretch = 0;
    uint32_t colour = 0xFFFFFFFF;
    float firstFrame = 0.0f, animationSpeed = 1.0f;
    int32_t speedType = 0;
};

// Layer types.
constexpr int32_t kRoomLayerBackground = 1;
constexpr int32_t kRoomLayerInstances = 2;
constexpr int32_t kRoomLayerAssets = 3;
constexpr int32_t kRoomLayerTilemap = 4;

struct RoomLayerDesc {
    std::string name;
    int32_t id = 0;
    int32_t type = kRoomLayerInstances;
    int32_t depth = 0;
    float x = 0.0f, y = 0.0f, hspeed = 0.0f, vspeed = 0.0f;
    int32_t visible = 1;
    RoomBackgroundLayerDesc background;          // background layers
    std::vector<int32_t> instances;              // instances layers: instance ids
    std::vector<RoomTileDesc> tiles;             // assets layers
    std::vector<RoomPlacementDesc> sprites;      // assets layers
    std::vector<RoomPlacementDesc> sequences;    // assets layers
    int32_t tileset = 0, width = 0, height = 0;  // tilemap layers
    std::vector<uint32_t> cells;                 // width x height tile words, row by row
};

struct RoomDesc {
    bool empty = false;  // an empty slot (offset 0)
    std::string name = "room";
    std::optional<std::string> caption;
    int32_t width = 640, height = 480, speed = 30;
    int32_t persistent = 0;
    uint32_t colour = 0x000000;
    int32_t showColour = 1;
    int32_t creationCode = -1;
    bool enableViews = false, clearViewBackground = false, keepDisplayBuffer = false;
    int16_t version = 2;  // layers from 2 on, the sequence list from 3 on
    std::vector<RoomBackgroundDesc> backgrounds;
    std::vector<RoomViewDesc> views;
    std::vector<RoomInstanceDesc> instances;
    std::vector<RoomTileDesc> tiles;
    int32_t physicsWorld = 0;
    float gravityX = 0.0f, gravityY = 10.0f, pixelsToMetres = 0.1f;
    std::vector<RoomLayerDesc> layers;
};

// Where the records of room `index` lie in a built file (for tests that damage them): the
// offset of its record, read from the ROOM chunk's table; 0 for an empty slot or no chunk.
uint32_t DataFile_RoomRecordOffset(const std::vector<uint8_t>& file, uint32_t index);

}  // namespace datafile

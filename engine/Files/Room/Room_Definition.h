// Room definitions: the room records of the game data's ROOM chunk, and the layer records inside
// them. All offsets inside the records count from the start of the game-data file, 0 meaning
// none; a list is a 32-bit count followed by that many offsets. Strings are offsets of
// NUL-terminated texts.
//
// Room record (byte offsets): 0 name, 4 caption, 8 width, 12 height, 16 speed, 20 persistent,
// 24 colour, 28 show colour, 32 creation code id (-1 none), 36 flags (bit 0 enable views, bit 1
// clear view background, bit 2 keep the display buffer; the upper 16 bits, signed, are the
// record version), 40 backgrounds list, 44 views list, 48 instance definitions list, 52 tile
// definitions list, 56 physics world enabled, 60-75 unused, 76 gravity x, 80 gravity y (floats),
// 84 pixels to metres (float), 88 layers list (version 2 on), 92 sequences list (version 3 on).
// The physics fields are read only for bytecode version 6 and above.
#pragma once

#include <cstdint>

#include "Files/Room/Room_Main.h"

class RoomFileRecords;

struct RoomDefinitionRecord {
    uint32_t name;
    uint32_t caption;
    int32_t width;
    int32_t height;
    int32_t speed;
    int32_t persistent;
    uint32_t colour;
    int32_t showColour;
    int32_t creationCode;
    uint32_t flags;
    uint32_t backgrounds;
    uint32_t views;
    uint32_t instances;
    uint32_t tiles;
    int32_t physicsWorld;
    int32_t unused[4];
    float gravityX;
    float gravityY;
    float pixelsToMetres;
    uint32_t layers;
    uint32_t sequences;
};
static_assert(sizeof(RoomDefinitionRecord) == 96, "the room record is 96 bytes");

constexpr uint32_t ROOM_FLAG_ENABLE_VIEWS = 0x1;
constexpr uint32_t ROOM_FLAG_CLEAR_VIEW_BACKGROUND = 0x2;
constexpr uint32_t ROOM_FLAG_KEEP_DISPLAY_BUFFER = 0x4;

inline int32_t RoomRecord_Version(const RoomDefinitionRecord& record) {
    return static_cast<int16_t>(record.flags >> 16);
}

// Background record: 10 int32.
struct RoomBackgroundRecord {
    int32_t visible, foreground, background, x, y, htiled, vtiled, hspeed, vspeed, stretch;
};
static_assert(sizeof(RoomBackgroundRecord) == 40, "the background record is 40 bytes");

// View record: 14 int32.
struct RoomViewRecord {
    int32_t visible, viewX, viewY, viewWidth, viewHeight, portX, portY, portWidth, portHeight;
    int32_t hborder, vborder, hspeed, vspeed, object;
};
static_assert(sizeof(RoomViewRecord) == 56, "the view record is 56 bytes");

// Instance definition. The two code fields hold code ids in the file and, once the room is read,
// indices into the code table (-1: no code).
struct RoomInstanceDefinition {
    int32_t x, y;
    int32_t objectIndex;  // negative: no instance is made
    int32_t id;
    int32_t creationCode;
    float xscale, yscale;
    float imageSpeed;
    int32_t imageIndex;
    uint32_t colour;  // low 24 bits blend, top 8 bits alpha
    float angle;
    int32_t preCreationCode;
};
static_assert(sizeof(RoomInstanceDefinition) == 48, "the instance definition is 48 bytes");

struct RoomTileDefinition {
    int32_t x, y;
    int32_t background;
    int32_t sourceLeft, sourceTop, width, height;
    int32_t depth;
    int32_t id;
    float xscale, yscale;
    uint32_t colour;  // low 24 bits blend, top 8 bits alpha
};
static_assert(sizeof(RoomTileDefinition) == 48, "the tile definition is 48 bytes");

// Layer record: 0 name, 4 id, 8 type, 12 depth, 16 x, 20 y, 24 hspeed, 28 vspeed (floats),
// 32 visible, then the data of its type from 36.
struct RoomLayerRecord {
    uint32_t name;
    int32_t id;
    int32_t type;
    int32_t depth;
    float x, y;
    float hspeed, vspeed;
    int32_t visible;
};
static_assert(sizeof(RoomLayerRecord) == 36, "the layer record's common part is 36 bytes");

constexpr int32_t ROOM_LAYER_BACKGROUND = 1;
constexpr int32_t ROOM_LAYER_INSTANCES = 2;
constexpr int32_t ROOM_LAYER_ASSETS = 3;
constexpr int32_t ROOM_LAYER_TILEMAP = 4;

struct RoomBackgroundLayerData {
    int32_t visible, foreground, sprite, htiled, vtiled, stretch;
    uint32_t colour;
    float firstFrame;
    float animationSpeed;
    int32_t speedType;
};
static_assert(sizeof(RoomBackgroundLayerData) == 40, "the background layer data is 40 bytes");

// Assets layer data: offsets of three lists (tile definitions, sprites, sequences).
struct RoomAssetsLayerData {
    uint32_t tiles, sprites, sequences;
};

// Tilemap layer data: tile set, width and height in cells, then the cells row by row.
struct RoomTilemapLayerData {
    int32_t tileset, width, height;
};

// A sprite or sequence placed on an assets layer.
struct RoomPlacementRecord {
    uint32_t name;
    int32_t asset;
    int32_t x, y;
    float xscale, yscale;
    uint32_t colour;
    float animationSpeed;
    int32_t speedType;
    float frame;  // image index of a sprite, head position of a sequence
    float angle;
};
static_assert(sizeof(RoomPlacementRecord) == 44, "the placement record is 44 bytes");

// A room tile made from a tile definition (visible, blend and alpha from the colour word).
RoomTile RoomTile_FromDefinition(const RoomTileDefinition& definition);

inline int32_t Colour_Blend(uint32_t colour) { return static_cast<int32_t>(colour & 0xFFFFFF); }
inline float Colour_Alpha(uint32_t colour) { return static_cast<float>(colour >> 24) / 255.0f; }

// Reads a room's layers from the offset of its layer list. False (the problem named by the
// reader) when a record does not fit the file.
bool Layer_LoadRoomLayers(CRoom* room, RoomFileRecords& records, uint32_t layerList);
// Replaces the destination's layers by unbound copies of the source's.
void Layer_CopyAll(CRoom* destination, const CRoom* source);

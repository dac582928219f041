// Layers and layer elements of layer-format rooms.
//
// A layer has a depth, an offset and a scroll speed, visibility, optional begin and end scripts
// and a shader, and an ordered list of elements. An element is one drawable or live thing on the
// layer: a background, an instance, a legacy tile block, a sprite, a tilemap, a particle system,
// a tile or a sequence. Records come from per-kind pools that never give memory back; a record
// released to its pool gets its initial values back.
//
// Element order within a layer (kept by the layer operations, relied on by the per-frame
// update): first the instance elements whose instance is active, the most recently linked
// first; then the other elements, each new one directly after the run of active instance
// elements; last the instance elements whose instance is deactivated.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"
#include "Files/Room/Room_Main.h"

class Layer_GCProxy;
struct RoomTileDefinition;

// Element kinds.
constexpr int32_t LAYER_ELEMENT_BACKGROUND = 1;
constexpr int32_t LAYER_ELEMENT_INSTANCE = 2;
constexpr int32_t LAYER_ELEMENT_OLD_TILES = 3;  // legacy tile block
constexpr int32_t LAYER_ELEMENT_SPRITE = 4;
constexpr int32_t LAYER_ELEMENT_TILEMAP = 5;
constexpr int32_t LAYER_ELEMENT_PARTICLES = 6;
constexpr int32_t LAYER_ELEMENT_TILE = 7;
constexpr int32_t LAYER_ELEMENT_SEQUENCE = 8;

// The instance id that an instance element may hold without naming an instance to destroy.
constexpr int32_t LAYER_INSTANCE_ID_RESERVED = -14;

// Tile words: a tilemap cell and the value the tile builtins read and write.
constexpr uint32_t TILE_INDEX_MASK = 0x7FFFF;  // 0 = empty cell
constexpr uint32_t TILE_MIRROR = 0x10000000;   // texture left and right exchanged
constexpr uint32_t TILE_FLIP = 0x20000000;     // top and bottom exchanged
constexpr uint32_t TILE_ROTATE = 0x40000000;   // a quarter turn
constexpr uint32_t TILE_DEFAULT_MASK = 0x7FFFFFFF;

inline uint32_t TileWord_Index(uint32_t word) { return word & TILE_INDEX_MASK; }
inline bool TileWord_IsEmpty(uint32_t word) { return TileWord_Index(word) == 0; }
inline bool TileWord_Mirrored(uint32_t word) { return (word & TILE_MIRROR) != 0; }
inline bool TileWord_Flipped(uint32_t word) { return (word & TILE_FLIP) != 0; }
inline bool TileWord_Rotated(uint32_t word) { return (word & TILE_ROTATE) != 0; }

struct ElementList {
    CLayerElement* first;
    CLayerElement* last;
    int32_t count;
};

class CLayer {
public:
    CLayer();

    int32_t m_id = -1;
    int32_t m_depth = 0;
    float m_x = 0.0f, m_y = 0.0f;            // added to the elements when drawn
    float m_hspeed = 0.0f, m_vspeed = 0.0f;  // added to x and y once per frame
    bool m_visible = true;
    bool m_beingRemoved = false;  // set while Layer_Destroy empties the layer
    bool m_automatic = false;     // made by the engine for a depth
    char* m_name = nullptr;       // may point into the loaded game data
    bool m_nameOwned = false;     // the name is a copy of the layer's own
    RValue m_beginScript;         // script index or method run before the layer (-1 = none)
    RValue m_endScript;           // after the layer
    int32_t m_shader = -1;
    ElementList m_elements = {};
    CLayer* m_next = nullptr;
    CLayer* m_previous = nullptr;
    Layer_GCProxy* m_scriptProxy = nullptr;  // keeps method scripts alive
};

struct CLayerElement {
    explicit CLayerElement(int32_t type) : m_type(type) {}

    int32_t m_type;
    int32_t m_id = -1;
    bool m_bound = false;          // bound to its run-time object
    const char* m_name = nullptr;  // not owned (game-data text or shared with a copy's source)
    CLayer* m_layer = nullptr;
    CLayerElement* m_next = nullptr;
    CLayerElement* m_previous = nullptr;
};

// The data of a background element, owned by the element.
struct CLayerBackground {
    bool visible = false;
    bool foreground = false;
    int32_t sprite = 0;
    bool htiled = false, vtiled = false;
    float xscale = 1.0f, yscale = 1.0f;
    bool stretch = false;
    int32_t blend = 0;
    float alpha = 0.0f;
    float imageIndex = 0.0f;
    float imageSpeed = 0.0f;
    int32_t speedType = 0;  // 1: frames per game frame; otherwise frames per second
};

struct CLayerBackgroundElement : CLayerElement {
    CLayerBackgroundElement() : CLayerElement(LAYER_ELEMENT_BACKGROUND) {}
    CLayerBackground* m_background = nullptr;
};

struct CLayerInstanceElement : CLayerElement {
    CLayerInstanceElement() : CLayerElement(LAYER_ELEMENT_INSTANCE) {}
    int32_t m_instanceId = -1;
    CInstance* m_instance = nullptr;
};

// 32 room tiles of a legacy tile block element.
constexpr int32_t LAYER_TILES_PER_BLOCK = 32;
struct LayerTileBlock {
    RoomTile tiles[LAYER_TILES_PER_BLOCK] = {};
    int32_t used = 0;
    LayerTileBlock* next = nullptr;
    LayerTileBlock* previous = nullptr;
};
struct LayerTileBlockList {
    LayerTileBlock* first;
    LayerTileBlock* last;
    int32_t count;
};

struct CLayerOldTilemapElement : CLayerElement {
    CLayerOldTilemapElement() : CLayerElement(LAYER_ELEMENT_OLD_TILES) {}
    DefinitionList<RoomTileDefinition> m_definitions = {};  // owned list and records
    int32_t m_tileCount = 0;
    LayerTileBlockList m_blocks = {};
};

struct CLayerSpriteElement : CLayerElement {
    CLayerSpriteElement() : CLayerElement(LAYER_ELEMENT_SPRITE) {}
    int32_t m_sprite = -1;
    float m_headPosition = 0.0f;   // for sprites built from a sequence
    float m_headDirection = 1.0f;
    float m_imageIndex = 0.0f;
    float m_imageSpeed = 1.0f;
    int32_t m_speedType = 0;
    float m_xscale = 1.0f, m_yscale = 1.0f;
    float m_angle = 0.0f;
    int32_t m_blend = -1;
    float m_alpha = 1.0f;
    float m_x = 0.0f, m_y = 0.0f;
};

struct CLayerTilemapElement : CLayerElement {
    CLayerTilemapElement() : CLayerElement(LAYER_ELEMENT_TILEMAP) {}
    int32_t m_tileset = -1;
    float m_x = 0.0f, m_y = 0.0f;
    int32_t m_width = 0, m_height = 0;  // in cells
    float m_frame = 0.0f;
    uint32_t* m_cells = nullptr;  // row by row; may point into the loaded game data
    bool m_cellsOwned = false;    // the cells are a block of the element's own
    uint32_t m_mask = TILE_DEFAULT_MASK;
};

struct CLayerParticleElement : CLayerElement {
    CLayerParticleElement() : CLayerElement(LAYER_ELEMENT_PARTICLES) {}
    int32_t m_system = -1;
};

struct CLayerTileElement : CLayerElement {
    CLayerTileElement() : CLayerElement(LAYER_ELEMENT_TILE) {}
    bool m_visible = false;
    int32_t m_background = -1;
    float m_x = 0.0f, m_y = 0.0f;
    int32_t m_width = 0, m_height = 0;
    float m_xscale = 1.0f, m_yscale = 1.0f;
    float m_angle = 0.0f;
    int32_t m_blend = -1;
    float m_alpha = 1.0f;
    int32_t m_sourceX = 0, m_sourceY = 0;
};

// Change flags of a sequence element, set by its builtins.
constexpr int32_t SEQUENCE_ELEMENT_POSITION_SET = 0x4000;
constexpr int32_t SEQUENCE_ELEMENT_SCALE_SET = 0x8000;
constexpr int32_t SEQUENCE_ELEMENT_ANGLE_SET = 0x80000;

struct CLayerSequenceElement : CLayerElement {
    CLayerSequenceElement() : CLayerElement(LAYER_ELEMENT_SEQUENCE) {}
    int32_t m_sequence = -1;
    int32_t m_sequenceInstance = -1;  // id of the running sequence instance once bound
    float m_speedScale = 1.0f;
    int32_t m_speedType = 0;
    float m_xscale = 1.0f, m_yscale = 1.0f;
    float m_angle = 0.0f;
    int32_t m_blend = -1;
    float m_alpha = 1.0f;
    float m_x = 0.0f, m_y = 0.0f;
    float m_headPosition = 0.0f;
    int32_t m_changeFlags = 0;
    bool m_needsUpdate = false;  // evaluated at the next update even while paused
};

// ---- Pools ----

// Sets up every pool with its initial count, drops the layer script instance and resets the
// global tile mask; does nothing when the pools are set up already.
void Layer_InitPools();
bool Layer_PoolsReady();

CLayer* Layer_NewLayerRecord();
void Layer_FreeLayerRecord(CLayer* layer);
// A fresh element of a kind (1..8), or null for another kind.
CLayerElement* Layer_NewElement(int32_t type);
// Returns an element to its pool with its initial values (the caller released what it owns).
void Layer_FreeElementRecord(CLayerElement* element);
CLayerParticleElement* Layer_NewParticleElement();
CLayerSequenceElement* Layer_NewSequenceElement();
LayerTileBlock* Layer_NewTileBlock();
void Layer_FreeTileBlock(LayerTileBlock* block);

// Records waiting in the layer pool, and in the pool of an element kind (tests, the debug view).
int32_t Layer_FreeLayerRecords();
int32_t Layer_FreeElementRecords(int32_t type);

// ---- Ids, counters and engine-wide layer state ----

// The next run-time layer id: above both the last run-time id and the highest game-data id.
int32_t Layer_NextId();
// Raises the highest layer id seen in the game data.
void Layer_NoteGameDataId(int32_t id);
void Layer_SetMaxGameDataId(int32_t id);
int32_t Layer_NextElementId();

// The global tile mask (tilemap_set_global_mask).
uint32_t Layer_GlobalTileMask();
void Layer_SetGlobalTileMask(uint32_t mask);

// layer_set_target_room: a room index, or -1.
void Layer_SetTargetRoomIndex(int32_t index);
int32_t Layer_TargetRoomIndex();
// The target room when it is set and exists, else the current room.
CRoom* Layer_GetTargetRoom();

// layer_force_draw_depth: the depth is clamped to -16000..16000.
void Layer_ForceDrawDepth(bool force, int32_t depth);
bool Layer_IsDrawDepthForced();
int32_t Layer_ForcedDrawDepth();

// The layer script instance: made on demand, dropped when pools are set up and rooms unbind.
CInstance* Layer_GetScriptInstance();
void Layer_DropScriptInstance();

// ---- Lookups ----

CLayer* Layer_GetById(CRoom* room, int32_t id);
// The first layer in list order whose name matches without regard to case.
CLayer* Layer_GetByName(CRoom* room, const char* name);
// The first layer with exactly that depth (and automatic, when asked).
CLayer* Layer_FindAtDepth(CRoom* room, int32_t depth, bool automaticOnly);
// The element map's lookup, which also fills the room's one-entry cache; the layer goes to
// *layerOut.
CLayerElement* Layer_LookUpElement(CRoom* room, int32_t elementId, CLayer** layerOut);
// Through the room's one-entry cache, then the element map; the layer goes to *layerOut. The
// cache test is inline: builtins called cell by cell on one tilemap hit it every time.
inline CLayerElement* Layer_GetElement(CRoom* room, int32_t elementId, CLayer** layerOut) {
    CLayerElement* cached = room != nullptr ? room->m_lastElementFound : nullptr;
    if (cached == nullptr || cached->m_id != elementId) return Layer_LookUpElement(room, elementId, layerOut);
    if (layerOut != nullptr) *layerOut = cached->m_layer;
    return cached;
}
CLayerElement* Layer_FindElementInLayer(CLayer* layer, int32_t elementId);
CLayerElement* Layer_FindElementByName(CLayer* layer, const char* name);
int32_t Layer_GetInstanceLayerId(CRoom* room, int32_t instanceId);

// ---- Layer scripts ----

// Sets a layer's begin or end script: a script index (number, int32, int64, bool) or a method;
// another value raises "<name> :: invalid script reference". A method gives the layer a proxy
// that keeps it alive for the collector.
void Layer_SetBeginScript(CLayer* layer, const RValue* value);
void Layer_SetEndScript(CLayer* layer, const RValue* value);
bool Layer_HasBeginScript(const CLayer* layer);
bool Layer_HasEndScript(const CLayer* layer);
// The layer lets its proxy go: the proxy forgets it and stops being a collector root.
void Layer_ReleaseScriptProxy(CLayer* layer);

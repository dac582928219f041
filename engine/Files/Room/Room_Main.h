// CRoom: a room at run time. Its size, speed, caption and colour, eight legacy background slots,
// eight view slots, the two lists of live instances (active and deactivated), the legacy tile
// array, the depth-ordered layers with their elements and, for physics rooms, the physics
// settings.
//
// The room table holds one CRoom per room asset, filled from the game data; the room that runs
// is a second CRoom made from the table's room when the room is entered (CRoom::Assign with
// instance creation). g_RunRoom names the running room; the frame step, the instance functions
// and the layer functions work on it.
#pragma once

#include <cstdint>
#include <vector>

#include "Platform/HashMap.h"

class CInstance;
class CCode;
class CLayer;
class RoomFileRecords;
struct CLayerElement;
struct CLayerInstanceElement;
struct CLayerSequenceElement;
struct RoomDefinitionRecord;
struct RoomInstanceDefinition;
struct RoomTileDefinition;
class CPhysicsWorld;
class IBuffer;
class SaveStreamReader;

// A room's instances in ascending sort depth, linked through CInstance::m_next / m_previous.
struct InstanceList {
    CInstance* first;
    CInstance* last;
    int32_t count;
};

// Inserts the instance by depth: after every instance whose sort depth is not greater, so
// instances of equal depth keep their insertion order. The sort depth becomes the depth.
void InstanceList_InsertSorted(InstanceList* list, CInstance* instance);
// Unlinks the instance (which must be on the list) and clears both of its links.
bool InstanceList_Remove(InstanceList* list, CInstance* instance);
// Appends the instance at the tail without sorting (the deactivated list).
void InstanceList_Append(InstanceList* list, CInstance* instance);

// Set on an instance while it is in its room's deactivated list.
constexpr uint32_t INSTANCE_FLAG_IN_DEACTIVATED_LIST = 0x80000;

constexpr int32_t ROOM_BACKGROUND_SLOTS = 8;
constexpr int32_t ROOM_VIEW_SLOTS = 8;

// A legacy background slot.
struct RoomBackground {
    bool visible = false;
    bool foreground = false;  // drawn in front of the instances
    int32_t background = -1;  // background asset index
    float x = 0.0f, y = 0.0f;
    bool htiled = true, vtiled = true;
    float hspeed = 0.0f, vspeed = 0.0f;  // scroll per frame
    float xscale = 1.0f, yscale = 1.0f;
    int32_t blend = 0xFFFFFF;
    float alpha = 1.0f;
};

// A view slot: the area of the room seen and the area of the window drawn into.
struct RoomView {
    bool visible = false;
    float viewX = 0.0f, viewY = 0.0f;
    float viewWidth = 640.0f, viewHeight = 480.0f;
    int32_t portX = 0, portY = 0;
    int32_t portWidth = 640, portHeight = 480;
    float angle = 0.0f;
    int32_t hborder = 32, vborder = 32;  // following border
    int32_t hspeed = -1, vspeed = -1;    // following speed (-1 = instant)
    int32_t object = -1;                 // object or instance followed
    int32_t surface = -1;                // surface drawn into (-1 = none)
    int32_t camera = -1;                 // id of the camera bound to the view (layer-format games)
};

// A legacy tile (the room's tile array and the tiles of a legacy tile block element).
struct RoomTile {
    float x, y;
    int32_t background;
    int32_t sourceLeft, sourceTop, width, height;
    float depth;
    int32_t id;
    float xscale, yscale;
    int32_t blend;  // 24-bit colour
    float alpha;
    bool visible;
};

struct LayerList {
    CLayer* first;
    CLayer* last;
    int32_t count;
};

// A list of definition records: they lie in the loaded game data, or in blocks of the room's own
// when the room owns its definitions.
template <typename Record>
struct DefinitionList {
    int32_t count;
    Record** entries;
};

using LayerMap = CHashMap<int32_t, CLayer*>;
using ElementMap = CHashMap<int32_t, CLayerElement*>;
using InstanceElementMap = CHashMap<int32_t, CLayerInstanceElement*>;

class CRoom {
public:
    CRoom();
    // Destroys the room: clean-up events of its instances (layer-format games), its
    // definitions when it owns them, its instances, layers, slots and texts.
    ~CRoom();
    CRoom(const CRoom&) = delete;
    CRoom& operator=(const CRoom&) = delete;

    // Back to an empty room: deletes every instance, the tiles, all layers and elements.
    void Clear();

    int32_t GetSpeed() const { return m_speed; }
    uint32_t GetColour() const { return m_colour; }
    bool GetShowColour() const { return m_showColour; }

    // Instances made in this room: the next instance id, constructed from the object's set-up,
    // linked by depth, entered in the id table and put on a layer.
    CInstance* CreateInstance(float x, float y, float depth, int32_t objectIndex);
    // The same onto a given layer, at its depth; none without a layer.
    CInstance* CreateInstanceOnLayer(float x, float y, CLayer* layer, int32_t objectIndex);
    // Links an instance that exists already (a copy) into the room, keeping its id.
    void AddInstance(CInstance* instance);
    // Takes an instance out of the room; with dropRoot the collector may free it.
    void RemoveInstance(CInstance* instance, bool dropRoot);
    // RemoveInstance keeping the instance alive and in its object's lists (persistent instances
    // moving on to the next room).
    void DetachInstance(CInstance* instance);
    // Takes an instance out of whichever list holds it and lets the collector have it.
    void UnlinkInstance(CInstance* instance);
    // Removes the instances flagged destroyed since the last pass.
    void RemoveDestroyedInstances();
    // Moves instances between the active and deactivated lists by their deactivated flag.
    void ProcessActivation();
    // Runs the clean-up event of every active persistent instance.
    void CleanUpPersistentInstances();
    void DeleteActiveInstances();
    void DeleteDeactivatedInstances();

    // room_instance_add: appends an instance definition; returns its instance id.
    int32_t AddInstanceDefinition(float x, float y, int32_t objectIndex);

    // Appends a tile with the next tile id; returns its index.
    int32_t AddTile(const RoomTile& tile);
    // Deepest first; stable.
    void SortTiles();
    void ScrollBackgrounds();

    void AddSequenceElementId(int32_t id);
    void RemoveSequenceElementId(int32_t id);

    void SetName(const char* name);

    // Filling from the game data and copying (Room_Definition.cpp, Room_Assign.cpp).
    // Reads the room record at a file offset; false (the problem named by the reader) when the
    // record or anything it refers to does not fit the file.
    bool LoadFromDefinition(RoomFileRecords& records, uint32_t recordOffset);
    void InitEmptyDefinition();
    void Assign(CRoom* source, bool clearFirst, bool createInstances);

    // The room's part of a saved game (Room_SaveState.cpp); raises for a room with a physics
    // world before anything is written.
    void SaveState(IBuffer* buffer);
    // Reads a saved state into this fresh room: false when the stream is damaged. The instances
    // it makes are in the room's lists only (no id table, object list or layer yet).
    bool LoadState(SaveStreamReader& in);

    int32_t m_lastTile = -1;
    char* m_caption = nullptr;
    int32_t m_speed = 30;
    int32_t m_width = 640;
    int32_t m_height = 480;
    bool m_persistent = false;
    uint32_t m_colour = 0xC0C0C0;  // 0xBBGGRR
    bool m_showColour = true;
    RoomBackground* m_backgrounds[ROOM_BACKGROUND_SLOTS] = {};
    bool m_enableViews = false;
    bool m_clearViewBackground = false;
    bool m_clearDisplayBuffer = false;
    RoomView* m_views[ROOM_VIEW_SLOTS] = {};
    char* m_creationText = nullptr;
    CCode* m_creationCode = nullptr;  // shared by copies; kept by the room table (Room_KeepCode)
    bool m_physicsWorldEnabled = false;
    float m_physicsGravityX = 0.0f;
    float m_physicsGravityY = 0.0f;
    float m_physicsPixelsToMetres = 0.0f;
    CPhysicsWorld* m_physicsWorld = nullptr;  // owned; null when the room has no physics
    InstanceList m_active = {};       // instances the frame processes, by depth
    InstanceList m_deactivated = {};  // in order of deactivation
    std::vector<int32_t> m_createdInstanceIds;  // made by Assign, read by room switching
    RoomDefinitionRecord* m_definition = nullptr;
    const uint8_t* m_definitionBase = nullptr;
    int32_t m_tileCount = 0;
    int32_t m_tileCapacity = 0;
    RoomTile* m_tiles = nullptr;
    DefinitionList<RoomTileDefinition> m_tileDefinitions = {};
    DefinitionList<RoomInstanceDefinition> m_instanceDefinitions = {};
    char* m_name = nullptr;
    bool m_ownsDefinitions = false;
    LayerList m_layers = {};
    LayerMap m_layerMap;
    ElementMap m_elementMap;
    CLayerElement* m_lastElementFound = nullptr;
    InstanceElementMap m_instanceElementMap;
    int32_t* m_sequenceElementIds = nullptr;
    int32_t m_sequenceElementCount = 0;
    int32_t m_sequenceElementCapacity = 0;

    // Makes the room's definitions deep copies of its own (freed with it).
    void OwnDefinitions();

private:
    // Clear without the spatial index: every instance, tile, layer and element deleted and the
    // fields back to their defaults.
    void Empty();

    void FreeDefinitions();
    void LinkCreatedInstance(CInstance* instance, CLayer* layer);
    void Remove(CInstance* instance, bool dropRoot, bool keepObjectLink);
};

// Sets up (128 slots each) or frees the entry arrays of the room's layer, element and instance
// element maps.
void Room_InitLayerMaps(CRoom* room);
void Room_FreeLayerMaps(CRoom* room);

// The current room; null before the first room starts.
extern CRoom* g_RunRoom;

// Instances the engine itself runs scripts as: the self of layer begin/end scripts and of
// camera scripts (null when there is none).
extern CInstance* g_LayerScriptSelf;
extern CInstance* g_CameraScriptSelf;

// True in layer-format games (game-data major version 2 or above).
bool Room_UsesLayers();

// Instance and tile ids: new ones count up from the last one handed out.
void Room_SetLastInstanceId(int32_t id);
void Room_SetLastTileId(int32_t id);
int32_t Room_LastInstanceId();
int32_t Room_LastTileId();
int32_t Room_NextInstanceId();
int32_t Room_NextTileId();

// The rooms' creation code entries live as long as the room table, whichever room refers to
// them: Room_FreeCodes deletes them when the table is emptied.
void Room_KeepCode(CCode* code);
void Room_FreeCodes();

// Instances flagged destroyed since the last removal pass (counted by instance destruction).
extern int32_t g_RoomPendingDeletions;

// The persistent instances that room switching carries into the next room: Assign skips their
// instance definitions and destroying the room they leave only detaches them.
extern std::vector<CInstance*> g_RoomCarriedInstances;

// Services of other areas that rooms call. Each may stay unset: its step then does nothing.
// A tile set (a background asset that tilemaps and tiles draw from): the size of one tile and
// the number of tiles.
struct RoomTileset {
    int32_t tileWidth = 0;
    int32_t tileHeight = 0;
    int32_t tileCount = 0;
};

struct RoomServices {
    // Destroys an instance with its destroy and clean-up events.
    void (*destroyInstance)(CInstance* instance) = nullptr;
    // The size of a background asset; false when it does not exist.
    bool (*backgroundSize)(int32_t index, int32_t* width, int32_t* height) = nullptr;
    // The tile set of a background asset; false when it does not exist.
    bool (*tileset)(int32_t index, RoomTileset* out) = nullptr;
    // Sequence instances of sequence elements: a new one for the element (its sequence, head
    // position and speed scale given), or -1; one of its event methods; freeing it.
    int32_t (*createSequenceInstance)(CLayerSequenceElement* element) = nullptr;
    void (*callSequenceEvent)(int32_t sequenceInstance, int32_t event) = nullptr;
    void (*freeSequenceInstance)(int32_t sequenceInstance) = nullptr;
};
constexpr int32_t SEQUENCE_EVENT_CREATE = 0;
constexpr int32_t SEQUENCE_EVENT_CLEAN_UP = 12;
void Room_SetServices(const RoomServices& services);
const RoomServices& Room_Services();

// Gives the frame loop the current room's speed.
void Room_InstallFrameHooks();

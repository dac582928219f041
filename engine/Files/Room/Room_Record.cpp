// The room record: construction, clearing and destruction, tiles, scrolling backgrounds, the
// sequence element ids and the definitions a room owns.
#include <cstring>

#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_String.h"
#include "Files/Object/Object_Events.h"
#include "Files/Physics/Physics_World.h"
#include "Files/Room/Room_Definition.h"
#include "Files/Room/Room_Instance.h"
#include "Files/Room/Room_LayerOps.h"
#include "Files/Run/Run_SpatialIndex.h"
#include "Platform/CInstance.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kMapSlots = 128;
constexpr int32_t kTileGrowth = 10;

template <typename Map>
void ResetMap(Map& map) {
    map.~Map();
    new (&map) Map();
}

// Owned records are the room's own copies; the others lie in the game data or another room.
template <typename Record>
void FreeRecords(DefinitionList<Record>& list, bool freeRecords) {
    if (freeRecords) {
        for (int32_t i = 0; i < list.count; ++i) QK_FREE(list.entries[i]);
    }
    QK_FREE(list.entries);
    list = DefinitionList<Record>{};
}

}  // namespace

void Room_InitLayerMaps(CRoom* room) {
    room->m_layerMap.Init(kMapSlots);
    room->m_elementMap.Init(kMapSlots);
    room->m_instanceElementMap.Init(kMapSlots);
}

void Room_FreeLayerMaps(CRoom* room) {
    ResetMap(room->m_layerMap);
    ResetMap(room->m_elementMap);
    ResetMap(room->m_instanceElementMap);
}

CRoom::CRoom() {
    for (RoomBackground*& slot : m_backgrounds) slot = new RoomBackground();
    for (RoomView*& slot : m_views) slot = new RoomView();
    Empty();
    Room_InitLayerMaps(this);
}

CRoom::~CRoom() {
    CRoom* previous = g_RunRoom;
    g_RunRoom = this;
    if (Room_UsesLayers()) {
        for (CInstance* instance = m_active.first; instance != nullptr;) {
            CInstance* next = instance->m_next;
            const uint32_t skip = INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED | INSTANCE_FLAG_PERSISTENT;
            if (!(instance->m_instanceFlags & skip)) Perform_Event(instance, instance, EVENT_CLEAN_UP, 0);
            instance = next;
        }
        for (CInstance* carried : g_RoomCarriedInstances) {
            if (Room_HoldsInstance(this, carried)) DetachInstance(carried);
        }
    }
    FreeDefinitions();
    Clear();
    for (RoomBackground*& slot : m_backgrounds) {
        delete slot;
        slot = nullptr;
    }
    for (RoomView*& slot : m_views) {
        delete slot;
        slot = nullptr;
    }
    QK_FREE(m_name);
    QK_FREE(m_sequenceElementIds);
    // A room destroyed while current leaves no current room behind.
    g_RunRoom = previous == this ? nullptr : previous;
}

void CRoom::Clear() {
    Empty();
    // The index is thrown away with the collision marks and made again from the running room;
    // every instance of an indexable object no longer needs to be indexed.
    g_SpatialIndexAllInstances = false;
    if (g_RunRoom != nullptr && g_RunRoom != this) {
        Room_DropSpatialIndex(g_RunRoom);
        Room_RebuildSpatialIndex(g_RunRoom);
    } else {
        SpatialIndex_Reset();
    }
}

// A new room starts from here too; it has nothing in the spatial index, so only Clear touches
// the index.
void CRoom::Empty() {
    // Everything goes, so the layer maps go first: no instance or element then leaves them one
    // entry at a time, and the layers release their elements with the layers themselves.
    Room_FreeLayerMaps(this);
    m_lastElementFound = nullptr;
    DeleteActiveInstances();
    DeleteDeactivatedInstances();
    m_createdInstanceIds.clear();
    m_createdInstanceIds.shrink_to_fit();
    QK_FREE(m_tiles);
    m_tiles = nullptr;
    m_tileCount = m_tileCapacity = 0;
    Layer_RemoveAll(this);
    Room_FreeLayerMaps(this);
    m_lastElementFound = nullptr;
    m_sequenceElementCount = 0;
    FreeDefinitions();
    m_lastTile = -1;
    QK_FREE(m_caption);
    m_caption = nullptr;
    m_speed = 30;
    m_width = 640;
    m_height = 480;
    m_persistent = false;
    m_colour = 0xC0C0C0;
    m_showColour = true;
    for (RoomBackground* slot : m_backgrounds) *slot = RoomBackground{};
    m_enableViews = m_clearViewBackground = m_clearDisplayBuffer = false;
    for (RoomView* slot : m_views) *slot = RoomView{};
    QK_FREE(m_creationText);
    m_creationText = nullptr;
    m_creationCode = nullptr;
    m_physicsWorldEnabled = false;
    delete m_physicsWorld;
    m_physicsWorld = nullptr;
}

// Owned definitions are freed with the room; the lists of references always belong to it.
void CRoom::FreeDefinitions() {
    FreeRecords(m_instanceDefinitions, m_ownsDefinitions);
    FreeRecords(m_tileDefinitions, m_ownsDefinitions);
    if (m_ownsDefinitions) QK_FREE(m_definition);
    m_definition = nullptr;
    m_definitionBase = nullptr;
    m_ownsDefinitions = false;
}

// Deep copies of the definitions this room refers to, owned from now on.
void CRoom::OwnDefinitions() {
    if (m_ownsDefinitions) return;
    auto* record = static_cast<RoomDefinitionRecord*>(QK_ALLOC_ZERO(sizeof(RoomDefinitionRecord)));
    record->speed = m_definition != nullptr ? m_definition->speed : 30;
    for (int32_t i = 0; i < m_instanceDefinitions.count; ++i) {
        auto* copy = static_cast<RoomInstanceDefinition*>(QK_ALLOC(sizeof(RoomInstanceDefinition)));
        *copy = *m_instanceDefinitions.entries[i];
        m_instanceDefinitions.entries[i] = copy;
    }
    for (int32_t i = 0; i < m_tileDefinitions.count; ++i) {
        auto* copy = static_cast<RoomTileDefinition*>(QK_ALLOC(sizeof(RoomTileDefinition)));
        *copy = *m_tileDefinitions.entries[i];
        m_tileDefinitions.entries[i] = copy;
    }
    m_definition = record;
    m_ownsDefinitions = true;
}

int32_t CRoom::AddInstanceDefinition(float x, float y, int32_t objectIndex) {
    // The new record is the room's own, so the room takes charge of all its definitions.
    OwnDefinitions();
    auto* definition = static_cast<RoomInstanceDefinition*>(QK_ALLOC(sizeof(RoomInstanceDefinition)));
    definition->x = Real_TruncateToInt32(x);
    definition->y = Real_TruncateToInt32(y);
    definition->objectIndex = objectIndex;
    definition->id = Room_NextInstanceId();
    // No code of its own: the code table's first slot belongs to another definition.
    definition->creationCode = -1;
    definition->xscale = definition->yscale = 1.0f;
    definition->imageSpeed = 1.0f;
    definition->imageIndex = 0;
    definition->colour = 0xFFFFFFFF;
    definition->angle = 0.0f;
    definition->preCreationCode = -1;
    DefinitionList<RoomInstanceDefinition>& list = m_instanceDefinitions;
    list.entries = static_cast<RoomInstanceDefinition**>(
        QK_REALLOC(list.entries, sizeof(RoomInstanceDefinition*) * static_cast<size_t>(list.count + 1)));
    list.entries[list.count++] = definition;
    return definition->id;
}

int32_t CRoom::AddTile(const RoomTile& tile) {
    if (m_tileCount == m_tileCapacity) {
        m_tileCapacity += kTileGrowth;
        m_tiles = static_cast<RoomTile*>(QK_REALLOC(m_tiles, sizeof(RoomTile) * static_cast<size_t>(m_tileCapacity)));
    }
    m_tiles[m_tileCount] = tile;
    m_tiles[m_tileCount].id = Room_NextTileId();
    m_lastTile = m_tileCount;
    return m_tileCount++;
}

void CRoom::SortTiles() {
    bool ordered = true;
    for (int32_t i = 1; i < m_tileCount && ordered; ++i) ordered = m_tiles[i - 1].depth >= m_tiles[i].depth;
    if (ordered) return;
    for (int32_t i = 1; i < m_tileCount; ++i) {
        const RoomTile tile = m_tiles[i];
        int32_t j = i - 1;
        while (j >= 0 && m_tiles[j].depth < tile.depth) {
            m_tiles[j + 1] = m_tiles[j];
            --j;
        }
        m_tiles[j + 1] = tile;
    }
}

void CRoom::ScrollBackgrounds() {
    for (RoomBackground* slot : m_backgrounds) {
        slot->x += slot->hspeed;
        slot->y += slot->vspeed;
    }
}

void CRoom::AddSequenceElementId(int32_t id) {
    if (m_sequenceElementCount == m_sequenceElementCapacity) {
        m_sequenceElementCapacity = m_sequenceElementCapacity == 0 ? 1 : m_sequenceElementCapacity * 2;
        m_sequenceElementIds = static_cast<int32_t*>(
            QK_REALLOC(m_sequenceElementIds, sizeof(int32_t) * static_cast<size_t>(m_sequenceElementCapacity)));
    }
    m_sequenceElementIds[m_sequenceElementCount++] = id;
}

void CRoom::RemoveSequenceElementId(int32_t id) {
    for (int32_t i = 0; i < m_sequenceElementCount; ++i) {
        if (m_sequenceElementIds[i] == id) {
            m_sequenceElementIds[i] = m_sequenceElementIds[--m_sequenceElementCount];
            return;
        }
    }
}

void CRoom::SetName(const char* name) {
    QK_FREE(m_name);
    m_name = name != nullptr ? QKStrDup(name) : nullptr;
}

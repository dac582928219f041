// Filling a table room from its record in the game data, and the empty definition of rooms that
// game code adds.
#include "Files/Room/Room_Definition.h"

#include <box2d/b2_world.h>

#include <cmath>

#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_String.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Physics/Physics_World.h"
#include "Files/Room/Room_Camera.h"
#include "Files/Room/Room_FileRecords.h"
#include "Platform/MemoryManager.h"

namespace {

// The bytes of a room record that its version and the file's bytecode version say it holds.
uint32_t RecordSize(int32_t recordVersion, uint32_t bytecodeVersion) {
    if (recordVersion >= 3) return 96;
    if (recordVersion >= 2) return 92;
    if (bytecodeVersion >= 6) return 88;
    return 56;
}

bool ReadBackgrounds(CRoom* room, RoomFileRecords& records, uint32_t list) {
    uint32_t count;
    const uint32_t* references;
    if (!records.List(list, "the room's background list lies outside the file", count, references)) return false;
    for (uint32_t i = 0; i < count && i < ROOM_BACKGROUND_SLOTS; ++i) {
        const auto* record = records.At<RoomBackgroundRecord>(references[i], "a background record lies outside the file");
        if (record == nullptr) return false;
        RoomBackground& slot = *room->m_backgrounds[i];
        slot.visible = record->visible != 0;
        slot.foreground = record->foreground != 0;
        slot.background = record->background;
        slot.x = static_cast<float>(record->x);
        slot.y = static_cast<float>(record->y);
        slot.htiled = record->htiled != 0;
        slot.vtiled = record->vtiled != 0;
        slot.hspeed = static_cast<float>(record->hspeed);
        slot.vspeed = static_cast<float>(record->vspeed);
        slot.blend = 0xFFFFFF;
        slot.alpha = 1.0f;
        int32_t width = 0, height = 0;
        const RoomServices& services = Room_Services();
        if (record->stretch != 0 && services.backgroundSize != nullptr &&
            services.backgroundSize(record->background, &width, &height)) {
            if (width > 0) slot.xscale = static_cast<float>(room->m_width) / static_cast<float>(width);
            if (height > 0) slot.yscale = static_cast<float>(room->m_height) / static_cast<float>(height);
        }
    }
    return true;
}

bool ReadViews(CRoom* room, RoomFileRecords& records, uint32_t list) {
    uint32_t count;
    const uint32_t* references;
    if (!records.List(list, "the room's view list lies outside the file", count, references)) return false;
    for (uint32_t i = 0; i < count && i < ROOM_VIEW_SLOTS; ++i) {
        const auto* record = records.At<RoomViewRecord>(references[i], "a view record lies outside the file");
        if (record == nullptr) return false;
        RoomView& view = *room->m_views[i];
        view.visible = record->visible != 0;
        view.viewX = static_cast<float>(record->viewX);
        view.viewY = static_cast<float>(record->viewY);
        view.viewWidth = static_cast<float>(record->viewWidth);
        view.viewHeight = static_cast<float>(record->viewHeight);
        view.portX = record->portX;
        view.portY = record->portY;
        view.portWidth = record->portWidth;
        view.portHeight = record->portHeight;
        view.hborder = record->hborder;
        view.vborder = record->vborder;
        view.hspeed = record->hspeed;
        view.vspeed = record->vspeed;
        view.object = record->object;
        view.angle = 0.0f;
        if (Room_UsesLayers()) view.camera = Camera_Manager().CreateCameraFromView(*record)->GetId();
    }
    return true;
}

// References to the records in the file, in a list of the room's own.
template <typename Record>
bool ReadDefinitions(RoomFileRecords& records, uint32_t list, const char* what, DefinitionList<Record>& out) {
    uint32_t count;
    const uint32_t* references;
    if (!records.List(list, what, count, references)) return false;
    out.count = 0;
    out.entries = count > 0 ? static_cast<Record**>(QK_ALLOC(sizeof(Record*) * count)) : nullptr;
    for (uint32_t i = 0; i < count; ++i) {
        Record* record = records.At<Record>(references[i], what);
        if (record == nullptr) return false;
        out.entries[out.count++] = record;
    }
    return true;
}

}  // namespace

RoomTile RoomTile_FromDefinition(const RoomTileDefinition& definition) {
    RoomTile tile{};
    tile.x = static_cast<float>(definition.x);
    tile.y = static_cast<float>(definition.y);
    tile.background = definition.background;
    tile.sourceLeft = definition.sourceLeft;
    tile.sourceTop = definition.sourceTop;
    tile.width = definition.width;
    tile.height = definition.height;
    tile.depth = static_cast<float>(definition.depth);
    tile.id = definition.id;
    tile.xscale = definition.xscale;
    tile.yscale = definition.yscale;
    tile.blend = Colour_Blend(definition.colour);
    tile.alpha = Colour_Alpha(definition.colour);
    tile.visible = true;
    return tile;
}

bool CRoom::LoadFromDefinition(RoomFileRecords& records, uint32_t recordOffset) {
    Clear();
    Room_InitLayerMaps(this);
    const uint32_t flagsEnd = offsetof(RoomDefinitionRecord, flags) + 4;
    const auto* head = records.At<RoomDefinitionRecord>(recordOffset, "a room record lies outside the file", flagsEnd);
    if (head == nullptr) return false;
    const int32_t version = RoomRecord_Version(*head);
    const uint32_t bytecodeVersion = g_GameData.header.bytecodeVersion;
    RoomDefinitionRecord* record = records.At<RoomDefinitionRecord>(
        recordOffset, "a room record is cut short by the end of the file", RecordSize(version, bytecodeVersion));
    if (record == nullptr) return false;
    m_definition = record;
    m_definitionBase = records.File().Base();

    const char* name;
    const char* caption;
    if (!records.Text(record->name, "a room's name lies outside the file", name) ||
        !records.Text(record->caption, "a room's caption lies outside the file", caption)) {
        return false;
    }
    SetName(name);
    m_caption = caption != nullptr ? QKStrDup(caption) : nullptr;
    m_width = record->width;
    m_height = record->height;
    m_speed = record->speed;
    m_persistent = record->persistent != 0;
    m_colour = record->colour;
    m_showColour = record->showColour != 0;
    m_creationText = QKStrDup("");
    if (record->creationCode >= 0) {
        m_creationCode = new CCode(record->creationCode, 0);
        Room_KeepCode(m_creationCode);
    }
    m_enableViews = (record->flags & ROOM_FLAG_ENABLE_VIEWS) != 0;
    m_clearViewBackground = (record->flags & ROOM_FLAG_CLEAR_VIEW_BACKGROUND) != 0;
    m_clearDisplayBuffer = (record->flags & ROOM_FLAG_KEEP_DISPLAY_BUFFER) == 0;
    if (bytecodeVersion >= 6) {
        m_physicsWorldEnabled = record->physicsWorld != 0;
        m_physicsGravityX = static_cast<float>(Real_TruncateToInt32(record->gravityX));
        m_physicsGravityY = static_cast<float>(Real_TruncateToInt32(record->gravityY));
        m_physicsPixelsToMetres = record->pixelsToMetres;
        // Every step divides by the scale: a physics room needs a positive finite one.
        if (m_physicsWorldEnabled &&
            !(std::isfinite(m_physicsPixelsToMetres) && m_physicsPixelsToMetres > 0.0f)) {
            records.Fail<void>("a physics room's pixels-to-metres scale is not a positive number");
            return false;
        }
        if (m_physicsWorldEnabled) {
            const GameHeader& header = g_GameData.header;
            const int32_t rate = header.version2 ? Real_TruncateToInt32(header.gameSpeed) : m_speed;
            m_physicsWorld = new CPhysicsWorld(m_physicsPixelsToMetres, rate);
            m_physicsWorld->m_world->SetGravity(b2Vec2(m_physicsGravityX, m_physicsGravityY));
        }
    }
    if (!ReadBackgrounds(this, records, record->backgrounds) || !ReadViews(this, records, record->views)) return false;

    if (!ReadDefinitions(records, record->instances, "an instance definition lies outside the file",
                         m_instanceDefinitions)) {
        return false;
    }
    if (m_instanceDefinitions.count == 0) {
        QK_FREE(m_instanceDefinitions.entries);
        m_instanceDefinitions = {};
        record->instances = 0;
    }
    for (int32_t i = 0; i < m_instanceDefinitions.count; ++i) {
        RoomInstanceDefinition& definition = *m_instanceDefinitions.entries[i];
        definition.creationCode = Code_Add(definition.creationCode, 0);
        definition.preCreationCode = Code_Add(definition.preCreationCode, 0);
    }
    if (!ReadDefinitions(records, record->tiles, "a tile definition lies outside the file", m_tileDefinitions)) {
        return false;
    }
    if (version >= 2 && !Layer_LoadRoomLayers(this, records, record->layers)) return false;
    return true;
}

void CRoom::InitEmptyDefinition() {
    FreeDefinitions();
    m_definition = static_cast<RoomDefinitionRecord*>(QK_ALLOC_ZERO(sizeof(RoomDefinitionRecord)));
    m_definition->speed = 30;
    m_ownsDefinitions = true;
    m_instanceDefinitions = {};
    m_tileDefinitions = {};
}

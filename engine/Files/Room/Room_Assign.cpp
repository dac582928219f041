// Making a room a copy of another: the running room from its table room, and the rooms that
// room_duplicate and room_assign make.
#include <algorithm>
#include <cstring>

#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_String.h"
#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Physics/Physics_World.h"
#include "Files/Room/Room_Camera.h"
#include "Files/Room/Room_Definition.h"
#include "Files/Room/Room_Instance.h"
#include "Files/Room/Room_LayerOps.h"
#include "Files/Run/Run_SpatialIndex.h"
#include "Platform/CInstance.h"
#include "Platform/MemoryManager.h"

namespace {

char* CopyText(const char* text) { return text != nullptr ? QKStrDup(text) : nullptr; }

template <typename Record>
void CopyReferences(const DefinitionList<Record>& source, DefinitionList<Record>& out, bool deep) {
    out.count = source.count;
    out.entries = source.count > 0 ? static_cast<Record**>(QK_ALLOC(sizeof(Record*) * source.count)) : nullptr;
    for (int32_t i = 0; i < source.count; ++i) {
        if (deep) {
            out.entries[i] = static_cast<Record*>(QK_ALLOC(sizeof(Record)));
            *out.entries[i] = *source.entries[i];
        } else {
            out.entries[i] = source.entries[i];
        }
    }
}

bool IsCarriedIn(int32_t id) {
    return std::any_of(g_RoomCarriedInstances.begin(), g_RoomCarriedInstances.end(),
                       [id](const CInstance* instance) { return instance->m_id == id; });
}

// An instance made from its definition, with the definition's transform and codes.
CInstance* InstanceFromDefinition(const RoomInstanceDefinition& definition) {
    auto* instance = new CInstance(static_cast<float>(definition.x), static_cast<float>(definition.y), definition.id,
                                   definition.objectIndex, true);
    instance->m_creationCode = Code_GetByIndex(definition.creationCode);
    instance->m_preCreationCode = Code_GetByIndex(definition.preCreationCode);
    instance->SetImageXScale(definition.xscale);
    instance->SetImageYScale(definition.yscale);
    instance->m_imageSpeed = definition.imageSpeed;
    instance->m_imageIndex = static_cast<float>(definition.imageIndex);
    instance->m_imageBlend = static_cast<uint32_t>(Colour_Blend(definition.colour));
    instance->m_imageAlpha = Colour_Alpha(definition.colour);
    const bool plain = definition.xscale == 1.0f && definition.yscale == 1.0f && definition.angle == 0.0f &&
                       instance->m_imageBlend == 0xFFFFFF && instance->m_imageAlpha == 1.0f;
    if (plain) {
        instance->m_instanceFlags |= INSTANCE_FLAG_PLAIN_TRANSFORM;
    } else {
        instance->m_instanceFlags &= ~INSTANCE_FLAG_PLAIN_TRANSFORM;
    }
    instance->SetImageAngle(definition.angle);
    return instance;
}

}  // namespace

void CRoom::Assign(CRoom* source, bool clearFirst, bool createInstances) {
    if (clearFirst) Clear();
    if (source == nullptr) return;

    QK_FREE(m_caption);
    m_caption = CopyText(source->m_caption);
    m_width = source->m_width;
    m_height = source->m_height;
    m_speed = source->m_speed;
    m_persistent = source->m_persistent;
    m_colour = source->m_colour;
    m_showColour = source->m_showColour;
    QK_FREE(m_creationText);
    m_creationText = CopyText(source->m_creationText);
    m_creationCode = source->m_creationCode;
    m_physicsWorldEnabled = source->m_physicsWorldEnabled;
    m_physicsGravityX = source->m_physicsGravityX;
    m_physicsGravityY = source->m_physicsGravityY;
    m_physicsPixelsToMetres = source->m_physicsPixelsToMetres;
    delete m_physicsWorld;
    m_physicsWorld = nullptr;
    // A new empty world with the source's scale, update speed, iterations and gravity.
    if (const CPhysicsWorld* world = source->m_physicsWorld) m_physicsWorld = new CPhysicsWorld(*world);
    for (int32_t i = 0; i < ROOM_BACKGROUND_SLOTS; ++i) *m_backgrounds[i] = *source->m_backgrounds[i];
    m_enableViews = source->m_enableViews;
    m_clearViewBackground = source->m_clearViewBackground;
    m_clearDisplayBuffer = source->m_clearDisplayBuffer;
    for (int32_t i = 0; i < ROOM_VIEW_SLOTS; ++i) {
        const int32_t surface = m_views[i]->surface;
        *m_views[i] = *source->m_views[i];
        m_views[i]->surface = surface;
        if (Room_UsesLayers()) {
            CCamera* clone = Camera_Manager().CloneCamera(source->m_views[i]->camera);
            m_views[i]->camera = clone != nullptr ? clone->GetId() : -1;
        }
    }

    Layer_CopyAll(this, source);

    // Definitions: a room that owns its definitions, or copies a room that owns its, gets deep
    // copies; otherwise it refers to the source's records (in the game data, which outlives it).
    const bool owned = m_ownsDefinitions || source->m_ownsDefinitions;
    FreeDefinitions();
    if (owned) {
        m_definition = static_cast<RoomDefinitionRecord*>(QK_ALLOC_ZERO(sizeof(RoomDefinitionRecord)));
        m_definition->speed = source->m_definition != nullptr ? source->m_definition->speed : 30;
        m_ownsDefinitions = true;
    } else {
        m_definition = source->m_definition;
        m_definitionBase = source->m_definitionBase;
    }
    CopyReferences(source->m_instanceDefinitions, m_instanceDefinitions, owned);
    CopyReferences(source->m_tileDefinitions, m_tileDefinitions, owned);

    if (createInstances && source->m_definition != nullptr) {
        for (int32_t i = 0; i < source->m_instanceDefinitions.count; ++i) {
            const RoomInstanceDefinition& definition = *source->m_instanceDefinitions.entries[i];
            if (definition.objectIndex < 0 || IsCarriedIn(definition.id)) continue;
            CInstance* instance = InstanceFromDefinition(definition);
            CurrentEvent current = Event_GetCurrent();
            current.objectIndex = instance->m_objectIndex;  // read as event_object
            Event_SetCurrent(current);
            instance->CreatePhysicsFixture(this);
            CLayer* layer = Layer_GetById(this, Layer_GetInstanceLayerId(this, instance->m_id));
            if (layer != nullptr) Layer_AddInstanceToLayer(this, layer, instance);
            GC_AddRootObject(instance);
            InstanceList_InsertSorted(&m_active, instance);
            Instance_AddToTable(instance);
            Instance_QueueSpatialUpdate(instance);
            m_createdInstanceIds.push_back(instance->m_id);
        }
        const int32_t tiles = source->m_tileDefinitions.count;
        QK_FREE(m_tiles);
        m_tiles = tiles > 0 ? static_cast<RoomTile*>(QK_ALLOC(sizeof(RoomTile) * static_cast<size_t>(tiles))) : nullptr;
        m_tileCount = m_tileCapacity = tiles;
        for (int32_t i = 0; i < tiles; ++i) m_tiles[i] = RoomTile_FromDefinition(*source->m_tileDefinitions.entries[i]);
    } else if (!m_ownsDefinitions) {
        QK_FREE(m_tiles);
        m_tiles = source->m_tileCount > 0
                      ? static_cast<RoomTile*>(QK_ALLOC(sizeof(RoomTile) * static_cast<size_t>(source->m_tileCount)))
                      : nullptr;
        if (m_tiles != nullptr) std::memcpy(m_tiles, source->m_tiles, sizeof(RoomTile) * static_cast<size_t>(source->m_tileCount));
        m_tileCount = m_tileCapacity = source->m_tileCount;
    }

    for (CInstance* original = source->m_active.first; original != nullptr; original = original->m_next) {
        auto* copy = new CInstance(original->m_id);
        copy->CopyFrom(original, true);
        GC_AddRootObject(copy);
        InstanceList_InsertSorted(&m_active, copy);
        Instance_AddToTable(copy);
    }
    for (CInstance* original = source->m_deactivated.first; original != nullptr; original = original->m_next) {
        auto* copy = new CInstance(original->m_id);
        copy->CopyFrom(original, false);
        GC_AddRootObject(copy);
        InstanceList_Append(&m_deactivated, copy);
        copy->m_instanceFlags |= INSTANCE_FLAG_IN_DEACTIVATED_LIST;
        Instance_AddToTable(copy);
    }
}

// Linking, binding, unbinding, moving and releasing layer elements.
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Definition.h"
#include "Files/Room/Room_LayerLists.h"
#include "Files/Room/Room_LayerOps.h"
#include "Files/Support/Support_Console.h"
#include "Platform/MemoryManager.h"

namespace {

void ForgetCachedElement(CRoom* room, const CLayerElement* element) {
    if (room->m_lastElementFound == element) room->m_lastElementFound = nullptr;
}

// Removes a map entry only while it still names this element.
template <typename Map, typename Element>
void RemoveIfMapped(Map& map, int32_t key, const Element* element) {
    const int32_t slot = map.FindIndex(key);
    if (slot >= 0 && map.m_elements[slot].value == element) map.RemoveAt(slot);
}

// The instance takes the element: it is on the element's layer from now on. Instance elements
// that held the instance on another layer let it go and return to their pool.
void BindInstanceElement(CRoom* room, CLayerInstanceElement* element) {
    CInstance* instance = Instance_FindByID(element->m_instanceId);
    if (instance == nullptr) return;
    if (instance->m_layer != -1) {
        CLayer* oldLayer = Layer_GetById(room, instance->m_layer);
        CLayerElement* old = oldLayer != nullptr ? oldLayer->m_elements.first : nullptr;
        while (old != nullptr && !(old != element && InstanceElement_Instance(old) == instance)) old = old->m_next;
        if (old != nullptr) {
            ElementList_Unlink(oldLayer->m_elements, old);
            RemoveIfMapped(room->m_elementMap, old->m_id, old);
            RemoveIfMapped(room->m_instanceElementMap, element->m_instanceId, old);
            ForgetCachedElement(room, old);
            Layer_FreeElementRecord(old);
        }
    }
    element->m_instance = instance;
    Instance_JoinLayer(instance, element->m_layer);
    element->m_bound = true;
}

// The tiles of the element's definitions, 32 to a tile block.
void BindTileBlock(CLayerOldTilemapElement* element) {
    element->m_tileCount = element->m_definitions.count;
    LayerTileBlock* block = nullptr;
    for (int32_t i = 0; i < element->m_tileCount; ++i) {
        if (i % LAYER_TILES_PER_BLOCK == 0) {
            block = Layer_NewTileBlock();
            LayerTileBlockList& blocks = element->m_blocks;
            block->previous = blocks.last;
            (blocks.last ? blocks.last->next : blocks.first) = block;
            blocks.last = block;
            ++blocks.count;
        }
        block->tiles[i % LAYER_TILES_PER_BLOCK] = RoomTile_FromDefinition(*element->m_definitions.entries[i]);
        ++block->used;
    }
    element->m_bound = true;
}

void FreeTileBlocks(CLayerOldTilemapElement* element) {
    LayerTileBlock* block = element->m_blocks.first;
    while (block != nullptr) {
        LayerTileBlock* next = block->next;
        Layer_FreeTileBlock(block);
        block = next;
    }
    element->m_blocks = LayerTileBlockList{};
}

void CreateSequenceInstance(CRoom* room, CLayerSequenceElement* element) {
    const RoomServices& services = Room_Services();
    const int32_t id = services.createSequenceInstance ? services.createSequenceInstance(element) : -1;
    if (id < 0) {
        Console_Debug().Output("Couldn't create new sequence instance for layer element\n");
        return;
    }
    room->AddSequenceElementId(element->m_id);
    element->m_sequenceInstance = id;
    if (services.callSequenceEvent) services.callSequenceEvent(id, SEQUENCE_EVENT_CREATE);
    element->m_bound = true;
}

void DestroySequenceInstance(CRoom* room, CLayerSequenceElement* element) {
    const RoomServices& services = Room_Services();
    room->RemoveSequenceElementId(element->m_id);
    if (services.callSequenceEvent) services.callSequenceEvent(element->m_sequenceInstance, SEQUENCE_EVENT_CLEAN_UP);
    if (services.freeSequenceInstance) services.freeSequenceInstance(element->m_sequenceInstance);
}

void FreeDefinitionCopies(DefinitionList<RoomTileDefinition>& list) {
    for (int32_t i = 0; i < list.count; ++i) QK_FREE(list.entries[i]);
    QK_FREE(list.entries);
    list = DefinitionList<RoomTileDefinition>{};
}

// What a released instance element still does to its instance.
void ReleaseInstanceElement(CRoom* room, CLayerInstanceElement* element, bool destroyInstances) {
    RemoveIfMapped(room->m_instanceElementMap, element->m_instanceId, element);
    if (element->m_instance != nullptr) Instance_LeaveLayer(element->m_instance);
    if (!destroyInstances || element->m_instanceId == LAYER_INSTANCE_ID_RESERVED) return;
    CInstance* instance = Instance_FindByID(element->m_instanceId);
    if (instance == nullptr) return;
    if (instance->m_instanceFlags & (INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED)) return;
    if (Room_Services().destroyInstance) Room_Services().destroyInstance(instance);
}

}  // namespace

int32_t Layer_AddElement(CRoom* room, CLayer* layer, CLayerElement* element, bool bind) {
    if (room == nullptr || layer == nullptr || element == nullptr) return -1;
    element->m_id = Layer_NextElementId();
    Layer_LinkElement(room, layer, element, false);
    if (bind) Layer_BindElement(room, layer, element);
    return element->m_id;
}

int32_t Layer_AddElementAtDepth(CRoom* room, int32_t depth, CLayerElement* element, bool bind, bool automatic) {
    if (room == nullptr || element == nullptr) return -1;
    CLayer* layer = Layer_FindAtDepth(room, depth, automatic);
    if (layer == nullptr && automatic) layer = Layer_CreateAutomatic(room, depth);
    if (layer == nullptr) return -1;
    return Layer_AddElement(room, layer, element, bind);
}

void Layer_LinkElement(CRoom* room, CLayer* layer, CLayerElement* element, bool atEnd) {
    if (room == nullptr || layer == nullptr || element == nullptr) return;
    ElementList& list = layer->m_elements;
    CLayerElement* before = nullptr;  // null: at the end
    if (!atEnd) {
        before = list.first;
        if (element->m_type != LAYER_ELEMENT_INSTANCE) {
            while (before != nullptr && Element_HoldsActiveInstance(before)) before = before->m_next;
        }
    }
    ElementList_InsertBefore(list, element, before);
    element->m_layer = layer;
    room->m_elementMap.Insert(element->m_id, element);
    if (element->m_type == LAYER_ELEMENT_INSTANCE) {
        auto* instanceElement = static_cast<CLayerInstanceElement*>(element);
        room->m_instanceElementMap.Insert(instanceElement->m_instanceId, instanceElement);
    }
}

void Layer_BindElement(CRoom* room, CLayer* layer, CLayerElement* element) {
    if (room == nullptr || layer == nullptr || element == nullptr || element->m_bound) return;
    switch (element->m_type) {
        case LAYER_ELEMENT_INSTANCE:
            BindInstanceElement(room, static_cast<CLayerInstanceElement*>(element));
            return;
        case LAYER_ELEMENT_OLD_TILES:
            BindTileBlock(static_cast<CLayerOldTilemapElement*>(element));
            return;
        case LAYER_ELEMENT_SEQUENCE:
            CreateSequenceInstance(room, static_cast<CLayerSequenceElement*>(element));
            return;
        case LAYER_ELEMENT_BACKGROUND:
        case LAYER_ELEMENT_SPRITE:
        case LAYER_ELEMENT_TILEMAP:
        case LAYER_ELEMENT_PARTICLES:
        case LAYER_ELEMENT_TILE:
            element->m_bound = true;
            return;
        default:
            return;
    }
}

void Layer_UnbindElement(CRoom* room, CLayerElement* element) {
    if (room == nullptr || element == nullptr || !element->m_bound) return;
    switch (element->m_type) {
        case LAYER_ELEMENT_INSTANCE: {
            auto* instanceElement = static_cast<CLayerInstanceElement*>(element);
            CInstance* instance = Instance_FindByID(instanceElement->m_instanceId);
            if (instance != nullptr) Instance_LeaveLayer(instance);
            instanceElement->m_instance = nullptr;
            break;
        }
        case LAYER_ELEMENT_OLD_TILES:
            FreeTileBlocks(static_cast<CLayerOldTilemapElement*>(element));
            break;
        case LAYER_ELEMENT_SEQUENCE:
            DestroySequenceInstance(room, static_cast<CLayerSequenceElement*>(element));
            break;
        default:
            break;
    }
    element->m_bound = false;
}

void Layer_ReleaseElement(CRoom* room, CLayer* layer, CLayerElement* element, bool destroyInstances) {
    if (room == nullptr || layer == nullptr || element == nullptr) return;
    RemoveIfMapped(room->m_elementMap, element->m_id, element);
    ForgetCachedElement(room, element);
    Layer_UnbindElement(room, element);
    switch (element->m_type) {
        case LAYER_ELEMENT_BACKGROUND: {
            auto* background = static_cast<CLayerBackgroundElement*>(element);
            delete background->m_background;
            background->m_background = nullptr;
            break;
        }
        case LAYER_ELEMENT_INSTANCE:
            ReleaseInstanceElement(room, static_cast<CLayerInstanceElement*>(element), destroyInstances);
            break;
        case LAYER_ELEMENT_OLD_TILES:
            FreeDefinitionCopies(static_cast<CLayerOldTilemapElement*>(element)->m_definitions);
            break;
        case LAYER_ELEMENT_TILEMAP: {
            auto* tilemap = static_cast<CLayerTilemapElement*>(element);
            if (tilemap->m_cellsOwned) QK_FREE(tilemap->m_cells);
            tilemap->m_cells = nullptr;
            break;
        }
        default:
            break;
    }
    // The destroy events above may have moved the element on; it leaves the layer that holds it.
    CLayer* holder = element->m_layer != nullptr ? element->m_layer : layer;
    ElementList_Unlink(holder->m_elements, element);
    Layer_FreeElementRecord(element);
}

void Layer_RemoveElement(CRoom* room, int32_t elementId, bool removeEmptyAutomaticLayer, bool destroyInstances) {
    CLayer* layer = nullptr;
    CLayerElement* element = Layer_GetElement(room, elementId, &layer);
    if (element == nullptr || layer == nullptr) return;
    Layer_ReleaseElement(room, layer, element, destroyInstances);
    if (removeEmptyAutomaticLayer && layer->m_automatic && layer->m_elements.count == 0) {
        Layer_Destroy(room, layer->m_id);
    }
}

void Layer_MoveElement(CRoom* room, CLayerElement* element, CLayer* layer) {
    if (room == nullptr || element == nullptr || layer == nullptr || element->m_layer == layer) return;
    if (element->m_layer != nullptr) ElementList_Unlink(element->m_layer->m_elements, element);
    CInstance* instance = InstanceElement_Instance(element);
    if (instance != nullptr) Instance_JoinLayer(instance, layer);
    Layer_LinkElement(room, layer, element, false);
    if (instance != nullptr) Layer_RepositionInstanceElement(room, instance);
}

void Tilemap_Resize(CLayerTilemapElement* tilemap, int32_t width, int32_t height) {
    if (tilemap == nullptr || (width == tilemap->m_width && height == tilemap->m_height)) return;
    if (width < 2) width = 1;
    if (height < 2) height = 1;
    const uint64_t bytes = uint64_t{static_cast<uint32_t>(width)} * static_cast<uint32_t>(height) * sizeof(uint32_t);
    if (bytes > 0x7FFFFFFFu) return;  // more cells than memory can hold
    auto* cells = static_cast<uint32_t*>(QK_ALLOC_ZERO(bytes));
    const int32_t keepWidth = std::min(width, tilemap->m_width);
    const int32_t keepHeight = std::min(height, tilemap->m_height);
    for (int32_t row = 0; row < keepHeight && tilemap->m_cells != nullptr; ++row) {
        for (int32_t column = 0; column < keepWidth; ++column) {
            cells[row * width + column] = tilemap->m_cells[row * tilemap->m_width + column];
        }
    }
    if (tilemap->m_cellsOwned) QK_FREE(tilemap->m_cells);
    tilemap->m_cells = cells;
    tilemap->m_cellsOwned = true;
    tilemap->m_width = width;
    tilemap->m_height = height;
}

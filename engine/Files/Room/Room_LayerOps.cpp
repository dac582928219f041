// Creating, removing and moving layers.
#include "Files/Room/Room_LayerOps.h"

#include "Files/Code/Code_String.h"
#include "Files/Room/Room_LayerLists.h"
#include "Platform/MemoryManager.h"

namespace {

// Names in the game data stay; copies of the layer's own are freed.
void FreeOwnedName(CLayer* layer) {
    if (layer->m_nameOwned) QK_FREE(layer->m_name);
    layer->m_name = nullptr;
    layer->m_nameOwned = false;
}

// Moves the elements of an automatic layer into an automatic layer of equal depth after it,
// then lets the emptied layer go.
void MergeInto(CRoom* room, CLayer* moving, CLayer* target) {
    for (CLayerElement* element = moving->m_elements.first; element != nullptr; element = element->m_next) {
        element->m_layer = target;
        CInstance* instance = InstanceElement_Instance(element);
        if (instance != nullptr) instance->m_layer = target->m_id;
    }
    ElementList& from = moving->m_elements;
    ElementList& to = target->m_elements;
    if (from.first != nullptr) {
        from.first->m_previous = to.last;
        (to.last ? to.last->m_next : to.first) = from.first;
        to.last = from.last;
        to.count += from.count;
    }
    from = ElementList{};
    Layer_MoveDeactivatedToEnd(target);
    LayerList_Unlink(room->m_layers, moving);
    room->m_layerMap.Remove(moving->m_id);
    Layer_Release(moving);
}

}  // namespace

CLayer* Layer_Create(CRoom* room, int32_t depth, const char* name) {
    if (room == nullptr) return nullptr;
    CLayer* layer = Layer_NewLayerRecord();
    layer->m_id = Layer_NextId();
    layer->m_depth = depth;
    layer->m_automatic = false;
    layer->m_name = name != nullptr ? QKStrDup(name) : nullptr;
    layer->m_nameOwned = name != nullptr;
    Layer_InsertSorted(room, layer);
    return layer;
}

CLayer* Layer_CreateAutomatic(CRoom* room, int32_t depth) {
    CLayer* layer = Layer_Create(room, depth, nullptr);
    if (layer != nullptr) layer->m_automatic = true;
    return layer;
}

void Layer_InsertSorted(CRoom* room, CLayer* layer) {
    if (room == nullptr || layer == nullptr) return;
    CLayer* before = room->m_layers.first;
    while (before != nullptr && before->m_depth <= layer->m_depth) before = before->m_next;
    LayerList_InsertBefore(room->m_layers, layer, before);
    room->m_layerMap.Insert(layer->m_id, layer);
}

void Layer_Destroy(CRoom* room, int32_t layerId) {
    CLayer* layer = Layer_GetById(room, layerId);
    if (layer == nullptr || layer->m_beingRemoved) return;
    layer->m_beingRemoved = true;
    while (layer->m_elements.first != nullptr) Layer_ReleaseElement(room, layer, layer->m_elements.first, true);
    LayerList_Unlink(room->m_layers, layer);
    room->m_layerMap.Remove(layer->m_id);
    Layer_Release(layer);
}

void Layer_Release(CLayer* layer) {
    if (layer == nullptr) return;
    FreeOwnedName(layer);
    Layer_ReleaseScriptProxy(layer);
    layer->m_elements = ElementList{};
    Layer_FreeLayerRecord(layer);
}

void Layer_SetName(CLayer* layer, const char* name) {
    if (layer == nullptr) return;
    FreeOwnedName(layer);
    layer->m_name = name != nullptr ? QKStrDup(name) : nullptr;
    layer->m_nameOwned = name != nullptr;
}

void Layer_SetDepth(CRoom* room, CLayer* layer, int32_t depth, bool merge) {
    if (room == nullptr || layer == nullptr || layer->m_depth == depth) return;
    const bool deeper = depth > layer->m_depth;
    layer->m_depth = depth;
    LayerList& list = room->m_layers;
    if (!deeper) {
        // Before the layers of equal depth.
        CLayer* after = layer->m_previous;
        while (after != nullptr && after->m_depth >= depth) after = after->m_previous;
        if (after == layer->m_previous) return;
        LayerList_Unlink(list, layer);
        LayerList_InsertAfter(list, layer, after);
        return;
    }
    // After the layers of equal depth, unless an automatic one takes this one in.
    for (CLayer* other = layer->m_next; other != nullptr; other = other->m_next) {
        if (other->m_depth > depth) {
            if (other == layer->m_next) return;
            LayerList_Unlink(list, layer);
            LayerList_InsertBefore(list, layer, other);
            return;
        }
        if (other->m_depth == depth && merge && layer->m_automatic && other->m_automatic) {
            MergeInto(room, layer, other);
            return;
        }
    }
    if (list.last == layer) return;
    LayerList_Unlink(list, layer);
    LayerList_InsertBefore(list, layer, nullptr);
}

void Layer_RemoveAll(CRoom* room) {
    if (room == nullptr) return;
    while (CLayer* layer = room->m_layers.first) {
        while (layer->m_elements.first != nullptr) Layer_ReleaseElement(room, layer, layer->m_elements.first, false);
        LayerList_Unlink(room->m_layers, layer);
        Layer_Release(layer);
    }
    room->m_lastElementFound = nullptr;
    Room_FreeLayerMaps(room);
}

// Instances on layers: every instance of a layer-format room is on exactly one layer, whose depth
// is the instance's depth. Room-wide binding and unbinding.
#include <cmath>

#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_LayerLists.h"
#include "Files/Room/Room_LayerOps.h"
#include "Files/Support/Support_Console.h"
#include "Platform/Hash.h"

namespace {

// Depths are truncated toward zero: -3.7 is -3.
int32_t DepthOf(const CInstance* instance) { return Real_TruncateToInt32(instance->m_depth); }

// The element registered for an instance id, when it lies on the given layer; otherwise the
// integrity message and null.
CLayerInstanceElement* RegisteredElementOn(CRoom* room, CLayer* layer, int32_t instanceId) {
    CLayerInstanceElement* element = nullptr;
    room->m_instanceElementMap.Find(instanceId, &element);
    if (element == nullptr || element->m_layer != layer) {
        Console_Debug().Output("Layer system integrity compromised, instance %d not on layer %d\n", instanceId,
                               layer->m_id);
        return nullptr;
    }
    return element;
}

// Unregisters, unlinks and returns the element; an automatic layer left empty goes too.
void DropInstanceElement(CRoom* room, CLayer* layer, CLayerInstanceElement* element) {
    room->m_elementMap.Remove(element->m_id);
    room->m_instanceElementMap.Remove(element->m_instanceId);
    ElementList_Unlink(layer->m_elements, element);
    if (room->m_lastElementFound == element) room->m_lastElementFound = nullptr;
    Layer_FreeElementRecord(element);
    if (layer->m_automatic && layer->m_elements.count == 0) Layer_Destroy(room, layer->m_id);
}

}  // namespace

void Layer_AddInstance(CRoom* room, CInstance* instance) {
    if (room == nullptr || instance == nullptr || !Room_UsesLayers() || Instance_IsOnLayer(instance)) return;
    CLayer* layer = instance->m_layer != -1 ? Layer_GetById(room, instance->m_layer) : nullptr;
    if (layer == nullptr) layer = Layer_FindAtDepth(room, DepthOf(instance), true);
    if (layer == nullptr) layer = Layer_CreateAutomatic(room, DepthOf(instance));
    Layer_AddInstanceToLayer(room, layer, instance);
}

void Layer_AddInstanceToLayer(CRoom* room, CLayer* layer, CInstance* instance) {
    if (room == nullptr || layer == nullptr || instance == nullptr || Instance_IsOnLayer(instance)) return;
    CLayerInstanceElement* element = nullptr;
    room->m_instanceElementMap.Find(instance->m_id, &element);
    const bool reused = element != nullptr;
    if (reused && element->m_instance != nullptr) {
        Console_Debug().Output("Attempting to add instance %d multiple times to a layer\n", instance->m_id);
        return;
    }
    if (!reused) {
        element = static_cast<CLayerInstanceElement*>(Layer_NewElement(LAYER_ELEMENT_INSTANCE));
        element->m_id = Layer_NextElementId();
        element->m_instanceId = instance->m_id;
    }
    element->m_instance = instance;
    Instance_JoinLayer(instance, layer);
    instance->m_depth = static_cast<float>(layer->m_depth);
    element->m_bound = true;
    if (!reused) {
        const bool inDeactivatedList = (instance->m_instanceFlags & INSTANCE_FLAG_IN_DEACTIVATED_LIST) != 0;
        Layer_LinkElement(room, layer, element, inDeactivatedList);
    } else if (Instance_IsDeactivated(instance)) {
        Layer_RepositionInstanceElement(room, instance);
    }
}

void Layer_RemoveInstance(CRoom* room, CInstance* instance) {
    if (room == nullptr || instance == nullptr || !Instance_IsOnLayer(instance)) return;
    CLayer* layer = Layer_GetById(room, instance->m_layer);
    if (layer == nullptr) {
        Instance_LeaveLayer(instance);
        return;
    }
    Layer_RemoveInstanceElement(room, layer, instance);
}

void Layer_RemoveInstanceElement(CRoom* room, CLayer* layer, CInstance* instance) {
    if (room == nullptr || layer == nullptr || instance == nullptr) return;
    CLayerInstanceElement* element = RegisteredElementOn(room, layer, instance->m_id);
    if (element == nullptr) return;
    Instance_LeaveLayer(instance);
    DropInstanceElement(room, layer, element);
}

void Layer_RemoveInstanceFromLayer(CRoom* room, CLayer* layer, int32_t instanceId) {
    if (room == nullptr || layer == nullptr) return;
    CLayerInstanceElement* element = RegisteredElementOn(room, layer, instanceId);
    if (element != nullptr) DropInstanceElement(room, layer, element);
}

void Layer_RepositionInstanceElement(CRoom* room, CInstance* instance) {
    if (room == nullptr || instance == nullptr || !Room_UsesLayers() || !Instance_IsOnLayer(instance)) return;
    if (Layer_GetById(room, instance->m_layer) == nullptr) return;
    CLayerInstanceElement* element = nullptr;
    if (!room->m_instanceElementMap.Find(instance->m_id, &element) || element->m_layer == nullptr) return;
    ElementList& list = element->m_layer->m_elements;
    if (Instance_IsDeactivated(instance)) {
        ElementList_MoveToEnd(list, element);
    } else {
        ElementList_MoveToFront(list, element);
    }
}

void Layer_MoveDeactivatedToEnd(CLayer* layer) {
    if (layer == nullptr) return;
    CLayerElement* element = layer->m_elements.last;
    while (element != nullptr) {
        CLayerElement* previous = element->m_previous;
        const CInstance* instance = InstanceElement_Instance(element);
        if (instance != nullptr && Instance_IsDeactivated(instance)) ElementList_MoveToEnd(layer->m_elements, element);
        element = previous;
    }
}

void Layer_OnInstanceDepthChanged(CRoom* room, CInstance* instance) {
    if (room == nullptr || instance == nullptr || !Instance_IsOnLayer(instance)) return;
    CLayer* layer = Layer_GetById(room, instance->m_layer);
    if (layer == nullptr) return;
    const int32_t depth = DepthOf(instance);
    if (layer->m_depth == depth) return;
    const CLayerElement* only = layer->m_elements.count == 1 ? layer->m_elements.first : nullptr;
    const bool alone = only != nullptr && InstanceElement_Instance(only) == instance;
    if (std::fabs(instance->m_depth - static_cast<float>(layer->m_depth)) < 20.0f && layer->m_automatic && alone) {
        Layer_SetDepth(room, layer, depth, true);
        return;
    }
    Layer_RemoveInstance(room, instance);
    instance->m_layer = -1;
    Layer_AddInstance(room, instance);
}

namespace {

void LayerInstances_BindRoomElements(CRoom* room) {
    for (CLayer* layer = room->m_layers.first; layer != nullptr; layer = layer->m_next) {
        // Binding an instance element may release another element, never the one being bound:
        // the next element is read after the bind.
        for (CLayerElement* element = layer->m_elements.first; element != nullptr; element = element->m_next) {
            if (!element->m_bound) Layer_BindElement(room, layer, element);
        }
    }
}

void LayerInstances_MoveDeactivatedToEnd(CRoom* room) {
    for (CLayer* layer = room->m_layers.first; layer != nullptr; layer = layer->m_next) Layer_MoveDeactivatedToEnd(layer);
}

}  // namespace

void Layer_BindAllInRoom(CRoom* room) {
    if (room == nullptr || !Room_UsesLayers()) return;
    LayerInstances_BindRoomElements(room);
    CHashIterator<CInstance> walk{0, nullptr, &Instance_IdTable()};
    for (CInstance* instance = CHashIterator_FirstFrom(&walk); instance != nullptr; instance = CHashIterator_Next(&walk)) {
        Layer_AddInstance(room, instance);
    }
    LayerInstances_MoveDeactivatedToEnd(room);
}

void Layer_BindRoomWithItsInstances(CRoom* room) {
    if (room == nullptr || !Room_UsesLayers()) return;
    LayerInstances_BindRoomElements(room);
    for (InstanceList* list : {&room->m_active, &room->m_deactivated}) {
        for (CInstance* instance = list->first; instance != nullptr; instance = instance->m_next) Layer_AddInstance(room, instance);
    }
    LayerInstances_MoveDeactivatedToEnd(room);
}

void Layer_UnbindAllInRoom(CRoom* room) {
    if (room == nullptr) return;
    for (CLayer* layer = room->m_layers.first; layer != nullptr; layer = layer->m_next) {
        for (CLayerElement* element = layer->m_elements.first; element != nullptr; element = element->m_next) {
            Layer_UnbindElement(room, element);
        }
    }
    Layer_DropScriptInstance();
}

// Linking helpers of the room's layer list and of a layer's element list (both doubly linked).
#pragma once

#include "Files/Room/Room_Layers.h"
#include "Platform/CInstance.h"

// ---- The room's layer list ----

inline void LayerList_Unlink(LayerList& list, CLayer* layer) {
    (layer->m_previous ? layer->m_previous->m_next : list.first) = layer->m_next;
    (layer->m_next ? layer->m_next->m_previous : list.last) = layer->m_previous;
    layer->m_next = layer->m_previous = nullptr;
    --list.count;
}

// Inserts before `before`, or at the tail when it is null.
inline void LayerList_InsertBefore(LayerList& list, CLayer* layer, CLayer* before) {
    layer->m_next = before;
    layer->m_previous = before ? before->m_previous : list.last;
    (layer->m_previous ? layer->m_previous->m_next : list.first) = layer;
    (before ? before->m_previous : list.last) = layer;
    ++list.count;
}

// Inserts after `after`, or at the head when it is null.
inline void LayerList_InsertAfter(LayerList& list, CLayer* layer, CLayer* after) {
    LayerList_InsertBefore(list, layer, after ? after->m_next : list.first);
}

// ---- A layer's element list ----

inline void ElementList_Unlink(ElementList& list, CLayerElement* element) {
    (element->m_previous ? element->m_previous->m_next : list.first) = element->m_next;
    (element->m_next ? element->m_next->m_previous : list.last) = element->m_previous;
    element->m_next = element->m_previous = nullptr;
    --list.count;
}

// Inserts before `before`, or at the tail when it is null.
inline void ElementList_InsertBefore(ElementList& list, CLayerElement* element, CLayerElement* before) {
    element->m_next = before;
    element->m_previous = before ? before->m_previous : list.last;
    (element->m_previous ? element->m_previous->m_next : list.first) = element;
    (before ? before->m_previous : list.last) = element;
    ++list.count;
}

inline void ElementList_MoveToFront(ElementList& list, CLayerElement* element) {
    if (list.first == element) return;
    ElementList_Unlink(list, element);
    ElementList_InsertBefore(list, element, list.first);
}

inline void ElementList_MoveToEnd(ElementList& list, CLayerElement* element) {
    if (list.last == element) return;
    ElementList_Unlink(list, element);
    ElementList_InsertBefore(list, element, nullptr);
}

inline CInstance* InstanceElement_Instance(const CLayerElement* element) {
    if (element->m_type != LAYER_ELEMENT_INSTANCE) return nullptr;
    return static_cast<const CLayerInstanceElement*>(element)->m_instance;
}

inline bool Instance_IsDeactivated(const CInstance* instance) {
    return (instance->m_instanceFlags & INSTANCE_FLAG_DEACTIVATED) != 0;
}

// An instance element that holds an active instance.
inline bool Element_HoldsActiveInstance(const CLayerElement* element) {
    const CInstance* instance = InstanceElement_Instance(element);
    return instance != nullptr && !Instance_IsDeactivated(instance);
}

inline bool Instance_IsOnLayer(const CInstance* instance) {
    return (instance->m_instanceFlags & INSTANCE_FLAG_ON_LAYER) != 0;
}

inline void Instance_LeaveLayer(CInstance* instance) {
    instance->m_instanceFlags &= ~INSTANCE_FLAG_ON_LAYER;
    instance->m_layer = -1;
}

inline void Instance_JoinLayer(CInstance* instance, const CLayer* layer) {
    instance->m_instanceFlags |= INSTANCE_FLAG_ON_LAYER;
    instance->m_layer = layer->m_id;
}

// Draw events (begin, end, pre- and post-draw, the GUI passes) run on every drawable instance
// whose object handles them.
//
// Rooms with layers: layer by layer, deepest first, each layer's begin and end scripts around
// the run of instance elements at the head of its element list (a deactivated instance is
// stepped over: the instances after it still run). When only one instance in the room can handle the event and no layer script can
// run, only that instance's layer is visited. Rooms without layers: the instance list, deepest
// first.
#include "Files/Graphics/Graphics_Draw.h"
#include "Files/Graphics/Graphics_Texture.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_EventLists.h"
#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_LayerLists.h"
#include "Platform/CInstance.h"

namespace {

// One walk of a draw event; with clearRequest the target is cleared once, before the first
// handler runs.
struct DrawEventWalk {
    int32_t type;
    int32_t number;
    bool clearRequest;
    bool cleared;

    bool Handles(const CInstance* instance) const {
        return Instance_IsDrawable(instance) && instance->m_object != nullptr &&
               instance->m_object->HasEvent(type, number);
    }

    void Perform(CInstance* instance) {
        if (!Handles(instance)) return;
        if (clearRequest && !cleared) {
            Draw_ClearWithWindowColour();
            cleared = true;
        }
        Perform_Event(instance, instance, type, number);
    }
};

// The layer's run of instance elements between its scripts.
void WalkLayer(CLayer* layer, DrawEventWalk& walk) {
    Draw_SetLayerShader(layer);
    Layer_RunScript(layer, &layer->m_beginScript, walk.type, walk.number);
    Draw_SetLayerDepth(layer);
    for (CLayerElement* element = layer->m_elements.first;
         element != nullptr && element->m_type == LAYER_ELEMENT_INSTANCE;) {
        CLayerElement* next = element->m_next;
        CInstance* instance = static_cast<CLayerInstanceElement*>(element)->m_instance;
        if (instance != nullptr && !Instance_IsDeactivated(instance)) walk.Perform(instance);
        element = next;
    }
    Layer_RunScript(layer, &layer->m_endScript, walk.type, walk.number);
    Draw_ResetLayerShader(layer);
}

void WalkAllLayers(CRoom* room, DrawEventWalk& walk) {
    for (CLayer* layer = room->m_layers.last; layer != nullptr;) {
        CLayer* next = layer->m_previous;
        if (layer->m_visible) WalkLayer(layer, walk);
        layer = next;
    }
}

// Only the layer of the one instance that can run the event.
void WalkSingleInstanceLayer(CRoom* room, CInstance* instance, DrawEventWalk& walk) {
    CLayer* layer = Layer_GetById(room, instance->m_layer);
    if (layer == nullptr || !layer->m_visible) return;
    Draw_SetLayerShader(layer);
    Layer_RunScript(layer, &layer->m_beginScript, walk.type, walk.number);
    if (!Instance_IsDeactivated(instance)) {
        Draw_SetLayerDepth(layer);
        walk.Perform(instance);
    }
    Layer_RunScript(layer, &layer->m_endScript, walk.type, walk.number);
    Draw_ResetLayerShader(layer);
}

enum class Shortcut { Nothing, SingleInstance, FullWalk };

// Looks at the objects that handle the event: none with an instance means nothing to run; one
// object with one live instance means only that instance's layer matters.
Shortcut ChooseShortcut(const DrawEventWalk& walk, CInstance** single) {
    const int32_t count = Object_EventListCount(walk.type, walk.number);
    const int32_t* objects = Object_EventList(walk.type, walk.number);
    bool anyInstance = false;
    for (int32_t i = 0; i < count; ++i) {
        const CObjectTS* object = Object_FindByIndex(objects[i]);
        if (object != nullptr && object->m_instances.first != nullptr &&
            object->m_instances.first->instance != nullptr) {
            anyInstance = true;
            break;
        }
    }
    if (!anyInstance) return Shortcut::Nothing;
    if (count == 1) {
        const CObjectTS* object = Object_FindByIndex(objects[0]);
        if (object->m_instances.count == 1) {
            CInstance* instance = object->m_instances.first->instance;
            if (!(instance->m_instanceFlags & INSTANCE_FLAG_DESTROYED)) {
                *single = instance;
                return Shortcut::SingleInstance;
            }
        }
    }
    return Shortcut::FullWalk;
}

void WalkLayers(CRoom* room, DrawEventWalk& walk) {
    // Layer scripts may run for any layer once the layer-script instance exists.
    if (g_LayerScriptSelf == nullptr) {
        CInstance* single = nullptr;
        switch (ChooseShortcut(walk, &single)) {
            case Shortcut::Nothing:
                return;
            case Shortcut::SingleInstance:
                WalkSingleInstanceLayer(room, single, walk);
                return;
            case Shortcut::FullWalk:
                break;
        }
    }
    WalkAllLayers(room, walk);
}

// Rooms without layers: the instance list, deepest first.
void WalkInstanceList(CRoom* room, DrawEventWalk& walk) {
    for (CInstance* instance = room->m_active.last; instance != nullptr;) {
        CInstance* next = instance->m_previous;
        walk.Perform(instance);
        instance = next;
    }
}

bool RunDrawEvent(CRoom* room, const DrawRect& rect, DrawEventWalk walk) {
    Draw_GetState().visibleRect = rect;
    if (room->m_layers.first != nullptr) {
        WalkLayers(room, walk);
    } else {
        WalkInstanceList(room, walk);
    }
    return walk.cleared;
}

}  // namespace

void Draw_PerformEvent(CRoom* room, const DrawRect& rect, int32_t type, int32_t number) {
    RunDrawEvent(room, rect, DrawEventWalk{type, number, false, false});
}

bool Draw_PerformPreDraw(CRoom* room, const DrawRect& rect, int32_t type, int32_t number,
                         bool clearRequest) {
    return RunDrawEvent(room, rect, DrawEventWalk{type, number, clearRequest, false});
}

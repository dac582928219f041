// The layer instance builtins: putting instances on layers, asking what a layer holds, and
// destroying, activating and deactivating every instance of a layer.
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_BuiltinSupport.h"
#include "Files/Room/Room_LayerBuiltins.h"
#include "Files/Room/Room_LayerLists.h"
#include "Files/Run/Run_PendingLists.h"
#include "Files/Support/Support_Console.h"
#include "Platform/CInstance.h"

namespace {

constexpr int32_t kLayerInstanceFirstId = 100000;

// A room that is not running: the element is made for the id and bound when the room starts.
void LayerInstanceBuiltins_AddUnbound(CRoom* room, CLayer* layer, int32_t instanceId) {
    CLayer* holder = Layer_GetById(room, Layer_GetInstanceLayerId(room, instanceId));
    if (holder != nullptr) Layer_RemoveInstanceFromLayer(room, holder, instanceId);
    auto* element = static_cast<CLayerInstanceElement*>(Layer_NewElement(LAYER_ELEMENT_INSTANCE));
    element->m_instanceId = instanceId;
    element->m_id = Layer_NextElementId();
    Layer_LinkElement(room, layer, element, false);
}

// An instance of the object or of one of its descendants is bound on the layer.
bool LayerInstanceBuiltins_HoldsObject(const CLayer* layer, int32_t objectIndex) {
    for (const CLayerElement* element = layer->m_elements.first; element != nullptr; element = element->m_next) {
        const CInstance* instance = InstanceElement_Instance(element);
        if (instance == nullptr) continue;
        if (instance->m_objectIndex == objectIndex) return true;
        if (instance->m_object != nullptr && instance->m_object->HasAncestor(objectIndex)) return true;
    }
    return false;
}

void LayerInstanceBuiltins_ChangeActivation(CLayer* layer, bool deactivate) {
    // Active instances come first on a layer and deactivated ones last, so each walk meets
    // every instance it changes before one that is already in the target state.
    CLayerElement* element = deactivate ? layer->m_elements.first : layer->m_elements.last;
    for (; element != nullptr; element = deactivate ? element->m_next : element->m_previous) {
        CInstance* instance = InstanceElement_Instance(element);
        if (instance == nullptr) continue;
        if (Instance_IsDeactivated(instance) == deactivate) break;
        instance->SetDeactivated(deactivate);
        g_PendingInstanceLists.activationChanges.Add(instance);
    }
}

}  // namespace

QK_BUILTIN(F_layer_add_instance) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 2, "layer_add_instance")) return;
    CRoom* room = Layer_GetTargetRoom();
    CLayer* layer = LayerBuiltin_FindLayer(room, args, 0);
    if (layer == nullptr) {
        Code_Error("layer_add_instance() - could not find specified layer in current room");
        return;
    }
    const int32_t id = QKGetInt32(args, 1);
    if (room != g_RunRoom) {
        LayerInstanceBuiltins_AddUnbound(room, layer, id);
        return;
    }
    CInstance* instance = Instance_FindByID(id);
    if (instance == nullptr) {
        Code_Error("layer_add_instance() - could not find specified instance");
        return;
    }
    Layer_RemoveInstance(room, instance);
    Layer_AddInstanceToLayer(room, layer, instance);
}

QK_BUILTIN(F_layer_has_instance) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 2, "layer_has_instance")) return;
    CLayer* layer = LayerBuiltin_FindLayer(Layer_GetTargetRoom(), args, 0);
    const int32_t value = QKGetInt32(args, 1);
    if (layer == nullptr) {
        Console_Debug().Output("layer_has_instance() - could not find specified layer in current room\n");
        return;
    }
    bool holds = false;
    if (value >= kLayerInstanceFirstId) {
        const CInstance* instance = Instance_FindByID(value);
        if (instance == nullptr) {
            Console_Debug().Output("layer_has_instance() - could not find specified instance\n");
            return;
        }
        holds = Instance_IsOnLayer(instance) && instance->m_layer == layer->m_id;
    } else {
        holds = LayerInstanceBuiltins_HoldsObject(layer, value);
    }
    if (holds) Builtin_ReturnReal(result, 1.0);
}

QK_BUILTIN(F_layer_instance_get_instance) {
    RValue_SetReal(result, -4.0);
    if (!LayerBuiltin_CountIs(argc, 1, "layer_instance_get_instance")) return;
    auto* element = LayerBuiltin_FindElement<CLayerInstanceElement>(Layer_GetTargetRoom(), args, 0, LAYER_ELEMENT_INSTANCE);
    if (element != nullptr) Builtin_ReturnReal(result, element->m_instanceId);
}

QK_BUILTIN(F_layer_destroy_instances) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIsOr(argc, 1, "layer_destroy_instances() - takes one argument")) return;
    CRoom* room = Layer_GetTargetRoom();
    if (room == nullptr) return;
    CLayer* layer = LayerBuiltin_FindLayer(room, args, 0);
    if (layer == nullptr) {
        Console_Debug().Output("layer_destroy_instances() - can't find specified layer\n");
        return;
    }
    // Destroy events may change the layer: the walk goes on from the element before the one
    // released, found again each time.
    CLayerElement* element = layer->m_elements.first;
    while (element != nullptr) {
        if (element->m_type != LAYER_ELEMENT_INSTANCE) {
            element = element->m_next;
            continue;
        }
        CLayerElement* before = element->m_previous;
        CLayer* holder = nullptr;
        CLayerElement* found = Layer_GetElement(room, element->m_id, &holder);
        if (found == nullptr) {
            element = element->m_next;
            continue;
        }
        Layer_ReleaseElement(room, holder, found, true);
        element = before != nullptr ? before->m_next : layer->m_elements.first;
    }
}

QK_BUILTIN(F_instance_activate_layer) {
    RValue_SetReal(result, 0.0);
    if (!LayerBuiltin_CountIs(argc, 1, "instance_activate_layer")) return;
    CLayer* layer = LayerBuiltin_FindLayer(Layer_GetTargetRoom(), args, 0);
    if (layer != nullptr) LayerInstanceBuiltins_ChangeActivation(layer, false);
}

QK_BUILTIN(F_instance_deactivate_layer) {
    RValue_SetReal(result, 0.0);
    if (!LayerBuiltin_CountIs(argc, 1, "instance_deactivate_layer")) return;
    CLayer* layer = LayerBuiltin_FindLayer(Layer_GetTargetRoom(), args, 0);
    if (layer != nullptr) LayerInstanceBuiltins_ChangeActivation(layer, true);
}

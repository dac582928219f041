// The layer builtins: creating, destroying, moving and configuring layers of the target room,
// listing layers and elements and moving elements between layers.
#include "Files/Room/Room_LayerBuiltins.h"

#include <cstdio>
#include <vector>

#include "Files/Code/Code_String.h"
#include "Files/Room/Room_BuiltinSupport.h"
#include "Files/Room/Room_LayerOps.h"
#include "Files/Run/Run_PendingLists.h"
#include "Files/Support/Support_Console.h"
#include "Platform/CInstance.h"

namespace {

// The layer a builtin's first argument names in the target room; prints `missingText` (when
// given) if there is none.
CLayer* LayerBuiltins_TargetLayer(const RValue* args, const char* missingText) {
    CLayer* layer = LayerBuiltin_FindLayer(Layer_GetTargetRoom(), args, 0);
    if (layer == nullptr && missingText != nullptr) Console_Debug().Output("%s", missingText);
    return layer;
}

// Script values: the begin or end script of a layer, and the script instance they run with.
void LayerBuiltins_SetScript(RValue* result, int32_t argc, RValue* args, bool begin) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 2, begin ? "layer_script_begin" : "layer_script_end")) return;
    CLayer* layer = LayerBuiltins_TargetLayer(args, nullptr);
    if (layer == nullptr) return;
    if (begin) {
        Layer_SetBeginScript(layer, &args[1]);
    } else {
        Layer_SetEndScript(layer, &args[1]);
    }
    if (begin ? Layer_HasBeginScript(layer) : Layer_HasEndScript(layer)) Layer_GetScriptInstance();
}

void LayerBuiltins_GetScript(RValue* result, int32_t argc, RValue* args, bool begin) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 1, begin ? "layer_get_script_begin" : "layer_get_script_end")) return;
    CLayer* layer = LayerBuiltins_TargetLayer(args, nullptr);
    if (layer != nullptr) RValue_CopyAssign(result, begin ? &layer->m_beginScript : &layer->m_endScript);
}

// A float field of a layer: set with two arguments, read with one (initial result 0).
void LayerBuiltins_SetFloat(RValue* result, int32_t argc, RValue* args, const char* name, float CLayer::*field) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 2, name)) return;
    CLayer* layer = LayerBuiltins_TargetLayer(args, nullptr);
    const float value = QKGetFloat(args, 1);
    if (layer != nullptr) layer->*field = value;
}

void LayerBuiltins_GetFloat(RValue* result, int32_t argc, RValue* args, const char* name, float CLayer::*field) {
    RValue_SetReal(result, 0.0);
    if (!LayerBuiltin_CountIs(argc, 1, name)) return;
    CLayer* layer = LayerBuiltins_TargetLayer(args, nullptr);
    if (layer != nullptr) Builtin_ReturnReal(result, layer->*field);
}

}  // namespace

QK_BUILTIN(F_layer_get_id) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 1, "layer_get_id")) return;
    CLayer* layer = Layer_GetByName(Layer_GetTargetRoom(), QKGetString(args, 0));
    if (layer != nullptr) Builtin_ReturnReal(result, layer->m_id);
}

QK_BUILTIN(F_layer_get_id_at_depth) {
    RValue_SetReal(result, -1.0);
    const std::vector<double> none = {-1.0};
    CRoom* room = Layer_GetTargetRoom();
    if (room == nullptr) return LayerBuiltin_ReturnIds(result, none);
    if (argc != 1) {
        LayerBuiltin_ReturnIds(result, none);
        Code_Error("layer_get_id_at_depth() - takes a single argument");
        return;
    }
    const int32_t depth = QKGetInt32(args, 0);
    std::vector<double> ids;
    for (const CLayer* layer = room->m_layers.first; layer != nullptr; layer = layer->m_next) {
        if (!layer->m_automatic && layer->m_depth == depth) ids.push_back(layer->m_id);
    }
    LayerBuiltin_ReturnIds(result, ids.empty() ? none : ids);
}

QK_BUILTIN(F_layer_get_depth) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 1, "layer_get_depth")) return;
    CLayer* layer = LayerBuiltins_TargetLayer(args, "layer_get_depth() - layer not found in current room\n");
    if (layer != nullptr) Builtin_ReturnReal(result, layer->m_depth);
}

QK_BUILTIN(F_layer_create) {
    RValue_SetReal(result, -1.0);
    if (argc < 1) {
        Code_Error("layer_create() - must have at least 1 argument");
        return;
    }
    const int32_t depth = QKGetInt32(args, 0);
    const char* name = argc >= 2 ? QKGetString(args, 1) : nullptr;
    CLayer* layer = Layer_Create(Layer_GetTargetRoom(), depth, name);
    if (layer == nullptr) {
        Code_Error("layer_create() - can't create layer");
        return;
    }
    if (name == nullptr) {
        char generated[16];
        std::snprintf(generated, sizeof generated, "%s_%x", "_layer", static_cast<unsigned>(layer->m_id));
        Layer_SetName(layer, generated);
    }
    Builtin_ReturnReal(result, layer->m_id);
}

QK_BUILTIN(F_layer_destroy) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 1, "layer_destroy")) return;
    CLayer* layer = LayerBuiltins_TargetLayer(args, "layer_destroy() - layer not found in current room\n");
    if (layer != nullptr) Layer_Destroy(Layer_GetTargetRoom(), layer->m_id);
}

QK_BUILTIN(F_layer_exists) {
    RValue_SetReal(result, 0.0);
    if (!LayerBuiltin_CountIs(argc, 1, "layer_exists")) return;
    if (LayerBuiltins_TargetLayer(args, nullptr) != nullptr) Builtin_ReturnReal(result, 1.0);
}

QK_BUILTIN(F_layer_set_visible) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 2, "layer_set_visible")) return;
    CLayer* layer = LayerBuiltins_TargetLayer(args, "layer_set_visible() - could not find specified layer in current room\n");
    const bool visible = QKGetBool(args, 1);
    if (layer != nullptr) layer->m_visible = visible;
}

QK_BUILTIN(F_layer_get_visible) {
    RValue_SetReal(result, 0.0);
    if (!LayerBuiltin_CountIs(argc, 1, "layer_get_visible")) return;
    CLayer* layer = LayerBuiltins_TargetLayer(args, "layer_get_visible() - could not find specified layer in current room\n");
    if (layer != nullptr) Builtin_ReturnReal(result, layer->m_visible ? 1.0 : 0.0);
}

QK_BUILTIN(F_layer_x) { LayerBuiltins_SetFloat(result, argc, args, "layer_x", &CLayer::m_x); }
QK_BUILTIN(F_layer_y) { LayerBuiltins_SetFloat(result, argc, args, "layer_y", &CLayer::m_y); }
QK_BUILTIN(F_layer_hspeed) { LayerBuiltins_SetFloat(result, argc, args, "layer_hspeed", &CLayer::m_hspeed); }
QK_BUILTIN(F_layer_vspeed) { LayerBuiltins_SetFloat(result, argc, args, "layer_vspeed", &CLayer::m_vspeed); }
QK_BUILTIN(F_layer_get_x) { LayerBuiltins_GetFloat(result, argc, args, "layer_get_x", &CLayer::m_x); }
QK_BUILTIN(F_layer_get_y) { LayerBuiltins_GetFloat(result, argc, args, "layer_get_y", &CLayer::m_y); }
QK_BUILTIN(F_layer_get_hspeed) { LayerBuiltins_GetFloat(result, argc, args, "layer_get_hspeed", &CLayer::m_hspeed); }
QK_BUILTIN(F_layer_get_vspeed) { LayerBuiltins_GetFloat(result, argc, args, "layer_get_vspeed", &CLayer::m_vspeed); }

QK_BUILTIN(F_layer_shader) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 2, "layer_shader")) return;
    CLayer* layer = LayerBuiltins_TargetLayer(args, nullptr);
    const int32_t shader = QKGetInt32(args, 1);
    if (layer != nullptr) layer->m_shader = shader;
}

QK_BUILTIN(F_layer_get_shader) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 1, "layer_get_shader")) return;
    CLayer* layer = LayerBuiltins_TargetLayer(args, nullptr);
    if (layer != nullptr) Builtin_ReturnReal(result, layer->m_shader);
}

QK_BUILTIN(F_layer_script_begin) { LayerBuiltins_SetScript(result, argc, args, true); }
QK_BUILTIN(F_layer_script_end) { LayerBuiltins_SetScript(result, argc, args, false); }
QK_BUILTIN(F_layer_get_script_begin) { LayerBuiltins_GetScript(result, argc, args, true); }
QK_BUILTIN(F_layer_get_script_end) { LayerBuiltins_GetScript(result, argc, args, false); }

QK_BUILTIN(F_layer_get_name) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIsOr(argc, 1, "layer_get_name() - takes a layer name or ID")) return;
    CLayer* layer = LayerBuiltins_TargetLayer(args, nullptr);
    if (layer != nullptr) RValue_SetString(result, layer->m_name != nullptr ? layer->m_name : "");
}

QK_BUILTIN(F_layer_get_all) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIsOr(argc, 0, "layer_get_all() - doesn't take any arguments")) return;
    CRoom* room = Layer_GetTargetRoom();
    if (room == nullptr) return;
    std::vector<double> ids;
    for (const CLayer* layer = room->m_layers.first; layer != nullptr; layer = layer->m_next) {
        if (!layer->m_automatic) ids.push_back(layer->m_id);
    }
    LayerBuiltin_ReturnIds(result, ids);
}

QK_BUILTIN(F_layer_get_all_elements) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIsOr(argc, 1, "layer_get_all_elements() - takes one argument")) return;
    if (Layer_GetTargetRoom() == nullptr) return;
    CLayer* layer = LayerBuiltins_TargetLayer(args, "layer_get_all_elements() - can't find specified layer\n");
    if (layer == nullptr) return;
    std::vector<double> ids;
    for (const CLayerElement* element = layer->m_elements.first; element != nullptr; element = element->m_next) {
        ids.push_back(element->m_id);
    }
    LayerBuiltin_ReturnIds(result, ids);
}

QK_BUILTIN(F_layer_depth) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIsOr(argc, 2, "layer_depth() - wrong number of parameters")) return;
    CRoom* room = Layer_GetTargetRoom();
    if (room == nullptr) return;
    CLayer* layer = LayerBuiltins_TargetLayer(args, "layer_depth() - can't find specified layer\n");
    if (layer == nullptr) return;
    const int32_t depth = QKGetInt32(args, 1);
    if (depth == layer->m_depth) return;
    Layer_SetDepth(room, layer, depth, false);
    // The instances follow their layer; the pending depth pass re-places any that no longer fit.
    for (CLayerElement* element = layer->m_elements.first; element != nullptr; element = element->m_next) {
        if (element->m_type != LAYER_ELEMENT_INSTANCE || !element->m_bound) continue;
        CInstance* instance = static_cast<CLayerInstanceElement*>(element)->m_instance;
        if (instance == nullptr) continue;
        instance->m_depth = static_cast<float>(depth);
        g_PendingInstanceLists.depthChanges.AddOnce(instance);
    }
}

QK_BUILTIN(F_layer_get_element_layer) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIsOr(argc, 1, "layer_get_element_layer() - takes a single parameter")) return;
    CRoom* room = Layer_GetTargetRoom();
    if (room == nullptr) {
        Console_Debug().Output("layer_get_element_layer() - room is invalid\n");
        return;
    }
    CLayer* layer = nullptr;
    CLayerElement* element = Layer_GetElement(room, QKGetInt32(args, 0), &layer);
    if (element == nullptr) {
        Console_Debug().Output("layer_get_element_layer() - can't find specified element\n");
    } else if (layer == nullptr) {
        Console_Debug().Output("layer_get_element_layer() - element is not on a valid layer\n");
    } else {
        Builtin_ReturnReal(result, layer->m_id);
    }
}

QK_BUILTIN(F_layer_get_element_type) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIsOr(argc, 1, "layer_get_element_type() - takes a single parameter")) return;
    CRoom* room = Layer_GetTargetRoom();
    if (room == nullptr) {
        Console_Debug().Output("layer_get_element_type() - room is invalid\n");
        return;
    }
    CLayerElement* element = Layer_GetElement(room, QKGetInt32(args, 0), nullptr);
    if (element == nullptr) {
        Console_Debug().Output("layer_get_element_type() - can't find specified element\n");
        return;
    }
    Builtin_ReturnReal(result, element->m_type);
}

QK_BUILTIN(F_layer_element_move) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIsOr(argc, 2, "layer_element_move() - takes two parameters")) return;
    CRoom* room = Layer_GetTargetRoom();
    if (room == nullptr) {
        Console_Debug().Output("layer_element_move() - room is invalid\n");
        return;
    }
    CLayerElement* element = Layer_GetElement(room, QKGetInt32(args, 0), nullptr);
    if (element == nullptr) {
        Console_Debug().Output("layer_element_move() - can't find specified element\n");
        return;
    }
    // Only an id names the target layer here.
    CLayer* target = Layer_GetById(room, QKGetInt32(args, 1));
    if (target == nullptr) {
        Console_Debug().Output("layer_element_move() - can't find target layer\n");
        return;
    }
    Layer_MoveElement(room, element, target);
}

QK_BUILTIN(F_layer_set_target_room) {
    if (argc >= 1) Layer_SetTargetRoomIndex(QKGetInt32(args, 0));
}

QK_BUILTIN(F_layer_get_target_room) { RValue_SetReal(result, Layer_TargetRoomIndex()); }

QK_BUILTIN(F_layer_reset_target_room) { Layer_SetTargetRoomIndex(-1); }

QK_BUILTIN(F_layer_force_draw_depth) {
    if (!LayerBuiltin_CountIsOr(argc, 2, "layer_force_draw_depth() - takes two parameters")) return;
    const bool force = QKGetBool(args, 0);
    Layer_ForceDrawDepth(force, QKGetInt32(args, 1));
}

QK_BUILTIN(F_layer_is_draw_depth_forced) { RValue_SetReal(result, Layer_IsDrawDepthForced() ? 1.0 : 0.0); }

QK_BUILTIN(F_layer_get_forced_depth) { RValue_SetReal(result, Layer_ForcedDrawDepth()); }

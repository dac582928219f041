// The sequence element builtins.
#include "Files/Animation/Sequence_ElementBuiltins.h"

#include <cmath>

#include "Files/Animation/Sequence_Audio.h"
#include "Files/Animation/Sequence_Instances.h"
#include "Files/Animation/Sequence_Object.h"
#include "Files/Animation/Sequence_ScriptView.h"
#include "Files/Room/Room_BuiltinSupport.h"
#include "Files/Room/Room_Main.h"
#include "Files/Support/Support_Console.h"

namespace {

CLayerSequenceElement* SequenceElementArgument(const RValue* args) {
    return LayerBuiltin_FindElement<CLayerSequenceElement>(Layer_GetTargetRoom(), args, 0, LAYER_ELEMENT_SEQUENCE);
}

// The sequence instance of the element an argument names, or null.
CSequenceInstance* SequenceElementInstance(const RValue* args) {
    const CLayerSequenceElement* element = SequenceElementArgument(args);
    return element == nullptr ? nullptr : SequenceManager::GetInstance(element->m_sequenceInstance);
}

// The setters of an element field that print their text for a missing element.
void SequenceElementSetFloat(RValue* result, int32_t argc, RValue* args, const char* name,
                             float CLayerSequenceElement::*field, int32_t changeFlag) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 2, name)) return;
    CLayerSequenceElement* element = SequenceElementArgument(args);
    const float value = QKGetFloat(args, 1);
    if (element == nullptr) {
        Console_Debug().Output("%s() - invalid sequence element specified", name);
        return;
    }
    element->*field = value;
    element->m_changeFlags |= changeFlag;
}

void SequenceElementGetFloat(RValue* result, int32_t argc, RValue* args, const char* name,
                             float CLayerSequenceElement::*field) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 1, name)) return;
    const CLayerSequenceElement* element = SequenceElementArgument(args);
    if (element != nullptr) Builtin_ReturnReal(result, element->*field);
}

// A sequence named by a value: a sequence object, a name, else an index.
CSequence* SequenceFromBuiltinValue(const RValue* args, int32_t index) {
    if (RValue_KindOf(&args[index]) == KIND_OBJECT) return SequenceView_As<CSequence>(&args[index], SEQUENCE_KIND_SEQUENCE);
    if (RValue_KindOf(&args[index]) == KIND_STRING) return SequenceManager::FindSequence(QKGetString(args, index));
    return SequenceManager::GetSequence(QKGetInt32(args, index));
}

}  // namespace

QK_BUILTIN(F_layer_sequence_create) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 4, "layer_sequence_create")) return;
    CRoom* room = Layer_GetTargetRoom();
    CLayer* layer = LayerBuiltin_FindLayer(room, args, 0);
    if (layer == nullptr) {
        Code_Error("layer_sequence_create() - could not find specified layer in current room");
        return;
    }
    const CSequence* sequence = SequenceFromBuiltinValue(args, 3);
    if (sequence == nullptr) {
        Code_Error("layer_sequence_create() - couldn't find specified sequence\n");
        return;
    }
    const double x = QKGetReal(args, 1);
    const double y = QKGetReal(args, 2);
    CLayerSequenceElement* element = Layer_NewSequenceElement();
    element->m_x = static_cast<float>(x);
    element->m_y = static_cast<float>(y);
    element->m_sequence = sequence->m_index;
    Builtin_ReturnReal(result, LayerBuiltin_AddElement(room, layer, element));
}

QK_BUILTIN(F_layer_sequence_destroy) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 1, "layer_sequence_destroy")) return;
    CRoom* room = Layer_GetTargetRoom();
    if (room == nullptr) return;
    const CLayerSequenceElement* element = SequenceElementArgument(args);
    if (element != nullptr && SequenceManager::GetInstance(element->m_sequenceInstance) != nullptr) {
        const RoomServices& services = Room_Services();
        if (services.callSequenceEvent) services.callSequenceEvent(element->m_sequenceInstance, 1);
    }
    LayerBuiltin_RemoveElement(room, QKGetInt32(args, 0));
}

QK_BUILTIN(F_layer_sequence_exists) {
    RValue_SetReal(result, 0.0);
    if (!LayerBuiltin_CountIs(argc, 2, "layer_sequence_exists")) return;
    CLayer* layer = LayerBuiltin_FindLayer(Layer_GetTargetRoom(), args, 0);
    const int32_t id = QKGetInt32(args, 1);
    if (layer == nullptr) return;
    for (const CLayerElement* element = layer->m_elements.first; element != nullptr; element = element->m_next) {
        if (element->m_id != id) continue;
        if (element->m_type == LAYER_ELEMENT_SEQUENCE) Builtin_ReturnReal(result, 1.0);
        return;
    }
}

QK_BUILTIN(F_sequence_instance_exists) {
    Builtin_ReturnBool(result, false);
    if (!LayerBuiltin_CountIs(argc, 1, "sequence_instance_exists")) return;
    const int32_t index = QKGetInt32(args, 0);
    CRoom* room = Layer_GetTargetRoom();
    if (room == nullptr) return;
    for (int32_t i = 0; i < room->m_sequenceElementCount; ++i) {
        const CLayerElement* element = Layer_GetElement(room, room->m_sequenceElementIds[i], nullptr);
        if (element == nullptr || element->m_type != LAYER_ELEMENT_SEQUENCE) continue;
        if (static_cast<const CLayerSequenceElement*>(element)->m_sequence == index) {
            Builtin_ReturnBool(result, true);
            return;
        }
    }
}

QK_BUILTIN(F_layer_sequence_x) {
    SequenceElementSetFloat(result, argc, args, "layer_sequence_x", &CLayerSequenceElement::m_x,
                            SEQUENCE_ELEMENT_POSITION_SET);
}
QK_BUILTIN(F_layer_sequence_y) {
    SequenceElementSetFloat(result, argc, args, "layer_sequence_y", &CLayerSequenceElement::m_y,
                            SEQUENCE_ELEMENT_POSITION_SET);
}
QK_BUILTIN(F_layer_sequence_xscale) {
    SequenceElementSetFloat(result, argc, args, "layer_sequence_xscale", &CLayerSequenceElement::m_xscale,
                            SEQUENCE_ELEMENT_SCALE_SET);
}
QK_BUILTIN(F_layer_sequence_yscale) {
    SequenceElementSetFloat(result, argc, args, "layer_sequence_yscale", &CLayerSequenceElement::m_yscale,
                            SEQUENCE_ELEMENT_SCALE_SET);
}
QK_BUILTIN(F_layer_sequence_angle) {
    SequenceElementSetFloat(result, argc, args, "layer_sequence_angle", &CLayerSequenceElement::m_angle,
                            SEQUENCE_ELEMENT_ANGLE_SET);
}
QK_BUILTIN(F_layer_sequence_get_x) {
    SequenceElementGetFloat(result, argc, args, "layer_sequence_get_x", &CLayerSequenceElement::m_x);
}
QK_BUILTIN(F_layer_sequence_get_y) {
    SequenceElementGetFloat(result, argc, args, "layer_sequence_get_y", &CLayerSequenceElement::m_y);
}
QK_BUILTIN(F_layer_sequence_get_xscale) {
    SequenceElementGetFloat(result, argc, args, "layer_sequence_get_xscale", &CLayerSequenceElement::m_xscale);
}
QK_BUILTIN(F_layer_sequence_get_yscale) {
    SequenceElementGetFloat(result, argc, args, "layer_sequence_get_yscale", &CLayerSequenceElement::m_yscale);
}
QK_BUILTIN(F_layer_sequence_get_angle) {
    SequenceElementGetFloat(result, argc, args, "layer_sequence_get_angle", &CLayerSequenceElement::m_angle);
}

QK_BUILTIN(F_layer_sequence_headpos) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 2, "layer_sequence_headpos")) return;
    CSequenceInstance* instance = SequenceElementInstance(args);
    float position = QKGetFloat(args, 1);
    if (instance == nullptr) return;
    if (!(position > 0.0f)) position = 0.0f;
    const CSequence* sequence = SequenceManager::GetSequence(instance->m_sequence);
    if (sequence != nullptr && position >= sequence->m_length) position = sequence->m_length;
    instance->m_headPosition = instance->m_previousHeadPosition = position;
}

QK_BUILTIN(F_layer_sequence_get_headpos) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 1, "layer_sequence_get_headpos")) return;
    const CSequenceInstance* instance = SequenceElementInstance(args);
    if (instance != nullptr) Builtin_ReturnReal(result, instance->m_headPosition);
}

QK_BUILTIN(F_layer_sequence_headdir) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 2, "layer_sequence_headdir")) return;
    CSequenceInstance* instance = SequenceElementInstance(args);
    const float direction = QKGetFloat(args, 1);
    if (instance == nullptr) return;
    if (direction > 0.0f) instance->m_headDirection = 1.0f;
    if (direction < 0.0f) instance->m_headDirection = -1.0f;
}

QK_BUILTIN(F_layer_sequence_get_headdir) {
    RValue_SetReal(result, 1.0);
    if (!LayerBuiltin_CountIs(argc, 1, "layer_sequence_get_headdir")) return;
    const CSequenceInstance* instance = SequenceElementInstance(args);
    if (instance != nullptr) Builtin_ReturnReal(result, instance->m_headDirection);
}

QK_BUILTIN(F_layer_sequence_speedscale) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 2, "layer_sequence_speedscale")) return;
    CSequenceInstance* instance = SequenceElementInstance(args);
    const float scale = QKGetFloat(args, 1);
    if (instance != nullptr) instance->m_speedScale = scale;
}

QK_BUILTIN(F_layer_sequence_get_speedscale) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 1, "layer_sequence_get_speedscale")) return;
    const CSequenceInstance* instance = SequenceElementInstance(args);
    if (instance != nullptr) Builtin_ReturnReal(result, instance->m_speedScale);
}

QK_BUILTIN(F_layer_sequence_pause) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 1, "layer_sequence_pause")) return;
    CSequenceInstance* instance = SequenceElementInstance(args);
    if (instance == nullptr) return;
    instance->m_paused = true;
    SequenceInstance_PauseAudio(instance);
    SequenceInstance_SetInstanceOwnership(instance, 0);
}

QK_BUILTIN(F_layer_sequence_play) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 1, "layer_sequence_play")) return;
    CSequenceInstance* instance = SequenceElementInstance(args);
    if (instance == nullptr) return;
    SequenceInstance_ResumeAudio(instance);
    if (!instance->m_finished) return;
    if (instance->m_headDirection < 0.0f) {
        if (const CSequence* sequence = SequenceManager::GetSequence(instance->m_sequence)) {
            instance->m_headPosition = instance->m_previousHeadPosition = sequence->m_length - 1.0f;
        }
    } else {
        instance->m_headPosition = instance->m_previousHeadPosition = 0.0f;
    }
    instance->m_finished = false;
}

QK_BUILTIN(F_layer_sequence_is_paused) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 1, "layer_sequence_is_paused")) return;
    const CSequenceInstance* instance = SequenceElementInstance(args);
    if (instance != nullptr) Builtin_ReturnReal(result, instance->m_paused ? 1.0 : 0.0);
}

QK_BUILTIN(F_layer_sequence_is_finished) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 1, "layer_sequence_is_finished")) return;
    const CSequenceInstance* instance = SequenceElementInstance(args);
    if (instance != nullptr) Builtin_ReturnReal(result, instance->m_finished ? 1.0 : 0.0);
}

QK_BUILTIN(F_layer_sequence_get_length) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 1, "layer_sequence_get_length")) return;
    const CSequenceInstance* instance = SequenceElementInstance(args);
    const CSequence* sequence = instance == nullptr ? nullptr : SequenceManager::GetSequence(instance->m_sequence);
    if (sequence != nullptr) Builtin_ReturnReal(result, sequence->m_length);
}

QK_BUILTIN(F_layer_sequence_get_instance) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 1, "layer_sequence_get_instance")) return;
    CSequenceInstance* instance = SequenceElementInstance(args);
    if (instance != nullptr) SequenceView_Return(result, instance);
}

QK_BUILTIN(F_layer_sequence_get_sequence) {
    RValue_SetReal(result, -1.0);
    if (!LayerBuiltin_CountIs(argc, 1, "layer_sequence_get_sequence")) return;
    const CSequenceInstance* instance = SequenceElementInstance(args);
    CSequence* sequence = instance == nullptr ? nullptr : SequenceManager::GetSequence(instance->m_sequence);
    if (sequence != nullptr) SequenceView_Return(result, sequence);
}

// The instance's identity, alarms, flags, depth and layer: in_collision_tree, object_index, id,
// alarm, solid, visible, persistent, depth, and after the engine-wide values layer,
// in_sequence and sequence_instance.
#include <cstring>

#include "Files/Object/Object_Class.h"
#include "Files/Room/Room_LayerOps.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_PendingLists.h"
#include "Files/Run/Run_SpatialIndex.h"
#include "Files/Variable/Variable_Instance.h"

namespace {

bool GV_InCollisionTree(CInstance* self, int32_t, RValue* out) {
    return Variable_GiveBit(out, self, INSTANCE_FLAG_IN_SPATIAL_INDEX);
}

bool GV_ObjectIndex(CInstance* self, int32_t, RValue* out) {
    return Variable_GiveNumber(out, self->m_objectIndex);
}

// A plain struct (class "Object") reached through this getter has no instance id.
bool GV_Id(CInstance* self, int32_t, RValue* out) {
    const bool plainStruct =
        self->m_className != nullptr && std::strcmp(self->m_className, "Object") == 0;
    return Variable_GiveNumber(out, plainStruct ? -1 : self->m_id);
}

bool GV_Alarm(CInstance* self, int32_t arrayIndex, RValue* out) {
    return Variable_GiveNumber(
        out, self->GetAlarm(Variable_SlotIndex(arrayIndex, INSTANCE_ALARM_COUNT)));
}
bool SV_Alarm(CInstance* self, int32_t arrayIndex, RValue* value) {
    self->SetAlarm(Variable_SlotIndex(arrayIndex, INSTANCE_ALARM_COUNT),
                   Real_TruncateToInt32(Variable_ToNumber(value)));
    return true;
}

// A bit that is set when the rounded number is not 0.
bool IsNonZero(const RValue* value) {
    return Variable_ToInt(value) != 0;
}

bool GV_Solid(CInstance* self, int32_t, RValue* out) {
    return Variable_GiveBit(out, self, INSTANCE_FLAG_SOLID);
}
// A solid instance must be in the spatial index; one that stops being solid leaves it unless
// the index keeps every instance or its object takes part in collisions anyway.
bool SV_Solid(CInstance* self, int32_t, RValue* value) {
    if (IsNonZero(value)) {
        self->m_instanceFlags |= INSTANCE_FLAG_SOLID | INSTANCE_FLAG_BBOX_DIRTY;
        Instance_QueueSpatialUpdate(self);
        return true;
    }
    self->m_instanceFlags &= ~INSTANCE_FLAG_SOLID;
    const uint32_t objectFlags = self->m_object != nullptr ? self->m_object->m_flags : 0;
    const bool staysIndexed = g_SpatialIndexAllInstances ||
                              (objectFlags & (OBJECT_COLLISIONS | OBJECT_COLLISION_TARGET)) != 0;
    if (!staysIndexed) Instance_RemoveFromSpatialIndex(self);
    return true;
}

template <uint32_t Bit>
bool SV_NonZeroBit(CInstance* self, int32_t, RValue* value) {
    Variable_SetInstanceBit(self, Bit, IsNonZero(value));
    return true;
}

bool GV_Depth(CInstance* self, int32_t, RValue* out) {
    return Variable_GiveNumber(out, self->m_depth);
}
// The new depth takes effect in the room's order (or layer) when the frame step applies the
// pending depth changes; the instance is listed there once however often it changes.
bool SV_Depth(CInstance* self, int32_t, RValue* value) {
    const float depth = Variable_ToFloat(value);
    if (depth == self->m_depth) return true;
    self->m_depth = depth;
    g_PendingInstanceLists.depthChanges.AddOnce(self);
    return true;
}

const InstanceVariableEntry kFlags[] = {
    {"in_collision_tree", GV_InCollisionTree, nullptr},
    {"object_index", GV_ObjectIndex, nullptr},
    {"id", GV_Id, nullptr},
    {"alarm", GV_Alarm, SV_Alarm},
    {"solid", GV_Solid, SV_Solid},
    {"visible", Variable_GetBit<INSTANCE_FLAG_VISIBLE>, SV_NonZeroBit<INSTANCE_FLAG_VISIBLE>},
    {"persistent", Variable_GetBit<INSTANCE_FLAG_PERSISTENT>,
     SV_NonZeroBit<INSTANCE_FLAG_PERSISTENT>},
    {"depth", GV_Depth, SV_Depth},
};

// The layer game code placed the instance on; -1 for a layer the engine made for a depth.
bool GV_Layer(CInstance* self, int32_t, RValue* out) {
    if ((self->m_instanceFlags & INSTANCE_FLAG_ON_LAYER) == 0) return Variable_GiveNumber(out, -1);
    const CLayer* layer = Layer_GetById(g_RunRoom, self->m_layer);
    return Variable_GiveNumber(out, layer != nullptr && !layer->m_automatic ? layer->m_id : -1);
}
bool SV_Layer(CInstance* self, int32_t, RValue* value) {
    Layer_RemoveInstance(g_RunRoom, self);
    self->m_layer = Real_TruncateToInt32(Variable_ToNumber(value));
    if (CLayer* layer = Layer_GetById(g_RunRoom, self->m_layer))
        Layer_AddInstanceToLayer(g_RunRoom, layer, self);
    return true;
}

bool GV_SequenceInstance(CInstance* self, int32_t, RValue* out) {
    if (self->m_sequenceInstance == nullptr) {
        Variable_SetUndefined(out);
        return true;
    }
    out->object = self->m_sequenceInstance;
    out->flags = 0;
    out->kind = KIND_OBJECT;
    return true;
}

const InstanceVariableEntry kLayer[] = {
    {"layer", GV_Layer, SV_Layer},
    {"in_sequence", Variable_GetBit<INSTANCE_FLAG_SEQUENCE_PLAYED>, nullptr},
    {"sequence_instance", GV_SequenceInstance, nullptr},
};

}  // namespace

void Variable_RegisterInstanceFlags() {
    Variable_RegisterInstanceEntries(kFlags);
}

void Variable_RegisterInstanceLayer() {
    Variable_RegisterInstanceEntries(kLayer);
}

// The instance block of the builtin variable table: the variables that read and write the
// instance running the code (x, speed, alarm, depth, image_index, path and timeline state,
// layer …) and a few engine-wide values registered among them (async_load, delta_time …).
//
// The block is registered first, below the instance/global boundary, so its getters and setters
// are reached only when the object is an instance. Each topic file registers its run of names;
// Variable_BuiltIn_RegisterInstance calls them in the block's fixed order, with the physics-body
// variables plugged in between iap_data and display_aa.
#pragma once

#include <cstddef>
#include <cstdint>

#include "Files/Variable/Variable_BuiltinRegistry.h"
#include "Files/Variable/Variable_GlobalConventions.h"
#include "Platform/CInstance.h"

struct InstanceVariableEntry {
    const char* name;
    BuiltinVarGetter getter;
    BuiltinVarSetter setter;  // null: read-only
};

// Registers the entries in their order.
template <size_t N>
void Variable_RegisterInstanceEntries(const InstanceVariableEntry (&entries)[N]) {
    for (const InstanceVariableEntry& entry : entries)
        BuiltinVar_Register(entry.name, entry.getter, entry.setter);
}

// Shared by the getters and setters of the block: a flag-bit result (1 or 0) and a flags-word
// bit set or cleared.
inline bool Variable_GiveBit(RValue* out, const CInstance* self, uint32_t bit) {
    return Variable_GiveNumber(out, (self->m_instanceFlags & bit) != 0 ? 1.0 : 0.0);
}
template <uint32_t Bit>
bool Variable_GetBit(CInstance* self, int32_t, RValue* out) {
    return Variable_GiveBit(out, self, Bit);
}
inline void Variable_SetInstanceBit(CInstance* self, uint32_t bit, bool on) {
    self->m_instanceFlags = on ? (self->m_instanceFlags | bit) : (self->m_instanceFlags & ~bit);
}
// A float field of the instance takes the written number.
inline float Variable_ToFloat(const RValue* value) {
    return static_cast<float>(Variable_ToNumber(value));
}

// Routines over one float field of the instance: its getter, a setter that stores the number,
// and a setter that passes the number to one of the instance's own setters.
template <float CInstance::*Field>
bool Variable_GetFloatField(CInstance* self, int32_t, RValue* out) {
    return Variable_GiveNumber(out, self->*Field);
}
template <float CInstance::*Field>
bool Variable_StoreFloatField(CInstance* self, int32_t, RValue* value) {
    self->*Field = Variable_ToFloat(value);
    return true;
}
template <void (CInstance::*Setter)(float)>
bool Variable_SetThrough(CInstance* self, int32_t, RValue* value) {
    (self->*Setter)(Variable_ToFloat(value));
    return true;
}

// The runs of the block, in registration order.
void Variable_RegisterInstanceMotion();     // x … gravity_direction
void Variable_RegisterInstanceFlags();      // in_collision_tree … depth
void Variable_RegisterInstanceImage();      // bbox_left … mask_index
void Variable_RegisterInstancePath();       // path_index … timeline_loop
void Variable_RegisterInstanceEventMaps();  // async_load, event_data, iap_data
// (the physics-body variables)
void Variable_RegisterInstanceDisplay();  // display_aa, delta_time, webgl_enabled
void Variable_RegisterInstanceLayer();    // layer, in_sequence, sequence_instance

// The whole instance block.
void Variable_BuiltIn_RegisterInstance();
// Start-up: makes Variable_BuiltIn_RegisterInstance the table's instance block.
void Variable_InstallInstanceBlock();

// The names the block registers itself; the physics-body variables come on top.
constexpr int32_t kInstanceBuiltinVariableCount = 61;

#include "Files/Debug/Debug_State.h"

#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_VariableTargets.h"
#include "Files/Code/VM_Internal.h"
#include "Files/Debug/Debug_Commands.h"
#include "Files/Debug/Debug_Packet.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Platform/CInstance.h"
#include "Platform/QKObjectBase.h"

namespace {

constexpr uint32_t kDebugStateNone = 0xFFFFFFFFu;
constexpr int32_t kDebugStateMaxFrames = 100;

// u32 the instance id for a room instance, else 0xFFFFFFFF and the object as a value.
void DebugStateWriteInstanceRef(DebugPacketWriter& writer, CInstance* self) {
    if (Self_IsInstance(self)) {
        writer.WriteU32(static_cast<uint32_t>(self->m_id));
        return;
    }
    writer.WriteU32(kDebugStateNone);
    RValue value;
    RValue_SetUnset(&value);
    if (QKObjectBase* object = Self_AsObject(self)) {
        value.object = object;
        value.flags = 0;
        value.kind = KIND_OBJECT;
    }
    DebugBuffer_WriteRValue(&value, writer);
}

void DebugStateWriteSelfOther(DebugPacketWriter& writer, CInstance* self, CInstance* other) {
    if (VM_ScriptObjectMode()) {
        for (CInstance* each : {self, other}) {
            RValue value;
            RValue_SetUnset(&value);
            if (each != nullptr) {
                value.object = Self_AsObject(each);
                value.flags = 0;
                value.kind = KIND_OBJECT;
            }
            DebugBuffer_WriteRValue(&value, writer);
        }
        return;
    }
    DebugStateWriteInstanceRef(writer, self);
    DebugStateWriteInstanceRef(writer, other);
}

// A count, then every entry of the variable map (unset ones included): s32 id, value. Filtered
// maps write only the entries the filter keeps, with the id moved by base.
template <typename Keep>
void DebugStateWriteMap(DebugPacketWriter& writer, const QKObjectBase* object, int32_t base, Keep keep) {
    const size_t count = writer.BeginCount();
    uint32_t written = 0;
    const QKVariableMap* map = object != nullptr ? object->m_vars : nullptr;
    for (int32_t i = 0; map != nullptr && i < map->m_capacity; ++i) {
        const auto& element = map->m_elements[i];
        if (element.hash == 0 || element.value == nullptr || !keep(element.key, element.value)) continue;
        writer.WriteS32(element.key + base);
        DebugBuffer_WriteRValue(element.value, writer);
        ++written;
    }
    writer.PatchU32(count, written);
}

void DebugStateWriteLocals(DebugPacketWriter& writer, const QKObjectBase* locals, bool on) {
    if (!on) {
        writer.WriteU32(0);
        return;
    }
    DebugStateWriteMap(writer, locals, 0, [](int32_t, const RValue*) { return true; });
}

void DebugStateWriteArguments(DebugPacketWriter& writer, const RValue* args, int32_t argc) {
    if (args == nullptr || argc < 0) argc = 0;
    writer.WriteU32(static_cast<uint32_t>(argc));
    for (int32_t i = 0; i < argc; ++i) DebugBuffer_WriteRValue(&args[i], writer);
}

// Newest context first: each older context's own record, and every context's open frames
// (newest first, at most 100, stopping at the base frame).
void DebugStateWriteCallStack(DebugPacketWriter& writer, VMContext* newest, bool on) {
    if (!on) {
        writer.WriteU32(kDebugStateNone);
        return;
    }
    DebugStateWriteArguments(writer, newest->args, newest->argc);
    const size_t count = writer.BeginCount();
    uint32_t records = 0;
    for (VMContext* context = newest; context != nullptr; context = context->previous) {
        if (context != newest) {
            writer.WriteU64(reinterpret_cast<uintptr_t>(context->words));
            writer.WriteU32(static_cast<uint32_t>(context->currentOffset));
            DebugStateWriteInstanceRef(writer, context->self);
            DebugStateWriteInstanceRef(writer, context->other);
            DebugStateWriteArguments(writer, context->args, context->argc);
            DebugStateWriteLocals(writer, context->locals, true);
            ++records;
        }
        VMFrame* frame = context->frame;
        for (int32_t n = 0; n < kDebugStateMaxFrames && frame != nullptr; ++n) {
            // A frame without the magic means the stack is damaged: nothing more is read from it.
            if (frame->magic != kVMFrameMagic || frame->savedBuffer == nullptr) break;
            writer.WriteU64(reinterpret_cast<uintptr_t>(frame->savedBuffer->code));
            writer.WriteU32(static_cast<uint32_t>(frame->savedPC));
            DebugStateWriteInstanceRef(writer, frame->savedSelf);
            DebugStateWriteInstanceRef(writer, frame->savedOther);
            DebugStateWriteArguments(writer, reinterpret_cast<const RValue*>(VM_AtDistance(context, frame->savedArgs)),
                                     frame->savedArgCount);
            DebugStateWriteLocals(writer, frame->savedLocals, true);
            ++records;
            frame = frame->previousFrame >= 0 ? reinterpret_cast<VMFrame*>(VM_AtDistance(context, frame->previousFrame))
                                              : nullptr;
        }
    }
    writer.PatchU32(count, records);
}

void DebugStateWriteGlobals(DebugPacketWriter& writer, bool on) {
    if (!on) {
        writer.WriteU32(0);
        return;
    }
    DebugStateWriteMap(writer, GC_GlobalObject(), -100000, [](int32_t id, const RValue* value) {
        if (id < 100000 || RValue_KindOf(value) == KIND_UNSET) return false;
        if (RValue_KindOf(value) != KIND_OBJECT) return true;
        return value->object != nullptr && value->object->m_kind != OBJECT_KIND_METHOD &&
               value->object->m_kind != OBJECT_KIND_CONTAINER;
    });
}

void DebugStateWriteInstanceList(DebugPacketWriter& writer, bool on) {
    const size_t count = writer.BeginCount();
    if (!on) return;
    const int32_t visited = Room_ForEachActiveInstance([&](CInstance* instance) {
        writer.WriteU32(static_cast<uint32_t>(instance->m_id));
        writer.WriteU32(static_cast<uint32_t>(instance->m_objectIndex));
    });
    writer.PatchU32(count, static_cast<uint32_t>(visited));
}

}  // namespace

void Debug_WriteState(DebugPacketWriter& writer, int32_t flags) {
    VMContext* context = VM_CurrentContext();
    if (context != nullptr) {
        writer.WriteU64(reinterpret_cast<uintptr_t>(context->words));
        writer.WriteU32(static_cast<uint32_t>(context->currentOffset));
        DebugStateWriteSelfOther(writer, context->self, context->other);
        DebugStateWriteLocals(writer, context->locals, (flags & 16) != 0);
        if ((flags & 32) != 0 && Self_IsInstance(context->self)) {
            writer.WriteU32(1);
            Debug_WriteInstance(writer, context->self);
        } else {
            writer.WriteU32(0);
        }
        DebugStateWriteCallStack(writer, context, (flags & 64) != 0);
    } else {
        writer.WriteU64(~uint64_t{0});
    }
    DebugStateWriteGlobals(writer, (flags & 8) != 0);
    writer.WriteText(Debug_Link().outputText.c_str());
    Debug_Link().outputText.clear();
    Debug_WriteDsCounts(writer);
    DebugStateWriteInstanceList(writer, (flags & 1) != 0);
    writer.WriteU32(0);  // draw state: not sent
    writer.WriteU32(0);  // graphics information: no texture pages
    writer.WriteU32(0);  // and no surfaces
    writer.WriteText(Debug_Link().pendingText.c_str());
    Debug_Link().pendingText.clear();
}

void Debug_WriteStateShort(DebugPacketWriter& writer, int32_t flags) {
    DebugStateWriteGlobals(writer, (flags & 8) != 0);
    Debug_WriteDsCounts(writer);
    DebugStateWriteInstanceList(writer, (flags & 1) != 0);
}

void Debug_WriteInstance(DebugPacketWriter& writer, CInstance* instance) {
    const uint32_t flags = instance->m_instanceFlags;
    writer.WriteU32(static_cast<uint32_t>(instance->m_id));
    writer.WriteU32(static_cast<uint32_t>(instance->m_objectIndex));
    for (float value : {instance->m_x, instance->m_y, instance->m_direction, instance->m_friction, instance->m_gravity,
                        instance->m_gravityDirection, instance->m_hspeed, instance->m_vspeed, instance->m_speed,
                        instance->m_xPrevious, instance->m_yPrevious}) {
        writer.WriteF32(value);
    }
    const CSprite* sprite = Sprite_Get(instance->m_spriteIndex);
    writer.WriteU32(static_cast<uint32_t>(instance->m_spriteIndex));
    writer.WriteF32(instance->m_imageAlpha);
    writer.WriteF32(instance->m_imageAngle);
    writer.WriteU32(instance->m_imageBlend);
    writer.WriteF32(instance->m_imageIndex);
    writer.WriteU32(static_cast<uint32_t>(sprite != nullptr ? sprite->m_frameCount : 0));
    writer.WriteF32(instance->m_imageSpeed);
    writer.WriteF32(instance->m_imageXScale);
    writer.WriteF32(instance->m_imageYScale);
    for (int32_t alarm : instance->m_alarms) writer.WriteU32(static_cast<uint32_t>(alarm));
    const CPathAndTimeline* record = instance->m_pathAndTimeline;
    writer.WriteU32(static_cast<uint32_t>(record != nullptr ? record->pathIndex : -1));
    writer.WriteF32(record != nullptr ? record->pathPosition : 0.0f);
    writer.WriteF32(record != nullptr ? record->pathPositionPrevious : 0.0f);
    writer.WriteU32(static_cast<uint32_t>(record != nullptr ? record->pathEndAction : 0));
    writer.WriteF32(record != nullptr ? record->pathScale : 0.0f);
    writer.WriteF32(record != nullptr ? record->pathSpeed : 0.0f);
    writer.WriteF32(record != nullptr ? record->pathOrientation : 0.0f);
    writer.WriteF32(instance->m_xStart);
    writer.WriteF32(instance->m_yStart);
    writer.WriteU32((flags & INSTANCE_FLAG_PERSISTENT) != 0 ? 1 : 0);
    writer.WriteF32(instance->m_depth);
    writer.WriteU32((flags & INSTANCE_FLAG_VISIBLE) != 0 ? 1 : 0);
    writer.WriteS32(instance->m_maskIndex);
    writer.WriteU32((flags & INSTANCE_FLAG_SOLID) != 0 ? 1 : 0);
    if (flags & INSTANCE_FLAG_BBOX_DIRTY) instance->ComputeBoundingBox(false);
    writer.WriteS32(instance->m_bboxTop);
    writer.WriteS32(instance->m_bboxBottom);
    writer.WriteS32(instance->m_bboxLeft);
    writer.WriteS32(instance->m_bboxRight);
    writer.WriteF32(sprite != nullptr ? static_cast<float>(sprite->m_width) * instance->m_imageXScale : 0.0f);
    writer.WriteF32(sprite != nullptr ? static_cast<float>(sprite->m_height) * instance->m_imageYScale : 0.0f);
    writer.WriteF32(sprite != nullptr ? static_cast<float>(sprite->m_xOrigin) * instance->m_imageXScale : 0.0f);
    writer.WriteF32(sprite != nullptr ? static_cast<float>(sprite->m_yOrigin) * instance->m_imageYScale : 0.0f);
    // The physics body's figures are not read here: eighteen zeros, as for an instance without one.
    for (int i = 0; i < 2; ++i) writer.WriteU32(0);
    for (int i = 0; i < 8; ++i) writer.WriteF32(0.0f);
    writer.WriteU32(0);
    for (int i = 0; i < 2; ++i) writer.WriteF32(0.0f);
    for (int i = 0; i < 2; ++i) writer.WriteU32(0);
    for (int i = 0; i < 2; ++i) writer.WriteF32(0.0f);
    writer.WriteU32(0);
    writer.WriteU32(static_cast<uint32_t>(record != nullptr ? record->timelineIndex : -1));
    writer.WriteU32((flags & INSTANCE_FLAG_TIMELINE_RUNNING) != 0 ? 1 : 0);
    writer.WriteF32(record != nullptr ? record->timelineSpeed : -1.0f);
    writer.WriteF32(record != nullptr ? record->timelinePosition : -1.0f);
    writer.WriteU32((flags & INSTANCE_FLAG_TIMELINE_LOOPS) != 0 ? 1 : 0);
    if (g_GameData.header.version2) writer.WriteF32(static_cast<float>(instance->m_layer));
    DebugStateWriteMap(writer, Self_AsObject(instance), 0,
                       [](int32_t, const RValue* value) { return RValue_KindOf(value) != KIND_UNSET; });
}

// The saved form of an instance: its builtin state as fixed 32-bit fields, the path and timeline
// record when it has one, its layer and its named variables in the value encoding of saved games.
#include <algorithm>

#include "Files/Buffer/Buffer_IBuffer.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Serialize.h"
#include "Platform/CInstance.h"

namespace {

class FieldWriter {
public:
    explicit FieldWriter(IBuffer* buffer) : m_buffer(buffer) {}
    void S32(int32_t n) { Number(BUFFER_S32, n); }
    void F32(float f) { Number(BUFFER_F32, f); }
    // Unsigned words go through a 64-bit value so that their top bit survives the conversion.
    void U32(uint32_t n) {
        RValue value{};
        value.kind = KIND_INT64;
        value.i64 = n;
        m_buffer->Write(BUFFER_U32, &value);
    }

private:
    void Number(int32_t type, double real) {
        RValue value{};
        value.kind = KIND_NUMBER;
        value.real = real;
        m_buffer->Write(type, &value);
    }
    IBuffer* m_buffer;
};

// Reads fields until one is missing; from then on every read fails and gives 0.
class FieldReader {
public:
    explicit FieldReader(IBuffer* buffer) : m_buffer(buffer) {}
    bool ok() const { return m_ok; }
    int32_t S32() { return static_cast<int32_t>(Read(BUFFER_S32)); }
    uint32_t U32() { return static_cast<uint32_t>(Read(BUFFER_U32)); }
    float F32() { return static_cast<float>(Read(BUFFER_F32)); }

private:
    double Read(int32_t type) {
        if (!m_ok) return 0.0;
        ScopedRValue value;
        m_ok = m_buffer->Read(type, &value.value) == BUFFER_STATUS_DONE;
        return m_ok ? RValue_ToReal(&value.value) : 0.0;
    }
    IBuffer* m_buffer;
    bool m_ok = true;
};

float ClampSavedPosition(float position) { return std::clamp(position, 0.0f, 1.0f); }

// The smallest encoding of a named variable: its slot id and its value's kind word.
constexpr int64_t kSmallestVariable = 8;

}  // namespace

void CInstance::Serialise(IBuffer* buffer) {
    if ((m_instanceFlags & INSTANCE_FLAG_BBOX_DIRTY) != 0) ComputeBoundingBox(true);
    FieldWriter out(buffer);
    out.S32(m_id);
    out.U32(m_instanceFlags);
    out.S32(m_objectIndex);
    out.S32(m_spriteIndex);
    for (float field : {m_imageIndex, m_imageSpeed, m_imageXScale, m_imageYScale, m_imageAngle,
                        m_imageAlpha}) {
        out.F32(field);
    }
    out.U32(m_imageBlend);
    out.S32(m_maskIndex);
    out.F32(m_depth);
    for (float field : {m_x, m_y, m_xStart, m_yStart, m_xPrevious, m_yPrevious, m_direction,
                        m_speed, m_friction, m_gravityDirection, m_gravity, m_hspeed, m_vspeed}) {
        out.F32(field);
    }
    for (int32_t bound : {m_bboxLeft, m_bboxRight, m_bboxTop, m_bboxBottom}) out.S32(bound);
    out.S32((m_instanceFlags & INSTANCE_FLAG_PERSISTENT) != 0 ? 1 : 0);
    for (int32_t alarm : m_alarms) out.S32(alarm);

    const CPathAndTimeline* record = m_pathAndTimeline;
    out.S32(record != nullptr ? 1 : 0);
    if (record != nullptr) {
        out.S32(record->pathIndex);
        out.F32(record->pathPosition);
        out.F32(record->pathPositionPrevious);
        out.F32(record->pathSpeed);
        out.F32(record->pathScale);
        out.F32(record->pathOrientation);
        out.S32(record->pathEndAction);
        out.F32(record->pathOriginX);
        out.F32(record->pathOriginY);
        out.S32(record->timelineIndex);
        out.F32(record->timelinePositionPrevious);
        out.F32(record->timelinePosition);
        out.F32(record->timelineSpeed);
    }
    out.S32(m_layer);

    out.S32(m_vars != nullptr ? m_vars->m_count : 0);
    if (m_vars == nullptr) return;
    int32_t cursor = 0;
    int32_t id = 0;
    while (QKVariableMap::Element* entry = HashMap_Next(m_vars, &cursor, &id)) {
        out.S32(id);
        RValue_Serialize(entry->value, buffer);
    }
}

bool CInstance::Deserialise(IBuffer* buffer, bool joinLists) {
    FieldReader in(buffer);
    m_id = in.S32();
    const uint32_t flags = in.U32();
    m_instanceFlags = (flags & ~INSTANCE_FLAG_ON_LAYER) | (m_instanceFlags & INSTANCE_FLAG_ON_LAYER);
    const int32_t objectIndex = in.S32();
    if (!in.ok()) return false;
    SetObjectIndex(objectIndex, joinLists && (flags & INSTANCE_FLAG_DEACTIVATED) == 0);
    m_lastSkeletonFrameCount = -1.0f;

    m_spriteIndex = in.S32();
    for (float* field : {&m_imageIndex, &m_imageSpeed, &m_imageXScale, &m_imageYScale,
                         &m_imageAngle, &m_imageAlpha}) {
        *field = in.F32();
    }
    m_imageBlend = in.U32();
    m_maskIndex = in.S32();
    m_depth = in.F32();
    for (float* field : {&m_x, &m_y, &m_xStart, &m_yStart, &m_xPrevious, &m_yPrevious,
                         &m_direction, &m_speed, &m_friction, &m_gravityDirection, &m_gravity,
                         &m_hspeed, &m_vspeed}) {
        *field = in.F32();
    }
    for (int32_t* bound : {&m_bboxLeft, &m_bboxRight, &m_bboxTop, &m_bboxBottom}) *bound = in.S32();
    if (in.S32() != 0) {
        m_instanceFlags |= INSTANCE_FLAG_PERSISTENT;
    } else {
        m_instanceFlags &= ~INSTANCE_FLAG_PERSISTENT;
    }
    for (int32_t& alarm : m_alarms) alarm = in.S32();

    if (in.S32() != 0) {
        CPathAndTimeline* record = PathRecord();
        record->pathIndex = in.S32();
        record->pathPosition = ClampSavedPosition(in.F32());
        record->pathPositionPrevious = ClampSavedPosition(in.F32());
        record->pathSpeed = in.F32();
        record->pathScale = in.F32();
        record->pathOrientation = in.F32();
        record->pathEndAction = in.S32();
        record->pathOriginX = in.F32();
        record->pathOriginY = in.F32();
        record->timelineIndex = in.S32();
        record->timelinePositionPrevious = in.F32();
        record->timelinePosition = in.F32();
        record->timelineSpeed = in.F32();
    }
    m_layer = in.S32();

    const int32_t variableCount = in.S32();
    if (!in.ok()) return false;
    if (variableCount < 0 ||
        variableCount > (buffer->Size() - buffer->Tell()) / kSmallestVariable) {
        return false;
    }
    for (int32_t i = 0; i < variableCount; ++i) {
        const int32_t id = in.S32();
        if (!in.ok()) return false;
        RValue* slot = GetSlot(id);
        RValue_Free(slot);
        if (!RValue_Deserialize(slot, buffer)) return false;
    }
    return true;
}

// The instance's path and timeline state: path_index … path_endaction, timeline_index …
// timeline_loop. Reads without the path-and-timeline record give the record's "none" values
// (0 for the path fields, -1 for the indices and the timeline's position and speed); every
// write makes the record first.
#include "Files/Object/Object_Passes.h"
#include "Files/Variable/Variable_Instance.h"

namespace {

// A field of the record, or fallback without one.
template <typename T>
double RecordValue(const CInstance* self, T CPathAndTimeline::*field, double fallback) {
    return self->m_pathAndTimeline != nullptr ? static_cast<double>(self->m_pathAndTimeline->*field)
                                              : fallback;
}

template <typename T, T CPathAndTimeline::*Field>
bool GV_PathField(CInstance* self, int32_t, RValue* out) {
    return Variable_GiveNumber(out, RecordValue(self, Field, 0.0));
}
template <typename T, T CPathAndTimeline::*Field>
bool GV_IndexField(CInstance* self, int32_t, RValue* out) {
    return Variable_GiveNumber(out, RecordValue(self, Field, -1.0));
}

template <void (*Setter)(CInstance*, float)>
bool SV_PathFloat(CInstance* self, int32_t, RValue* value) {
    Setter(self, Variable_ToFloat(value));
    return true;
}

bool SV_PathEndaction(CInstance* self, int32_t, RValue* value) {
    PathRec_SetEndAction(self, Variable_ToInt(value));
    return true;
}

bool SV_TimelineIndex(CInstance* self, int32_t, RValue* value) {
    self->PathRecord()->timelineIndex = Variable_ToInt(value);
    return true;
}

bool GV_TimelinePosition(CInstance* self, int32_t, RValue* out) {
    return Variable_GiveNumber(out, Instance_GetTimelinePosition(self));
}
bool GV_TimelineSpeed(CInstance* self, int32_t, RValue* out) {
    return Variable_GiveNumber(out, Instance_GetTimelineSpeed(self));
}
void SetTimelineSpeed(CInstance* self, float speed) {
    self->PathRecord()->timelineSpeed = speed;
}

template <uint32_t Bit>
bool SV_FlagBit(CInstance* self, int32_t, RValue* value) {
    Variable_SetInstanceBit(self, Bit, Variable_ToFlag(value));
    return true;
}

template <float CPathAndTimeline::*Field, void (*Setter)(CInstance*, float)>
constexpr InstanceVariableEntry PathFloat(const char* name) {
    return {name, GV_PathField<float, Field>, SV_PathFloat<Setter>};
}

const InstanceVariableEntry kPath[] = {
    {"path_index", GV_IndexField<int32_t, &CPathAndTimeline::pathIndex>, nullptr},
    PathFloat<&CPathAndTimeline::pathPosition, PathRec_SetPosition>("path_position"),
    PathFloat<&CPathAndTimeline::pathPositionPrevious, PathRec_SetPositionPrevious>(
        "path_positionprevious"),
    PathFloat<&CPathAndTimeline::pathSpeed, PathRec_SetSpeed>("path_speed"),
    PathFloat<&CPathAndTimeline::pathScale, PathRec_SetScale>("path_scale"),
    PathFloat<&CPathAndTimeline::pathOrientation, PathRec_SetOrientation>("path_orientation"),
    {"path_endaction", GV_PathField<int32_t, &CPathAndTimeline::pathEndAction>, SV_PathEndaction},
    {"timeline_index", GV_IndexField<int32_t, &CPathAndTimeline::timelineIndex>, SV_TimelineIndex},
    {"timeline_position", GV_TimelinePosition, SV_PathFloat<Instance_SetTimelinePosition>},
    {"timeline_speed", GV_TimelineSpeed, SV_PathFloat<SetTimelineSpeed>},
    {"timeline_running", Variable_GetBit<INSTANCE_FLAG_TIMELINE_RUNNING>,
     SV_FlagBit<INSTANCE_FLAG_TIMELINE_RUNNING>},
    {"timeline_loop", Variable_GetBit<INSTANCE_FLAG_TIMELINE_LOOPS>,
     SV_FlagBit<INSTANCE_FLAG_TIMELINE_LOOPS>},
};

}  // namespace

void Variable_RegisterInstancePath() {
    Variable_RegisterInstanceEntries(kPath);
}

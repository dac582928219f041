#include "Files/Object/Object_Passes.h"

#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_EventLists.h"
#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Main.h"
#include "Files/TimeLine/TimeLine_Class.h"
#include "Files/TimeLine/TimeLine_Main.h"
#include "Platform/CInstance.h"

namespace {

int64_t g_PassCounter = 0;

bool Skipped(const CInstance* instance, int64_t pass) {
    return (instance->m_instanceFlags & (INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED)) !=
               0 ||
           Event_CreatedDuringPass(instance, pass);
}

// The cache lines of an instance that a pass reads (its kind, creation stamp, flags and object
// index) and its variable map pointer, which handlers read first.
void PrefetchInstance(const CInstance* instance) {
    __builtin_prefetch(&instance->m_vars);
    __builtin_prefetch(&instance->m_creationPass);
    __builtin_prefetch(&instance->m_objectIndex);
}

// Instances lie scattered in memory and a pass does little for each, so it is bound by the
// fetches of the list nodes and instances. While one instance's handler runs, the next node
// (asked for during the previous handler) gives the next instance, whose fields are asked for
// now, and the node after it. Reading ahead is safe: a node taken as `next` stays valid until
// the walk reaches it (the walk relies on that already), and prefetches never fault.
void PrefetchAhead(const ObjectInstanceNode* next) {
    if (!next) return;
    __builtin_prefetch(next->next);
    if (next->instance) PrefetchInstance(next->instance);
}

// For each object in the event's list, each of its own instances that the pass does not skip,
// with the object's handler for the event (found once for the object). The list is read again
// after every object (a handler may rebuild the lists) and the next node is taken before the
// handler runs.
template <typename Act>
void VisitInstancesWithHandler(int32_t type, int32_t number, int64_t pass, Act act) {
    for (int32_t i = 0; i < Object_EventListCount(type, number); ++i) {
        const int32_t objectIndex = Object_EventList(type, number)[i];
        const CObjectTS* record = Object_FindByIndex(objectIndex);
        if (!record) continue;
        ObjectHandlerCache handler(objectIndex, type, number);
        const ObjectListWalk walk;
        for (ObjectInstanceNode* node = record->m_instances.first; node;) {
            ObjectInstanceNode* next = node->next;
            PrefetchAhead(next);
            if (node->instance && !Skipped(node->instance, pass)) act(node->instance, handler);
            node = next;
        }
    }
}

void CountDownAlarm(CInstance* instance, ObjectHandlerCache& handler) {
    int32_t& value = instance->m_alarms[handler.Number()];
    if (value < 0) return;
    --value;
    if (value == 0) Perform_Event(instance, instance, handler);
}

void RunMoments(CInstance* instance, int32_t timeLine, int32_t from, int32_t to) {
    for (int32_t moment = from; moment < to; ++moment)
        Perform_TimelineMoment(instance, instance, timeLine, moment);
}

void RunMomentsBackwards(CInstance* instance, int32_t timeLine, int32_t from,
                         int32_t downToExcluded) {
    for (int32_t moment = from; moment > downToExcluded; --moment) {
        Perform_TimelineMoment(instance, instance, timeLine, moment);
    }
}

// Moves a running timeline on by its speed. A handler that sets the position itself keeps it.
void AdvanceTimeline(CInstance* instance, int64_t pass) {
    if (Skipped(instance, pass) || !(instance->m_instanceFlags & INSTANCE_FLAG_TIMELINE_RUNNING))
        return;
    CPathAndTimeline* state = instance->m_pathAndTimeline;
    if (!state || state->timelineIndex < 0) return;
    const int32_t index = state->timelineIndex;
    const CTimeLine* line = TimeLine_Get(index);
    if (!line || line->GetMomentCount() == 0) return;

    const float position = state->timelinePosition;
    const float speed = state->timelineSpeed;
    const float target = position + speed;
    const bool forwards = speed >= 0;  // false for a negative speed and for NaN
    if (speed == 0) {
        RunMoments(instance, index, line->FirstMomentAtOrAfter(state->timelinePositionPrevious),
                   line->FirstMomentAtOrAfter(position));
    } else if (speed > 0) {
        RunMoments(instance, index, line->FirstMomentAtOrAfter(position),
                   line->FirstMomentAtOrAfter(target));
    } else {
        RunMomentsBackwards(instance, index, line->LastMomentAtOrBefore(position),
                            line->FirstMomentAtOrAfter(target));
    }
    if (state->timelinePosition == position) state->timelinePosition = target;
    state->timelinePositionPrevious = position;

    line = TimeLine_Get(index);  // the moments may have deleted it
    if (!(instance->m_instanceFlags & INSTANCE_FLAG_TIMELINE_LOOPS) || !line ||
        line->GetMomentCount() == 0)
        return;
    const int32_t lastTime = line->GetMomentTime(line->GetMomentCount() - 1);
    if (forwards && state->timelinePosition > static_cast<float>(lastTime))
        state->timelinePosition = 0.0f;
    if (!forwards && state->timelinePosition < 0.0f)
        state->timelinePosition = static_cast<float>(lastTime);
}

CPathAndTimeline* TimelineRecord(CInstance* instance) {
    if (!instance->m_pathAndTimeline) instance->m_pathAndTimeline = new CPathAndTimeline();
    return instance->m_pathAndTimeline;
}

bool IsAsyncEvent(int32_t number) {
    return (number >= 60 && number <= 64) || (number >= 66 && number <= 75);
}

}  // namespace

int64_t Event_PassCounter() {
    return g_PassCounter;
}

int64_t Event_BeginPass() {
    return g_PassCounter++;
}

bool Event_CreatedDuringPass(const CInstance* instance, int64_t pass) {
    return instance->m_creationPass > pass;
}

void Event_AlarmPass() {
    const int64_t pass = Event_BeginPass();
    for (int32_t alarm = 0; alarm < INSTANCE_ALARM_COUNT; ++alarm) {
        VisitInstancesWithHandler(EVENT_ALARM, alarm, pass, CountDownAlarm);
    }
}

void Event_StepPass(int32_t number) {
    const int64_t pass = Event_BeginPass();
    VisitInstancesWithHandler(EVENT_STEP, number, pass,
                              [](CInstance* instance, ObjectHandlerCache& handler) {
                                  Perform_Event(instance, instance, handler);
                              });
}

void Event_DispatchToAll(int32_t type, int32_t number, EventInstanceFilter accept,
                         void* context) {
    const int64_t pass = Event_BeginPass();
    VisitInstancesWithHandler(type, number, pass,
                              [accept, context](CInstance* instance, ObjectHandlerCache& handler) {
                                  if (accept == nullptr || accept(instance, context))
                                      Perform_Event(instance, instance, handler);
                              });
}

void Event_TimelinePass() {
    const int64_t pass = Event_BeginPass();
    if (!g_RunRoom) return;
    for (CInstance* instance = g_RunRoom->m_active.first; instance;) {
        CInstance* next = instance->m_next;
        AdvanceTimeline(instance, pass);
        instance = next;
    }
}

void Event_AsyncPass(int32_t number) {
    if (!IsAsyncEvent(number)) return;
    const int64_t pass = Event_BeginPass();
    VisitInstancesWithHandler(EVENT_OTHER, number, pass,
                              [number](CInstance* instance, ObjectHandlerCache&) {
                                  Perform_EventObject(instance, instance, instance->m_objectIndex,
                                                      EVENT_OTHER, number);
                              });
}

float Instance_GetTimelinePosition(const CInstance* instance) {
    return instance->m_pathAndTimeline ? instance->m_pathAndTimeline->timelinePosition : -1.0f;
}

float Instance_GetTimelineSpeed(const CInstance* instance) {
    return instance->m_pathAndTimeline ? instance->m_pathAndTimeline->timelineSpeed : -1.0f;
}

void Instance_SetTimelinePosition(CInstance* instance, float position) {
    TimelineRecord(instance)->timelinePosition = position;
}

void Instance_SetTimelinePreviousPosition(CInstance* instance, float position) {
    TimelineRecord(instance)->timelinePositionPrevious = position;
}

// Event dispatch: the guards, the dispatch depth and the current-event values.
#include "Files/Object/Object_Events.h"

#include "Files/Code/Code_Error.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Main.h"
#include "Files/Script/Script_Main.h"
#include "Files/TimeLine/TimeLine_Class.h"
#include "Files/TimeLine/TimeLine_Event.h"
#include "Files/TimeLine/TimeLine_Main.h"
#include "Platform/CInstance.h"
#include "Win32/Win32_Error.h"

namespace {

int32_t g_DispatchDepth = 0;

// Counts one nested handler run for its lifetime, also when a script exception passes through.
class DispatchDepthScope {
  public:
    DispatchDepthScope() { ++g_DispatchDepth; }
    ~DispatchDepthScope() { --g_DispatchDepth; }
    DispatchDepthScope(const DispatchDepthScope&) = delete;
    DispatchDepthScope& operator=(const DispatchDepthScope&) = delete;
};

// The error report's context, which holds the current-event values. It is one object for the
// whole run, so it is asked for once rather than three times in every event run.
ErrorContext& EventContext() {
    static ErrorContext& context = Error_Context();
    return context;
}

bool IsInstance(const CInstance* self) {
    return self && self->m_kind == OBJECT_KIND_INSTANCE;
}

bool RoomChangePending() {
    return Run_GetPendingRoom() != kRoomNone;
}

// The events that still run for persistent instances, or in a persistent room, while the room
// is about to change.
bool RunsWhileRoomChanges(int32_t type) {
    return type == EVENT_CREATE || type == EVENT_DESTROY || type == EVENT_ALARM ||
           type == EVENT_OTHER || type == EVENT_PRE_CREATE;
}

bool KeptThroughRoomChange(const CInstance* self) {
    const bool persistentInstance =
        IsInstance(self) && (self->m_instanceFlags & INSTANCE_FLAG_PERSISTENT) != 0;
    return persistentInstance || g_RunRoom->m_persistent;
}

// The guards of Perform_Event_Guarded: false when the event must not run for self now.
bool GuardsAllow(const CInstance* self, int32_t type) {
    if (!g_RunRoom) return false;
    if (type == EVENT_CLEAN_UP) return !Error_WasReported();
    return !RoomChangePending() || (KeptThroughRoomChange(self) && RunsWhileRoomChanges(type));
}

// Runs a dispatch; a script exception escaping it is reported as unhandled and goes no further.
template <typename Dispatch>
void ReportingUnhandled(Dispatch dispatch) {
    try {
        dispatch();
    } catch (const QKTSLException& exception) {
        Exception_ReportUnhandled(exception.Value());
    }
}

// Runs a handler found for self's object: the dispatch depth and the current-event values
// around the run.
void RunHandler(CInstance* self, CInstance* other, CEvent* handler, int32_t type,
                int32_t number) {
    if (g_DispatchDepth >= EVENT_DISPATCH_DEPTH_LIMIT) {
        Code_Error(
            "PerformEvent recursion depth failure - check for infinite loops, check objects for "
            "parenting");
        return;
    }
    DispatchDepthScope depth;
    CurrentEventScope saved;
    Event_SetCurrent({type, number, handler->m_objectIndex});
    handler->Execute(self, other);
}

}  // namespace

// The error report reads the same three values from its context: they are kept there.
CurrentEvent Event_GetCurrent() {
    const ErrorContext& context = EventContext();
    return {context.eventKind, context.eventNumber, context.objectIndex};
}

void Event_SetCurrent(const CurrentEvent& event) {
    ErrorContext& context = EventContext();
    context.eventKind = event.type;
    context.eventNumber = event.number;
    context.objectIndex = event.objectIndex;
}

int32_t Event_DispatchDepth() {
    return g_DispatchDepth;
}

ObjectHandlerCache::ObjectHandlerCache(int32_t objectIndex, int32_t type, int32_t number)
    : m_objectIndex(objectIndex), m_type(type), m_number(number) {
    Find();
}

CEvent* ObjectHandlerCache::Handler() {
    if (m_version != Object_HandlersVersion()) Find();
    return m_handler;
}

void ObjectHandlerCache::Find() {
    m_version = Object_HandlersVersion();
    const CObjectTS* record = Object_FindByIndex(m_objectIndex);
    m_handler = record ? record->GetEvent(m_type, m_number) : nullptr;
}

void Perform_Event(CInstance* self, CInstance* other, int32_t type, int32_t number) {
    if (!IsInstance(self)) return;
    ReportingUnhandled(
        [&] { Perform_Event_Guarded(self, other, self->m_objectIndex, type, number); });
}

void Perform_Event(CInstance* self, CInstance* other, ObjectHandlerCache& handler) {
    if (!IsInstance(self)) return;
    if (self->m_objectIndex != handler.ObjectIndex()) {
        Perform_Event(self, other, handler.Type(), handler.Number());
        return;
    }
    ReportingUnhandled([&] {
        if (!GuardsAllow(self, handler.Type())) return;
        if (CEvent* found = handler.Handler())
            RunHandler(self, other, found, handler.Type(), handler.Number());
    });
}

void Perform_Event_Guarded(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type,
                           int32_t number) {
    if (GuardsAllow(self, type)) Perform_EventObject(self, other, objectIndex, type, number);
}

void Perform_EventObject(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type,
                         int32_t number) {
    const CObjectTS* record = Object_FindByIndex(objectIndex);
    if (!record) return;
    if (CEvent* handler = record->GetEvent(type, number))
        RunHandler(self, other, handler, type, number);
}

void Perform_EventAll(int32_t type, int32_t number) {
    if (RoomChangePending() || !g_RunRoom) return;
    CInstance* instance = g_RunRoom->m_active.first;
    while (instance) {
        CInstance* next = instance->m_next;
        if (!(instance->m_instanceFlags & (INSTANCE_FLAG_DESTROYED | INSTANCE_FLAG_DEACTIVATED))) {
            Perform_Event_Guarded(instance, instance, instance->m_objectIndex, type, number);
        }
        instance = next;
    }
}

void Perform_TimelineMoment(CInstance* self, CInstance* other, int32_t timeLine, int32_t moment) {
    if (RoomChangePending()) return;
    const CTimeLine* line = TimeLine_Get(timeLine);
    if (!line) return;
    const TimeLineSlot slot = line->GetMomentEvent(moment);
    if (slot == 0) return;
    CurrentEventScope saved;
    Event_SetCurrent({EVENT_TIMELINE, line->GetMomentTime(moment), timeLine});
    if (TimeLineSlot_IsScript(slot)) {
        ScopedRValue result;
        Script_Perform(TimeLineSlot_Script(slot), self, other, 0, &result.value, nullptr);
    } else {
        TimeLineSlot_Event(slot)->Execute(self, other);
    }
}

void Perform_EventInherited(CInstance* self, CInstance* other) {
    const CurrentEvent running = Event_GetCurrent();
    if (running.type == EVENT_TIMELINE) return;
    const CObjectTS* definer = Object_FindByIndex(running.objectIndex);
    if (!definer) return;
    Perform_Event_Guarded(self, other, definer->m_parentIndex, running.type, running.number);
}

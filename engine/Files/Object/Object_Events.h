// Events and event dispatch.
//
// An event is a pair (type, number). The handler that runs for an instance is the one its
// object's event map holds for the pair (own or inherited, resolved when the object table is
// prepared), with the instance as self.
//
// The current-event values (type, number, and the index of the object that defined the
// running handler) are process-wide: the builtin variables `event_type`, `event_number` and
// `event_object` and the error report read them. Every event run saves them and restores them
// afterwards, also when a script exception passes through. Before any event ran they are
// (0, 0, -1).
#pragma once

#include <cstdint>

class CEvent;
class CInstance;

// Event types.
constexpr int32_t EVENT_CREATE = 0;
constexpr int32_t EVENT_DESTROY = 1;
constexpr int32_t EVENT_ALARM = 2;      // number: alarm 0-11
constexpr int32_t EVENT_STEP = 3;       // number: EVENT_STEP_*
constexpr int32_t EVENT_COLLISION = 4;  // number: the other object's index
constexpr int32_t EVENT_KEYBOARD = 5;   // number: key code, key held
constexpr int32_t EVENT_MOUSE = 6;
constexpr int32_t EVENT_OTHER = 7;
constexpr int32_t EVENT_DRAW = 8;
constexpr int32_t EVENT_KEY_PRESS = 9;
constexpr int32_t EVENT_KEY_RELEASE = 10;
constexpr int32_t EVENT_TRIGGER = 11;  // never raised
constexpr int32_t EVENT_CLEAN_UP = 12;
constexpr int32_t EVENT_GESTURE = 13;
constexpr int32_t EVENT_PRE_CREATE = 14;
constexpr int32_t EVENT_TYPE_COUNT = 15;
// The current event type while a timeline moment runs (not an object event type).
constexpr int32_t EVENT_TIMELINE = 100000;

constexpr int32_t EVENT_STEP_NORMAL = 0;
constexpr int32_t EVENT_STEP_BEGIN = 1;
constexpr int32_t EVENT_STEP_END = 2;
// Other-event numbers of the user events (10 + n) and the first asynchronous event.
constexpr int32_t EVENT_OTHER_USER0 = 10;
constexpr int32_t EVENT_OTHER_ASYNC_FIRST = 60;

// Nested handler runs allowed at once.
constexpr int32_t EVENT_DISPATCH_DEPTH_LIMIT = 32;

struct CurrentEvent {
    int32_t type;
    int32_t number;
    int32_t objectIndex;  // the handler's defining object, or the running timeline
};
CurrentEvent Event_GetCurrent();
void Event_SetCurrent(const CurrentEvent& event);

// Saves the current-event values and restores them when it goes out of scope.
class CurrentEventScope {
  public:
    CurrentEventScope() : m_saved(Event_GetCurrent()) {}
    ~CurrentEventScope() { Event_SetCurrent(m_saved); }
    CurrentEventScope(const CurrentEventScope&) = delete;
    CurrentEventScope& operator=(const CurrentEventScope&) = delete;

  private:
    CurrentEvent m_saved;
};

// Handler runs nested at this moment.
int32_t Event_DispatchDepth();

// Runs the event on self (an instance; anything else runs nothing) through
// Perform_Event_Guarded with self's object; a script exception escaping the handler is
// reported as unhandled.
void Perform_Event(CInstance* self, CInstance* other, int32_t type, int32_t number);
// The handler an object's event map holds for one event, found once for a walk over the
// object's instances instead of once for each of them. The handlers that run meanwhile may
// change event maps or object records; the handler is then found again (see
// Object_HandlersVersion).
class ObjectHandlerCache {
  public:
    ObjectHandlerCache(int32_t objectIndex, int32_t type, int32_t number);

    int32_t ObjectIndex() const { return m_objectIndex; }
    int32_t Type() const { return m_type; }
    int32_t Number() const { return m_number; }
    // What Perform_EventObject would run now for an instance of the object, or null.
    CEvent* Handler();

  private:
    void Find();

    int32_t m_objectIndex;
    int32_t m_type;
    int32_t m_number;
    uint64_t m_version = 0;
    CEvent* m_handler = nullptr;
};

// Perform_Event for an instance of the cache's object, with the handler the cache holds: the
// same guards, dispatch depth, current-event values and exception report. An instance whose
// object index is not the cache's object runs through Perform_Event.
void Perform_Event(CInstance* self, CInstance* other, ObjectHandlerCache& handler);
// The dispatch guards, then Perform_EventObject. Nothing runs without a current room; the
// clean-up event is dropped once a runtime error has been reported; while a room change is
// pending only create, destroy, alarm, other and pre-create events run, and only for a
// persistent instance or in a persistent room.
void Perform_Event_Guarded(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type,
                           int32_t number);
// Runs the handler that the object's event map holds for the event, counting the dispatch
// depth: a run nested deeper than EVENT_DISPATCH_DEPTH_LIMIT is refused with a runtime error.
void Perform_EventObject(CInstance* self, CInstance* other, int32_t objectIndex, int32_t type,
                         int32_t number);
// Runs the event on every active instance of the current room that is neither destroyed nor
// deactivated (nothing while a room change is pending).
void Perform_EventAll(int32_t type, int32_t number);
// Runs moment `moment` of a timeline for self and other (nothing while a room change is
// pending, or when the timeline or the moment's code does not exist). The current event reads
// (EVENT_TIMELINE, the moment's time, the timeline) meanwhile.
void Perform_TimelineMoment(CInstance* self, CInstance* other, int32_t timeLine, int32_t moment);
// The handler of the running event that the defining object's parent would run: what
// event_inherited does.
void Perform_EventInherited(CInstance* self, CInstance* other);

// Display names of events for error reports and the debugger. The texts are overwritten by the
// next call.
const char* Event_GetName(int32_t type, int32_t number);
const char* Event_GetKeyName(int32_t key);
const char* Event_GetMouseName(int32_t number);
const char* Event_GetOtherName(int32_t number);
const char* Event_GetAsyncName(int32_t number);

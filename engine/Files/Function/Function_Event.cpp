// event_inherited, event_perform, event_user and event_perform_object: thin entries into the
// event dispatch. event_perform and event_user report an escaping script exception as
// unhandled (through Perform_Event); event_perform_object and event_inherited let it pass to
// their caller.
#include "Files/Function/Function_Event.h"

#include "Files/Code/Code_Convert.h"
#include "Files/Object/Object_Events.h"

void Event_InheritedDirect(CInstance* self, CInstance* other) {
    Perform_EventInherited(self, other);
}

void Event_PerformDirect(CInstance* self, CInstance* other, int32_t type, int32_t number) {
    Perform_Event(self, other, type, number);
}

void Event_UserDirect(CInstance* self, CInstance* other, int32_t n) {
    Perform_Event(self, other, EVENT_OTHER, EVENT_OTHER_USER0 + n);
}

QK_BUILTIN(F_event_inherited) {
    Event_InheritedDirect(self, other);
}

QK_BUILTIN(F_event_perform) {
    CBuiltinArgs<2> a(argc, args);
    const int32_t type = QKGetInt32(a.Values(), 0);
    const int32_t number = QKGetInt32(a.Values(), 1);
    Event_PerformDirect(self, other, type, number);
}

QK_BUILTIN(F_event_user) {
    CBuiltinArgs<1> a(argc, args);
    Event_UserDirect(self, other, QKGetInt32(a.Values(), 0));
}

QK_BUILTIN(F_event_perform_object) {
    CBuiltinArgs<3> a(argc, args);
    const int32_t object = QKGetInt32(a.Values(), 0);
    const int32_t type = QKGetInt32(a.Values(), 1);
    const int32_t number = QKGetInt32(a.Values(), 2);
    Perform_Event_Guarded(self, other, object, type, number);
}

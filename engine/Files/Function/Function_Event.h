// Event builtins: running another event of self's object, of its parent or of any object.
#pragma once

#include "Files/Function/Function_Args.h"

QK_BUILTIN(F_event_inherited);
QK_BUILTIN(F_event_perform);
QK_BUILTIN(F_event_user);
QK_BUILTIN(F_event_perform_object);

// Entry points of compiled game code, with self and other given.
// The running event of the running handler's parent object, for self and other.
void Event_InheritedDirect(CInstance* self, CInstance* other);
// Event (type, number) of self's object; a script exception escaping it is reported as
// unhandled.
void Event_PerformDirect(CInstance* self, CInstance* other, int32_t type, int32_t number);
// User event n: other event 10 + n of self's object.
void Event_UserDirect(CInstance* self, CInstance* other, int32_t n);

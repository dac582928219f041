// Alarm builtins: reading and setting the alarms of the instance running the builtin.
#pragma once

#include "Files/Function/Function_Args.h"

QK_BUILTIN(F_alarm_set);
QK_BUILTIN(F_alarm_get);

// Self's alarm n, or -1 when n is not an alarm (0-11) or self is not a room instance.
int32_t Alarm_Get(const CInstance* self, int32_t n);
// Sets self's alarm n; an alarm outside 0-11, or a self that is not a room instance, changes
// nothing.
void Alarm_Set(CInstance* self, int32_t n, int32_t value);

// alarm_set and alarm_get.
#include "Files/Function/Function_Alarm.h"

#include "Files/Code/Code_Convert.h"
#include "Platform/CInstance.h"

namespace {

// Builtins can run with a struct (or nothing) as self: only a room instance has alarms. The
// kind is read through the base class, which every self really is.
bool HasAlarm(const CInstance* self, int32_t n) {
    const QKObjectBase* object = self;
    return object != nullptr && object->m_kind == OBJECT_KIND_INSTANCE && n >= 0 &&
           n < INSTANCE_ALARM_COUNT;
}

}  // namespace

int32_t Alarm_Get(const CInstance* self, int32_t n) {
    return HasAlarm(self, n) ? self->m_alarms[n] : -1;
}

void Alarm_Set(CInstance* self, int32_t n, int32_t value) {
    if (HasAlarm(self, n)) self->m_alarms[n] = value;
}

QK_BUILTIN(F_alarm_set) {
    CBuiltinArgs<2> a(argc, args);
    const int32_t n = QKGetInt32(a.Values(), 0);
    const int32_t value = QKGetInt32(a.Values(), 1);
    Alarm_Set(self, n, value);
}

QK_BUILTIN(F_alarm_get) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, Alarm_Get(self, QKGetInt32(a.Values(), 0)));
}

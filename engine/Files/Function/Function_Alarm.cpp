// alarm_set and alarm_get.
#include "Files/Function/Function_Alarm.h"

#include "Files/Code/Code_Convert.h"
#include "Platform/CInstance.h"

namespace {

// Builtins can run with a struct (or nothing) as self: only a room instance has alarms. The
// kind is read through the base class, which every self really is.
bool IsInstance(const CInstance* self) {
    const QKObjectBase* object = self;
    return object != nullptr && object->m_kind == OBJECT_KIND_INSTANCE;
}

}  // namespace

int32_t Alarm_Get(const CInstance* self, int32_t n) {
    return IsInstance(self) ? self->GetAlarm(n) : -1;
}

void Alarm_Set(CInstance* self, int32_t n, int32_t value) {
    if (IsInstance(self)) self->SetAlarm(n, value);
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

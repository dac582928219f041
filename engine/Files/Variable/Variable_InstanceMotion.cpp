// Position and motion of the instance: x, y, the previous and start positions, and the motion
// fields. hspeed, vspeed, direction and speed go through the instance's coupled setters, which
// keep the four consistent; friction and gravity are plain fields.
#include "Files/Variable/Variable_Instance.h"

namespace {

bool SV_X(CInstance* self, int32_t, RValue* value) {
    self->SetPosition(Variable_ToFloat(value), self->m_y);
    return true;
}
bool SV_Y(CInstance* self, int32_t, RValue* value) {
    self->SetPosition(self->m_x, Variable_ToFloat(value));
    return true;
}

template <float CInstance::*Field>
constexpr InstanceVariableEntry Stored(const char* name) {
    return {name, Variable_GetFloatField<Field>, Variable_StoreFloatField<Field>};
}
template <float CInstance::*Field, void (CInstance::*Setter)(float)>
constexpr InstanceVariableEntry Coupled(const char* name) {
    return {name, Variable_GetFloatField<Field>, Variable_SetThrough<Setter>};
}

const InstanceVariableEntry kMotion[] = {
    {"x", Variable_GetFloatField<&CInstance::m_x>, SV_X},
    {"y", Variable_GetFloatField<&CInstance::m_y>, SV_Y},
    Stored<&CInstance::m_xPrevious>("xprevious"),
    Stored<&CInstance::m_yPrevious>("yprevious"),
    Stored<&CInstance::m_xStart>("xstart"),
    Stored<&CInstance::m_yStart>("ystart"),
    Coupled<&CInstance::m_hspeed, &CInstance::SetHSpeed>("hspeed"),
    Coupled<&CInstance::m_vspeed, &CInstance::SetVSpeed>("vspeed"),
    Coupled<&CInstance::m_direction, &CInstance::SetDirection>("direction"),
    Coupled<&CInstance::m_speed, &CInstance::SetSpeed>("speed"),
    Stored<&CInstance::m_friction>("friction"),
    Stored<&CInstance::m_gravity>("gravity"),
    Stored<&CInstance::m_gravityDirection>("gravity_direction"),
};

}  // namespace

void Variable_RegisterInstanceMotion() {
    Variable_RegisterInstanceEntries(kMotion);
}

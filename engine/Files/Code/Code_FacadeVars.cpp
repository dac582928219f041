// The out-of-line paths of the facade's variable access: builtin variables, missing variables,
// counted values and native properties of one object, and the target accessors behind a
// target value.
#include "Files/Code/Code_FacadeVars.h"

namespace tsl::detail {

// ---- A variable of one object ------------------------------------------------------------------

Value ObjectPlace::ReadSlow() const {
    if (!IsBuiltinId(id)) {
        const RValue* cell = ReadCellOf(object, id);
        if (!HoldsProperty(cell)) return Value(*cell);
    }
    RValue out;
    RValue_SetUnset(&out);
    Object_GetVariable(object, id, ARRAY_NO_INDEX, &out, false, false);
    return Value::Adopt(out);
}

void ObjectPlace::WriteSlow(const RValue* value) const {
    if (!IsBuiltinId(id)) {
        RValue* cell = WriteCellOf(object, id);
        if (!HoldsProperty(cell)) return AssignInto(object, cell, value);
    }
    Object_SetVariable(object, id, ARRAY_NO_INDEX, value);
}

void ObjectPlace::UpdateSlow(const RValue* right, Op op) const {
    if (!IsBuiltinId(id)) {
        RValue* cell = WriteCellOf(object, id);
        if (ApplyToNumbers(cell, right, op)) return;
        if (!HoldsProperty(cell)) {
            ContextGuard context(object);
            return Apply(cell, right, op);
        }
    }
    Value current = ReadSlow();
    Apply(current.Raw(), right, op);
    WriteSlow(current.Raw());
}

// ---- A variable through a target value ---------------------------------------------------------

Value TargetPlace::ReadSlow() const {
    RValue out;
    RValue_SetUnset(&out);
    const int32_t first = depth > 0 ? indices[0] : ARRAY_NO_INDEX;
    if (IsBuiltinId(id)) {
        Target_GetBuiltinVar(target.Raw(), id, first, &out);
    } else {
        Target_GetUserVar(target.Raw(), id, first, &out, false, false);
    }
    Value value = Value::Adopt(out);
    for (int32_t k = 1; k < depth; ++k) value = Value(*RValue_ArrayElementRead(value.Raw(), indices[k]));
    return value;
}

void TargetPlace::WriteSlow(const RValue* value) const {
    if (depth <= 1) {
        const int32_t first = depth > 0 ? indices[0] : ARRAY_NO_INDEX;
        if (IsBuiltinId(id)) {
            Target_SetBuiltinVar(target.Raw(), id, first, value);
        } else {
            Target_SetUserVar(target.Raw(), id, first, value);
        }
        return;
    }
    QKObjectBase* container = nullptr;
    if (RValue* cell = DeepCell(&container)) {
        ContextGuard context(container);
        RValue_Assign(cell, value);
    }
}

void TargetPlace::UpdateSlow(const RValue* right, Op op) const {
    if (depth <= 1) {
        Value current = ReadSlow();
        Apply(current.Raw(), right, op);
        WriteSlow(current.Raw());
        return;
    }
    QKObjectBase* container = nullptr;
    if (RValue* cell = DeepCell(&container)) {
        ContextGuard context(container);
        Apply(cell, right, op);
    }
}

}  // namespace tsl::detail

// Native property objects: a collected object (kind 4, class "Property") whose three fixed
// slots hold a target, a getter and a setter. A variable or array element holding one is read
// and written through the routines, which is how engine objects show their fields to scripts.
#pragma once

#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Value.h"

// A new property object over the routines (either may be null), targeting target (null: the
// accessing self).
QKObjectBase* Property_Create(QKObjectBase* target, QKBuiltinRoutine getter,
                              QKBuiltinRoutine setter);

// The property object a value holds, or null when it holds none.
QKObjectBase* Property_Of(const RValue* value);
QKObjectBase* Property_Target(QKObjectBase* property);
QKBuiltinRoutine Property_Getter(QKObjectBase* property);
QKBuiltinRoutine Property_Setter(QKObjectBase* property);

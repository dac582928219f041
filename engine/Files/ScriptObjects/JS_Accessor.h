// Accessor properties made from engine routines. An accessor property is a cell holding an
// accessor descriptor object (object kind 2) whose slots hold the getter and setter function
// objects; the property's attributes are the flags of the cell that holds it.
#pragma once

#include "Files/Code/Code_Function.h"
#include "Files/Variable/Variable_BuiltinRegistry.h"

struct QKObjectBase;

// An accessor descriptor over two native routines (either may be null), each wrapped as a
// native function object with "length" 0. Used for the "length" of Array objects.
QKObjectBase* JS_NewAccessorFromNatives(QKBuiltinRoutine getter, QKBuiltinRoutine setter);

// An accessor descriptor over a builtin variable's getter and setter (either may be null): each
// becomes a function object whose internal property "[[Call_Cpp_Builtin]]" holds the routine
// ("length" 0 for the getter, 1 for the setter). Used for the builtin variables of instances.
QKObjectBase* JS_NewBuiltinVarAccessor(BuiltinVarGetter getter, BuiltinVarSetter setter);

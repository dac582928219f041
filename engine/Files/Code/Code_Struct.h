// Helpers of compiled constructors and struct literals: new structs and method values, class
// names and prototypes.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

struct QKObjectBase;

// The slot count structs are made with: the number of instance variables the game declares.
int32_t Struct_DefaultSlotCount();

// Sets the class name of a struct once: later calls change nothing. A constructor calls it
// first with its own name, so a struct made through a child constructor keeps the child's.
void Struct_SetClassName(QKObjectBase* object, const char* name);
QKObjectBase* Struct_GetPrototype(QKObjectBase* object);
// Stores the prototype without a write barrier: compiled code stores static structs, which
// are roots of the collector.
void Struct_SetPrototype(QKObjectBase* object, QKObjectBase* prototype);

// The value becomes a new empty struct (or method object). The old payload is not released
// and the flags are not changed: pass fresh values.
void RValue_NewStruct(RValue* value);
void RValue_NewMethodObject(RValue* value);

// The value becomes a method of a compiled function, bound to self when self is not null. A
// method of a script's function is linked to the script: a constructor script marks it as a
// constructor, and the script's static struct (made when missing) becomes the prototype of
// what it constructs.
void Method_Create(RValue* value, QKScriptFunction function, CInstance* self);

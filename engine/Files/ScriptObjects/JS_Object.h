// Plain script objects, internal slots and accessor descriptor objects: the building blocks
// the property model, function objects and the builtin classes share.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

struct QKObjectBase;
class CScriptRef;

// Internal slots 0 and 1 hold runtime data of some kinds of object: the getter and setter of an
// accessor descriptor, the prototype object of a function, the element store of Array and
// Arguments objects.
constexpr int32_t JS_SLOT_PROTOTYPE = 0;
constexpr int32_t JS_SLOT_GETTER = 0;
constexpr int32_t JS_SLOT_SETTER = 1;
constexpr int32_t JS_SLOT_ELEMENTS = 1;

// Property attributes in common use.
constexpr uint32_t JS_ATTR_ALL = 7;     // enumerable, configurable, writable: assignment
constexpr uint32_t JS_ATTR_METHOD = 6;  // configurable, writable: members set up by the runtime

// A new plain object: prototype Object.prototype (null outside script-object mode), class
// "Object", the standard hooks, extensible. Registered with the collector.
QKObjectBase* JS_NewPlainObject();

// An object value (kind 6, flags 0) holding object; nothing is released.
inline RValue JS_ObjectValue(QKObjectBase* object) {
    RValue value;
    value.object = object;
    value.flags = 0;
    value.kind = KIND_OBJECT;
    return value;
}

// The object of a kind-6 value, or null for any other value.
inline QKObjectBase* JS_ObjectOf(const RValue* value) {
    return RValue_KindOf(value) == KIND_OBJECT ? value->object : nullptr;
}

// Gives the object the standard property hooks.
void JS_SetStandardHooks(QKObjectBase* object);
// Sets the prototype with the collector's write barrier.
void JS_SetPrototype(QKObjectBase* object, QKObjectBase* prototype);

// The cell of variable id for writing: the fixed slot when the object has one for the id, else
// the named-variable cell (created with the object's default kind when absent).
RValue* JS_VariableCell(QKObjectBase* object, int32_t id);
// The cell of variable id when it exists (fixed slot or map cell), without creating anything.
RValue* JS_FindVariableCell(QKObjectBase* object, int32_t id);

// cell := a copy of value (reference taken) with the given flags, then the old value released,
// so a value that is reachable only through the cell itself survives. The caller has pushed
// the object that holds the cell on the GC context stack. An owned pointer keeps one owner: a
// copy into another cell drops the owned-pointer bit.
void JS_StoreCell(RValue* cell, const RValue* value, uint32_t flags);

// True when the value is an accessor property: an object value whose object has object kind 2.
bool JS_IsAccessorDescriptor(const RValue* value);
// A new accessor descriptor object: no prototype, no hooks, two fixed slots (getter, setter)
// that start unset.
QKObjectBase* JS_NewAccessorDescriptor();
// The getter (slot 0) or setter (slot 1) entry of an accessor descriptor object: unset (no
// entry) or kind 11 whose pointer is the function object (null: an entry without a function).
RValue* JS_AccessorEntry(QKObjectBase* descriptor, int32_t slot);
// Sets an entry to a kind-11 value for function (null for an entry without a function).
void JS_SetAccessorEntry(QKObjectBase* descriptor, int32_t slot, CScriptRef* function);

// True when a name consists only of decimal digits (the empty name included); its value, capped
// so that names beyond the int32 range read as INT32_MAX.
bool JS_IsDigitName(const char* name);
int32_t JS_DigitNameValue(const char* name);

// Keeps an object (or null) on the GC context stack for the scope's lifetime, also while an
// exception passes.
class JSGCContextScope {
public:
    explicit JSGCContextScope(QKObjectBase* container);
    ~JSGCContextScope();
    JSGCContextScope(const JSGCContextScope&) = delete;
    JSGCContextScope& operator=(const JSGCContextScope&) = delete;
};

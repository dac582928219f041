// The property model of script objects: named properties with attributes, accessor
// properties, prototype-chain lookup, extensibility, definition and deletion.
//
// A property is one cell of an object's variables (the variable whose slot id the name
// interns to); its flags word holds the attributes (1 enumerable, 2 configurable, 4 writable).
// A cell of kind unset is an absent property. Compiled code reads and writes the same cells
// directly, without attributes or hooks.
//
// Each object has three property hooks; a null hook is taken from the nearest object along
// the prototype chain that has one and is always called with the object being asked.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

struct QKObjectBase;

// Results of DefineOwnProperty.
constexpr int32_t JS_DEFINE_REFUSED = 0;
constexpr int32_t JS_DEFINE_DONE = 1;
constexpr int32_t JS_DEFINE_THROW = 2;  // refused; the caller raises the TypeError

// The standard hooks.
// out := a bitwise copy of the own cell (no reference taken), or unset when absent.
void JS_DefaultGetOwnProperty(QKObjectBase* object, RValue* out, const char* name);
// out := bool: true when the property is gone (or was never there), false when it was kept.
void JS_DefaultDeleteProperty(QKObjectBase* object, RValue* out, const char* name, bool strict);
// Defines or redefines a property from a descriptor value: the value itself for a data
// property, an accessor descriptor object for an accessor; the attributes are its flags.
int32_t JS_DefaultDefineOwnProperty(QKObjectBase* object, const char* name,
                                    const RValue* descriptor, bool throwOnReject);

// The inherited get-own hook; out unset when no object in the chain has one.
void JS_GetOwnProperty(QKObjectBase* object, RValue* out, const char* name);
// The property as found along the prototype chain (bitwise copy, accessors not invoked); unset
// when absent. A property holding undefined stops the walk.
void JS_GetProperty(QKObjectBase* object, RValue* out, const char* name);
// As JS_GetProperty, but an accessor property gives the result of its getter (called with the
// object as this). out is overwritten without being released and receives a counted copy
// (reference taken) that the caller releases.
void JS_GetPropertyValue(QKObjectBase* object, RValue* out, const char* name);
// Whether assignment may set the property.
bool JS_CanPut(QKObjectBase* object, const char* name);
// Assignment: setters, attribute checks, Array and Arguments element stores. Returns the define
// result (0 when refused silently); a refusal with throwOnReject raises TypeError "NoMessage".
int32_t JS_PutProperty(QKObjectBase* object, const RValue* value, const char* name,
                       bool throwOnReject);
// The inherited define hook (the standard one when the chain has none).
int32_t JS_DefineOwnProperty(QKObjectBase* object, const char* name, const RValue* descriptor,
                             bool throwOnReject);
// The same with the name as a string value.
int32_t JS_DefineOwnProperty(QKObjectBase* object, const RValue* name, const RValue* descriptor,
                             bool throwOnReject);
// The inherited delete hook; out true when no object in the chain has one.
void JS_DeleteProperty(QKObjectBase* object, RValue* out, const char* name, bool strict);

// Assignment of a property of an Array object (an own data property), installed by the Array
// class; while none is installed such assignments go through the define hooks.
using JSPutByNameRoutine = int32_t (*)(QKObjectBase* object, const RValue* value, const char* name);
extern JSPutByNameRoutine g_JSArrayPutByName;

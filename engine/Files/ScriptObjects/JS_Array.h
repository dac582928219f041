// Array objects of the script-object runtime, apart from the engine's array values.
//
// An Array object is a plain object of class "Array" whose elements live in an element store
// held in its internal slot 1: a collected object whose fixed slot array holds element i in
// slot i; its slot count is the array's length and the capacity of its slot array the room
// reserved. Slots beyond the length are unset; slots below it that were never written are
// unset (holes) or undefined. "length" is an accessor over the store. Names made only of
// decimal digits (and the empty name, which reads as 0) address elements.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

struct QKObjectBase;

// Array.prototype (class "[[Array]]", so it is no Array object itself); null until set up.
extern QKObjectBase* g_JSArrayPrototype;

// out := a new Array object with an empty element store of that capacity (length 0). out is
// released first. A capacity the store cannot hold raises RangeError "NoMessage" and leaves out
// an Array of capacity 0.
void JS_NewArrayObject(RValue* out, int32_t capacity);
// The element store of an Array object, or null.
QKObjectBase* JS_ArrayElementStore(QKObjectBase* array);

// Stores element index (attributes 6), growing the store: past the capacity it grows to 1.5
// times the capacity, or to index + 1 when that is not enough; elements between the old length
// and index become undefined. False (after raising RangeError "NoMessage") for an index the
// store cannot hold.
bool JS_ArrayStoreSet(QKObjectBase* store, uint32_t index, const RValue* value);
bool JS_ArrayStoreSetWithAttributes(QKObjectBase* store, uint32_t index, const RValue* value,
                                    uint32_t attributes);

// Makes element index a hole (unset), growing the store through it like JS_ArrayStoreSet.
bool JS_ArrayStoreSetHole(QKObjectBase* store, uint32_t index);
// Moves the store's elements up by count slots in one block and writes copies of the values
// into slots 0 .. count - 1 (unshift). False (after raising RangeError "NoMessage") when the
// store cannot hold the result.
bool JS_ArrayStoreInsertFront(QKObjectBase* store, int32_t count, const RValue* values);
// True for an object of class "Array".
bool JS_IsArrayObject(const QKObjectBase* object);

// Indexed read: for an Array object, out := a copy of element key (undefined past the length
// or for an undefined key); for another object, the property a string key names (false when it
// has none). False when object holds no object. out is released first.
bool JS_GetIndexed(const RValue* object, const RValue* key, RValue* out);

struct JSIndexKey {
    int32_t index;
    int32_t flags;
};
// Indexed write of an Array object (a key with flags 0 and a non-negative index).
bool JS_SetIndexed(const RValue* object, JSIndexKey key, const RValue* value);

// The property hooks of Array objects and the assignment of their named properties.
void JS_ArrayGetOwnProperty(QKObjectBase* array, RValue* out, const char* name);
int32_t JS_ArrayDefineOwnProperty(QKObjectBase* array, const char* name, const RValue* descriptor,
                                  bool throwOnReject);
int32_t JS_ArrayPutByName(QKObjectBase* array, const RValue* value, const char* name);

// The "length" accessor.
void JS_ArrayLengthGet(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                       RValue* args);
void JS_ArrayLengthSet(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                       RValue* args);

// Array(...) and new Array(...): one number (or int32, int64) argument is the length, anything
// else the elements.
void JS_ArrayConstructor(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                         RValue* args);
// Array.isArray(value).
void JS_ArrayIsArray(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
// The array literal of script-object code (@@NewArray@@): the arguments as elements
// (attributes 7), with room for at least 8.
void JS_NewArrayLiteral(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                        RValue* args);

// Array.prototype with its method names and the constructor, which the global object receives
// as "Array".
void JS_SetupArray();
void JS_Array_ReleaseGlobals();

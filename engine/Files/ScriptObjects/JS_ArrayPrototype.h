// The methods of Array.prototype.
//
// Two families: the generic methods (join, toString, toLocaleString, pop, push, reverse, shift,
// slice, splice) work through properties, so any object that looks like an array will do; the
// store methods (every, some, forEach, map, filter, reduce, reduceRight, indexOf, lastIndexOf,
// sort, unshift and push's fast path) read the element store of an Array object directly and
// raise TypeError "NoMessage" for any other receiver. concat reads the stores of its Array
// items and turns every other value into a string.
//
// Callbacks and comparators may change the array while a store method walks it: the store is
// read again at every step and nothing past its current length is read.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

struct QKObjectBase;

// Installs the 21 methods on Array.prototype in their order, with their "length" values.
void JS_AddArrayPrototypeMethods(QKObjectBase* prototype);

// The generic methods.
void JS_Array_toString(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Array_toLocaleString(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                             RValue* args);
void JS_Array_concat(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Array_join(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Array_pop(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Array_push(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Array_reverse(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Array_shift(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Array_slice(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Array_splice(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);

// The store methods.
void JS_Array_sort(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Array_unshift(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Array_indexOf(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Array_lastIndexOf(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                          RValue* args);
void JS_Array_every(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Array_some(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Array_forEach(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Array_map(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Array_filter(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Array_reduce(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args);
void JS_Array_reduceRight(RValue* result, CInstance* self, CInstance* other, int32_t argc,
                          RValue* args);

// The element store of this when this is an Array object; otherwise raises TypeError
// "NoMessage" and gives null.
QKObjectBase* JS_ArrayStoreOfThis(CInstance* self);

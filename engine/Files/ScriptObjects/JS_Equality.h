// Value tests of the script-object runtime: `==`, `===`, `<` and whether a value can be
// called.
//
// The comparisons work on the runtime's view of values (number, string, undefined, null, bool,
// object). The engine kinds int32 and int64 are numbers for `===` only when they stand on the
// right; in every other equality they are unequal to everything, themselves included. A bool
// strictly equals the number of the same value (true === 1).
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

struct QKObjectBase;

// Abstract equality (`==`). *answer := 1.0 when equal, 0.0 when not. Returns 0 when done, 1
// when a conversion failed (a TypeError was raised), 2 when a script exception is pending.
int32_t JS_LooseEquals(double* answer, const RValue* x, const RValue* y);

// Strict equality (`===`).
bool JS_StrictEquals(const RValue* x, const RValue* y);

// Relational comparison x < y. out := the number 1 (less), the number 0 (not less), or
// undefined when a NaN took part. leftFirst converts x before y. Status as JS_LooseEquals.
int32_t JS_RelationalCompare(RValue* out, const RValue* x, const RValue* y, bool leftFirst);

// True for an object value holding a function object; primitives and undefined give false,
// kinds that are no script value (arrays, pointers, vectors, accessors, iterators) raise
// "unhandled type for JS_IsCallable %d" and give false.
bool JS_IsCallable(const RValue* value);
// True when the object is a function object (object kind 3).
bool JS_IsFunctionObject(const QKObjectBase* object);

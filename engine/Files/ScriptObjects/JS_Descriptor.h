// Conversions between property cells and descriptor objects: the plain objects with "value",
// "writable", "get", "set", "enumerable" and "configurable" that the Object constructor's
// functions read and return.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

// out := the property descriptor value that descriptorObject describes: the value itself for a
// data descriptor, a new accessor descriptor object for an accessor; the attributes in its
// flags. 0 on success; 1 when descriptorObject is not an object or mixes data and accessor
// members, or "get"/"set" is neither callable nor undefined. out takes no reference (the
// definition that receives it takes its own).
int32_t JS_ToPropertyDescriptor(RValue* out, const RValue* descriptorObject);

// out := a new plain object describing the property cell (undefined for an absent property or
// one holding undefined). out is overwritten without being released.
void JS_FromPropertyDescriptor(RValue* out, const RValue* propertyCell);

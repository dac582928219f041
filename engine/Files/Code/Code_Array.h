// Script arrays as values: a reference-counted, copy-on-write block of RValue elements.
//
// The count is the number of values holding the array. Arrays are collected objects: a count
// that reaches zero frees nothing; the collector frees an array once it is unreachable.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"

// Flags of an array.
constexpr uint32_t ARRAY_FLAG_IMMUTABLE = 1u;

struct RefDynamicArrayOfRValue {
    int32_t refCount;    // values holding the array
    uint32_t flags;      // ARRAY_FLAG_*
    RValue* items;       // length elements, 16 bytes each, zero-filled when grown
    int64_t owner;       // copy-on-write owner token; 0 until claimed
    int32_t renderMark;  // > 0 while the text rendering is inside this array
    int32_t length;      // number of elements
};

int32_t Array_IncRef(RefDynamicArrayOfRValue* array);
int32_t Array_DecRef(RefDynamicArrayOfRValue* array);

// The array takes the current copy-on-write owner when it has none.
void Array_ClaimOwner(RefDynamicArrayOfRValue* array);

inline int32_t Array_Length(const RefDynamicArrayOfRValue* array) { return array->length; }

// Element i without checks.
inline RValue* Array_ElementAt(RefDynamicArrayOfRValue* array, int32_t i) {
    return &array->items[i];
}

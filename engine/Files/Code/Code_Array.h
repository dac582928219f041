// Script arrays as values: a reference-counted, copy-on-write block of RValue elements.
//
// The count is the number of values holding the array. Arrays are collected objects: a count
// that reaches zero frees nothing; the collector frees an array once it is unreachable.
//
// Copy-on-write: assigning an array to another variable shares it. The first write through a
// value whose array is owned by another copy-on-write owner (the token compiled code sets to
// its self) gives that value its own copy, unless the value holds the only reference.
#pragma once

#include <cstdint>

#include "Files/Code/Code_Value.h"
#include "Platform/QKObjectBase.h"

// Flags of an array.
constexpr uint32_t ARRAY_FLAG_IMMUTABLE = 1u;

// The array index that stands for the whole variable.
constexpr int32_t ARRAY_NO_INDEX = INT32_MIN;

struct RefDynamicArrayOfRValue : public QKObjectBase {
    RefDynamicArrayOfRValue();
    // Releases every element and frees the element block.
    ~RefDynamicArrayOfRValue() override;

    // Marks the array and every element it holds.
    bool Mark(uint32_t* bitmap, int32_t bitmapBits) override;
    // Releases the elements and deletes the array (at the end of the sweep when one runs, so
    // arrays released together never see each other deleted).
    void Free(bool keepMap) override;
    // Releases the elements, deferring strings and arrays, and leaves the array for the main
    // thread to delete.
    void ThreadFree(bool keepMap, GCThreadFreeContext* context) override;

    int32_t refCount = 0;    // values holding the array
    uint32_t flags = 0;      // ARRAY_FLAG_*
    RValue* items = nullptr; // length elements, 16 bytes each, zero-filled when grown
    int64_t owner = 0;       // copy-on-write owner token; 0 until claimed
    int32_t renderMark = 0;  // > 0 while the text rendering is inside this array
    int32_t length = 0;      // number of elements
};

// A new empty array held by one value: count 1, owner 0.
RefDynamicArrayOfRValue* Array_New();

// Sets a builtin's result to a new array of n numbers.
void Array_CreateOfReals(RValue* result, int32_t n, const double* values);
// The array of a value holding exactly n numbers (number, int32, int64 or bool elements) read
// into out; false for anything else.
bool Array_ReadReals(const RValue* value, int32_t n, double* out);

int32_t Array_IncRef(RefDynamicArrayOfRValue* array);
int32_t Array_DecRef(RefDynamicArrayOfRValue* array);

// The array takes the current copy-on-write owner when it has none.
void Array_ClaimOwner(RefDynamicArrayOfRValue* array);

inline int32_t Array_Length(const RefDynamicArrayOfRValue* array) { return array->length; }

// Element i without checks.
inline RValue* Array_ElementAt(RefDynamicArrayOfRValue* array, int32_t i) {
    return &array->items[i];
}

// The most elements one array holds: its element block's size must fit the memory manager's
// 32-bit block sizes.
constexpr int64_t ARRAY_MAX_LENGTH = 0xFFFFFFFFll / static_cast<int64_t>(sizeof(RValue));

// Sets the length; new elements are the number 0. A length beyond ARRAY_MAX_LENGTH raises
// "index out of bounds request %d maximum size is %d" and leaves the array as it was (false).
bool Array_Resize(RefDynamicArrayOfRValue* array, int32_t length);

// A copy owned by token (count 1, never immutable); the source loses one reference. Null
// gives null.
RefDynamicArrayOfRValue* Array_CopyOnWrite(RefDynamicArrayOfRValue* source, int64_t token);

// Element i of the array in value, for writing by compiled code: copies the array first when
// another owner shares it, makes the value an array when it is none, grows the array to hold
// i. A negative index raises "index out of bounds request %d maximum size is %d" (a scratch
// element whose contents are discarded when the error returns).
RValue* Array_WriteElement(RValue* value, int32_t i);

// Element i of the array in value, for reading by compiled code; raises on a bad index or a
// value that is not an array (a scratch undefined element when the error returns).
RValue* RValue_ArrayElementRead(RValue* value, int32_t i);

// Element i, or null when out of range or not an array (builtins); an unset value raises.
RValue* Array_ElementOrNull(RValue* value, int32_t i);

// The record of the last failed element access of the variable accessors.
struct ArrayIndexError {
    bool pending;
    int32_t index;
    int32_t length;
};
extern ArrayIndexError g_ArrayIndexError;

// The object whose variable the variable accessors are accessing (null: none); new arrays made
// by an element access are stored into it as far as the collector is concerned.
extern QKObjectBase* g_CurrentVariableContainer;
// The array holding the element last returned for writing by Array_GetElement (null after a
// read).
extern RefDynamicArrayOfRValue* g_LastWrittenArray;
// The copy of it the interpreter saves around a nested element access (savearef/restorearef).
// Both are cleared when the array they name is freed.
extern RefDynamicArrayOfRValue* g_SavedWrittenArray;

// Reads the whole variable (index ARRAY_NO_INDEX) or one element into out, or with forWrite
// gives out a pointer value to one element (made an array when it is none); with grow a write
// past the end lengthens the array. False on a failed access (recorded in g_ArrayIndexError,
// out the number 0).
bool Array_GetElement(RValue* out, RValue* variable, CInstance* self, int32_t index,
                      bool forWrite, bool grow);

// Writes the whole variable (index ARRAY_NO_INDEX) or one element.
void Array_SetElement(RValue* variable, const RValue* value, CInstance* self, int32_t index);

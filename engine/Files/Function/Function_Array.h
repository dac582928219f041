// Array builtins: creating, copying, comparing, reading, writing, resizing and sorting script
// arrays, and the 2D and pre/post-assignment forms compiled code uses for nested element access
// and assignment expressions.
//
// Unlike assignment through the index syntax, these builtins change the array they are given in
// place: every value holding the array sees the change. While they write, the current
// copy-on-write owner is the array's own owner, so no write ever copies the array.
//
// Messages name the builtin: "<name> :: <problem>".
#pragma once

#include <cstdint>

#include "Files/Code/Code_Array.h"
#include "Files/Function/Function_Args.h"

// Creation, comparison, copying and lengths (Function_Array.cpp).
QK_BUILTIN(F_array_create);
QK_BUILTIN(F_array_copy);
QK_BUILTIN(F_array_equals);
QK_BUILTIN(F_array_length);
QK_BUILTIN(F_array_length_2d);
QK_BUILTIN(F_array_height_2d);

// Changing the length (Function_ArrayResize.cpp).
QK_BUILTIN(F_array_resize);
QK_BUILTIN(F_array_push);
QK_BUILTIN(F_array_pop);
QK_BUILTIN(F_array_insert);
QK_BUILTIN(F_array_delete);

// Element access (Function_ArrayAccess.cpp).
QK_BUILTIN(F_array_get);
QK_BUILTIN(F_array_set);
QK_BUILTIN(F_array_set_pre);
QK_BUILTIN(F_array_set_post);
QK_BUILTIN(F_array_get_2D);
QK_BUILTIN(F_array_set_2D);
QK_BUILTIN(F_array_set_2D_pre);
QK_BUILTIN(F_array_set_2D_post);
QK_BUILTIN(F_array_set_owner);

// Sorting (Function_ArraySort.cpp).
QK_BUILTIN(F_array_sort);

// Direct entry points for compiled code.
// array_get into result (returned); a value that is not an array, or an array value without
// storage, gives undefined without an error.
RValue* Array_GetDirect(RValue* result, RValue* arrayValue, int32_t index, bool nested);
// array_set, with its messages.
void Array_SetDirect(RValue* arrayValue, int32_t index, const RValue* value);
// array_set_2D without the argument-count check; an array value without storage is ignored.
void Array_Set2DDirect(RValue* arrayValue, int32_t i, int32_t j, const RValue* value);

// Makes the array's own owner the current copy-on-write owner for the scope's lifetime, so
// that writes through the builtins change the array in place; the previous owner comes back
// also when a runtime error leaves the scope.
class ArrayOwnerScope {
  public:
    explicit ArrayOwnerScope(const RefDynamicArrayOfRValue* array) : m_saved(g_CopyOnWriteOwner) {
        g_CopyOnWriteOwner = array->owner;
    }
    ~ArrayOwnerScope() { g_CopyOnWriteOwner = m_saved; }
    ArrayOwnerScope(const ArrayOwnerScope&) = delete;
    ArrayOwnerScope& operator=(const ArrayOwnerScope&) = delete;

  private:
    int64_t m_saved;
};

// True when an array may grow to length elements; otherwise raises
// "<builtin> :: size <length> is too large" and answers false.
bool Array_CheckLength(const char* builtin, int64_t length);

// The array an argument holds, or null for any other value and for an array value without
// storage.
inline RefDynamicArrayOfRValue* Array_Of(const RValue* value) {
    return RValue_KindOf(value) == KIND_ARRAY ? value->array : nullptr;
}

// Array builtins that change an array's length in place: resize, push, pop, insert, delete.
// The element block is always reallocated to exactly the new length; elements a builtin adds
// start as the number 0.
#include <algorithm>
#include <cstring>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Function/Function_Array.h"

namespace {

// Releases the elements from `from` to the end; they become undefined.
void ReleaseFrom(RefDynamicArrayOfRValue* array, int32_t from) {
    for (int32_t i = from; i < array->length; ++i) {
        RValue_Free(&array->items[i]);
        RValue_InitUndefined(&array->items[i]);
    }
}

bool CheckResizable(const RefDynamicArrayOfRValue* array) {
    if ((array->flags & ARRAY_FLAG_IMMUTABLE) == 0) return true;
    Code_Error("Unable to resize an immutable array");
    return false;
}

// The array of argument 0, or null after raising "<builtin> :: argument 0 is not an array".
RefDynamicArrayOfRValue* ArrayArgument(const char* builtin, const RValue* value) {
    RefDynamicArrayOfRValue* array = Array_Of(value);
    if (array == nullptr) Code_Error("%s :: argument 0 is not an array", builtin);
    return array;
}

// Writes values[0 .. count - 1] at first .. first + count - 1, the last one first, so that the
// first write grows the array to its whole new length at once.
void WriteValues(RValue* arrayValue, CInstance* self, int32_t first, const RValue* values,
                 int32_t count) {
    ArrayOwnerScope owner(arrayValue->array);
    for (int32_t k = count - 1; k >= 0; --k) {
        Array_SetElement(arrayValue, &values[k], self, first + k);
    }
}

}  // namespace

QK_BUILTIN(F_array_resize) {
    CBuiltinArgs<2> a(argc, args);
    RefDynamicArrayOfRValue* array = ArrayArgument("array_resize", &a[0]);
    if (array == nullptr || !CheckResizable(array)) return;
    const int32_t size = QKGetInt32(a.Values(), 1);
    if (size < 0) {
        Code_Error("array_resize :: size cannot be negative");
        return;
    }
    if (!Array_CheckLength("array_resize", size)) return;
    ReleaseFrom(array, size);
    if (size != array->length) Array_Resize(array, size);
}

QK_BUILTIN(F_array_push) {
    CBuiltinArgs<1> a(argc, args);
    RefDynamicArrayOfRValue* array = ArrayArgument("array_push", &a[0]);
    if (array == nullptr || argc < 2) return;
    const int32_t count = argc - 1;
    if (!Array_CheckLength("array_push", int64_t{array->length} + count)) return;
    WriteValues(&args[0], self, array->length, &args[1], count);
}

QK_BUILTIN(F_array_pop) {
    CBuiltinArgs<1> a(argc, args);
    RefDynamicArrayOfRValue* array = ArrayArgument("array_pop", &a[0]);
    if (array == nullptr || array->length == 0) return;
    const int32_t last = array->length - 1;
    Array_GetElement(result, a.Values(), self, last, false, false);
    ReleaseFrom(array, last);
    Array_Resize(array, last);
}

QK_BUILTIN(F_array_insert) {
    CBuiltinArgs<2> a(argc, args);
    const int32_t index = QKGetInt32(a.Values(), 1);
    if (index < 0) {
        Code_Error("array_insert :: base index cannot be negative");
        return;
    }
    RefDynamicArrayOfRValue* array = ArrayArgument("array_insert", &a[0]);
    if (array == nullptr || !CheckResizable(array)) return;
    const int32_t count = argc - 2;
    if (count <= 0) return;
    const int32_t oldLength = array->length;
    if (!Array_CheckLength("array_insert", int64_t{std::max(oldLength, index)} + count)) return;
    Array_Resize(array, oldLength + count);
    if (index < oldLength) {
        // Move the tail up by count and clear the gap to zero bytes (the number 0).
        RValue* at = array->items + index;
        std::memmove(at + count, at, sizeof(RValue) * size_t(oldLength - index));
        std::memset(static_cast<void*>(at), 0, sizeof(RValue) * size_t(count));
    }
    WriteValues(&args[0], self, index, &args[2], count);
}

QK_BUILTIN(F_array_delete) {
    CBuiltinArgs<3> a(argc, args);
    const int32_t index = QKGetInt32(a.Values(), 1);
    const int32_t requested = QKGetInt32(a.Values(), 2);
    if (index < 0) {
        Code_Error("array_delete :: base index cannot be negative");
        return;
    }
    RefDynamicArrayOfRValue* array = ArrayArgument("array_delete", &a[0]);
    if (array == nullptr || !CheckResizable(array)) return;
    const int32_t length = array->length;
    if (index > length) {
        Code_Error("array_delete :: index is not within the array bounds");
        return;
    }
    const int32_t count = int64_t{index} + requested >= length ? length - index : requested;
    if (count <= 0) return;
    RValue* at = array->items + index;
    for (int32_t i = 0; i < count; ++i) RValue_Free(&at[i]);
    std::memmove(static_cast<void*>(at), at + count,
                 sizeof(RValue) * size_t(length - index - count));
    std::memset(static_cast<void*>(array->items + length - count), 0,
                sizeof(RValue) * size_t(count));
    Array_Resize(array, length - count);
}

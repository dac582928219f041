// Array builtins that read and write single elements, in one and two dimensions, and the direct
// entry points compiled code calls for them.
//
// Compiled code passes a reference (a pointer value holding the address of a value) for nested
// element access; the access builtins follow it before looking at the value.
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Function/Function_Array.h"

namespace {

// What a writing builtin returns besides writing.
enum class SetResult { Nothing, NewValue, OldValue };

// The value a reference argument refers to; any other value stands for itself.
RValue* Followed(RValue* value) {
    if (RValue_KindOf(value) == KIND_PTR && value->ptr != nullptr) {
        return static_cast<RValue*>(value->ptr);
    }
    return value;
}

// Starts an element access with no index error left over from earlier code.
void ClearIndexError() {
    g_ArrayIndexError.pending = false;
}

// Raises the index error the last access left, with the builtin's message; false when none.
bool RaisePendingIndexError(const char* builtin) {
    if (!g_ArrayIndexError.pending) return false;
    g_ArrayIndexError.pending = false;
    Code_Error("%s :: variable Index [%d] out of range [%d]", builtin, g_ArrayIndexError.index,
               g_ArrayIndexError.length);
    return true;
}

void RaiseIndexError(const char* builtin, int32_t index, const RefDynamicArrayOfRValue* array) {
    Code_Error("%s :: variable Index [%d] out of range [%d]", builtin, index, array->length);
}

void ReturnCopy(RValue* result, const RValue* value) {
    if (result != nullptr) RValue_CopyAssign(result, value);
}

// Element index of an array value into result; with nested set, a reference to the element
// for a nested write instead (the element made an array, the array grown to hold it).
void ReadElement(RValue* result, RValue* arrayValue, CInstance* self, int32_t index, bool nested) {
    ArrayOwnerScope owner(arrayValue->array);
    ClearIndexError();
    if (Array_GetElement(result, arrayValue, self, index, nested, nested)) return;
    g_ArrayIndexError.pending = false;
    Code_Error("array_get :: Index [%d] out of range [%d]", g_ArrayIndexError.index,
               g_ArrayIndexError.length);
}

// The three one-dimensional writers: array_set, array_set_pre and array_set_post.
void SetElement(const char* builtin, RValue* result, CInstance* self, int32_t argc, RValue* args,
                SetResult mode) {
    if (argc != 3) {
        Code_Error("%s :: takes 3 arguments", builtin);
        return;
    }
    RValue* arrayValue = Followed(&args[0]);
    if (RValue_KindOf(arrayValue) != KIND_ARRAY) {
        Code_Error("%s :: argument 0 is not an array", builtin);
        return;
    }
    if (arrayValue->array == nullptr) {
        Code_Error("%s :: takes 3 arguments", builtin);
        return;
    }
    const int32_t index = QKGetInt32(args, 1);
    if (mode == SetResult::OldValue) {
        ClearIndexError();
        Array_GetElement(result, arrayValue, self, index, false, false);
        if (RaisePendingIndexError(builtin)) return;
    }
    if (index < 0) {
        RaiseIndexError(builtin, index, arrayValue->array);
        return;
    }
    if (!Array_CheckLength(builtin, int64_t{index} + 1)) return;
    {
        ArrayOwnerScope owner(arrayValue->array);
        Array_SetElement(arrayValue, &args[2], self, index);
    }
    if (mode == SetResult::NewValue) ReturnCopy(result, &args[2]);
}

// Message texts of one 2D builtin: its name as the count, kind and index messages spell it and
// as the first-referenced-entry message spells it.
struct Names2D {
    const char* lower;
    const char* upper;
};

constexpr Names2D kGet2D = {"array_get_2d", "array_get_2D"};
constexpr Names2D kSet2D = {"array_set_2d", "array_set_2D"};
constexpr Names2D kSet2DPre = {"array_set_2d_pre", "array_set_2D_pre"};
constexpr Names2D kSet2DPost = {"array_set_2d_post", "array_set_2D_post"};

// Raises the first-referenced-entry message when row is no array with storage, followed by
// the index error the fetch of the row left; true when it raised.
bool RowIsNoArray(const Names2D& names, const RValue* row) {
    if (Array_Of(row) != nullptr) return false;
    Code_Error("%s :: first referenced entry is not an array", names.upper);
    RaisePendingIndexError(names.lower);
    return true;
}

// Writes element j of element i of an array value (element i made an array when it is not);
// with a result, also returns the new value or the old element j as mode says.
void Set2D(const Names2D& names, RValue* result, CInstance* self, RValue* arrayValue, int32_t i,
           int32_t j, const RValue* value, SetResult mode) {
    ScopedRValue reference;
    {
        ArrayOwnerScope owner(arrayValue->array);
        ClearIndexError();
        Array_GetElement(&reference.value, arrayValue, self, i, true, true);
    }
    RValue* row = Followed(&reference.value);
    if (RowIsNoArray(names, row)) return;
    if (mode == SetResult::OldValue) {
        ClearIndexError();
        Array_GetElement(result, row, self, j, false, false);
        if (RaisePendingIndexError(names.lower)) return;
    }
    if (j < 0) {
        RaiseIndexError(names.lower, j, row->array);
        return;
    }
    if (!Array_CheckLength(names.lower, int64_t{j} + 1)) return;
    {
        ArrayOwnerScope owner(row->array);
        Array_SetElement(row, value, self, j);
    }
    if (mode == SetResult::NewValue) ReturnCopy(result, value);
}

// The three two-dimensional writers, as builtins.
void Set2DBuiltin(const Names2D& names, RValue* result, CInstance* self, int32_t argc, RValue* args,
                  SetResult mode) {
    if (argc != 4) {
        Code_Error("%s :: takes 4 arguments", names.lower);
        return;
    }
    RValue* arrayValue = Followed(&args[0]);
    if (Array_Of(arrayValue) == nullptr) {
        Code_Error("%s :: argument 0 is not an array", names.lower);
        return;
    }
    const int32_t i = QKGetInt32(args, 1);
    const int32_t j = QKGetInt32(args, 2);
    Set2D(names, result, self, arrayValue, i, j, &args[3], mode);
}

}  // namespace

QK_BUILTIN(F_array_get) {
    CBuiltinArgs<2> a(argc, args);
    RValue* arrayValue = Followed(a.Values());
    const uint32_t kind = RValue_KindOf(arrayValue);
    if (kind != KIND_ARRAY) {
        Code_Error("array_get :: argument 0 is not an array %d(%08x)", kind, kind);
        return;
    }
    if (arrayValue->array == nullptr) {
        Code_Error("array_get :: takes 2 arguments");
        return;
    }
    const int32_t index = QKGetInt32(a.Values(), 1);
    const bool nested = argc > 2 && QKGetBool(args, 2);
    ReadElement(result, arrayValue, self, index, nested);
}

QK_BUILTIN(F_array_set) {
    SetElement("array_set", result, self, argc, args, SetResult::Nothing);
}

QK_BUILTIN(F_array_set_pre) {
    SetElement("array_set_pre", result, self, argc, args, SetResult::NewValue);
}

QK_BUILTIN(F_array_set_post) {
    SetElement("array_set_post", result, self, argc, args, SetResult::OldValue);
}

QK_BUILTIN(F_array_get_2D) {
    if (argc != 3) {
        Code_Error("array_get_2D :: takes 3 arguments");
        return;
    }
    RValue* arrayValue = Followed(&args[0]);
    if (Array_Of(arrayValue) == nullptr) {
        Code_Error("array_get_2D :: argument 0 is not an array");
        return;
    }
    const int32_t i = QKGetInt32(args, 1);
    const int32_t j = QKGetInt32(args, 2);
    ScopedRValue element;
    {
        ArrayOwnerScope owner(arrayValue->array);
        ClearIndexError();
        Array_GetElement(&element.value, arrayValue, self, i, false, false);
    }
    RValue* row = Followed(&element.value);
    if (RowIsNoArray(kGet2D, row)) return;
    ClearIndexError();
    Array_GetElement(result, row, self, j, false, false);
    RaisePendingIndexError(kGet2D.lower);
}

QK_BUILTIN(F_array_set_2D) {
    Set2DBuiltin(kSet2D, result, self, argc, args, SetResult::Nothing);
}

QK_BUILTIN(F_array_set_2D_pre) {
    Set2DBuiltin(kSet2DPre, result, self, argc, args, SetResult::NewValue);
}

QK_BUILTIN(F_array_set_2D_post) {
    Set2DBuiltin(kSet2DPost, result, self, argc, args, SetResult::OldValue);
}

QK_BUILTIN(F_array_set_owner) {
    CBuiltinArgs<1> a(argc, args);
    g_CopyOnWriteOwner = QKGetInt64(a.Values(), 0);
}

RValue* Array_GetDirect(RValue* result, RValue* arrayValue, int32_t index, bool nested) {
    RValue* value = Followed(arrayValue);
    if (Array_Of(value) == nullptr) {
        RValue_Free(result);
        RValue_InitUndefined(result);
        return result;
    }
    ReadElement(result, value, nullptr, index, nested);
    return result;
}

void Array_SetDirect(RValue* arrayValue, int32_t index, const RValue* value) {
    // The array value is passed by reference, the way compiled code passes nested elements.
    RValue args[3] = {{}, {}, *value};
    args[0].ptr = arrayValue;
    args[0].flags = 0;
    args[0].kind = KIND_PTR;
    args[1].real = index;
    args[1].flags = 0;
    args[1].kind = KIND_NUMBER;
    SetElement("array_set", nullptr, nullptr, 3, args, SetResult::Nothing);
}

void Array_Set2DDirect(RValue* arrayValue, int32_t i, int32_t j, const RValue* value) {
    RValue* target = Followed(arrayValue);
    if (Array_Of(target) == nullptr) {
        if (RValue_KindOf(target) != KIND_ARRAY) {
            Code_Error("%s :: argument 0 is not an array", kSet2D.lower);
        }
        return;
    }
    Set2D(kSet2D, nullptr, nullptr, target, i, j, value, SetResult::Nothing);
}

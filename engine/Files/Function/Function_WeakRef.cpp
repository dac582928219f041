// Weak reference builtins. A weak reference's target clears it when the target is released,
// so "alive" is simply a target that is still set.
#include "Files/Function/Function_WeakRef.h"

#include <algorithm>

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Platform/CWeakRef.h"

namespace {

// The weak reference a value holds, or null.
const CWeakRef* WeakRefOf(const RValue* value) {
    if (RValue_KindOf(value) != KIND_OBJECT || value->object == nullptr) return nullptr;
    if (value->object->m_kind != OBJECT_KIND_WEAKREF) return nullptr;
    return static_cast<const CWeakRef*>(value->object);
}

}  // namespace

QK_BUILTIN(F_weak_ref_create) {
    if (argc != 1) {
        Code_Error("incorrect number of arguments to weak_ref_create");
        return;
    }
    if (RValue_KindOf(&args[0]) != KIND_OBJECT || args[0].object == nullptr) {
        Code_Error("invalid argument passed to weak_ref_create");
        return;
    }
    CWeakRef* weakRef = WeakRef_Create(args[0].object);
    RValue_Free(result);
    result->object = weakRef;
    result->flags = 0;
    result->kind = KIND_OBJECT;
}

QK_BUILTIN(F_weak_ref_alive) {
    if (argc != 1) {
        Code_Error("incorrect number of arguments to weak_ref_alive");
        return;
    }
    if (const CWeakRef* weakRef = WeakRefOf(&args[0])) RValue_SetBool(result, weakRef->m_target != nullptr);
}

// (array [, start [, count]]): whether some weak reference in the range is alive; undefined
// for an empty range and whenever the range holds anything that is not a weak reference.
QK_BUILTIN(F_weak_ref_any_alive) {
    if (argc < 1 || argc > 3) {
        Code_Error("incorrect number of arguments to weak_ref_any_alive");
        return;
    }
    if (RValue_KindOf(&args[0]) != KIND_ARRAY) {
        Code_Error("first argument to weak_ref_any_alive is not an array");
        return;
    }
    const RefDynamicArrayOfRValue* array = args[0].array;
    if (array == nullptr) {
        Code_Error("array passed to weak_ref_any_alive is invalid");
        return;
    }
    const int32_t length = array->length;
    int32_t start = argc > 1 ? QKGetInt32(args, 1) : 0;
    int64_t count = argc > 2 ? QKGetInt32(args, 2) : length;
    if (start < 0) {
        count += start;
        start = 0;
    }
    if (start >= length) return;
    count = std::min<int64_t>(count, length - start);
    if (count < 1) return;

    bool anyAlive = false;
    bool onlyWeakRefs = true;
    for (int32_t i = start; i < start + count; ++i) {
        const CWeakRef* weakRef = WeakRefOf(&array->items[i]);
        if (weakRef == nullptr) {
            onlyWeakRefs = false;
        } else if (weakRef->m_target != nullptr) {
            anyAlive = true;
        }
    }
    if (onlyWeakRefs) RValue_SetBool(result, anyAlive);
}

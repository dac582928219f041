// Release, reference taking and assignment of values, and the kind names.
#include "Files/Code/Code_Value.h"

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_GC.h"
#include "Files/Code/Code_ObjectHooks.h"
#include "Files/Code/Code_String.h"

const RValue g_UndefinedValue = {{0.0}, 0u, KIND_UNDEFINED};

int64_t g_CopyOnWriteOwner = 0;

void RValue_ReleasePayload(RValue* value) {
    switch (RValue_KindOf(value)) {
        case KIND_STRING:
            if (value->str != nullptr) {
                RefString_Release(value->str);
                value->str = nullptr;
            }
            break;
        case KIND_ARRAY:
            // The array stays alive for the collector; an unowned one takes the current owner.
            if (value->array != nullptr) {
                Array_DecRef(value->array);
                Array_ClaimOwner(value->array);
            }
            break;
        case KIND_PTR:
            if ((value->flags & RVALUE_FLAG_OWNED_POINTER) && value->owned != nullptr) {
                delete value->owned;
            }
            break;
        default:
            // Objects are reclaimed only by the collector.
            break;
    }
}

void RValue_CopyRef(RValue* dst, const RValue* src) {
    switch (RValue_KindOf(src)) {
        case KIND_STRING:
            dst->str = src->str;
            if (dst->str != nullptr) ++dst->str->refCount;
            break;
        case KIND_ARRAY:
            dst->array = src->array;
            if (dst->array != nullptr) {
                Array_IncRef(dst->array);
                Array_ClaimOwner(dst->array);
                GC_WriteBarrier(GCContext_Top(), dst->array);
            }
            break;
        case KIND_OBJECT:
            dst->object = src->object;
            if (dst->object != nullptr) GC_WriteBarrier(GCContext_Top(), dst->object);
            break;
        default:
            dst->i64 = src->i64;
            break;
    }
}

RValue* RValue_AssignCounted(RValue* dst, const RValue* copy) {
    if (RValue_KindOf(copy) == KIND_ARRAY && copy->array != nullptr) {
        // Pin the source array across the release: dst may hold the only reference to it
        // (an element of an array assigned to the variable that holds that array).
        Array_IncRef(copy->array);
        if (RValue_IsCountedKind(dst->kind)) RValue_ReleasePayload(dst);
        Array_DecRef(copy->array);
    } else if (RValue_IsCountedKind(dst->kind)) {
        RValue_ReleasePayload(dst);
    }
    dst->kind = copy->kind;
    dst->flags = copy->flags;
    if (RValue_IsCountedKind(copy->kind)) {
        RValue_CopyRef(dst, copy);
    } else {
        dst->i64 = copy->i64;
    }
    return dst;
}

const char* RValue_KindName(const RValue* value) {
    switch (RValue_KindOf(value)) {
        case KIND_NUMBER: return "number";
        case KIND_STRING: return "string";
        case KIND_ARRAY: return "array";
        case KIND_PTR: return "ptr";
        case KIND_VEC3: return "vec3";
        case KIND_UNDEFINED: return "undefined";
        case KIND_OBJECT: {
            const bool isMethod = value->object != nullptr && g_ObjectValueHooks.isMethod &&
                                  g_ObjectValueHooks.isMethod(value->object);
            return isMethod ? "method" : "struct";
        }
        case KIND_INT32: return "int32";
        case KIND_VEC4: return "vec4";
        case KIND_VEC44: return "vec44";
        case KIND_INT64: return "int64";
        case KIND_ACCESSOR: return "accessor";
        case KIND_NULL: return "null";
        case KIND_BOOL: return "bool";
        case KIND_ITERATOR: return "iterator";
        default: return "unknown";
    }
}

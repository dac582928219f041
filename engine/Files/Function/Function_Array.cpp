// Array builtins that create, copy and compare arrays and read their lengths.
#include "Files/Function/Function_Array.h"

#include <algorithm>
#include <vector>

#include "Files/Code/Code_Compare.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_GC.h"
#include "Files/Function/Function_Math.h"

namespace {

int32_t LengthOf(const RefDynamicArrayOfRValue* array) {
    return array != nullptr ? array->length : 0;
}

// Element-by-element equality of two arrays: nested arrays (values of exactly the array kind on
// both sides) are compared the same way, everything else with the value comparison under the
// math epsilon. The walk keeps its own stack, so deep nesting cannot exhaust the native stack,
// and a pair of arrays met again while it is still being compared counts as equal, so arrays
// that contain themselves end the walk instead of recursing forever.
bool ArraysEqual(RefDynamicArrayOfRValue* a, RefDynamicArrayOfRValue* b) {
    struct Pair {
        RefDynamicArrayOfRValue* a;
        RefDynamicArrayOfRValue* b;
        int32_t next;
    };
    if (LengthOf(a) != LengthOf(b)) return false;
    std::vector<Pair> path{{a, b, 0}};
    while (!path.empty()) {
        Pair& top = path.back();
        if (top.next >= LengthOf(top.a)) {
            path.pop_back();
            continue;
        }
        const RValue* left = &top.a->items[top.next];
        const RValue* right = &top.b->items[top.next];
        ++top.next;
        if (left->kind == KIND_ARRAY && right->kind == KIND_ARRAY) {
            if (LengthOf(left->array) != LengthOf(right->array)) return false;
            const bool beingCompared = std::any_of(path.begin(), path.end(), [&](const Pair& pair) {
                return pair.a == left->array && pair.b == right->array;
            });
            if (!beingCompared) path.push_back({left->array, right->array, 0});
            continue;
        }
        if (RValue_Compare(right, left, g_MathEpsilon, false) != 0) return false;
    }
    return true;
}

void ReturnBool(RValue* result, bool value) { Builtin_ReturnBool(result, value); }

}  // namespace

bool Array_CheckLength(const char* builtin, int64_t length) {
    if (length <= ARRAY_MAX_LENGTH) return true;
    Code_Error("%s :: size %lld is too large", builtin, static_cast<long long>(length));
    return false;
}

QK_BUILTIN(F_array_create) {
    CBuiltinArgs<1> a(argc, args);
    const int32_t size = QKGetInt32(a.Values(), 0);
    if (!Array_CheckLength("array_create", size)) return;
    RefDynamicArrayOfRValue* array = Array_New();
    array->owner = g_CopyOnWriteOwner;
    if (size > 0) {
        Array_Resize(array, size);
        if (argc > 1) {
            // Each element takes its own reference to the value; the new array is the container
            // of those references as far as the collector is concerned.
            GCContext_Push(array);
            for (int32_t i = 0; i < size; ++i) RValue_CopyAssign(&array->items[i], &args[1]);
            GCContext_PopOne();
        }
    }
    RValue_Free(result);
    result->array = array;
    result->flags = 0;
    result->kind = KIND_ARRAY;
}

// Copies src[si + k] to dest[di + k] for every k in 0 .. n - 1 whose source element exists,
// growing dest as needed; a missing source element leaves its destination as it is, and a
// destination index below 0 is skipped. Within one array the copy runs in the direction that
// reads every source element before it is overwritten, so overlapping ranges copy correctly
// either way.
QK_BUILTIN(F_array_copy) {
    if (argc != 5) {
        Code_Error("array_copy :: takes 5 arguments");
        return;
    }
    RefDynamicArrayOfRValue* dest = Array_Of(&args[0]);
    if (dest == nullptr) {
        Code_Error("array_copy :: argument 0 is not an array");
        return;
    }
    if (RValue_KindOf(&args[2]) != KIND_ARRAY) {
        Code_Error("array_copy :: argument 2 is not an array");
        return;
    }
    RefDynamicArrayOfRValue* src = args[2].array;
    const int64_t di = QKGetInt32(args, 1);
    const int64_t si = QKGetInt32(args, 3);
    const int64_t n = QKGetInt32(args, 4);
    const int64_t first = std::max<int64_t>({0, -si, -di});
    const int64_t end = std::min<int64_t>(n, LengthOf(src) - si);
    if (first >= end) return;
    if (!Array_CheckLength("array_copy", di + end)) return;

    ArrayOwnerScope owner(dest);
    const bool forward = dest == src && di < si;
    for (int64_t step = 0; step < end - first; ++step) {
        const int64_t k = forward ? first + step : end - 1 - step;
        // Writing may run a property setter; take the source element afresh each time.
        if (si + k >= LengthOf(src)) continue;
        Array_SetElement(&args[0], &src->items[si + k], self, static_cast<int32_t>(di + k));
    }
}

QK_BUILTIN(F_array_equals) {
    if (argc != 2) {
        Code_Error("array_equals :: takes 2 arguments");
        return;
    }
    if (RValue_KindOf(&args[0]) != KIND_ARRAY) {
        Code_Error("array_equals :: argument 0 is not an array");
        return;
    }
    if (RValue_KindOf(&args[1]) != KIND_ARRAY) {
        Code_Error("array_equals :: argument 1 is not an array");
        return;
    }
    ReturnBool(result, ArraysEqual(args[0].array, args[1].array));
}

QK_BUILTIN(F_array_length) {
    CBuiltinArgs<1> a(argc, args);
    if (RValue_KindOf(&a[0]) != KIND_ARRAY) return;
    Builtin_ReturnReal(result, LengthOf(a[0].array));
}

QK_BUILTIN(F_array_length_2d) {
    CBuiltinArgs<2> a(argc, args);
    const int32_t i = QKGetInt32(a.Values(), 1);
    RefDynamicArrayOfRValue* array = Array_Of(&a[0]);
    int32_t length = 0;
    if (array != nullptr && i >= 0 && i < array->length &&
        RValue_KindOf(&array->items[i]) == KIND_ARRAY) {
        length = LengthOf(array->items[i].array);
    }
    Builtin_ReturnReal(result, length);
}

QK_BUILTIN(F_array_height_2d) {
    const bool isArray = argc == 1 && RValue_KindOf(&args[0]) == KIND_ARRAY;
    Builtin_ReturnReal(result, isArray ? LengthOf(args[0].array) : 0);
}

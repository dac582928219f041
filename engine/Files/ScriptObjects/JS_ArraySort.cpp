// Array.prototype.sort: an in-place quicksort of the element store that swaps whole values.
//
// The partition is the textbook one (pivot moved to the low end, one pass, pivot moved back), so
// the comparisons come in a fixed order; the two halves wait on an explicit stack, left half
// first, instead of recursing, so an array whose elements all compare equal cannot exhaust the
// native stack.
#include <cstring>
#include <utility>
#include <vector>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/ScriptObjects/JS_Array.h"
#include "Files/ScriptObjects/JS_ArrayPrototype.h"
#include "Files/ScriptObjects/JS_Convert.h"
#include "Files/ScriptObjects/JS_Equality.h"
#include "Files/ScriptObjects/JS_Function.h"
#include "Files/ScriptObjects/JS_Object.h"
#include "Files/ScriptObjects/JS_Throw.h"
#include "Platform/CScriptRef.h"
#include "Platform/QKObjectBase.h"

namespace {

// What a comparison reports besides its answer.
enum class ArraySortReport { kNone, kException, kConversionFailed, kStoreChanged };

struct ArraySortState {
    QKObjectBase* array;
    CScriptRef* comparator;  // null: the default comparator
    ArraySortReport report = ArraySortReport::kNone;
};

int32_t ArraySort_Sign(int32_t value) {
    return value < 0 ? -1 : (value > 0 ? 1 : 0);
}

// The default order: undefined last, then the texts compared as unsigned bytes.
int32_t ArraySort_DefaultCompare(const RValue* a, const RValue* b, ArraySortState& state) {
    if (RValue_KindOf(a) == KIND_UNDEFINED) return 1;
    if (RValue_KindOf(b) == KIND_UNDEFINED) return -1;
    ScopedRValue textA;
    ScopedRValue textB;
    for (const auto& [value, text] : {std::pair{a, &textA.value}, std::pair{b, &textB.value}}) {
        const int32_t status = F_JS_ToString(text, value);
        if (status == JS_STATUS_OK) continue;
        state.report = status == JS_STATUS_EXCEPTION ? ArraySortReport::kException
                                                     : ArraySortReport::kConversionFailed;
        return 0;
    }
    const char* left = RValue_GetCString(&textA.value);
    const char* right = RValue_GetCString(&textB.value);
    return ArraySort_Sign(std::strcmp(left != nullptr ? left : "", right != nullptr ? right : ""));
}

// The user's order: the answer's number truncated to a 32-bit integer, so 0.5 counts as equal.
int32_t ArraySort_UserCompare(const RValue* a, const RValue* b, ArraySortState& state) {
    RValue arguments[2] = {*a, *b};
    ScopedRValue answer;
    if (JS_CallFunctionObject(nullptr, nullptr, &answer.value, state.comparator, 2, arguments) ==
        JS_STATUS_EXCEPTION) {
        state.report = ArraySortReport::kException;
        return 0;
    }
    double number = 0.0;
    switch (RValue_KindOf(&answer.value)) {
        case KIND_NUMBER:
        case KIND_BOOL:
        case KIND_INT32:
        case KIND_INT64: number = RValue_ToReal(&answer.value); break;
        default: break;
    }
    return ArraySort_Sign(number != number ? 0 : Real_TruncateToInt32(number));
}

// The store's slots, or null (reported) when a comparator shrank the store below index hi.
RValue* ArraySort_Slots(ArraySortState& state, int64_t hi) {
    QKObjectBase* store = JS_ArrayElementStore(state.array);
    if (store == nullptr || hi >= store->m_slotCount) {
        state.report = ArraySortReport::kStoreChanged;
        return nullptr;
    }
    return store->m_slots;
}

int32_t ArraySort_Compare(ArraySortState& state, int64_t i, int64_t j, int64_t hi) {
    RValue* slots = ArraySort_Slots(state, hi);
    if (slots == nullptr) return 0;
    // Counted copies: a comparator that rewrites the array cannot free them under the call.
    ScopedRValue a;
    ScopedRValue b;
    RValue_CopyAssign(&a.value, &slots[i]);
    RValue_CopyAssign(&b.value, &slots[j]);
    return state.comparator == nullptr ? ArraySort_DefaultCompare(&a.value, &b.value, state)
                                       : ArraySort_UserCompare(&a.value, &b.value, state);
}

bool ArraySort_Swap(ArraySortState& state, int64_t i, int64_t j, int64_t hi) {
    RValue* slots = ArraySort_Slots(state, hi);
    if (slots == nullptr) return false;
    std::swap(slots[i], slots[j]);
    return true;
}

void ArraySort_Run(ArraySortState& state, int64_t count) {
    std::vector<std::pair<int64_t, int64_t>> pending;
    pending.emplace_back(0, count - 1);
    while (!pending.empty()) {
        const auto [lo, hi] = pending.back();
        pending.pop_back();
        if (lo >= hi) continue;
        if (!ArraySort_Swap(state, lo, (lo + hi) / 2, hi)) return;
        int64_t last = lo;
        for (int64_t i = lo + 1; i <= hi; ++i) {
            const int32_t order = ArraySort_Compare(state, i, lo, hi);
            if (state.report != ArraySortReport::kNone) return;
            if (order < 0 && !ArraySort_Swap(state, ++last, i, hi)) return;
        }
        if (!ArraySort_Swap(state, lo, last, hi)) return;
        // The left half is sorted first: it goes on the stack last.
        pending.emplace_back(last + 1, hi);
        pending.emplace_back(lo, last - 1);
    }
}

}  // namespace

void JS_Array_sort(RValue* result, CInstance* self, CInstance*, int32_t argc, RValue* args) {
    QKObjectBase* store = JS_ArrayStoreOfThis(self);
    if (store == nullptr) return;
    ArraySortState state{Self_AsObject(self), nullptr};
    if (argc >= 1) {
        if (!JS_IsCallable(&args[0])) {
            JS_ThrowTypeError("Could not call comparison function from Array.prototype.sort");
            return;
        }
        state.comparator = static_cast<CScriptRef*>(args[0].object);
    }
    ArraySort_Run(state, store->m_slotCount);
    switch (state.report) {
        case ArraySortReport::kException: return;
        case ArraySortReport::kConversionFailed:
            JS_ThrowTypeError(
                "Could not convert array entry to string in call to Array.prototype.sort.");
            return;
        case ArraySortReport::kNone:
        case ArraySortReport::kStoreChanged: break;
    }
    const RValue thisValue = JS_ObjectValue(state.array);
    RValue_CopyAssign(result, &thisValue);
}

// array_sort: sorts an array in place, ascending or descending by the value comparison, or by a
// comparison function the game passes.
//
// Every sort keeps its own comparison, so a comparison function may itself sort arrays (even
// with comparison functions of their own). A sort with a function works on a snapshot of the
// elements that holds its own references, so a function that changes the array meanwhile
// cannot pull elements from under the sort; the sorted snapshot is written back at the end.
#include <algorithm>
#include <numeric>
#include <unordered_map>
#include <vector>

#include "Files/Code/Code_Compare.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_GC.h"
#include "Files/Function/Function_Array.h"
#include "Files/Function/Function_Math.h"
#include "Platform/CScriptRef.h"

namespace {

// The elements of an array at one moment, each holding its own reference.
class ElementSnapshot {
  public:
    explicit ElementSnapshot(const RefDynamicArrayOfRValue* array)
        : m_values(static_cast<size_t>(array->length)) {
        for (int32_t i = 0; i < array->length; ++i) {
            m_values[size_t(i)].kind = array->items[i].kind;
            m_values[size_t(i)].flags = array->items[i].flags;
            RValue_CopyRef(&m_values[size_t(i)], &array->items[i]);
        }
    }
    ~ElementSnapshot() {
        for (RValue& value : m_values) RValue_Free(&value);
    }
    ElementSnapshot(const ElementSnapshot&) = delete;
    ElementSnapshot& operator=(const ElementSnapshot&) = delete;

    int32_t Count() const { return static_cast<int32_t>(m_values.size()); }
    RValue* At(int32_t i) { return &m_values[size_t(i)]; }

  private:
    std::vector<RValue> m_values;
};

// The order a comparison function gives two snapshot elements: a negative answer puts the first
// before the second. Each pair is asked once; a later question about the same pair, in either
// order, gets the first answer again. The sort thus sees a consistent order even from a
// function that answers at random, and never runs past the ends of its range.
class FunctionOrder {
  public:
    FunctionOrder(const RValue* function, CInstance* self, CInstance* other,
                  ElementSnapshot* snapshot)
        : m_function(function), m_self(self), m_other(other), m_snapshot(snapshot) {}

    bool Before(int32_t x, int32_t y) {
        if (x == y) return false;
        const bool swapped = x > y;
        const uint64_t key =
            (uint64_t(uint32_t(swapped ? y : x)) << 32) | uint32_t(swapped ? x : y);
        auto found = m_answers.find(key);
        if (found == m_answers.end()) {
            found = m_answers.emplace(key, Ask(swapped ? y : x, swapped ? x : y)).first;
        }
        // The stored answer orders the lower index against the higher one.
        return swapped ? found->second > 0 : found->second < 0;
    }

  private:
    int32_t Ask(int32_t x, int32_t y) {
        RValue* arguments[2] = {m_snapshot->At(x), m_snapshot->At(y)};
        ScopedRValue answer;
        Method_Call(m_self, m_other, &answer.value, 2, m_function, arguments);
        const int32_t order = RValue_ToInt32(&answer.value);
        return order < 0 ? -1 : (order > 0 ? 1 : 0);
    }

    const RValue* m_function;
    CInstance* m_self;
    CInstance* m_other;
    ElementSnapshot* m_snapshot;
    std::unordered_map<uint64_t, int32_t> m_answers;
};

void SortByFunction(RefDynamicArrayOfRValue* array, const RValue* function, CInstance* self,
                    CInstance* other) {
    ElementSnapshot snapshot(array);
    std::vector<int32_t> order(static_cast<size_t>(snapshot.Count()));
    std::iota(order.begin(), order.end(), 0);
    FunctionOrder compare(function, self, other, &snapshot);
    std::stable_sort(order.begin(), order.end(),
                     [&compare](int32_t x, int32_t y) { return compare.Before(x, y); });

    // The function may have changed the array's length meanwhile: it takes the sorted
    // elements back in full.
    if (array->length < snapshot.Count()) Array_Resize(array, snapshot.Count());
    GCContext_Push(array);
    for (int32_t k = 0; k < snapshot.Count(); ++k) {
        RValue_CopyAssign(&array->items[k], snapshot.At(order[size_t(k)]));
    }
    GCContext_PopOne();
}

// The value comparison runs no game code, so the elements are sorted where they are.
void SortByValue(RefDynamicArrayOfRValue* array, bool ascending) {
    const double epsilon = g_MathEpsilon;
    std::stable_sort(array->items, array->items + array->length,
                     [ascending, epsilon](const RValue& a, const RValue& b) {
                         const int32_t order = RValue_Compare(&a, &b, epsilon, false);
                         return ascending ? order < 0 : order > 0;
                     });
}

}  // namespace

QK_BUILTIN(F_array_sort) {
    CBuiltinArgs<2> a(argc, args);
    RefDynamicArrayOfRValue* array = Array_Of(&a[0]);
    if (array == nullptr) {
        Code_Error("array_sort :: argument 0 is not an array");
        return;
    }
    const bool byFunction = CScriptRef_IsCallable(&a[1]);
    const bool ascending = byFunction || QKGetBool(a.Values(), 1);
    if (array->flags & ARRAY_FLAG_IMMUTABLE) {
        Code_Error("Unable to resize an immutable array");
        return;
    }
    if (array->length < 2) return;
    if (byFunction) {
        SortByFunction(array, &a[1], self, other);
    } else {
        SortByValue(array, ascending);
    }
}

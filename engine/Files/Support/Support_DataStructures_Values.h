// Value arrays of the containers: growth through the memory manager with the new part zeroed
// (each new entry reads as the number 0), and the quicksort the list and grid sorts share.
#pragma once

#include <cstdint>
#include <utility>

#include "Files/Code/Code_Value.h"

// Resizes a value array from oldCount to newCount entries, keeping the first oldCount and
// zeroing the new part unless asked not to. A size the memory manager cannot give is its fatal
// error; when that error returns the array is left as it was and the result is false.
bool DS_ResizeValues(RValue** items, int64_t oldCount, int64_t newCount, bool zeroNew = true);
// Releases entries [0, count) and frees the array.
void DS_FreeValues(RValue** items, int64_t count);

// An in-place quicksort that stays inside [0, count) whatever the comparison answers (NaN,
// texts that do not parse against numbers): every index it touches is bounded by the range
// being partitioned, never by what the comparison said before. compare(a, b) < 0 puts a first.
template <typename T, typename Compare>
void DS_QuickSort(T* items, int64_t count, Compare& compare) {
    while (count > 16) {
        // Three-way partition around the median of three: equal runs end in the middle and
        // leave the recursion at once, and 1 <= lt <= i < gt <= count holds at every step.
        const int64_t middle = count / 2;
        const int64_t last = count - 1;
        int64_t pick = middle;
        if (compare(items[0], items[middle]) < 0) {
            if (compare(items[middle], items[last]) >= 0) pick = compare(items[0], items[last]) < 0 ? last : 0;
        } else if (compare(items[0], items[last]) < 0) {
            pick = 0;
        } else if (compare(items[middle], items[last]) < 0) {
            pick = last;
        }
        // The pivot waits at 0 while [1, count) is partitioned and then goes between the
        // sides, so each side is smaller than the range even when the pivot is not equal to
        // itself (NaN).
        std::swap(items[0], items[pick]);
        const T pivot = items[0];  // a plain copy for comparing; the original stays in place
        int64_t lt = 1, i = 1, gt = count;
        while (i < gt) {
            const int32_t order = compare(items[i], pivot);
            if (order < 0) {
                std::swap(items[lt++], items[i++]);
            } else if (order > 0) {
                std::swap(items[i], items[--gt]);
            } else {
                ++i;
            }
        }
        std::swap(items[0], items[lt - 1]);
        --lt;
        // Recurse into the smaller side, loop on the larger one.
        const int64_t rightCount = count - gt;
        if (lt < rightCount) {
            DS_QuickSort(items, lt, compare);
            items += gt;
            count = rightCount;
        } else {
            DS_QuickSort(items + gt, rightCount, compare);
            count = lt;
        }
    }
    for (int64_t i = 1; i < count; ++i) {
        for (int64_t j = i; j > 0 && compare(items[j], items[j - 1]) < 0; --j) {
            std::swap(items[j], items[j - 1]);
        }
    }
}

#include "Files/Run/Run_FramePoolTrim.h"

#include <vector>

#include "Files/Support/Support_Timing.h"
#include "Platform/QKObjectBase.h"

namespace {

constexpr int32_t kClockCheckInterval = 8;  // deletions between readings of the clock

// Deletes up to a tenth of one pool from its end while the budget lasts.
void TrimPool(QKObjectBase*& head, int64_t start, int64_t budget) {
    int64_t count = 0;
    for (QKObjectBase* object = head; object != nullptr; object = object->m_poolNext) ++count;
    if (count == 0) return;
    int64_t toDelete = count / 10;
    if (toDelete == 0) toDelete = 1;

    // The pool links forwards only reliably: collect its tail to delete it backwards.
    QKObjectBase* lastKept = nullptr;
    QKObjectBase* object = head;
    for (int64_t i = 0; i < count - toDelete; ++i) {
        lastKept = object;
        object = object->m_poolNext;
    }
    std::vector<QKObjectBase*> tail;
    tail.reserve(static_cast<size_t>(toDelete));
    for (; object != nullptr; object = object->m_poolNext) tail.push_back(object);

    size_t kept = tail.size();  // tail[0 .. kept) survive
    for (int64_t deleted = 0; kept > 0;) {
        delete tail[--kept];
        ++deleted;
        if ((deleted - 1) % kClockCheckInterval == 0 && Timing_GetMicroseconds() - start > budget) break;
    }
    // Cut the list behind the last object kept.
    QKObjectBase* newLast = kept > 0 ? tail[kept - 1] : lastKept;
    if (newLast == nullptr) {
        head = nullptr;
    } else {
        newLast->m_poolNext = nullptr;
    }
}

}  // namespace

int64_t ObjectPool_TrimWithin(int64_t budget) {
    const int64_t start = Timing_GetMicroseconds();
    for (int32_t kind = 0; kind < OBJECT_KIND_COUNT; ++kind) {
        TrimPool(QKObjectBase_PoolHead(kind), start, budget);
    }
    const int64_t left = budget - (Timing_GetMicroseconds() - start);
    return left > 0 ? left : 0;
}

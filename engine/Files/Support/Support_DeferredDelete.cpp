#include "Files/Support/Support_DeferredDelete.h"

#include <algorithm>
#include <deque>

#include "Files/Support/Support_Timing.h"

namespace {

struct Pending {
    void* object;
    DeferredDestroy destroy;
};

std::deque<Pending>& Queue() {
    static std::deque<Pending> queue;
    return queue;
}

}  // namespace

void DeferredDelete_Queue(void* object, DeferredDestroy destroy) {
    if (object != nullptr && destroy != nullptr) Queue().push_back(Pending{object, destroy});
}

int32_t DeferredDelete_Count() { return int32_t(Queue().size()); }

int64_t DeferredDelete_SpendIdleTime(int64_t microseconds) {
    if (microseconds <= 0) return 0;
    std::deque<Pending>& queue = Queue();
    if (queue.empty()) return microseconds;
    const int64_t start = Timing_GetMicroseconds();
    const size_t batch = std::max<size_t>(1, queue.size() / 10);
    for (size_t done = 0; done < batch && !queue.empty();) {
        const Pending pending = queue.front();
        queue.pop_front();
        pending.destroy(pending.object);
        ++done;
        if (done % 8 == 0 && Timing_GetMicroseconds() - start >= microseconds) break;
    }
    return std::max<int64_t>(0, microseconds - (Timing_GetMicroseconds() - start));
}

void DeferredDelete_FlushAll() {
    std::deque<Pending>& queue = Queue();
    while (!queue.empty()) {
        const Pending pending = queue.front();
        queue.pop_front();
        pending.destroy(pending.object);
    }
}

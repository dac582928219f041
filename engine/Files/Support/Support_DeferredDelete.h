// Objects whose destruction can wait: they are queued here and destroyed while the main thread
// has time to spare (the wait for the display's vertical blank).
#pragma once

#include <cstdint>

using DeferredDestroy = void (*)(void* object);

void DeferredDelete_Queue(void* object, DeferredDestroy destroy);
int32_t DeferredDelete_Count();
// Destroys queued objects, oldest first, while the budget lasts: a tenth of the queue, at least
// one object, checking the clock every eight. Returns the budget left, not below 0.
int64_t DeferredDelete_SpendIdleTime(int64_t microseconds);
// Destroys everything queued (game end).
void DeferredDelete_FlushAll();

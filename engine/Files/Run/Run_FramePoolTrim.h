// Spare waiting time spent on the pools of released objects (QKObjectBase_PoolHead): each
// frame that waits gives some of its wait to freeing pooled objects, so that pools swollen by
// a burst of garbage shrink again over the following frames.
#pragma once

#include <cstdint>

// For each object kind's pool: deletes a tenth of it (at least one object), from the end of
// the list, stopping that pool once the time spent exceeds the budget (the clock is read after
// the 1st, 9th, 17th ... deletion). Returns the budget left, 0 when it is used up.
int64_t ObjectPool_TrimWithin(int64_t budget);

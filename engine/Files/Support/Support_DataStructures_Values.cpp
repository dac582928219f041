#include "Files/Support/Support_DataStructures_Values.h"

#include <cstring>

#include "Platform/MemoryManager.h"

bool DS_ResizeValues(RValue** items, int64_t oldCount, int64_t newCount, bool zeroNew) {
    if (newCount < 0) return false;
    const uint64_t bytes = static_cast<uint64_t>(newCount) * sizeof(RValue);
    if (bytes > UINT32_MAX) {
        MemoryManager_ReportFailure(bytes);
        return false;
    }
    if (bytes == 0) {
        QK_FREE(*items);
        *items = nullptr;
        return true;
    }
    if (newCount <= oldCount) {
        auto* shrunk = static_cast<RValue*>(QK_REALLOC(*items, bytes));
        if (shrunk == nullptr) return false;
        *items = shrunk;
        return true;
    }
    // Growing: a fresh block, the old entries moved over and only the new part zeroed.
    auto* grown = static_cast<RValue*>(QK_ALLOC(bytes));
    if (grown == nullptr) return false;
    if (oldCount > 0) std::memcpy(static_cast<void*>(grown), *items, static_cast<size_t>(oldCount) * sizeof(RValue));
    if (zeroNew) {
        std::memset(static_cast<void*>(grown + oldCount), 0, static_cast<size_t>(newCount - oldCount) * sizeof(RValue));
    }
    QK_FREE(*items);
    *items = grown;
    return true;
}

void DS_FreeValues(RValue** items, int64_t count) {
    if (*items == nullptr) return;
    for (int64_t i = 0; i < count; ++i) RValue_Free(&(*items)[i]);
    QK_FREE(*items);
    *items = nullptr;
}

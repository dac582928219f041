#include "Files/Extension/Extension_Callbacks.h"

#include <vector>

#include "Files/IO/IO_AsyncRequests.h"
#include "Files/Support/Support_DataStructures.h"
#include "Files/Support/Support_DataStructures_Map.h"

namespace {

// A map a library may build in one call: far more keys than any event carries.
constexpr int32_t kExtensionCallbackMaxTriples = 1 << 16;

// Holds the asynchronous list's lock and then the DsMutex, as the asynchronous pass does.
class ExtensionCallbackLocks {
public:
    ExtensionCallbackLocks() {
        Async_Lock();
        DsMutex_Lock();
    }
    ~ExtensionCallbackLocks() {
        DsMutex_Unlock();
        Async_Unlock();
    }
    ExtensionCallbackLocks(const ExtensionCallbackLocks&) = delete;
    ExtensionCallbackLocks& operator=(const ExtensionCallbackLocks&) = delete;
};

}  // namespace

void ExtensionCallback_PostMapEvent(int32_t mapIndex, int32_t eventNumber) {
    ExtensionCallbackLocks locks;
    if (DS_MapGetById(mapIndex) == nullptr) return;
    Async_PostMapEvent(mapIndex, eventNumber);
}

int32_t ExtensionCallback_MapCreate(int32_t count, const ExtensionMapTriple* triples) {
    if (count < 0 || count > kExtensionCallbackMaxTriples || (count > 0 && triples == nullptr)) return -1;
    std::vector<DSMapPair> pairs(static_cast<size_t>(count));
    for (int32_t i = 0; i < count; ++i) {
        if (triples[i].key == nullptr) return -1;
        pairs[static_cast<size_t>(i)] = {triples[i].key, triples[i].real, triples[i].text};
    }
    ExtensionCallbackLocks locks;
    return DS_MapCreateFromPairs(count, pairs.data());
}

int32_t ExtensionCallback_MapAddDouble(int32_t mapIndex, const char* key, double value) {
    if (key == nullptr) return 0;
    ExtensionCallbackLocks locks;
    return DS_MapAddRealById(mapIndex, key, value) ? 1 : 0;
}

int32_t ExtensionCallback_MapAddString(int32_t mapIndex, const char* key, const char* text) {
    if (key == nullptr || text == nullptr) return 0;
    ExtensionCallbackLocks locks;
    return DS_MapAddStringUnchecked(mapIndex, key, text) ? 1 : 0;
}

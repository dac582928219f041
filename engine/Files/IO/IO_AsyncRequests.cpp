#include "Files/IO/IO_AsyncRequests.h"

#include <cstdlib>
#include <cstring>

#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Passes.h"
#include "Files/Run/Run_Step.h"
#include "Files/Support/Support_DataStructures.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "Files/Support/Support_Thread.h"
#include "Files/Variable/Variable_InstanceEngine.h"

namespace {

Mutex g_AsyncListMutex;  // "HttpMutex"
HTTP_REQ_CONTEXT* g_AsyncHead = nullptr;
HTTP_REQ_CONTEXT* g_AsyncTail = nullptr;  // so posting at the tail costs the same however long the list
int32_t g_AsyncNextId = 0;
uint64_t g_AsyncWalkSerial = 0;
// The map of the event being delivered (main thread only).
int32_t g_AsyncLoadMap = -1;
void (*g_AsyncBufferRelease)(int32_t) = Buffer_Free;
AsyncWorkerHooks g_AsyncWorkers;

class AsyncListHold {
public:
    AsyncListHold() { g_AsyncListMutex.Lock(); }
    ~AsyncListHold() { g_AsyncListMutex.Unlock(); }
    AsyncListHold(const AsyncListHold&) = delete;
    AsyncListHold& operator=(const AsyncListHold&) = delete;
};

// The user data of a posted map event.
struct AsyncMapEvent {
    int32_t mapIndex;
    int32_t eventNumber;
    int32_t bufferIndex;
};

int32_t Async_MapEventResult(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapIndex) {
    (void)request;
    const auto* event = static_cast<const AsyncMapEvent*>(userData);
    *mapIndex = event->mapIndex;
    return event->eventNumber;
}

void Async_MapEventCleanup(HTTP_REQ_CONTEXT* request) {
    auto* event = static_cast<AsyncMapEvent*>(request->m_userData);
    if (event == nullptr) return;
    DS_DestroyMapAt(event->mapIndex);
    if (event->bufferIndex >= 0) g_AsyncBufferRelease(event->bufferIndex);
    delete event;
    request->m_userData = nullptr;
}

// Unlinks the record (its predecessor given, or null for the head). Under the list lock.
void AsyncUnlink(HTTP_REQ_CONTEXT* previous, HTTP_REQ_CONTEXT* request) {
    if (previous != nullptr) {
        previous->m_next = request->m_next;
    } else {
        g_AsyncHead = request->m_next;
    }
    if (g_AsyncTail == request) g_AsyncTail = previous;
    request->m_next = nullptr;
}

bool AsyncUnlinkIfListed(HTTP_REQ_CONTEXT* request) {
    HTTP_REQ_CONTEXT* previous = nullptr;
    for (HTTP_REQ_CONTEXT* at = g_AsyncHead; at != nullptr; previous = at, at = at->m_next) {
        if (at == request) {
            AsyncUnlink(previous, request);
            return true;
        }
    }
    return false;
}

// What the walk does next with one record.
enum class AsyncStepKind { None, PerFrame, Progress, Deliver };
struct AsyncStep {
    AsyncStepKind kind = AsyncStepKind::None;
    HTTP_REQ_CONTEXT* request = nullptr;
    // The progress event's values, read under the lock.
    int32_t id = 0;
    int32_t contentLength = -1;
    int32_t sizeDownloaded = 0;
    std::string url;
};

// Under the list lock: the first record from the head that still needs something this walk.
// A complete record is unlinked here, so only this thread owns it afterwards. Each record gets
// its per-frame call and its progress event at most once per walk, even though the walk starts
// again at the head after every delivery.
AsyncStep AsyncFindNextStep(uint64_t walk) {
    AsyncStep step;
    HTTP_REQ_CONTEXT* previous = nullptr;
    for (HTTP_REQ_CONTEXT* request = g_AsyncHead; request != nullptr; previous = request, request = request->m_next) {
        if (!request->m_active) continue;
        if (request->m_perFrame != nullptr && request->m_perFrameWalk != walk) {
            request->m_perFrameWalk = walk;
            step.kind = AsyncStepKind::PerFrame;
            step.request = request;
            return step;
        }
        const int32_t state = request->m_state.load(std::memory_order_acquire);
        if (state == ASYNC_STATE_RECEIVING) {
            if (request->m_progressWalk == walk || request->m_process == nullptr) continue;
            request->m_progressWalk = walk;
            step.kind = AsyncStepKind::Progress;
            step.request = request;
            step.id = request->m_id;
            step.url = request->m_url;
            step.contentLength = request->m_contentLength.load(std::memory_order_relaxed);
            step.sizeDownloaded = request->m_dataLength.load(std::memory_order_relaxed);
            return step;
        }
        if (state == ASYNC_STATE_COMPLETE) {
            AsyncUnlink(previous, request);
            step.kind = AsyncStepKind::Deliver;
            step.request = request;
            return step;
        }
    }
    return step;
}

// Runs the handlers of the event with the map as `async_load`, then destroys the map unless
// the handlers did.
void AsyncDeliver(int32_t eventNumber, int32_t mapIndex) {
    g_AsyncLoadMap = mapIndex;
    if (eventNumber >= 60) {
        // Running sequences hear the event first (only the system event has a method of theirs).
        if (const auto sequenceEvents = Run_StepHooks().sequenceEvents) sequenceEvents(EVENT_OTHER, eventNumber);
        Event_AsyncPass(eventNumber);
    }
    if (g_AsyncLoadMap >= 0) DS_DestroyMapAt(g_AsyncLoadMap);
    g_AsyncLoadMap = -1;
}

void AsyncDeliverProgress(const AsyncStep& step) {
    const DSMapPair pairs[] = {
        {"id", static_cast<double>(step.id), nullptr},
        {"status", 1.0, nullptr},
        {"url", 0.0, step.url.c_str()},
        {"contentLength", static_cast<double>(step.contentLength), nullptr},
        {"sizeDownloaded", static_cast<double>(step.sizeDownloaded), nullptr},
    };
    AsyncDeliver(ev_web_async, DS_MapCreateFromPairs(5, pairs));
}

void AsyncDeliverComplete(HTTP_REQ_CONTEXT* request) {
    g_AsyncLoadMap = -1;
    int32_t mapIndex = -1;
    int32_t eventNumber = 0;
    if (request->m_process != nullptr) eventNumber = request->m_process(request, request->m_userData, &mapIndex);
    AsyncDeliver(eventNumber, mapIndex);
    if (request->m_cleanup != nullptr) request->m_cleanup(request);
    delete request;
}

int32_t AsyncLoadSource() { return g_AsyncLoadMap; }

}  // namespace

HTTP_REQ_CONTEXT::HTTP_REQ_CONTEXT(const char* url, int32_t dataSize, AsyncProcessCallback process,
                                   AsyncCleanupCallback cleanup, void* userData, bool atTail,
                                   int32_t initialState)
    : m_userData(userData), m_process(process), m_cleanup(cleanup), m_state(initialState) {
    if (url != nullptr) m_url = url;
    if (dataSize > 0) {
        m_data = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(dataSize)));
        if (m_data != nullptr) std::memset(m_data, 0xFF, static_cast<size_t>(dataSize));
        m_dataSize = m_data != nullptr ? dataSize : 0;
    }
    // The headers map exists before the record is visible to anyone.
    m_responseHeaders = static_cast<int32_t>(DS_MapCreateDirect());
    AsyncListHold hold;
    if (atTail && g_AsyncHead != nullptr) {
        g_AsyncTail->m_next = this;
        g_AsyncTail = this;
    } else {
        m_next = g_AsyncHead;
        g_AsyncHead = this;
        if (g_AsyncTail == nullptr) g_AsyncTail = this;
    }
    m_id = g_AsyncNextId++;
}

HTTP_REQ_CONTEXT::~HTTP_REQ_CONTEXT() {
    std::free(m_data);
    m_data = nullptr;
    DS_DestroyMapAt(m_responseHeaders);
}

void Async_Lock() { g_AsyncListMutex.Lock(); }
void Async_Unlock() { g_AsyncListMutex.Unlock(); }

HTTP_REQ_CONTEXT* Async_ListHead() { return g_AsyncHead; }

int32_t Async_PeekNextId() {
    AsyncListHold hold;
    return g_AsyncNextId;
}

int32_t Async_TakeId() {
    AsyncListHold hold;
    return g_AsyncNextId++;
}

void Async_PostMapEventWithBuffer(int32_t mapIndex, int32_t bufferIndex, int32_t eventNumber) {
    auto* event = new AsyncMapEvent{mapIndex, eventNumber, bufferIndex};
    new HTTP_REQ_CONTEXT(nullptr, 0, Async_MapEventResult, Async_MapEventCleanup, event, true, ASYNC_STATE_COMPLETE);
}

void Async_PostMapEvent(int32_t mapIndex, int32_t eventNumber) {
    Async_PostMapEventWithBuffer(mapIndex, -1, eventNumber);
}

void Async_SetBufferRelease(void (*release)(int32_t)) {
    g_AsyncBufferRelease = release != nullptr ? release : Buffer_Free;
}

void Async_SetWorkerHooks(const AsyncWorkerHooks& hooks) { g_AsyncWorkers = hooks; }

void Async_RemoveRequest(HTTP_REQ_CONTEXT* request) {
    if (request == nullptr) return;
    bool listed = false;
    {
        AsyncListHold hold;
        listed = AsyncUnlinkIfListed(request);
    }
    if (listed) delete request;
}

bool Async_CompleteById(int32_t id, int32_t httpStatus, const void* data, int32_t length) {
    AsyncListHold hold;
    for (HTTP_REQ_CONTEXT* request = g_AsyncHead; request != nullptr; request = request->m_next) {
        if (request->m_id != id) continue;
        const int32_t size = length > 0 ? length : 0;
        auto* block = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size) + 1));
        if (block == nullptr) return false;
        if (size > 0) std::memcpy(block, data, static_cast<size_t>(size));
        block[size] = 0;
        std::free(request->m_data);
        request->m_data = block;
        request->m_dataSize = size + 1;
        request->m_dataLength.store(size, std::memory_order_relaxed);
        request->m_httpStatus.store(httpStatus, std::memory_order_relaxed);
        request->m_state.store(ASYNC_STATE_COMPLETE, std::memory_order_release);
        return true;
    }
    return false;
}

void Async_ProcessRequests() {
    if (g_AsyncWorkers.poll != nullptr) g_AsyncWorkers.poll();
    const uint64_t walk = ++g_AsyncWalkSerial;
    for (;;) {
        AsyncStep step;
        {
            AsyncListHold hold;
            step = AsyncFindNextStep(walk);
        }
        switch (step.kind) {
        case AsyncStepKind::None:
            return;
        case AsyncStepKind::PerFrame:
            step.request->m_perFrame(step.request);
            break;
        case AsyncStepKind::Progress:
            AsyncDeliverProgress(step);
            break;
        case AsyncStepKind::Deliver:
            AsyncDeliverComplete(step.request);
            break;
        }
    }
}

int32_t Async_CurrentMap() { return g_AsyncLoadMap; }

void Async_FreeAll() {
    if (g_AsyncWorkers.stop != nullptr) g_AsyncWorkers.stop();
    for (;;) {
        HTTP_REQ_CONTEXT* request = nullptr;
        {
            AsyncListHold hold;
            request = g_AsyncHead;
            if (request != nullptr) AsyncUnlink(nullptr, request);
        }
        if (request == nullptr) break;
        if (request->m_cleanup != nullptr) request->m_cleanup(request);
        delete request;
    }
    g_AsyncLoadMap = -1;
}

int32_t Async_CountRequests() {
    AsyncListHold hold;
    int32_t count = 0;
    for (HTTP_REQ_CONTEXT* request = g_AsyncHead; request != nullptr; request = request->m_next) ++count;
    return count;
}

void Async_Install() {
    RunStepHooks hooks;
    hooks.asyncResults = Async_ProcessRequests;
    Run_SetStepHooks(hooks);
    EventMapSources sources;
    sources.asyncLoad = AsyncLoadSource;
    Variable_SetEventMapSources(sources);
}

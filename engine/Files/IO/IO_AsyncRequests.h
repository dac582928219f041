// The asynchronous request list: every result that reaches game code later than the builtin
// call that asked for it (HTTP replies and their progress, dialog answers, save and load groups,
// store results, audio notices, gamepad discovery, network events) is a record in one global
// list. Producers link records in; once per frame the main thread walks the list, turns each
// finished record into a map and delivers it as an asynchronous "other" event whose map game
// code reads as `async_load`, then deletes the record.
//
// Locks: "HttpMutex" guards the list and the id counter. No map is made or destroyed while it
// is held, and the walk holds no lock while a callback or an event handler runs, so a producer
// on another thread that holds the DsMutex while it posts cannot deadlock against the list.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

class HTTP_REQ_CONTEXT;

// Builds the event map of a finished record, stores its index through mapIndex and returns the
// event number (below 60: no event).
using AsyncProcessCallback = int32_t (*)(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapIndex);
// Frees what the producer attached to the record.
using AsyncCleanupCallback = void (*)(HTTP_REQ_CONTEXT* request);
// Runs on the main thread every frame while the record is in the list.
using AsyncPerFrameCallback = void (*)(HTTP_REQ_CONTEXT* request);

// Request states.
constexpr int32_t ASYNC_STATE_PENDING = 1;
constexpr int32_t ASYNC_STATE_RECEIVING = 3;
constexpr int32_t ASYNC_STATE_OPENED = 5;
constexpr int32_t ASYNC_STATE_OPENED_POST = 6;
constexpr int32_t ASYNC_STATE_COMPLETE = 7;
constexpr int32_t ASYNC_STATE_WAITING_POST = 8;
constexpr int32_t ASYNC_STATE_WAITING_GET = 9;
constexpr int32_t ASYNC_STATE_WAITING_REQUEST = 10;

// Asynchronous event numbers (subtypes of the "other" event).
constexpr int32_t ev_web_async = 62;
constexpr int32_t ev_dialog_async = 63;
constexpr int32_t ev_web_networking = 68;
constexpr int32_t ev_async_save_load = 72;
constexpr int32_t ev_system_event = 75;

// The base request record; derived records free their own resources in their destructors.
class HTTP_REQ_CONTEXT {
public:
    // Links the record into the list (at the tail when atTail is set and the list is not empty,
    // else at the head) and takes the next id. A data size above 0 allocates a block of that
    // size filled with 0xFF.
    // The record is linked in the given state, so a posted event is never seen half made.
    HTTP_REQ_CONTEXT(const char* url, int32_t dataSize, AsyncProcessCallback process,
                     AsyncCleanupCallback cleanup, void* userData, bool atTail,
                     int32_t initialState = ASYNC_STATE_PENDING);
    // Does not unlink: whoever deletes a record has unlinked it first.
    virtual ~HTTP_REQ_CONTEXT();
    HTTP_REQ_CONTEXT(const HTTP_REQ_CONTEXT&) = delete;
    HTTP_REQ_CONTEXT& operator=(const HTTP_REQ_CONTEXT&) = delete;

    HTTP_REQ_CONTEXT* m_next = nullptr;
    uint8_t* m_data = nullptr;
    void* m_userData = nullptr;
    std::string m_url;
    AsyncProcessCallback m_process = nullptr;
    AsyncCleanupCallback m_cleanup = nullptr;
    AsyncPerFrameCallback m_perFrame = nullptr;
    bool m_active = true;
    // Fields a worker thread writes while the main thread reads them.
    std::atomic<int32_t> m_state{ASYNC_STATE_PENDING};
    int32_t m_id = 0;
    std::atomic<int32_t> m_httpStatus{200};
    int32_t m_responseHeaders = -1;
    int32_t m_ownerFlag = 0;
    int32_t m_dataSize = 0;
    std::atomic<int32_t> m_dataLength{0};
    std::atomic<int32_t> m_contentLength{-1};
    // The walks that last gave the record its per-frame call and its progress event: each
    // happens once per frame although the walk restarts at the head after every delivery.
    uint64_t m_perFrameWalk = 0;
    uint64_t m_progressWalk = 0;
};

// The lock of the list ("HttpMutex"); recursive.
void Async_Lock();
void Async_Unlock();

// The first record of the list; walk it only while holding Async_Lock.
HTTP_REQ_CONTEXT* Async_ListHead();

// The id the next record will take.
int32_t Async_PeekNextId();
// Takes a fresh id without a record (producers that answer without one).
int32_t Async_TakeId();

// Posts an event whose map already exists: delivered (in posting order, after completed head
// records) by the next walk; the map is destroyed after the handlers.
void Async_PostMapEvent(int32_t mapIndex, int32_t eventNumber);
// The same with a buffer that lives until the event has been delivered and is then released
// (Buffer_Free).
void Async_PostMapEventWithBuffer(int32_t mapIndex, int32_t bufferIndex, int32_t eventNumber);
// How a posted buffer is freed after delivery: Buffer_Free unless another release is given
// (null restores it).
void Async_SetBufferRelease(void (*release)(int32_t bufferIndex));

// The worker threads that complete records (HTTP): polled at the start of every walk, so a
// finished worker's record is delivered in the same frame; stopped before the list is emptied.
struct AsyncWorkerHooks {
    void (*poll)() = nullptr;
    void (*stop)() = nullptr;
};
void Async_SetWorkerHooks(const AsyncWorkerHooks& hooks);

// Unlinks and deletes the record; nothing when it is not in the list.
void Async_RemoveRequest(HTTP_REQ_CONTEXT* request);
// Finds the record by id and completes it with the given result (the text is copied); false
// when no record has the id.
bool Async_CompleteById(int32_t id, int32_t httpStatus, const void* data, int32_t length);

// The per-frame walk: delivers every complete record, one progress event for each receiving
// one, and runs the per-frame callbacks.
void Async_ProcessRequests();
// The map of the event being delivered, or -1 (what `async_load` reads).
int32_t Async_CurrentMap();
// Game end: every record is deleted without delivery.
void Async_FreeAll();
// Number of records in the list (tests and diagnostics).
int32_t Async_CountRequests();

// Start-up: the walk becomes the frame's asynchronous pass and `async_load` reads its map.
void Async_Install();

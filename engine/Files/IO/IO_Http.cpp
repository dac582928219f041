#include "Files/IO/IO_Http.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "Files/Buffer/Buffer_IBuffer.h"
#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/IO/IO_LoadSave.h"
#include "Files/Function/Function_String.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_DataStructures.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "Files/Support/Support_Thread.h"
#include "layers/net/Net_Http.h"

namespace {

// A reply's announced length is only believed up to this size when the block is made ready
// for it; beyond, the block grows as bytes really arrive.
constexpr int64_t kHttpTrustedContentLength = 16 * 1024 * 1024;
// The data length is a 32-bit count: bodies stop short of it.
constexpr int64_t kHttpMaxBody = 0x40000000;

struct HttpWorkerSlot {
    Thread* thread;
    HTTP_REQ_CONTEXT_FULL* request;
};

// The worker table: main thread only.
HttpWorkerSlot g_HttpWorkers[kHttpMaxWorkers];
int32_t g_HttpWorkerCount = 0;
bool g_HttpBuiltinUsed = false;

// Makes the data block at least size bytes. Worker thread, on its own record.
bool HttpEnsureData(HTTP_REQ_CONTEXT_FULL& request, int64_t size) {
    if (size <= request.m_dataSize) return true;
    auto* grown = static_cast<uint8_t*>(std::realloc(request.m_data, static_cast<size_t>(size)));
    if (grown == nullptr) return false;
    request.m_data = grown;
    request.m_dataSize = static_cast<int32_t>(size);
    return true;
}

// What the exchange reports goes into the worker's own record.
class HttpRecordSink final : public INetHttpSink {
public:
    explicit HttpRecordSink(HTTP_REQ_CONTEXT_FULL& request) : m_request(request) {}

    void OnResponse(int32_t status, const std::string& rawHeaders, int64_t contentLength) override {
        m_request.m_httpStatus.store(status, std::memory_order_relaxed);
        HTTP_ParseResponseHeaders(m_request.m_responseHeaders, rawHeaders);
        const int64_t announced = std::min<int64_t>(contentLength, INT32_MAX);
        m_request.m_contentLength.store(static_cast<int32_t>(announced), std::memory_order_relaxed);
        if (announced > 0 && announced <= kHttpTrustedContentLength) HttpEnsureData(m_request, announced + 1);
        m_request.m_state.store(ASYNC_STATE_RECEIVING, std::memory_order_release);
    }

    bool OnBody(const uint8_t* data, size_t length) override {
        const int64_t used = m_request.m_dataLength.load(std::memory_order_relaxed);
        const int64_t needed = used + static_cast<int64_t>(length);
        if (needed > kHttpMaxBody) return false;
        if (needed > m_request.m_dataSize) {
            const int64_t grown = std::max<int64_t>(needed, static_cast<int64_t>(m_request.m_dataSize) * 3 / 2);
            if (!HttpEnsureData(m_request, std::min(grown, kHttpMaxBody))) return false;
        }
        std::memcpy(m_request.m_data + used, data, length);
        m_request.m_dataLength.store(static_cast<int32_t>(needed), std::memory_order_relaxed);
        return true;
    }

private:
    HTTP_REQ_CONTEXT_FULL& m_request;
};

// The state a request shows once its worker has opened it.
int32_t HttpOpenedState(const std::string& method) {
    if (method == "GET") return ASYNC_STATE_OPENED;
    if (method == "POST") return ASYNC_STATE_OPENED_POST;
    return ASYNC_STATE_PENDING;
}

uint32_t HttpWorkerMain(Thread* thread) {
    auto& request = *static_cast<HTTP_REQ_CONTEXT_FULL*>(thread->GetArgument());
    NetHttpRequest exchange;
    exchange.url = request.m_url;
    exchange.method = request.m_method;
    exchange.headerText = request.m_headerText;
    exchange.acceptAll = request.m_method != "GET";
    exchange.formEncoded = !request.m_general && request.m_method == "POST";
    if (request.m_bodyLength >= 0) {
        // The body is sent from a copy: the response overwrites the block from its start.
        exchange.body = request.m_data;
        exchange.bodyLength = static_cast<size_t>(request.m_bodyLength);
    }
    exchange.stop = &request.m_stop;
    std::vector<uint8_t> body(exchange.body, exchange.body + exchange.bodyLength);
    if (exchange.body != nullptr) exchange.body = body.data();
    // No response read yet.
    request.m_httpStatus.store(0, std::memory_order_relaxed);
    request.m_state.store(HttpOpenedState(request.m_method), std::memory_order_release);
    HttpRecordSink sink(request);
    std::string error;
    if (!NetHttp_Perform(exchange, sink, &error)) {
        request.m_failed = true;
        request.m_errorText = error;
        return static_cast<uint32_t>(-1);
    }
    return 0;
}

// Completes a request that could not get a worker thread: it is delivered as a failure.
void HttpFailToStart(HTTP_REQ_CONTEXT_FULL* request, const char* reason) {
    request->m_failed = true;
    request->m_errorText = reason;
    request->m_httpStatus.store(0, std::memory_order_relaxed);
    if (g_HttpBuiltinUsed) Console_Debug().Output("HttpError:%s\n", reason);
    request->m_state.store(ASYNC_STATE_COMPLETE, std::memory_order_release);
}

// False when every worker slot is taken.
bool HttpStartWorker(HTTP_REQ_CONTEXT_FULL* request) {
    if (g_HttpWorkerCount >= kHttpMaxWorkers) return false;
    auto* thread = new Thread();
    if (!thread->Start(HttpWorkerMain, request, "HttpWorker", ThreadPriority_Normal)) {
        delete thread;
        HttpFailToStart(request, "Create Http Thread: the worker thread could not be created");
        return true;
    }
    g_HttpWorkers[g_HttpWorkerCount++] = {thread, request};
    return true;
}

int32_t HttpWaitingState(const std::string& method, bool general) {
    if (general) return ASYNC_STATE_WAITING_REQUEST;
    return method == "GET" ? ASYNC_STATE_WAITING_GET : ASYNC_STATE_WAITING_POST;
}

bool HttpIsWaiting(int32_t state) {
    return state == ASYNC_STATE_WAITING_POST || state == ASYNC_STATE_WAITING_GET || state == ASYNC_STATE_WAITING_REQUEST;
}

// The oldest waiting request (the one nearest the tail) gets a worker.
void HttpStartQueuedRequest() {
    HTTP_REQ_CONTEXT_FULL* oldest = nullptr;
    Async_Lock();
    for (HTTP_REQ_CONTEXT* at = Async_ListHead(); at != nullptr; at = at->m_next) {
        if (at->m_active && HttpIsWaiting(at->m_state.load(std::memory_order_acquire))) {
            oldest = static_cast<HTTP_REQ_CONTEXT_FULL*>(at);
        }
    }
    if (oldest != nullptr) oldest->m_state.store(ASYNC_STATE_PENDING, std::memory_order_release);
    Async_Unlock();
    if (oldest != nullptr) HttpStartWorker(oldest);
}

int32_t HttpMake(const char* url, const char* method, const char* headerText, const void* body, int32_t bodyLength,
              bool general, AsyncProcessCallback process, AsyncCleanupCallback cleanup, void* userData) {
    if (!NetHttp_Init()) {
        Console_Debug().Output("InternetOpen: the HTTP library could not start\n");
        return -1;
    }
    auto* request = new HTTP_REQ_CONTEXT_FULL(url, process, cleanup, userData);
    request->m_method = method;
    request->m_general = general;
    if (headerText != nullptr) request->m_headerText = headerText;
    if (body != nullptr) {
        const size_t length = bodyLength < 0 ? std::strlen(static_cast<const char*>(body)) : static_cast<size_t>(bodyLength);
        if (length > static_cast<size_t>(request->m_dataSize)) {
            std::free(request->m_data);
            request->m_data = static_cast<uint8_t*>(std::malloc(length));
            request->m_dataSize = request->m_data != nullptr ? static_cast<int32_t>(length) : 0;
        }
        if (request->m_data != nullptr || length == 0) {
            if (length > 0) std::memcpy(request->m_data, body, length);
            request->m_bodyLength = static_cast<int32_t>(length);
        }
    }
    const int32_t id = request->m_id;
    if (!HttpStartWorker(request)) request->m_state.store(HttpWaitingState(request->m_method, general));
    return id;
}

// Builds a result map; keys in order.
struct HttpResultPair {
    const char* key;
    double real;
    std::string text;
    bool isText;
};

int32_t HttpMapOf(const std::vector<HttpResultPair>& pairs) {
    std::vector<DSMapPair> flat;
    flat.reserve(pairs.size());
    for (const HttpResultPair& pair : pairs) flat.push_back({pair.key, pair.real, pair.isText ? pair.text.c_str() : nullptr});
    return DS_MapCreateFromPairs(static_cast<int32_t>(flat.size()), flat.data());
}

bool HttpFailed(const HTTP_REQ_CONTEXT* request) {
    const auto* full = dynamic_cast<const HTTP_REQ_CONTEXT_FULL*>(request);
    return full != nullptr && full->m_failed;
}

// The keys every result map starts with, then the result and the status.
int32_t HttpResultMap(const HTTP_REQ_CONTEXT* request, const std::string& result, bool succeeded) {
    return HttpMapOf({
        {"id", static_cast<double>(request->m_id), "", false},
        {"url", 0, request->m_url, true},
        {"result", 0, result, true},
        {"http_status", static_cast<double>(request->m_httpStatus.load(std::memory_order_relaxed)), "", false},
        {"response_headers", static_cast<double>(request->m_responseHeaders), "", false},
        {"status", succeeded ? 0.0 : -1.0, "", false},
    });
}

}  // namespace


HTTP_REQ_CONTEXT_FULL::HTTP_REQ_CONTEXT_FULL(const char* url, AsyncProcessCallback process,
                                             AsyncCleanupCallback cleanup, void* userData)
    : HTTP_REQ_CONTEXT(url, kHttpInitialDataSize, process, cleanup, userData, false) {}

int32_t HTTP_GetAsync(const char* url, AsyncProcessCallback process, AsyncCleanupCallback cleanup, void* userData) {
    return HttpMake(url, "GET", nullptr, nullptr, -1, false, process, cleanup, userData);
}

int32_t HTTP_PostAsync(const char* url, const char* body, AsyncProcessCallback process, AsyncCleanupCallback cleanup,
                    void* userData) {
    return HttpMake(url, "POST", nullptr, body != nullptr ? body : "", -1, false, process, cleanup, userData);
}

int32_t HTTP_RequestAsync(const char* url, const char* method, const char* headerText, const void* body,
                       AsyncProcessCallback process, AsyncCleanupCallback cleanup, void* userData,
                       int32_t bodyLength) {
    // A general request says nothing of its body's type.
    return HttpMake(url, method != nullptr ? method : "GET", headerText != nullptr ? headerText : "", body, bodyLength,
                    true, process, cleanup, userData);
}

void HTTP_PollWorkers() {
    for (int32_t i = 0; i < g_HttpWorkerCount;) {
        HttpWorkerSlot slot = g_HttpWorkers[i];
        if (slot.thread->IsRunning()) {
            ++i;
            continue;
        }
        slot.thread->Join();
        delete slot.thread;
        if (!slot.request->m_errorText.empty() && g_HttpBuiltinUsed) {
            Console_Debug().Output("HttpError:%s\n", slot.request->m_errorText.c_str());
        }
        slot.request->m_state.store(ASYNC_STATE_COMPLETE, std::memory_order_release);
        const bool wasFull = g_HttpWorkerCount == kHttpMaxWorkers;
        g_HttpWorkers[i] = g_HttpWorkers[--g_HttpWorkerCount];
        if (wasFull) HttpStartQueuedRequest();
    }
}

void HTTP_StopWorkers() {
    for (int32_t i = 0; i < g_HttpWorkerCount; ++i) g_HttpWorkers[i].request->m_stop.store(true);
    for (int32_t i = 0; i < g_HttpWorkerCount; ++i) {
        g_HttpWorkers[i].thread->Join();
        delete g_HttpWorkers[i].thread;
    }
    g_HttpWorkerCount = 0;
}

int32_t HTTP_RunningWorkers() { return g_HttpWorkerCount; }

std::string HTTP_BuildHeaderText(int32_t mapIndex, int32_t* bodyLength) {
    std::string text;
    DsMutexHold hold;
    CDS_Map* map = DS_MapGetById(mapIndex);
    if (map == nullptr) return text;
    map->ForEach([&](const DS_MapEntry& entry) {
        const std::string key = String_RenderValue(&entry.key);
        std::string value = String_RenderValue(&entry.value);
        if (RValue_KindOf(&entry.key) == KIND_STRING && key == "Content-Length" && bodyLength != nullptr) {
            const int32_t stated = std::max(0, RValue_ToInt32(&entry.value));
            if (*bodyLength < 0 || *bodyLength > stated) *bodyLength = stated;
            value = std::to_string(*bodyLength);
        }
        text += key + ": " + value + "\r\n";
    });
    return text;
}

void HTTP_ParseResponseHeaders(int32_t mapIndex, const std::string& rawHeaders) {
    DsMutexHold hold;
    size_t start = 0;
    while (start < rawHeaders.size()) {
        size_t end = rawHeaders.find("\r\n", start);
        if (end == std::string::npos) end = rawHeaders.size();
        const std::string line = rawHeaders.substr(start, end - start);
        const size_t colon = line.find(": ");
        if (colon != std::string::npos) {
            const std::string key = line.substr(0, colon);
            const std::string value = line.substr(colon + 2);
            if (CDS_Map* map = DS_MapGetById(mapIndex)) map->AddRealOrString(key.c_str(), 0, value.c_str());
        }
        start = end + 2;
    }
}


int32_t HTTP_ResultToString(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapIndex) {
    std::string body;
    const int32_t length = request->m_dataLength.load(std::memory_order_relaxed);
    if (request->m_data != nullptr && length > 0) body.assign(reinterpret_cast<const char*>(request->m_data), static_cast<size_t>(length));
    // The text ends at its first NUL, as a text copy of the bytes does.
    body.resize(std::strlen(body.c_str()));
    *mapIndex = HttpResultMap(request, body, !HttpFailed(request));
    std::free(userData);
    return ev_web_async;
}

int32_t HTTP_ResultToFile(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapIndex) {
    const char* path = static_cast<const char*>(userData);
    const std::string target = path != nullptr ? path : "";
    const int32_t length = request->m_dataLength.load(std::memory_order_relaxed);
    const bool written = !HttpFailed(request) && !target.empty() &&
                         File_WriteAll(target.c_str(), request->m_data, static_cast<size_t>(std::max(length, 0)));
    *mapIndex = HttpResultMap(request, target, written);
    std::free(userData);
    return ev_web_async;
}

int32_t HTTP_ResultToBuffer(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapIndex) {
    const auto handle = static_cast<int32_t>(reinterpret_cast<intptr_t>(userData));
    const int32_t received = std::max(request->m_dataLength.load(std::memory_order_relaxed), 0);
    IBuffer* buffer = Buffer_Get(handle);
    int32_t end = -1;
    if (buffer != nullptr) {
        end = static_cast<int32_t>(buffer->Tell());
        if (received > 0) {
            const int32_t written = Buffer_CopyMemoryIn(buffer, request->m_data, received, 0, received, end, true,
                                                        buffer->m_type == BUFFER_WRAP, false);
            if (written >= 0) end = written;
        }
        buffer->Seek(BUFFER_SEEK_START, end);
    }
    *mapIndex = HttpMapOf({
        {"id", static_cast<double>(request->m_id), "", false},
        {"url", 0, request->m_url, true},
        {"result", static_cast<double>(end), "", false},
        {"http_status", static_cast<double>(request->m_httpStatus.load(std::memory_order_relaxed)), "", false},
        {"response_headers", static_cast<double>(request->m_responseHeaders), "", false},
        {"contentLength", static_cast<double>(received), "", false},
        {"sizeDownloaded", static_cast<double>(received), "", false},
        {"status", HttpFailed(request) || buffer == nullptr ? -1.0 : 0.0, "", false},
    });
    if (buffer != nullptr && --buffer->m_references < 0) {
        Console_Debug().Output("Decrementing buffer ref count to less than zero\n");
    }
    return ev_web_async;
}

void HTTP_SetBuiltinUsed() { g_HttpBuiltinUsed = true; }

void HTTP_Install() {
    AsyncWorkerHooks hooks;
    hooks.poll = HTTP_PollWorkers;
    hooks.stop = HTTP_StopWorkers;
    Async_SetWorkerHooks(hooks);
}

// The HTTP client: requests made without blocking. A maker links a request record into the
// asynchronous request list and starts a worker thread that performs the whole exchange
// (layers/net); at most 8 run at a time and further requests wait in the list, the oldest
// starting first when a worker ends. The main thread notices ended workers each frame and
// completes their records, which the list then delivers as `ev_web_async` events.
#pragma once

#include <atomic>
#include <cstdint>
#include <string>

#include "Files/IO/IO_AsyncRequests.h"

constexpr int32_t kHttpMaxWorkers = 8;
// Every request record starts with a data block of this size.
constexpr int32_t kHttpInitialDataSize = 131072;

// A request record of the HTTP client.
class HTTP_REQ_CONTEXT_FULL : public HTTP_REQ_CONTEXT {
public:
    HTTP_REQ_CONTEXT_FULL(const char* url, AsyncProcessCallback process, AsyncCleanupCallback cleanup,
                          void* userData);

    std::string m_method;
    std::string m_headerText;
    bool m_general = false;     // made by HTTP_RequestAsync
    int32_t m_bodyLength = -1;  // bytes to send from the start of the data block; -1: none
    // Written by the worker, read on the main thread after the worker has ended.
    std::string m_errorText;
    bool m_failed = false;      // the exchange did not complete
    std::atomic<bool> m_stop{false};
};

// The makers: the new record's id, or -1 when the HTTP layer cannot start (no record is made).
int32_t HTTP_GetAsync(const char* url, AsyncProcessCallback process, AsyncCleanupCallback cleanup, void* userData);
int32_t HTTP_PostAsync(const char* url, const char* body, AsyncProcessCallback process, AsyncCleanupCallback cleanup,
                    void* userData);
// body null: none; bodyLength -1: the body is a NUL-terminated text.
int32_t HTTP_RequestAsync(const char* url, const char* method, const char* headerText, const void* body,
                       AsyncProcessCallback process, AsyncCleanupCallback cleanup, void* userData,
                       int32_t bodyLength);

// Main thread, each frame (through the request list): completes the records of ended workers
// and starts waiting requests in the freed slots.
void HTTP_PollWorkers();
// Game end: asks every running exchange to stop and waits for its worker.
void HTTP_StopWorkers();
int32_t HTTP_RunningWorkers();

// The header lines of a header map: "key: value\r\n" in the map's order. A "Content-Length"
// entry limits the body: bodyLength becomes the smaller of the two (or the entry when the body
// length is unknown, below 0), never below 0, and the line carries that length.
std::string HTTP_BuildHeaderText(int32_t mapIndex, int32_t* bodyLength);
// Adds "key: value" lines of a raw header text to the map; the first value of a key stays.
void HTTP_ParseResponseHeaders(int32_t mapIndex, const std::string& rawHeaders);

// The result map of a text reply: "id", "url", "result", "http_status", "response_headers",
// "status" (0 when the exchange completed, -1 when it failed).
int32_t HTTP_ResultToString(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapIndex);

// The result map of a download into a file: "id", "url", "result" (the file's path, the user
// data, a malloc'd text freed here), "http_status", "response_headers", "status" (0 when the
// exchange completed and the file was written, else -1).
int32_t HTTP_ResultToFile(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapIndex);

// The result map of a download into a buffer (its handle is the user data): the received
// bytes are written at the buffer's position (it may grow) and the position moves past them;
// "id", "url", "result" (the new position), "http_status", "response_headers",
// "contentLength" and "sizeDownloaded" (both the bytes received), "status". The buffer's count
// of pending operations, raised by the maker's caller, is lowered.
int32_t HTTP_ResultToBuffer(HTTP_REQ_CONTEXT* request, void* userData, int32_t* mapIndex);

// Allows the "HttpError:%s\n" log line (the HTTP builtins set it).
void HTTP_SetBuiltinUsed();
// Start-up: the request list polls and stops the workers.
void HTTP_Install();

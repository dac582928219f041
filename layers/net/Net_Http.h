// The HTTP exchange of one request, performed synchronously on the calling (worker) thread
// over libcurl: the agent "Tessel HTTP", no caching, TLS on https (or on port 443) with
// verification on, the user name and password taken from the URL, redirects followed only to
// http and https and only a few times.
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <string>

struct NetHttpRequest {
    std::string url;
    std::string method;       // "GET", "POST" or any other method
    std::string headerText;   // extra header lines, each ending "\r\n"
    const uint8_t* body = nullptr;
    size_t bodyLength = 0;    // sent only when body is not null
    bool acceptAll = false;   // "Accept: */*"; GET sends no accept type
    bool formEncoded = false; // "Content-Type: application/x-www-form-urlencoded"
    const std::atomic<bool>* stop = nullptr;  // set: the exchange ends as soon as it can
};

// What the exchange reports, in order: the response once its headers are in, then the body
// in pieces. Called on the thread that performs the exchange.
class INetHttpSink {
public:
    virtual ~INetHttpSink() = default;
    // status: the final response's code; rawHeaders: its header lines, "\r\n" separated;
    // contentLength: the announced body length, -1 when none.
    virtual void OnResponse(int32_t status, const std::string& rawHeaders, int64_t contentLength) = 0;
    // False stops the exchange (the body is too large to keep).
    virtual bool OnBody(const uint8_t* data, size_t length) = 0;
};

// False when libcurl cannot start; called once before any exchange (any thread).
bool NetHttp_Init();
// Performs the exchange; false with a one-line error text when it failed (the sink may have
// seen a response and part of its body by then).
bool NetHttp_Perform(const NetHttpRequest& request, INetHttpSink& sink, std::string* error);

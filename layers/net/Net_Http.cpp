#include "layers/net/Net_Http.h"

#include <curl/curl.h>

#include <cstring>
#include <mutex>

namespace {

// Redirects beyond this many are refused.
constexpr long kNetHttpMaxRedirects = 5;

struct NetHttpExchange {
    const NetHttpRequest* request;
    INetHttpSink* sink;
    CURL* handle;
    std::string headers;     // the header lines of the response being read
    bool responseReported = false;
    bool bodyRefused = false;
};

void NetHttpReportResponse(NetHttpExchange& exchange) {
    if (exchange.responseReported) return;
    exchange.responseReported = true;
    long status = 0;
    curl_easy_getinfo(exchange.handle, CURLINFO_RESPONSE_CODE, &status);
    curl_off_t length = -1;
    if (curl_easy_getinfo(exchange.handle, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length) != CURLE_OK) length = -1;
    exchange.sink->OnResponse(static_cast<int32_t>(status), exchange.headers, static_cast<int64_t>(length));
}

size_t NetHttpHeaderLine(char* data, size_t size, size_t count, void* user) {
    auto& exchange = *static_cast<NetHttpExchange*>(user);
    const size_t length = size * count;
    // A status line starts the headers of a new response (after a redirect or a 100).
    if (length >= 5 && std::memcmp(data, "HTTP/", 5) == 0) exchange.headers.clear();
    exchange.headers.append(data, length);
    return length;
}

size_t NetHttpBodyPiece(char* data, size_t size, size_t count, void* user) {
    auto& exchange = *static_cast<NetHttpExchange*>(user);
    NetHttpReportResponse(exchange);
    const size_t length = size * count;
    if (!exchange.sink->OnBody(reinterpret_cast<const uint8_t*>(data), length)) {
        exchange.bodyRefused = true;
        return 0;  // ends the transfer with a write error
    }
    return length;
}

int NetHttpProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    const auto& exchange = *static_cast<NetHttpExchange*>(user);
    const std::atomic<bool>* stop = exchange.request->stop;
    return stop != nullptr && stop->load(std::memory_order_relaxed) ? 1 : 0;
}

// The URL to fetch: http on port 443 goes over TLS, as the request asks for a secure
// connection there.
std::string NetHttpEffectiveUrl(const std::string& url) {
    CURLU* parts = curl_url();
    std::string effective = url;
    if (parts == nullptr) return effective;
    if (curl_url_set(parts, CURLUPART_URL, url.c_str(), 0) == CURLUE_OK) {
        char* scheme = nullptr;
        char* port = nullptr;
        curl_url_get(parts, CURLUPART_SCHEME, &scheme, 0);
        curl_url_get(parts, CURLUPART_PORT, &port, 0);
        if (scheme != nullptr && port != nullptr && std::strcmp(scheme, "http") == 0 && std::strcmp(port, "443") == 0) {
            curl_url_set(parts, CURLUPART_SCHEME, "https", 0);
            char* rewritten = nullptr;
            if (curl_url_get(parts, CURLUPART_URL, &rewritten, 0) == CURLUE_OK) effective = rewritten;
            curl_free(rewritten);
        }
        curl_free(scheme);
        curl_free(port);
    }
    curl_url_cleanup(parts);
    return effective;
}

curl_slist* NetHttpHeaderList(const NetHttpRequest& request) {
    curl_slist* list = nullptr;
    list = curl_slist_append(list, "Cache-Control: no-cache");
    list = curl_slist_append(list, "Pragma: no-cache");
    // libcurl adds "Accept: */*" by itself; an empty value removes it.
    list = curl_slist_append(list, request.acceptAll ? "Accept: */*" : "Accept:");
    if (request.formEncoded) list = curl_slist_append(list, "Content-Type: application/x-www-form-urlencoded");
    // A body sent with POST must not wait for "100 Continue".
    list = curl_slist_append(list, "Expect:");
    size_t start = 0;
    const std::string& text = request.headerText;
    while (start < text.size()) {
        size_t end = text.find("\r\n", start);
        if (end == std::string::npos) end = text.size();
        if (end > start) list = curl_slist_append(list, text.substr(start, end - start).c_str());
        start = end + 2;
    }
    return list;
}

void NetHttpSetMethod(CURL* handle, const NetHttpRequest& request) {
    const bool hasBody = request.body != nullptr;
    if (request.method == "GET" && !hasBody) {
        curl_easy_setopt(handle, CURLOPT_HTTPGET, 1L);
        return;
    }
    if (request.method != "POST") curl_easy_setopt(handle, CURLOPT_CUSTOMREQUEST, request.method.c_str());
    if (request.method == "HEAD") {
        curl_easy_setopt(handle, CURLOPT_NOBODY, 1L);
        return;
    }
    if (hasBody || request.method == "POST") {
        static const char kNoBody[] = "";
        curl_easy_setopt(handle, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(hasBody ? request.bodyLength : 0));
        curl_easy_setopt(handle, CURLOPT_POSTFIELDS, hasBody ? reinterpret_cast<const char*>(request.body) : kNoBody);
    }
}

}  // namespace

bool NetHttp_Init() {
    static std::once_flag once;
    static bool started = false;
    std::call_once(once, [] { started = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; });
    return started;
}

bool NetHttp_Perform(const NetHttpRequest& request, INetHttpSink& sink, std::string* error) {
    if (!NetHttp_Init()) {
        if (error != nullptr) *error = "the HTTP library could not start";
        return false;
    }
    CURL* handle = curl_easy_init();
    if (handle == nullptr) {
        if (error != nullptr) *error = "the HTTP library could not make a connection handle";
        return false;
    }
    NetHttpExchange exchange{&request, &sink, handle, {}, false, false};
    char errorText[CURL_ERROR_SIZE] = {};
    const std::string url = NetHttpEffectiveUrl(request.url);
    curl_slist* headers = NetHttpHeaderList(request);
    curl_easy_setopt(handle, CURLOPT_URL, url.c_str());
    curl_easy_setopt(handle, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(handle, CURLOPT_USERAGENT, "Tessel HTTP");
    curl_easy_setopt(handle, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(handle, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(handle, CURLOPT_MAXREDIRS, kNetHttpMaxRedirects);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(handle, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(handle, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(handle, CURLOPT_ERRORBUFFER, errorText);
    curl_easy_setopt(handle, CURLOPT_HEADERFUNCTION, NetHttpHeaderLine);
    curl_easy_setopt(handle, CURLOPT_HEADERDATA, &exchange);
    curl_easy_setopt(handle, CURLOPT_WRITEFUNCTION, NetHttpBodyPiece);
    curl_easy_setopt(handle, CURLOPT_WRITEDATA, &exchange);
    curl_easy_setopt(handle, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(handle, CURLOPT_XFERINFOFUNCTION, NetHttpProgress);
    curl_easy_setopt(handle, CURLOPT_XFERINFODATA, &exchange);
    NetHttpSetMethod(handle, request);

    const CURLcode result = curl_easy_perform(handle);
    // A response without a body still reports its status and headers.
    long status = 0;
    curl_easy_getinfo(handle, CURLINFO_RESPONSE_CODE, &status);
    if (status != 0) NetHttpReportResponse(exchange);
    if (result != CURLE_OK && error != nullptr) {
        if (exchange.bodyRefused) {
            *error = "the response body is too large";
        } else {
            *error = errorText[0] != '\0' ? errorText : curl_easy_strerror(result);
        }
    }
    curl_slist_free_all(headers);
    curl_easy_cleanup(handle);
    return result == CURLE_OK;
}

// The HTTP client against a small server of the tests' own on loopback: what each kind of
// request sends, the result maps, failures, progress events and the limit of 8 workers.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "Files/IO/IO_Http.h"
#include "Files/Support/Support_DataStructures.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_File.h"
#include "Files/Function/Function_Http.h"
#include "engine/Files/Code/Code_TestSupport.h"
#include "support/Test_AsyncMaps.h"
#include "support/Test_GameFolders.h"
#include "support/Test_HttpServer.h"

namespace {

// What an ev_web_async event carried.
struct HttpSeen {
    double id = NAN;
    double status = NAN;
    double httpStatus = NAN;
    std::string url;
    std::string result;
    double resultNumber = NAN;  // "result" of a download into a buffer
    std::string serverHeader;  // "X-Test" of the response headers map
    double sizeDownloaded = NAN;
    double contentLength = NAN;
};

class HttpClient : public asynctest::EventWorld {
protected:
    void SetUp() override {
        EventWorld::SetUp();
        HTTP_Install();
        m_onEvent = [this](int32_t number, int32_t map) {
            if (number != ev_web_async) return;
            HttpSeen seen;
            seen.id = asynctest::MapReal(map, "id");
            seen.status = asynctest::MapReal(map, "status");
            seen.httpStatus = asynctest::MapReal(map, "http_status");
            seen.url = asynctest::MapText(map, "url");
            seen.result = asynctest::MapText(map, "result");
            seen.resultNumber = asynctest::MapReal(map, "result");
            seen.sizeDownloaded = asynctest::MapReal(map, "sizeDownloaded");
            seen.contentLength = asynctest::MapReal(map, "contentLength");
            const double headers = asynctest::MapReal(map, "response_headers");
            if (!std::isnan(headers)) seen.serverHeader = asynctest::MapText(static_cast<int32_t>(headers), "X-Test");
            (seen.status == 1 ? m_progress : m_results).push_back(seen);
        };
    }
    void TearDown() override {
        HTTP_StopWorkers();
        EventWorld::TearDown();
    }

    bool WaitResults(size_t count) {
        return PumpUntil([&] { return m_results.size() >= count; });
    }

    std::vector<HttpSeen> m_results;
    std::vector<HttpSeen> m_progress;
};

void HttpTestEcho(const httptest::Request& request, httptest::Reply& reply) {
    reply.Answer(200, request.method + ":" + request.body, "X-Test: yes\r\n");
}

TEST_F(HttpClient, GetPostAndGeneralRequestsSendTheirExchangeAndDeliverTheirReplies) {
    httptest::Server server(HttpTestEcho);
    const int32_t getId = HTTP_GetAsync(server.Url("/get?q=1").c_str(), HTTP_ResultToString, nullptr, nullptr);
    ASSERT_GE(getId, 0);
    ASSERT_TRUE(WaitResults(1));
    ASSERT_GE(HTTP_PostAsync(server.Url("/post").c_str(), "a=1&b=2", HTTP_ResultToString, nullptr, nullptr), 0);
    ASSERT_TRUE(WaitResults(2));
    ASSERT_GE(HTTP_RequestAsync(server.Url("/put").c_str(), "PUT", "X-Mine: 7\r\n", "payload",
                                  HTTP_ResultToString, nullptr, nullptr, 3), 0);
    ASSERT_TRUE(WaitResults(3));

    const std::vector<httptest::Request> requests = server.Requests();
    ASSERT_EQ(requests.size(), 3u);
    EXPECT_EQ(requests[0].path, "/get?q=1");
    EXPECT_EQ(requests[0].Header("User-Agent"), "Tessel HTTP");
    EXPECT_EQ(requests[0].Header("Accept"), "<none>");
    EXPECT_EQ(requests[0].Header("Cache-Control"), "no-cache");
    EXPECT_EQ(requests[1].Header("Accept"), "*/*");
    EXPECT_EQ(requests[1].Header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[1].body, "a=1&b=2");
    EXPECT_EQ(requests[2].method, "PUT");
    EXPECT_EQ(requests[2].Header("Accept"), "*/*");
    EXPECT_EQ(requests[2].Header("X-Mine"), "7");
    EXPECT_EQ(requests[2].body, "pay");

    EXPECT_EQ(m_results[0].id, getId);
    EXPECT_EQ(m_results[0].url, server.Url("/get?q=1"));
    EXPECT_EQ(m_results[0].result, "GET:");
    EXPECT_EQ(m_results[0].httpStatus, 200);
    EXPECT_EQ(m_results[0].status, 0);
    EXPECT_EQ(m_results[0].serverHeader, "yes");
    EXPECT_EQ(m_results[1].result, "POST:a=1&b=2");
    EXPECT_EQ(m_results[2].result, "PUT:pay");
    EXPECT_EQ(DS_CountMaps(), 0);
}

TEST_F(HttpClient, FailuresAndEmptyRepliesReportTheirOwnStatus) {
    httptest::Server server([](const httptest::Request& request, httptest::Reply& reply) {
        if (request.path == "/empty") reply.Answer(204, "");
        if (request.path == "/loop") reply.Send("HTTP/1.1 302 X\r\nLocation: /loop\r\nContent-Length: 0\r\n\r\n");
        if (request.path == "/ftp") reply.Send("HTTP/1.1 302 X\r\nLocation: ftp://127.0.0.1/x\r\nContent-Length: 0\r\n\r\n");
        // A length far beyond what comes: only a hint, never a block of that size.
        if (request.path == "/liar") reply.Send("HTTP/1.1 200 X\r\nContent-Length: 4000000000\r\n\r\nabc");
    });
    // A port nobody listens on: the server's own port once it is gone is not reliable, so
    // take a fresh one and close it.
    std::string refused;
    {
        httptest::Server gone(HttpTestEcho);
        refused = gone.Url("/");
    }
    struct Case {
        std::string url;
        double status;
        double httpStatus;
    };
    const Case cases[] = {
        {server.Url("/empty"), 0, 204},  // completed with an empty body
        {refused, -1, 0},                 // no response read
        {server.Url("/loop"), -1, 302},   // redirects are limited
        {server.Url("/ftp"), -1, 302},    // only http and https are followed
        {server.Url("/liar"), -1, 200},   // the body ended short of its announced length
    };
    for (const Case& c : cases) {
        m_results.clear();
        ASSERT_GE(HTTP_GetAsync(c.url.c_str(), HTTP_ResultToString, nullptr, nullptr), 0);
        ASSERT_TRUE(WaitResults(1)) << c.url;
        EXPECT_EQ(m_results[0].status, c.status) << c.url;
        EXPECT_EQ(m_results[0].httpStatus, c.httpStatus) << c.url;
    }
}

TEST_F(HttpClient, UserAndPasswordOfTheUrlReachTheServer) {
    httptest::Server server(HttpTestEcho);
    const std::string url = "http://someone:secret@127.0.0.1:" + std::to_string(server.Port()) + "/private";
    ASSERT_GE(HTTP_GetAsync(url.c_str(), HTTP_ResultToString, nullptr, nullptr), 0);
    ASSERT_TRUE(WaitResults(1));
    EXPECT_EQ(server.Requests()[0].Header("Authorization"), "Basic c29tZW9uZTpzZWNyZXQ=");
}

TEST_F(HttpClient, AReceivingRequestShowsProgressOncePerFrameUntilItsBodyIsComplete) {
    httptest::Server server([](const httptest::Request&, httptest::Reply& reply) {
        reply.Send("HTTP/1.1 200 X\r\nContent-Length: 10\r\n\r\n01234");
        if (reply.WaitGate()) reply.Send("56789");
    });
    ASSERT_GE(HTTP_GetAsync(server.Url("/slow").c_str(), HTTP_ResultToString, nullptr, nullptr), 0);
    ASSERT_TRUE(PumpUntil([&] { return !m_progress.empty() && m_progress.back().sizeDownloaded == 5; }));
    const size_t before = m_progress.size();
    Async_ProcessRequests();
    EXPECT_EQ(m_progress.size(), before + 1);  // one more frame, one more progress event
    EXPECT_EQ(m_progress.back().contentLength, 10);
    EXPECT_TRUE(m_results.empty());
    server.OpenGate();
    ASSERT_TRUE(WaitResults(1));
    EXPECT_EQ(m_results[0].result, "0123456789");
}

TEST_F(HttpClient, ANinthRequestWaitsAndTheOldestWaitingOneStartsFirst) {
    httptest::Server server([](const httptest::Request& request, httptest::Reply& reply) {
        if (request.path != "/fast") reply.WaitGate();
        reply.Answer(200, request.path);
    });
    HTTP_REQ_CONTEXT* waiting[2] = {};
    for (int i = 0; i < 10; ++i) {
        const std::string path = i < 8 ? "/held" : (i == 8 ? "/ninth" : "/fast");
        ASSERT_GE(HTTP_GetAsync(server.Url(path).c_str(), HTTP_ResultToString, nullptr, nullptr), 0);
        if (i >= 8) waiting[i - 8] = Async_ListHead();
    }
    EXPECT_EQ(HTTP_RunningWorkers(), kHttpMaxWorkers);
    EXPECT_EQ(waiting[0]->m_state.load(), ASYNC_STATE_WAITING_GET);
    EXPECT_EQ(waiting[1]->m_state.load(), ASYNC_STATE_WAITING_GET);
    ASSERT_TRUE(server.WaitRequests(8));
    server.OpenGate();  // one held request ends; the ninth (older than the tenth) starts
    ASSERT_TRUE(PumpUntil([&] { return server.Requests().size() >= 9; }));
    EXPECT_EQ(server.Requests()[8].path, "/ninth");
    server.OpenGate(8);
    ASSERT_TRUE(WaitResults(10));
    EXPECT_EQ(server.Requests()[9].path, "/fast");
    EXPECT_EQ(HTTP_RunningWorkers(), 0);
}

// The builtins, called by name.
class HttpBuiltins : public HttpClient {
protected:
    void SetUp() override {
        HttpClient::SetUp();
        File_RegisterBuiltins();
        HTTP_InstallBuiltins();
    }
    void TearDown() override {
        HttpClient::TearDown();
        Function_FreeTable();
    }
    double Call(const char* name, const std::vector<RValue>& values) {
        std::vector<RValue> copies = values;
        std::vector<RValue*> pointers;
        for (RValue& value : copies) pointers.push_back(&value);
        RValue result = Undefined();
        Builtin_Call(nullptr, nullptr, &result, static_cast<int32_t>(pointers.size()), Function_FindBuiltin(name),
                     pointers.data());
        return RValue_KindOf(&result) == KIND_NUMBER ? result.real : NAN;
    }
    RValue Text(const std::string& text) { return m_values.String(text.c_str()); }
    TestValues m_values;
};

TEST_F(HttpBuiltins, RequestsAnswerTheirIdOrMinusOneAndDeliverTheirResults) {
    httptest::Server server(HttpTestEcho);
    TestGameFolders folders;
    for (const char* url : {"ftp://127.0.0.1/", "HTTP://127.0.0.1/", "127.0.0.1", ""}) {
        const int32_t before = Async_PeekNextId();
        EXPECT_EQ(Call("http_get", {Text(url)}), -1) << url;
        EXPECT_EQ(Async_PeekNextId(), before) << url;  // no record was made
    }
    const double id = Call("http_get", {Text(server.Url("/a"))});
    EXPECT_EQ(id, Async_PeekNextId() - 1);
    ASSERT_TRUE(WaitResults(1));
    EXPECT_EQ(m_results[0].id, id);

    EXPECT_GE(Call("http_get_file", {Text(server.Url("/file")), Text("downloads/got.txt")}), 0);
    ASSERT_TRUE(WaitResults(2));
    EXPECT_EQ(m_results[1].status, 0);
    EXPECT_EQ(m_results[1].result, folders.Save() + "downloads/got.txt");
    std::string written;
    ASSERT_TRUE(File_ReadAll(m_results[1].result.c_str(), written));
    EXPECT_EQ(written, "GET:");

    // A header map: "Content-Length" above the text's length sends the text alone.
    const DSMapPair pairs[] = {{"Content-Length", 100, nullptr}, {"X-Mine", 0, "yes"}};
    const int32_t headers = DS_MapCreateFromPairs(2, pairs);
    EXPECT_GE(Call("http_request", {Text(server.Url("/r")), Text("PATCH"), Number(headers), Text("body")}), 0);
    ASSERT_TRUE(WaitResults(3));
    DS_DestroyMapAt(headers);
    EXPECT_EQ(m_results[2].result, "PATCH:body");
    EXPECT_EQ(server.Requests()[2].Header("Content-Length"), "4");
    EXPECT_EQ(server.Requests()[2].Header("X-Mine"), "yes");

    EXPECT_GE(Call("http_post_string", {Text(server.Url("/p")), Text("k=v")}), 0);
    ASSERT_TRUE(WaitResults(4));
    EXPECT_EQ(m_results[3].result, "POST:k=v");
}

TEST_F(HttpBuiltins, BufferBodiesAreSentUpToTheirLimitAndAnEmptyBufferReceivesTheReply) {
    httptest::Server server(HttpTestEcho);
    const int32_t full = Buffer_Create(100, BUFFER_FIXED, 1);
    std::vector<uint8_t> hundred(100);
    for (int i = 0; i < 100; ++i) hundred[i] = static_cast<uint8_t>('a' + i % 26);
    Buffer_WriteBytesAt(full, hundred.data(), 100);
    const DSMapPair pairs[] = {{"Content-Length", 10, nullptr}};
    const int32_t headers = DS_MapCreateFromPairs(1, pairs);
    EXPECT_GE(Call("http_request", {Text(server.Url("/b")), Text("POST"), Number(headers), Number(full)}), 0);
    ASSERT_TRUE(WaitResults(1));
    EXPECT_EQ(server.Requests()[0].body, "abcdefghij");
    EXPECT_EQ(server.Requests()[0].Header("Content-Length"), "10");

    const int32_t empty = Buffer_Create(4, BUFFER_GROW, 1);
    Buffer_Get(empty)->Seek(BUFFER_SEEK_START, 2);
    EXPECT_GE(Call("http_request", {Text(server.Url("/into")), Text("GET"), Number(-1), Number(empty)}), 0);
    EXPECT_EQ(Buffer_Get(empty)->m_references, 1);
    ASSERT_TRUE(WaitResults(2));
    EXPECT_EQ(m_results[1].status, 0);
    EXPECT_EQ(m_results[1].resultNumber, 6);  // "GET:" written from position 2
    EXPECT_EQ(m_results[1].contentLength, 4);
    EXPECT_EQ(m_results[1].sizeDownloaded, 4);
    EXPECT_EQ(server.Requests()[1].body, "");
    IBuffer* buffer = Buffer_Get(empty);
    EXPECT_EQ(buffer->m_references, 0);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(buffer->m_data) + 2, 4), "GET:");
    EXPECT_EQ(buffer->Tell(), 6);
    DS_DestroyMapAt(headers);
    Buffer_FreeAll();
}

TEST(HttpHeaderText, AContentLengthEntryNeverSendsMoreThanTheBody) {
    struct Case {
        double stated;
        int32_t body;
        int32_t expected;
    };
    for (const Case& c : {Case{10, 100, 10}, Case{10, 4, 4}, Case{10, -1, 10}, Case{-5, 100, 0}}) {
        const DSMapPair pairs[] = {{"Content-Length", c.stated, nullptr}, {"X-Other", 0, "v"}};
        const int32_t map = DS_MapCreateFromPairs(2, pairs);
        int32_t body = c.body;
        const std::string text = HTTP_BuildHeaderText(map, &body);
        EXPECT_EQ(body, c.expected) << c.stated << " " << c.body;
        EXPECT_NE(text.find("Content-Length: " + std::to_string(c.expected) + "\r\n"), std::string::npos) << text;
        EXPECT_NE(text.find("X-Other: v\r\n"), std::string::npos);
        DS_DestroyMapAt(map);
    }
    int32_t body = 3;
    EXPECT_EQ(HTTP_BuildHeaderText(12345, &body), "");
}

}  // namespace

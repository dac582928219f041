// The asynchronous request list: delivery order and ids, the maps' lifetime, progress events,
// posted buffers, game end, and posting from another thread while handlers run.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <cmath>
#include <mutex>
#include <thread>

#include "Files/IO/IO_AsyncRequests.h"
#include "Files/Support/Support_DataStructures.h"
#include "Files/Support/Support_DataStructures_Map.h"
#include "support/Test_AsyncMaps.h"

namespace {

// What one delivered event showed: its number and the map's "n".
struct AsyncSeen {
    int32_t number;
    double n;
};

class AsyncList : public asynctest::EventWorld {
protected:
    void SetUp() override {
        EventWorld::SetUp();
        m_onEvent = [this](int32_t number, int32_t map) {
            m_seen.push_back({number, asynctest::MapReal(map, "n")});
            if (m_onMap) m_onMap(map);
        };
    }

    static int32_t MapWithN(double n) {
        const DSMapPair pairs[] = {{"n", n, nullptr}};
        return DS_MapCreateFromPairs(1, pairs);
    }

    std::vector<double> SeenNs() const {
        std::vector<double> ns;
        for (const AsyncSeen& seen : m_seen) ns.push_back(seen.n);
        return ns;
    }

    std::vector<AsyncSeen> m_seen;
    std::function<void(int32_t map)> m_onMap;
};

// A head record whose process callback answers the event number in its user data with {"n"}.
struct AsyncTestAnswer {
    int32_t eventNumber;
    double n;
};
int32_t AsyncTestProcess(HTTP_REQ_CONTEXT*, void* userData, int32_t* mapIndex) {
    const auto* answer = static_cast<const AsyncTestAnswer*>(userData);
    const DSMapPair pairs[] = {{"n", answer->n, nullptr}};
    *mapIndex = DS_MapCreateFromPairs(1, pairs);
    return answer->eventNumber;
}

TEST_F(AsyncList, HeadRecordsNewestFirstThenPostedEventsInOrderAndHandlerPostsInTheSameFrame) {
    const int32_t base = Async_PeekNextId();
    AsyncTestAnswer first{ev_web_async, 1}, second{ev_dialog_async, 2};
    auto* older = new HTTP_REQ_CONTEXT("http://a/", 0, AsyncTestProcess, nullptr, &first, false);
    Async_PostMapEvent(MapWithN(10), ev_web_networking);
    auto* newer = new HTTP_REQ_CONTEXT(nullptr, 16, AsyncTestProcess, nullptr, &second, false);
    Async_PostMapEvent(MapWithN(11), ev_system_event);
    // One id counter for every kind of record.
    EXPECT_EQ(older->m_id, base);
    EXPECT_EQ(newer->m_id, base + 2);
    EXPECT_EQ(Async_PeekNextId(), base + 4);
    EXPECT_EQ(newer->m_data[15], 0xFF);

    m_onMap = [](int32_t map) {
        if (asynctest::MapReal(map, "n") == 10) Async_PostMapEvent(MapWithN(12), ev_web_networking);
    };
    Async_ProcessRequests();  // nothing complete at the head yet: only the posted events
    EXPECT_EQ(SeenNs(), (std::vector<double>{10, 11, 12}));

    m_seen.clear();
    older->m_state = ASYNC_STATE_COMPLETE;
    ASSERT_TRUE(Async_CompleteById(base + 2, 404, "body", 4));
    EXPECT_FALSE(Async_CompleteById(base + 1, 200, "", 0));  // already delivered
    Async_ProcessRequests();
    ASSERT_EQ(m_seen.size(), 2u);
    EXPECT_EQ(m_seen[0].n, 2);  // newest head record first
    EXPECT_EQ(m_seen[0].number, ev_dialog_async);
    EXPECT_EQ(m_seen[1].n, 1);
    // Every map, the records' header maps included, is gone with its record.
    EXPECT_EQ(Async_CountRequests(), 0);
    EXPECT_EQ(DS_CountMaps(), 0);
}

TEST_F(AsyncList, OnlyAsynchronousEventNumbersAreDeliveredAndEveryMapIsDestroyed) {
    struct Case {
        int32_t number;
        bool delivered;
    };
    for (const Case& c : {Case{60, true}, Case{64, true}, Case{65, false}, Case{66, true}, Case{75, true},
                          Case{76, false}, Case{59, false}}) {
        m_seen.clear();
        AsyncTestAnswer answer{c.number, 5};
        auto* request = new HTTP_REQ_CONTEXT(nullptr, 0, AsyncTestProcess, nullptr, &answer, false);
        request->m_state = ASYNC_STATE_COMPLETE;
        Async_ProcessRequests();
        EXPECT_EQ(m_seen.size(), c.delivered ? 1u : 0u) << c.number;
        EXPECT_EQ(DS_CountMaps(), 0) << c.number;
    }
    // A handler that destroys async_load itself: the walk destroys nothing more.
    m_onMap = [](int32_t map) { DS_DestroyMapAt(map); };
    Async_PostMapEvent(MapWithN(1), ev_web_networking);
    const int32_t survivor = MapWithN(2);
    Async_ProcessRequests();
    EXPECT_EQ(m_seen.size(), 1u);
    EXPECT_EQ(asynctest::MapReal(survivor, "n"), 2);
    DS_DestroyMapAt(survivor);
}

TEST_F(AsyncList, AReceivingRequestGivesOneProgressEventPerFrameThenItsResult) {
    AsyncTestAnswer answer{ev_web_async, 7};
    auto* request = new HTTP_REQ_CONTEXT("http://host/file", 0, AsyncTestProcess, nullptr, &answer, false);
    int perFrameCalls = 0;
    static int* s_perFrameCalls = nullptr;
    s_perFrameCalls = &perFrameCalls;
    request->m_perFrame = [](HTTP_REQ_CONTEXT*) { ++*s_perFrameCalls; };
    request->m_state = ASYNC_STATE_RECEIVING;
    request->m_contentLength = 100;
    request->m_dataLength = 40;
    std::vector<std::string> urls;
    std::vector<double> sizes, statuses;
    m_onMap = [&](int32_t map) {
        urls.push_back(asynctest::MapText(map, "url"));
        sizes.push_back(asynctest::MapReal(map, "sizeDownloaded"));
        statuses.push_back(asynctest::MapReal(map, "status"));
        if (asynctest::MapReal(map, "status") == 1) {
            EXPECT_EQ(asynctest::MapReal(map, "contentLength"), 100);
        }
    };
    for (int frame = 0; frame < 2; ++frame) {
        // Two posted events make the walk restart at the head twice in the same frame.
        Async_PostMapEvent(MapWithN(1), ev_web_networking);
        Async_PostMapEvent(MapWithN(2), ev_web_networking);
        Async_ProcessRequests();
    }
    EXPECT_EQ(perFrameCalls, 2);
    int progress = 0;
    for (double status : statuses) progress += status == 1 ? 1 : 0;
    EXPECT_EQ(progress, 2);
    EXPECT_EQ(urls[0], "http://host/file");
    EXPECT_EQ(sizes[0], 40);

    m_seen.clear();
    request->m_perFrame = nullptr;
    request->m_state = ASYNC_STATE_COMPLETE;
    Async_ProcessRequests();
    ASSERT_EQ(m_seen.size(), 1u);
    EXPECT_EQ(m_seen[0].n, 7);
}

std::vector<int32_t>& AsyncTestReleased() {
    static std::vector<int32_t> released;
    return released;
}

TEST_F(AsyncList, PostedBuffersLiveUntilDeliveryAndGameEndDropsRecordsUndelivered) {
    AsyncTestReleased().clear();
    Async_SetBufferRelease([](int32_t index) { AsyncTestReleased().push_back(index); });
    m_onMap = [](int32_t) { EXPECT_TRUE(AsyncTestReleased().empty()); };
    Async_PostMapEventWithBuffer(MapWithN(1), 7, ev_web_networking);
    Async_ProcessRequests();
    EXPECT_EQ(AsyncTestReleased(), std::vector<int32_t>{7});

    AsyncTestAnswer answer{ev_web_async, 1};
    new HTTP_REQ_CONTEXT("http://x/", 64, AsyncTestProcess, nullptr, &answer, false);
    Async_PostMapEventWithBuffer(MapWithN(2), 9, ev_web_networking);
    Async_FreeAll();
    EXPECT_EQ(m_seen.size(), 1u);
    EXPECT_EQ(AsyncTestReleased(), (std::vector<int32_t>{7, 9}));
    EXPECT_EQ(Async_CountRequests(), 0);
    EXPECT_EQ(DS_CountMaps(), 0);
}

// A thread that holds the map lock while it posts must not wait for the handlers: they run with
// the list's lock released.
TEST_F(AsyncList, AThreadPostingUnderTheMapLockWhileAHandlerRunsIsNotBlocked) {
    std::mutex lock;
    std::condition_variable changed;
    bool posted = false;
    std::thread poster;
    m_onMap = [&](int32_t map) {
        if (asynctest::MapReal(map, "n") != 1) return;
        poster = std::thread([&] {
            DsMutexHold hold;
            Async_PostMapEvent(MapWithN(2), ev_web_networking);
            std::lock_guard<std::mutex> guard(lock);
            posted = true;
            changed.notify_all();
        });
        std::unique_lock<std::mutex> guard(lock);
        EXPECT_TRUE(changed.wait_for(guard, std::chrono::seconds(10), [&] { return posted; }));
    };
    Async_PostMapEvent(MapWithN(1), ev_web_networking);
    Async_ProcessRequests();
    poster.join();
    EXPECT_EQ(SeenNs(), (std::vector<double>{1, 2}));
}

}  // namespace

// Worker threads build event maps while the main thread runs map builtins.
#include <gtest/gtest.h>

#include <atomic>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "Files/Support/Support_DataStructures_Map.h"
#include "engine/Files/Support_DS/DS_TestSupport.h"

TEST_F(DSBuiltinTest, WorkersBuildMapsWhileTheMainThreadUsesThem) {
    constexpr int kWorkers = 4;
    constexpr int kMapsPerWorker = 200;
    std::vector<std::vector<int32_t>> made(kWorkers);
    std::atomic<int> running{kWorkers};
    std::vector<std::thread> workers;
    for (int w = 0; w < kWorkers; ++w) {
        workers.emplace_back([w, &made, &running] {
            for (int i = 0; i < kMapsPerWorker; ++i) {
                const DSMapPair pairs[] = {{"id", static_cast<double>(w * 1000 + i), nullptr},
                                           {"status", 0, "done"}};
                made[static_cast<size_t>(w)].push_back(DS_MapCreateFromPairs(2, pairs));
            }
            --running;
        });
    }
    // Meanwhile the main thread creates, fills, reads and destroys maps of its own.
    int rounds = 0;
    while (running.load() > 0 || rounds < 50) {
        const int32_t map = Handle("ds_map_create", {});
        Call("ds_map_add", {map, "k", rounds});
        EXPECT_EQ(Real("ds_map_find_value", {map, "k"}), rounds);
        Real("ds_exists", {rounds, DS_TYPE_MAP});
        Call("ds_map_destroy", {map});
        ++rounds;
    }
    for (std::thread& worker : workers) worker.join();

    std::set<int32_t> handles;
    for (int w = 0; w < kWorkers; ++w) {
        for (int i = 0; i < kMapsPerWorker; ++i) {
            const int32_t handle = made[static_cast<size_t>(w)][static_cast<size_t>(i)];
            handles.insert(handle);
            EXPECT_EQ(Real("ds_map_find_value", {handle, "id"}), w * 1000 + i);
            EXPECT_EQ(Text("ds_map_find_value", {handle, "status"}), "done");
        }
    }
    EXPECT_EQ(handles.size(), static_cast<size_t>(kWorkers * kMapsPerWorker));
}

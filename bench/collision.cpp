// Cost of collision queries through the spatial index against plain scans, and of the frame's
// collision pass against the raw searches and shape tests it is made of. One room of 4,096 x
// 4,096 pixels holds 10,000 instances with 16 x 16 boxes at random places: 9,000 oRock and
// 1,000 oMover, whose object has a (empty) collision event with oRock.
//
//   PlaceScan        baseline: a probe placed at a point, every instance tested against it
//                    (CInstance::CollideInstance), every match collected
//   PlaceIndex       the same answers through Instance_PlaceQuery (instance_place_list's work)
//   RectangleScan    baseline: every instance tested against a 32 x 32 rectangle
//   RectangleIndex   the same through Collision_RectangleQuery (collision_rectangle_list's)
//   RawSearches      baseline: every oMover moves one pixel, the index is brought up to date,
//                    and each mover's box is searched (RTree::Search) and every find tested
//                    (CInstance::CollideInstance)
//   CollisionPass    the same moves, then Collision_EventPass
// Each iteration is 1,000 queries or 10 frames. After the runs the program prints each time as
// a multiple of its baseline (goals: the index queries at most 0.05x their scans, the pass at
// most 2x its raw searches).
#include <benchmark/benchmark.h>

#include "Bench_RatioReporter.h"

#include <cstdio>
#include <random>
#include <vector>

#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_GC.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_EventLists.h"
#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Collision.h"
#include "Files/Run/Run_SpatialIndex.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/TimeLine/TimeLine_Event.h"
#include "Platform/CInstance.h"

namespace {

constexpr int32_t kRoomSize = 4096;
constexpr int32_t kRocks = 9000;
constexpr int32_t kMovers = 1000;
constexpr int32_t kQueries = 1000;
constexpr int32_t kFrames = 10;
constexpr int32_t oRock = 0;
constexpr int32_t oMover = 1;
constexpr int32_t oProbe = 2;

RValue* BenchEmptyHandler(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    return result;
}

struct CollisionWorld {
    CollisionWorld() {
        GC_SetEnabled(false);
        entry = CompiledScriptEntry{"tsl_Object_oMover_Collision_oRock", BenchEmptyHandler, nullptr};
        Code_SetCompiledTable(&entry, 1);
        Object_InitTable();
        const int32_t sprite = Sprite_AddEmpty();
        CSprite* box = Sprite_Get(sprite);
        box->m_width = box->m_height = 16;
        box->m_frameCount = 1;
        box->m_bboxRight = box->m_bboxBottom = 15;
        for (int32_t index : {oRock, oMover, oProbe}) {
            auto* object = new CObjectTS(index, index == oRock ? "oRock" : index == oMover ? "oMover" : "oProbe");
            object->m_spriteIndex = sprite;
            Object_AddToTable(object);
        }
        auto* hit = new CEvent();
        hit->SetCodeIndex(0);
        hit->m_objectIndex = oMover;
        Object_FindByIndex(oMover)->AddOwnEvent(EVENT_COLLISION, oRock, hit);
        Object_SetLoadedCount(oProbe + 1);
        Object_BuildEventLists();
        room.m_width = room.m_height = kRoomSize;
        g_RunRoom = &room;
        std::mt19937 random(2024);
        std::uniform_real_distribution<float> place(0.0f, static_cast<float>(kRoomSize - 16));
        for (int32_t i = 0; i < kRocks + kMovers; ++i) {
            CInstance* instance = Add(i < kRocks ? oRock : oMover, place(random), place(random));
            (i < kRocks ? rocks : movers).push_back(instance);
        }
        probe = Add(oProbe, 0, 0);
        for (int32_t i = 0; i < kQueries; ++i) points.push_back({place(random), place(random)});
        SpatialIndex_Flush();
        Collision_EventPass();
    }

    CInstance* Add(int32_t object, float x, float y) {
        auto* instance = new CInstance(100001 + static_cast<int32_t>(all.size()));
        instance->m_objectIndex = object;
        instance->m_object = Object_FindByIndex(object);
        instance->m_object->AddInstance(instance);
        instance->SetSpriteIndex(instance->m_object->m_spriteIndex);
        Instance_AddToTable(instance);
        InstanceList_InsertSorted(&room.m_active, instance);
        instance->SetPosition(x, y);
        instance->ComputeBoundingBox(true);
        all.push_back(instance);
        return instance;
    }

    // Every mover one pixel right on even frames and back on odd ones.
    void MoveMovers(int32_t frame) {
        const float step = frame % 2 == 0 ? 1.0f : -1.0f;
        for (CInstance* mover : movers) mover->SetPosition(mover->m_x + step, mover->m_y);
    }

    struct Point {
        float x, y;
    };
    CompiledScriptEntry entry{};
    CRoom room;
    std::vector<CInstance*> all;
    std::vector<CInstance*> rocks;
    std::vector<CInstance*> movers;
    std::vector<Point> points;
    CInstance* probe = nullptr;
};

CollisionWorld& TheCollisionWorld() {
    static CollisionWorld* world = new CollisionWorld();
    return *world;
}

void PlaceScan(benchmark::State& state) {
    CollisionWorld& world = TheCollisionWorld();
    CollisionList found;
    for (auto _ : state) {
        for (const auto& point : world.points) {
            found.clear();
            world.probe->SetPosition(point.x, point.y);
            world.probe->ComputeBoundingBox(false);
            for (CInstance* instance : world.all) {
                if (instance->CollideInstance(world.probe, true, false)) found.push_back(instance);
            }
            benchmark::DoNotOptimize(found.data());
        }
        benchmark::ClobberMemory();
    }
}

void PlaceIndex(benchmark::State& state) {
    CollisionWorld& world = TheCollisionWorld();
    CollisionList found;
    for (auto _ : state) {
        for (const auto& point : world.points) {
            found.clear();
            Instance_PlaceQuery(world.probe, point.x, point.y, -3, &found);
            benchmark::DoNotOptimize(found.data());
        }
        benchmark::ClobberMemory();
    }
}

void RectangleScan(benchmark::State& state) {
    CollisionWorld& world = TheCollisionWorld();
    CollisionList found;
    for (auto _ : state) {
        for (const auto& point : world.points) {
            found.clear();
            for (CInstance* instance : world.all) {
                if (instance->CollideRectangle(point.x, point.y, point.x + 32, point.y + 32, true)) {
                    found.push_back(instance);
                }
            }
            benchmark::DoNotOptimize(found.data());
        }
        benchmark::ClobberMemory();
    }
}

void RectangleIndex(benchmark::State& state) {
    CollisionWorld& world = TheCollisionWorld();
    CollisionList found;
    for (auto _ : state) {
        for (const auto& point : world.points) {
            found.clear();
            Collision_RectangleQuery(nullptr, point.x, point.y, point.x + 32, point.y + 32, -3, true,
                                     false, &found);
            benchmark::DoNotOptimize(found.data());
        }
        benchmark::ClobberMemory();
    }
}

struct RawSearch {
    CInstance* from;
    int32_t hits;
};

bool BenchTestFound(CInstance* found, void* context) {
    auto* search = static_cast<RawSearch*>(context);
    if (found != search->from && search->from->CollideInstance(found, true, false)) ++search->hits;
    return true;
}

void RawSearches(benchmark::State& state) {
    CollisionWorld& world = TheCollisionWorld();
    int32_t frame = 0;
    for (auto _ : state) {
        for (int32_t i = 0; i < kFrames; ++i, ++frame) {
            world.MoveMovers(frame);
            SpatialIndex_Flush();
            RawSearch search = {nullptr, 0};
            for (CInstance* mover : world.movers) {
                search.from = mover;
                SpatialIndex_Tree()->Search({mover->m_bboxLeft, mover->m_bboxTop, mover->m_bboxRight,
                                             mover->m_bboxBottom},
                                            BenchTestFound, &search);
            }
            benchmark::DoNotOptimize(search.hits);
        }
        benchmark::ClobberMemory();
    }
}

void CollisionPass(benchmark::State& state) {
    CollisionWorld& world = TheCollisionWorld();
    int32_t frame = 0;
    for (auto _ : state) {
        for (int32_t i = 0; i < kFrames; ++i, ++frame) {
            world.MoveMovers(frame);
            Collision_EventPass();
        }
        benchmark::DoNotOptimize(Collision_LastCollisionCount());
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(PlaceScan)->Unit(benchmark::kMillisecond);
BENCHMARK(PlaceIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(RectangleScan)->Unit(benchmark::kMillisecond);
BENCHMARK(RectangleIndex)->Unit(benchmark::kMillisecond);
BENCHMARK(RawSearches)->Unit(benchmark::kMillisecond);
BENCHMARK(CollisionPass)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    BenchRatio_Initialize(&argc, argv, 5);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nCollisions found per pass: %d\n", Collision_LastCollisionCount());
    std::printf("\nEach as a multiple of its baseline (goals: index queries at most 0.05x, the pass at most 2x):\n");
    BenchRatioReporter::PrintColumnHeads();
    reporter.PrintRatio("PlaceIndex", "PlaceScan", "PlaceIndex / PlaceScan");
    reporter.PrintRatio("RectangleIndex", "RectangleScan", "RectangleIndex / RectangleScan");
    reporter.PrintRatio("CollisionPass", "RawSearches", "CollisionPass / RawSearches");
    benchmark::Shutdown();
    return 0;
}

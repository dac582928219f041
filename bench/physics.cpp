// Cost of the physics world's frame against the physics library's own step. Both scenes hold a
// static floor and 1,000 dynamic 8 x 8 pixel boxes dropped in a grid of 40 x 25 and left to
// settle for 600 frames before the timing starts; each iteration is 600 more frames.
//
//   LibraryStep   baseline: b2World::Step (1/60 s, 10 and 10 iterations) with the library's
//                 own collision filter and force clearing
//   WorldStep     CPhysicsWorld::Step of a room at 60 frames per second with an update speed
//                 of 60: the same library step through the engine's 32-bit category filter,
//                 the previous positions, the bodies written back to their instances and the
//                 collision events of the boxes' contacts (an empty handler)
// After the runs the program prints WorldStep as a multiple of LibraryStep (goal: at most 1.3x).
#include <benchmark/benchmark.h>

#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_polygon_shape.h>
#include <box2d/b2_world.h>

#include <cstdio>
#include <memory>
#include <vector>

#include "Bench_RatioReporter.h"
#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_GC.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_EventLists.h"
#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Physics/Physics_Fixture.h"
#include "Files/Physics/Physics_World.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_SpatialIndex.h"
#include "Files/TimeLine/TimeLine_Event.h"
#include "Platform/CInstance.h"

namespace {

constexpr float kBenchScale = 0.1f;  // metres per pixel
constexpr int32_t kColumns = 40;
constexpr int32_t kRows = 25;
constexpr float kBoxHalf = 4.0f;  // pixels
constexpr float kSpacing = 10.0f;
constexpr float kFloorY = 400.0f;
constexpr int32_t kSettleFrames = 3000;
constexpr int32_t kFrames = 600;
constexpr int32_t oBenchBox = 0;
constexpr int32_t oBenchFloor = 1;

// The centre of box i in pixels.
b2Vec2 BoxPlace(int32_t i) {
    return b2Vec2(20.0f + kSpacing * static_cast<float>(i % kColumns),
                  kFloorY - 20.0f - kSpacing * static_cast<float>(i / kColumns));
}

struct LibraryScene {
    LibraryScene() : world(b2Vec2(0.0f, 10.0f)) {
        b2BodyDef floorDefinition;
        floorDefinition.position.Set(250.0f * kBenchScale, (kFloorY + 10.0f) * kBenchScale);
        b2PolygonShape floorShape;
        floorShape.SetAsBox(300.0f * kBenchScale, 10.0f * kBenchScale);
        world.CreateBody(&floorDefinition)->CreateFixture(&floorShape, 0.0f);
        b2PolygonShape boxShape;
        boxShape.SetAsBox(kBoxHalf * kBenchScale, kBoxHalf * kBenchScale);
        for (int32_t i = 0; i < kColumns * kRows; ++i) {
            b2BodyDef definition;
            definition.type = b2_dynamicBody;
            definition.position = kBenchScale * BoxPlace(i);
            world.CreateBody(&definition)->CreateFixture(&boxShape, 1.0f);
        }
        for (int32_t frame = 0; frame < kSettleFrames; ++frame) Step();
    }
    void Step() { world.Step(1.0f / 60.0f, 10, 10); }
    b2World world;
};

RValue* BenchPhysicsHandler(CInstance*, CInstance*, RValue* result, int32_t, RValue**) {
    return result;
}

struct EngineScene {
    EngineScene() {
        GC_SetEnabled(false);
        entry = CompiledScriptEntry{"tsl_Object_oBenchBox_Collision", BenchPhysicsHandler, nullptr};
        Code_SetCompiledTable(&entry, 1);
        Object_InitTable();
        for (int32_t index : {oBenchBox, oBenchFloor}) {
            auto* object = new CObjectTS(index, index == oBenchBox ? "oBenchBox" : "oBenchFloor");
            object->m_usesPhysics = true;
            Object_AddToTable(object);
        }
        for (int32_t partner : {oBenchBox, oBenchFloor}) {
            auto* hit = new CEvent();
            hit->SetCodeIndex(0);
            hit->m_objectIndex = oBenchBox;
            Object_FindByIndex(oBenchBox)->AddOwnEvent(EVENT_COLLISION, partner, hit);
        }
        Object_SetLoadedCount(oBenchFloor + 1);
        Object_BuildEventLists();
        room.m_width = room.m_height = 1024;
        room.m_physicsWorld = new CPhysicsWorld(kBenchScale, 60);
        g_RunRoom = &room;
        Add(oBenchFloor, b2Vec2(250.0f, kFloorY + 10.0f), 300.0f, 10.0f, 0.0f);
        for (int32_t i = 0; i < kColumns * kRows; ++i) Add(oBenchBox, BoxPlace(i), kBoxHalf, kBoxHalf, 1.0f);
        for (int32_t frame = 0; frame < kSettleFrames; ++frame) Step();
    }
    void Add(int32_t object, b2Vec2 at, float halfWidth, float halfHeight, float density) {
        auto* instance = new CInstance(100001 + static_cast<int32_t>(instances.size()));
        instance->m_objectIndex = object;
        instance->m_object = Object_FindByIndex(object);
        instance->m_object->AddInstance(instance);
        Instance_AddToTable(instance);
        InstanceList_InsertSorted(&room.m_active, instance);
        instance->m_x = at.x;
        instance->m_y = at.y;
        CPhysicsFixture* fixture = PhysicsFixture_Create();
        fixture->SetBoxShape(halfWidth * kBenchScale, halfHeight * kBenchScale);
        fixture->m_definition.density = density;
        room.m_physicsWorld->BindFixture(fixture, instance, 0.0f, 0.0f, false);
        PhysicsFixture_Delete(fixture->m_id);
        instances.push_back(instance);
    }
    void Step() {
        room.m_physicsWorld->Step(60, false);
        SpatialIndex_Flush();
    }
    CompiledScriptEntry entry{};
    CRoom room;
    std::vector<CInstance*> instances;
};

void LibraryStep(benchmark::State& state) {
    static LibraryScene* scene = new LibraryScene();
    for (auto _ : state) {
        for (int32_t frame = 0; frame < kFrames; ++frame) scene->Step();
        benchmark::DoNotOptimize(scene->world.GetBodyList()->GetPosition());
        benchmark::ClobberMemory();
    }
}

void WorldStep(benchmark::State& state) {
    static EngineScene* scene = new EngineScene();
    for (auto _ : state) {
        for (int32_t frame = 0; frame < kFrames; ++frame) scene->Step();
        benchmark::DoNotOptimize(scene->instances.back()->m_y);
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(LibraryStep)->Unit(benchmark::kMillisecond);
BENCHMARK(WorldStep)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    BenchRatio_Initialize(&argc, argv, 5);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    std::printf("\nWorldStep as a multiple of LibraryStep (goal: at most 1.3x):\n");
    BenchRatioReporter::PrintColumnHeads();
    reporter.PrintRatio("WorldStep", "LibraryStep", "WorldStep / LibraryStep");
    benchmark::Shutdown();
    return 0;
}

// Cost of the frame's mouse events on a full room against the shape tests they are made of.
// One room of 4,096 x 4,096 pixels holds 10,000 instances with 16 x 16 boxes at random places;
// their object has (empty) "no button", mouse-enter and mouse-leave events. The mouse moves
// across the room, 8 pixels a frame.
//
//   PointTests   baseline: per frame, every instance's shape tested against the mouse's room
//                position (CInstance::CollidePoint) twice, as the pass tests it (once for the
//                "no button" event, once for enter and leave), every hit counted
//   MouseEvents  the same frames through IO_MouseEvents
// Each iteration is 10 frames. After the runs the program prints each time as a multiple of
// the baseline (goal: the mouse pass at most 1.5x its point tests).
#include <benchmark/benchmark.h>

#include "Bench_RatioReporter.h"

#include <cstring>
#include <random>
#include <vector>

#include "Files/Code/Code_Entry.h"
#include "Files/Code/Code_GC.h"
#include "Files/IO/IO_Events.h"
#include "Files/IO/IO_Input.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_EventLists.h"
#include "Files/Object/Object_Events.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Main.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Files/TimeLine/TimeLine_Event.h"
#include "Platform/CInstance.h"

namespace {

constexpr int32_t kInputBenchRoomSize = 4096;
constexpr int32_t kInputBenchInstances = 10000;
constexpr int32_t kInputBenchFrames = 10;
constexpr int32_t kInputBenchStep = 8;
constexpr int kInputBenchRepetitions = 10;

RValue* InputBenchEmptyHandler(CInstance*, CInstance*, RValue* result, int32_t, RValue**) { return result; }

struct InputEventsWorld {
    InputEventsWorld() {
        GC_SetEnabled(false);
        entry = CompiledScriptEntry{"tsl_Object_oTarget_Mouse", InputBenchEmptyHandler, nullptr};
        Code_SetCompiledTable(&entry, 1);
        Object_InitTable();
        const int32_t sprite = Sprite_AddEmpty();
        CSprite* box = Sprite_Get(sprite);
        box->m_width = box->m_height = 16;
        box->m_frameCount = 1;
        box->m_bboxRight = box->m_bboxBottom = 15;
        auto* object = new CObjectTS(0, "oTarget");
        object->m_spriteIndex = sprite;
        Object_AddToTable(object);
        for (int32_t number : {EV_MOUSE_NO_BUTTON, EV_MOUSE_ENTER, EV_MOUSE_LEAVE}) {
            auto* event = new CEvent();
            event->SetCodeIndex(0);
            event->m_objectIndex = 0;
            object->AddOwnEvent(EVENT_MOUSE, number, event);
        }
        Object_SetLoadedCount(1);
        Object_BuildEventLists();
        room.m_width = room.m_height = kInputBenchRoomSize;
        g_RunRoom = &room;
        std::mt19937 random(2024);
        std::uniform_real_distribution<float> place(0.0f, static_cast<float>(kInputBenchRoomSize - 16));
        for (int32_t i = 0; i < kInputBenchInstances; ++i) {
            auto* instance = new CInstance(100001 + i);
            instance->m_objectIndex = 0;
            instance->m_object = object;
            object->AddInstance(instance);
            instance->SetSpriteIndex(sprite);
            Instance_AddToTable(instance);
            InstanceList_InsertSorted(&room.m_active, instance);
            instance->SetPosition(place(random), place(random));
            instance->ComputeBoundingBox(true);
            all.push_back(instance);
        }
        std::memset(&IO_FrameStateForWrite(), 0, sizeof(IOInputState));
    }

    // The mouse of frame n: along a diagonal of the room, wrapping round.
    static int32_t MouseAt(int64_t frame) {
        return static_cast<int32_t>((frame * kInputBenchStep) % kInputBenchRoomSize);
    }
    void PlaceMouse(int64_t frame) {
        IOInputState& input = IO_FrameStateForWrite();
        input.mouseX[0] = MouseAt(frame);
        input.mouseY[0] = MouseAt(frame * 3);
    }

    CompiledScriptEntry entry{};
    CRoom room;
    std::vector<CInstance*> all;
};

InputEventsWorld& TheInputEventsWorld() {
    static InputEventsWorld* world = new InputEventsWorld();
    return *world;
}

void PointTests(benchmark::State& state) {
    InputEventsWorld& world = TheInputEventsWorld();
    int64_t frame = 0;
    int64_t hits = 0;
    for (auto _ : state) {
        for (int32_t i = 0; i < kInputBenchFrames; ++i, ++frame) {
            world.PlaceMouse(frame);
            const float x = static_cast<float>(InputEventsWorld::MouseAt(frame));
            const float y = static_cast<float>(InputEventsWorld::MouseAt(frame * 3));
            for (int pass = 0; pass < 2; ++pass) {
                for (CInstance* instance : world.all) hits += instance->CollidePoint(x, y, true) ? 1 : 0;
            }
            benchmark::DoNotOptimize(hits);
        }
    }
}

void MouseEvents(benchmark::State& state) {
    InputEventsWorld& world = TheInputEventsWorld();
    int64_t frame = 0;
    for (auto _ : state) {
        for (int32_t i = 0; i < kInputBenchFrames; ++i, ++frame) {
            world.PlaceMouse(frame);
            IO_MouseEvents();
        }
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(PointTests);
BENCHMARK(MouseEvents);

int main(int argc, char** argv) {
    BenchRatio_Initialize(&argc, argv, kInputBenchRepetitions);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("PointTests", "Time per 10 frames as a multiple of the point tests (goal for MouseEvents: 1.5x):");
    benchmark::Shutdown();
    return 0;
}

// Cost of the game's most called helpers through their script slots (fn::), next to the same
// checks made with direct engine calls in the same run:
//   instance_is_valid over the 72 cells of a board (half of them holding live units, the rest
//   empty cells, removed units and undefined), and array_contains over an array of 18 unit
//   types for a hit near the end and a miss (goal for both: within 3x of the engine calls);
//   sfmt with a cached format next to concat of the same pieces.
// The baselines do the same real work: every cell's answer, every comparison, and the sum of
// the answers stored where the optimiser cannot drop it.
#include <benchmark/benchmark.h>

#include "Bench_RatioReporter.h"

#include <vector>

#include "Files/Code/Code_Operators.h"
#include "Files/Function/Function_Init.h"
#include "Files/Function/Function_Instance.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Main.h"
#include "Files/Variable/Variable_Names.h"
#include "Files/Variable/Variable_Register.h"
#include "Platform/CInstance.h"
#include "game/09_startup/Startup.h"
#include "game/shared/Shared.h"
#include "tests/engine/Code_Variables/Facade_TestSupport.h"

namespace {

using tsl::Value;

constexpr int32_t kBoardCells = 72;

// The game's code loaded over the real builtins, a room with units, one board's cells and the
// versus enemy list.
struct GameCommonWorld {
    GameCommonWorld() {
        GC_SetEnabled(false);
        Variable_BuiltIn_Init();
        Variable_InitTables(0, 0);
        GC_SetGlobalObject(QKObjectBase_Alloc(0, KIND_UNSET, OBJECT_KIND_STRUCT, false));
        Function_FreeTable();
        InitTSLFunctions();
        Object_CreateTable();
        auto* unitObject = new CObjectTS(game::oUnit, "oUnit");
        Object_AddToTable(unitObject);
        g_RunRoom = &room;
        FacadeTest_LoadCode();
        frame = new tsl::Frame("bench", nullptr, nullptr);
        fn::sfmt_global_init();
        for (int32_t cell = 0; cell < kBoardCells; ++cell) {
            const int32_t id = 100001 + cell;
            if (cell % 2 == 0) {
                auto* unit = new CInstance(id);
                GC_AddRootObject(unit);
                unit->m_objectIndex = game::oUnit;
                unit->m_object = unitObject;
                unitObject->AddInstance(unit);
                Instance_AddToTable(unit);
                InstanceList_InsertSorted(&room.m_active, unit);
                cells.emplace_back(id);
            } else if (cell % 6 == 1) {
                cells.emplace_back(id);  // a unit that has gone
            } else if (cell % 6 == 3) {
                cells.emplace_back();  // undefined
            } else {
                cells.emplace_back(0);  // an empty cell
            }
        }
        versus = tsl::MakeArray({93, 97, 99, 102, 106, 105, 103, 104, 109, 100, 117, 124, 115, 98, 127, 114, 122, 116});
    }

    CRoom room;
    tsl::Frame* frame = nullptr;
    std::vector<Value> cells;
    Value versus;
};

GameCommonWorld& TheWorld() {
    static GameCommonWorld* world = new GameCommonWorld();
    return *world;
}

void InstanceIsValidScript(benchmark::State& state) {
    GameCommonWorld& world = TheWorld();
    double valid = 0;
    for (auto _ : state) {
        for (const Value& cell : world.cells) valid += fn::instance_is_valid(cell).Real();
        benchmark::DoNotOptimize(valid);
    }
}

void InstanceIsValidEngine(benchmark::State& state) {
    GameCommonWorld& world = TheWorld();
    const Value zero = 0;
    double valid = 0;
    for (auto _ : state) {
        for (const Value& cell : world.cells) {
            const bool live = RValue_OpGreater(cell.Raw(), zero.Raw(), g_MathEpsilon) &&
                              Instance_ExistsDirect(nullptr, nullptr, RValue_ToInt32(cell.Raw()));
            valid += live ? 1 : 0;
        }
        benchmark::DoNotOptimize(valid);
    }
}

// A hit near the end of the versus list and a miss, each iteration, with the given membership
// test.
template <typename Contains>
void ArrayContainsRun(benchmark::State& state, Contains contains) {
    GameCommonWorld& world = TheWorld();
    const Value hit = 122;
    const Value miss = 1;
    double found = 0;
    for (auto _ : state) {
        found += contains(world.versus, hit);
        found += contains(world.versus, miss);
        benchmark::DoNotOptimize(found);
    }
}

void ArrayContainsScript(benchmark::State& state) {
    ArrayContainsRun(state, [](const Value& array, const Value& value) { return fn::array_contains(array, value).Real(); });
}

// The script's scan with the runtime's comparison, element by element.
void ArrayContainsEngine(benchmark::State& state) {
    ArrayContainsRun(state, [](const Value& array, const Value& value) {
        const RefDynamicArrayOfRValue* items = array.Raw()->array;
        for (int32_t i = 0; i < items->length; ++i) {
            if (RValue_OpEqual(&items->items[i], value.Raw(), g_MathEpsilon)) return 1.0;
        }
        return 0.0;
    });
}

void SfmtCachedFormat(benchmark::State& state) {
    TheWorld();
    for (auto _ : state) {
        Value text = fn::sfmt("Leaderboards: rank % of % for %", 12, 340, "player");
        benchmark::DoNotOptimize(text.Raw());
    }
}

void ConcatPieces(benchmark::State& state) {
    TheWorld();
    for (auto _ : state) {
        Value text = fn::concat("Leaderboards: rank ", 12, " of ", 340, " for ", "player");
        benchmark::DoNotOptimize(text.Raw());
    }
}

}  // namespace

BENCHMARK(InstanceIsValidScript);
BENCHMARK(InstanceIsValidEngine);
BENCHMARK(ArrayContainsScript);
BENCHMARK(ArrayContainsEngine);
BENCHMARK(SfmtCachedFormat);
BENCHMARK(ConcatPieces);

int main(int argc, char** argv) {
    BenchRatio_Initialize(&argc, argv, 10);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("InstanceIsValidEngine", "instance_is_valid over 72 cells, x engine calls", "InstanceIsValid");
    reporter.PrintRatios("ArrayContainsEngine", "array_contains over 18 entries, x engine calls", "ArrayContains");
    reporter.PrintRatios("ConcatPieces", "sfmt with a cached format, x concat", "Sfmt");
    benchmark::Shutdown();
    return 0;
}

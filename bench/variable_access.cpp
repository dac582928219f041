// Cost of game code's variable access by id next to a plain C++ struct field, and of a `with`
// loop over 10,000 instances next to a loop over a std::vector. After the runs the program
// prints each time as a multiple of its baseline (goals: self's variable within 5x of a field
// of a struct in hand, another instance's variable by id within 15x of a field of a struct
// found by index in a pointer table).
//
// The baselines do the work the facade does: their structs escape (the optimiser cannot keep
// the field in a register), and every iteration reads the field from memory and stores the sum
// back, with the same ClobberMemory barrier the facade's loops have.
#include <benchmark/benchmark.h>

#include "Bench_RatioReporter.h"

#include <vector>

#include "Files/Code/Code_Facade.h"
#include "Files/Code/Code_GC.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Main.h"
#include "Files/Variable/Variable_Names.h"
#include "Platform/CInstance.h"

TSL_VAR(hp);

namespace {

constexpr int32_t kInstances = 10000;
constexpr int32_t kObjectIndex = 1;

struct PlainUnit {
    double hp = 0;
    double other[3] = {};
};

// One object with kInstances instances in a room, and a unit whose hp the access runs on.
struct World {
    World() {
        v::hp.link->id = Variable_FindOrAddInstanceName("hp");
        GC_SetEnabled(false);
        Object_CreateTable();
        object = new CObjectTS(kObjectIndex, "oUnit");
        Object_AddToTable(object);
        g_RunRoom = &room;
        for (int32_t i = 0; i < kInstances; ++i) {
            auto* instance = new CInstance(100001 + i);
            GC_AddRootObject(instance);
            instance->m_objectIndex = kObjectIndex;
            instance->m_object = object;
            object->AddInstance(instance);
            Instance_AddToTable(instance);
            InstanceList_InsertSorted(&room.m_active, instance);
            instances.push_back(instance);
            RValue* hp = instance->GetVarRefForWrite(v::hp.Id());
            hp->kind = KIND_NUMBER;
            hp->real = 0;
        }
        unit = instances.front();
        // Typical instances carry a dozen variables.
        for (int32_t i = 0; i < 12; ++i) {
            const std::string name = "field" + std::to_string(i);
            unit->GetOrCreateVar(Variable_FindOrAddInstanceName(name.c_str()))->kind = KIND_NUMBER;
        }
    }

    CRoom room;
    CObjectTS* object = nullptr;
    std::vector<CInstance*> instances;
    CInstance* unit = nullptr;
};

World& TheWorld() {
    static World* world = new World();
    return *world;
}

void StructFieldReadWrite(benchmark::State& state) {
    PlainUnit unit;
    PlainUnit* u = &unit;
    benchmark::DoNotOptimize(u);
    for (auto _ : state) {
        u->hp = u->hp + 1.0;
        benchmark::ClobberMemory();
    }
    if (unit.hp < 1.0) state.SkipWithError("the struct field was not written");
}

// The field of another unit named by an id: the id converted to an index, checked against a
// table of unit pointers, and the unit's field read and written.
void StructTableReadWrite(benchmark::State& state) {
    constexpr int32_t kFirstId = 100001;
    std::vector<PlainUnit> units(kInstances);
    std::vector<PlainUnit*> table;
    for (PlainUnit& unit : units) table.push_back(&unit);
    double id = kFirstId;
    for (auto _ : state) {
        benchmark::DoNotOptimize(id);  // the id is converted on every access, as the facade does
        const int64_t index = static_cast<int64_t>(id) - kFirstId;
        if (index >= 0 && index < static_cast<int64_t>(table.size())) {
            PlainUnit* u = table[static_cast<size_t>(index)];
            u->hp = u->hp + 1.0;
        }
        benchmark::ClobberMemory();
    }
    if (units.front().hp < 1.0) state.SkipWithError("the struct field was not written");
}

void SelfVariableReadWrite(benchmark::State& state) {
    World& world = TheWorld();
    tsl::Frame frame("bench", world.unit, world.unit);
    tsl::Self& self = frame.self;
    self[v::hp] = 0;
    for (auto _ : state) {
        self[v::hp] = self[v::hp] + 1;
        benchmark::ClobberMemory();
    }
}

void SelfVariableCompound(benchmark::State& state) {
    World& world = TheWorld();
    tsl::Frame frame("bench", world.unit, world.unit);
    tsl::Self& self = frame.self;
    self[v::hp] = 0;
    for (auto _ : state) {
        self[v::hp] += 1;
        benchmark::ClobberMemory();
    }
}

void InstanceIdReadWrite(benchmark::State& state) {
    World& world = TheWorld();
    tsl::Frame frame("bench", world.unit, world.unit);
    const tsl::Value id(static_cast<double>(world.unit->m_id));
    for (auto _ : state) {
        id[v::hp] = id[v::hp] + 1;
        benchmark::ClobberMemory();
    }
}

void VectorLoop(benchmark::State& state) {
    std::vector<PlainUnit> units(kInstances);
    for (auto _ : state) {
        for (PlainUnit& unit : units) unit.hp += 1.0;
        benchmark::ClobberMemory();
    }
}

void WithLoop(benchmark::State& state) {
    World& world = TheWorld();
    tsl::Frame frame("bench", world.unit, world.unit);
    tsl::Self& self = frame.self;
    tsl::Self& other = frame.other;
    for (auto _ : state) {
        TSL_WITH(kObjectIndex) { self[v::hp] += 1; }
        benchmark::ClobberMemory();
    }
}

}  // namespace

BENCHMARK(StructFieldReadWrite);
BENCHMARK(StructTableReadWrite);
BENCHMARK(SelfVariableReadWrite);
BENCHMARK(SelfVariableCompound);
BENCHMARK(InstanceIdReadWrite);
BENCHMARK(VectorLoop);
BENCHMARK(WithLoop);

int main(int argc, char** argv) {
    benchmark::Initialize(&argc, argv);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("StructFieldReadWrite", "Variable access, multiples of a field of a struct in hand (goal for self: within 5x):");
    reporter.PrintRatios("StructTableReadWrite",
                         "Variable access, multiples of a field of a struct found by id in a pointer table (goal for id[v::hp]: within 15x):");
    reporter.PrintRatios("VectorLoop", "with over 10,000 instances, multiples of a std::vector loop:");
    benchmark::Shutdown();
    return 0;
}

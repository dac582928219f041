// Cost of a whole-game save into a buffer and of its checked load, for a room of 10,000
// instances and a 256 x 256 tilemap, next to a plain loop that serialises (or deserialises) the
// same instances and copies the cells; and of tilemap_get / tilemap_set through the builtin
// table next to direct cell reads and writes. After the runs the program prints each as a
// multiple of its plain loop.
#include <benchmark/benchmark.h>

#include "Bench_RatioReporter.h"

#include <cstring>
#include <vector>

#include "Files/Buffer/Buffer_IBuffer.h"
#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_GC.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_LayerBuiltins.h"
#include "Files/Room/Room_LayerOps.h"
#include "Files/Room/Room_Main.h"
#include "Files/Room/Room_Table.h"
#include "Files/Run/Run_GameSave.h"
#include "Files/Run/Run_Room.h"
#include "Platform/CInstance.h"

namespace {

constexpr int32_t kSaveBenchInstances = 10'000;
constexpr int32_t kSaveBenchSide = 256;
constexpr int32_t kSaveBenchCells = kSaveBenchSide * kSaveBenchSide;
constexpr int kSaveBenchRepetitions = 5;
constexpr int32_t kSaveBenchAllGenerations = GC_GENERATION_COUNT - 1;

struct SaveBenchGame {
    CLayerTilemapElement* tilemap = nullptr;
    int32_t tilemapId = -1;
    int32_t saved = -1;  // a buffer holding the game's save
};

SaveBenchGame& SaveBench_Game() {
    static SaveBenchGame game;
    if (game.tilemap != nullptr) return game;
    g_GameData.header.version2 = true;
    Room_SetLastInstanceId(100000);
    auto* room = new CRoom();
    Room_RunningCopies().SetLength(1);
    Room_RunningCopies().Set(0, room);
    Run_SetCurrentRoomIndex(0);
    Room_SetCurrent(room);
    for (int32_t i = 0; i < kSaveBenchInstances; ++i) {
        room->CreateInstance(static_cast<float>(i % 640), static_cast<float>(i / 640), static_cast<float>(i % 7), -1);
    }
    CLayer* layer = Layer_Create(room, 0, "map");
    auto* tilemap = static_cast<CLayerTilemapElement*>(Layer_NewElement(LAYER_ELEMENT_TILEMAP));
    game.tilemapId = Layer_AddElement(room, layer, tilemap, true);
    Tilemap_Resize(tilemap, kSaveBenchSide, kSaveBenchSide);
    for (int32_t i = 0; i < kSaveBenchCells; ++i) tilemap->m_cells[i] = static_cast<uint32_t>(i & 0x7FFF);
    game.tilemap = tilemap;
    game.saved = Buffer_Create(1 << 20, BUFFER_GROW, 1);
    Game_SaveToBuffer(game.saved);
    Layer_RegisterBuiltins();
    return game;
}

// ---- Saving ----

void PlainSerialise(benchmark::State& state) {
    SaveBenchGame& game = SaveBench_Game();
    Buffer_Standard buffer(1 << 20, BUFFER_GROW, 1);
    std::vector<uint32_t> cells(kSaveBenchCells);
    for (auto _ : state) {
        buffer.Seek(BUFFER_SEEK_START, 0);
        for (CInstance* instance = g_RunRoom->m_active.first; instance != nullptr; instance = instance->m_next) {
            instance->Serialise(&buffer);
        }
        std::memcpy(cells.data(), game.tilemap->m_cells, cells.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(cells.data());
        benchmark::ClobberMemory();
    }
}

void SaveGameBuffer(benchmark::State& state) {
    SaveBench_Game();
    const int32_t handle = Buffer_Create(1 << 20, BUFFER_GROW, 1);
    for (auto _ : state) {
        Buffer_Get(handle)->Seek(BUFFER_SEEK_START, 0);
        Game_SaveToBuffer(handle);
        benchmark::ClobberMemory();
    }
    Buffer_Free(handle);
}

// ---- Loading ----

// Each pass makes a new set of instances from the bytes while the previous set still lives, as a
// load does before it swaps the game. The previous set is deleted outside the timing, as the
// load leaves the replaced instances to the collector.
void PlainDeserialise(benchmark::State& state) {
    SaveBenchGame& game = SaveBench_Game();
    Buffer_Standard buffer(1 << 20, BUFFER_GROW, 1);
    for (CInstance* instance = g_RunRoom->m_active.first; instance != nullptr; instance = instance->m_next) {
        instance->Serialise(&buffer);
    }
    std::vector<uint32_t> cells(kSaveBenchCells);
    std::vector<CInstance*> previous;
    for (auto _ : state) {
        buffer.Seek(BUFFER_SEEK_START, 0);
        std::vector<CInstance*> made;
        made.reserve(kSaveBenchInstances);
        for (int32_t i = 0; i < kSaveBenchInstances; ++i) {
            auto* instance = new CInstance(0);
            instance->Deserialise(&buffer, false);
            made.push_back(instance);
        }
        std::memcpy(cells.data(), game.tilemap->m_cells, cells.size() * sizeof(uint32_t));
        benchmark::DoNotOptimize(cells.data());
        benchmark::ClobberMemory();
        state.PauseTiming();
        for (CInstance* instance : previous) delete instance;
        previous.swap(made);
        state.ResumeTiming();
    }
    for (CInstance* instance : previous) delete instance;
}

// The collection that follows in the frame step frees the replaced instances outside the timing,
// so that each load starts from a heap like a running game's and not from one that only grows.
void CheckedLoad(benchmark::State& state) {
    SaveBenchGame& game = SaveBench_Game();
    for (auto _ : state) {
        Game_QueueLoad(game.saved);
        if (!Game_RunQueuedLoad()) state.SkipWithError("the load was refused");
        benchmark::ClobberMemory();
        state.PauseTiming();
        GC_Collect(kSaveBenchAllGenerations);
        state.ResumeTiming();
    }
    // The loaded room holds a new tilemap element.
    CLayer* layer = Layer_GetByName(g_RunRoom, "map");
    game.tilemap = static_cast<CLayerTilemapElement*>(layer->m_elements.first);
    game.tilemapId = game.tilemap->m_id;
}

// ---- Cells ----

// Direct cell access: per cell, a bounds-checked read of the word through the element and a
// bounds-checked write of it back. The word passes through DoNotOptimize, so the write is a
// real store of a value the compiler cannot see, and the loop is neither folded nor vectorised.
uint32_t SaveBench_DirectGet(const CLayerTilemapElement* tilemap, int32_t column, int32_t row) {
    if (column < 0 || column >= tilemap->m_width || row < 0 || row >= tilemap->m_height) return 0;
    return tilemap->m_cells[row * tilemap->m_width + column];
}

void SaveBench_DirectSet(CLayerTilemapElement* tilemap, uint32_t word, int32_t column, int32_t row) {
    if (column < 0 || column >= tilemap->m_width || row < 0 || row >= tilemap->m_height) return;
    tilemap->m_cells[row * tilemap->m_width + column] = word;
}

void TilemapDirectCells(benchmark::State& state) {
    SaveBenchGame& game = SaveBench_Game();
    for (auto _ : state) {
        CLayerTilemapElement* tilemap = game.tilemap;
        uint64_t sum = 0;
        for (int32_t row = 0; row < kSaveBenchSide; ++row) {
            for (int32_t column = 0; column < kSaveBenchSide; ++column) {
                uint32_t word = SaveBench_DirectGet(tilemap, column, row);
                benchmark::DoNotOptimize(word);
                sum += word;
                SaveBench_DirectSet(tilemap, word, column, row);
            }
        }
        benchmark::DoNotOptimize(sum);
        benchmark::ClobberMemory();
    }
}

void TilemapBuiltinCells(benchmark::State& state) {
    SaveBenchGame& game = SaveBench_Game();
    const int32_t get = Function_FindBuiltin("tilemap_get");
    const int32_t set = Function_FindBuiltin("tilemap_set");
    for (auto _ : state) {
        RValue args[4] = {};
        for (RValue& arg : args) arg.kind = KIND_NUMBER;
        RValue* pointers[4] = {&args[0], &args[1], &args[2], &args[3]};
        args[0].real = game.tilemapId;
        double sum = 0;
        for (int32_t row = 0; row < kSaveBenchSide; ++row) {
            for (int32_t column = 0; column < kSaveBenchSide; ++column) {
                RValue result{};
                args[1].real = column;
                args[2].real = row;
                Builtin_Call(nullptr, nullptr, &result, 3, get, pointers);
                sum += result.real;
                // tilemap_set(tilemap, word, column, row)
                RValue* setPointers[4] = {&args[0], &result, &args[1], &args[2]};
                RValue written{};
                Builtin_Call(nullptr, nullptr, &written, 4, set, setPointers);
            }
        }
        benchmark::DoNotOptimize(sum);
    }
}

}  // namespace

BENCHMARK(PlainSerialise)->Unit(benchmark::kMillisecond);
BENCHMARK(SaveGameBuffer)->Unit(benchmark::kMillisecond);
BENCHMARK(PlainDeserialise)->Unit(benchmark::kMillisecond);
BENCHMARK(CheckedLoad)->Unit(benchmark::kMillisecond);
BENCHMARK(TilemapDirectCells)->Unit(benchmark::kMillisecond);
BENCHMARK(TilemapBuiltinCells)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    BenchRatio_Initialize(&argc, argv, kSaveBenchRepetitions);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("PlainSerialise", "game_save_buffer as a multiple of serialising the instances and copying the cells:", "SaveGameBuffer");
    reporter.PrintRatios("PlainDeserialise", "The checked load as a multiple of deserialising a new set of instances beside the previous one\n"
                          "and copying the cells:", "CheckedLoad");
    reporter.PrintRatios("TilemapDirectCells", "tilemap_get and tilemap_set through the builtin table as a multiple of direct cell access\n"
                          "(a bounds-checked read and write of each cell through the element):", "TilemapBuiltinCells");
    benchmark::Shutdown();
    return 0;
}

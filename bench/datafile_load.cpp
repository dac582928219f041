// Loading a large game-data file. Writes a ~200 MB file of 100,000 records spread over the
// chunks into a temporary folder and times, over several repetitions:
//   BM_ReadBytes     the baseline: reading the file's bytes into new memory, as any load must
//   BM_ChunkPasses   the loader's own work alone: both chunk passes over the bytes already in
//                    memory (read by the engine outside the timing)
//   BM_LoadGame      the whole load: the engine reading the file, then both chunk passes
// and prints each as a multiple of the read, then deletes the file.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "Bench_RatioReporter.h"

#include "Files/IO/IO_Chunks.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_Header.h"
#include "Files/IO/IO_RunnerLoad.h"
#include "tools/datafile/DataFile.h"
#include "tools/datafile/DataFile_Sample.h"

namespace {

constexpr int kCodeEntries = 20000;     // 8 KB of bytecode each: 160 MB
// Two references from each code entry, to variables whose other reference is close by (a
// chain's references must lie less than 2^27 bytes apart).
constexpr int kVariables = 20000;
constexpr int kFunctions = 5000;        // one call from each code entry
constexpr int kStrings = 20000;
constexpr int kTexturePages = 5000;     // 45 x 45 RAW images: 40 MB
constexpr int kTexturePageItems = 20000;
constexpr int kScripts = 10000;
constexpr uint32_t kBytecodeBytes = 8192;
constexpr int kLoadRepetitions = 10;

datafile::GameDataDescription LargeGame() {
    datafile::GameDataDescription game;
    game.header.gameName = "Large";
    for (int i = 0; i < kStrings; ++i) game.strings.push_back("string constant " + std::to_string(i));
    game.variableCounts = {kVariables, kVariables, 8};
    for (int i = 0; i < kVariables; ++i) game.variables.push_back({"variable_" + std::to_string(i), -1, i});
    for (int i = 0; i < kFunctions; ++i) game.functions.push_back("function_" + std::to_string(i));
    game.code.resize(kCodeEntries);
    for (int i = 0; i < kCodeEntries; ++i) {
        datafile::CodeEntryDesc& entry = game.code[i];
        entry.name = "tsl_Script_code_" + std::to_string(i);
        for (uint32_t at = 0; at < kBytecodeBytes; at += 8) {
            datafile::DataFile_AppendInstruction(entry.bytecode, 0x45020000u, at);
        }
        entry.variableRefs = {{static_cast<uint32_t>(i % kVariables), 0},
                              {static_cast<uint32_t>(std::min(i + 1, kVariables - 1)), 8}};
        entry.functionRefs = {{static_cast<uint32_t>(i % kFunctions), 16}};
    }
    for (int i = 0; i < kScripts; ++i) game.scripts.push_back({"script_" + std::to_string(i), i, false});
    for (int i = 0; i < kTexturePages; ++i) {
        game.texturePages.push_back({0, 0, datafile::DataFile_RawImage(45, 45, static_cast<uint32_t>(i))});
    }
    for (int i = 0; i < kTexturePageItems; ++i) {
        datafile::TexturePageItemDesc item;
        item.width = item.height = 45;
        item.page = static_cast<int16_t>(i % kTexturePages);
        game.texturePageItems.push_back(item);
    }
    return game;
}

// The large file, in a temporary folder that is deleted with it.
class LargeFile {
public:
    LargeFile() {
        std::string pattern = (std::filesystem::temp_directory_path() / "qk_bench_XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr) std::abort();
        m_folder = pattern;
        const auto bytes = datafile::DataFile_Build(LargeGame());
        m_size = bytes.size();
        std::ofstream out(Path(), std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    ~LargeFile() {
        std::error_code ignored;
        std::filesystem::remove_all(m_folder, ignored);
    }
    std::string Path() const { return m_folder + "/data.win"; }
    size_t Size() const { return m_size; }

private:
    std::string m_folder;
    size_t m_size = 0;
};

LargeFile* g_file = nullptr;

// Reading the bytes into new memory, as any load must.
void BM_ReadBytes(benchmark::State& state) {
    for (auto _ : state) {
        auto* buffer = static_cast<uint8_t*>(std::malloc(g_file->Size() + 1));
        const int descriptor = open(g_file->Path().c_str(), O_RDONLY | O_CLOEXEC);
        size_t done = 0;
        while (done < g_file->Size()) {
            const ssize_t got = read(descriptor, buffer + done, g_file->Size() - done);
            if (got <= 0) break;
            done += static_cast<size_t>(got);
        }
        close(descriptor);
        benchmark::DoNotOptimize(buffer);
        std::free(buffer);
        if (done != g_file->Size()) state.SkipWithError("short read");
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_file->Size()));
}

// The two chunk passes alone, over the image exactly as a load has it: the engine reads the file
// and frees the game data outside the timing. (The passes patch the image in place, so each
// needs a fresh one; a memcpy'd copy of the bytes does not stand in for it: the passes ran more
// than ten times faster over such a copy than over the image the read filled.)
void BM_ChunkPasses(benchmark::State& state) {
    RunnerLoadRequest request;
    request.gameFile = g_file->Path();
    for (auto _ : state) {
        state.PauseTiming();
        const bool read = RunnerLoadGame(request);
        state.ResumeTiming();
        const bool loaded = read && Header_ReadEarly(g_GameData.file.Base(), g_GameData.file.Size(), {}) &&
                            LoadGameData({});
        if (!loaded) state.SkipWithError(GameData_FailureText().c_str());
        state.PauseTiming();
        GameData_Free();
        state.ResumeTiming();
    }
}

void BM_LoadGame(benchmark::State& state) {
    RunnerLoadRequest request;
    request.gameFile = g_file->Path();
    for (auto _ : state) {
        const bool loaded = RunnerLoadGame(request) &&
                            Header_ReadEarly(g_GameData.file.Base(), g_GameData.file.Size(), {}) &&
                            LoadGameData({});
        if (!loaded) state.SkipWithError(GameData_FailureText().c_str());
        GameData_Free();
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * g_file->Size()));
}

}  // namespace

BENCHMARK(BM_ReadBytes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ChunkPasses)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    BenchRatio_Initialize(&argc, argv, kLoadRepetitions);
    if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    LargeFile file;
    g_file = &file;
    std::printf("game-data file: %.1f MB\n", static_cast<double>(file.Size()) / 1e6);
    BenchRatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    reporter.PrintRatios("BM_ReadBytes",
                         "Time as a multiple of reading the file's bytes (goal for the chunk passes: at most 1x):");
    g_file = nullptr;
    benchmark::Shutdown();
    return 0;
}

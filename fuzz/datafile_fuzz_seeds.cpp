// Writes the fuzzer's seed corpus into a folder: sample games of every header layout and both
// code formats, variants with extra chunks, debug files and an ini text.
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "tools/datafile/DataFile.h"
#include "tools/datafile/DataFile_Sample.h"

namespace {

bool Write(const std::string& folder, const std::string& name, const std::vector<uint8_t>& bytes) {
    std::ofstream out(folder + "/" + name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(out);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: datafile_fuzz_seeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    bool ok = true;
    for (int version : {6, 8, 10, 11, 12, 13, 14, 15, 17}) {
        datafile::GameDataDescription game = datafile::DataFile_SampleGame(static_cast<uint8_t>(version));
        if (version < datafile::kNewerCodeFormatVersion) game.options->newerLayout = false;
        ok &= Write(folder, "game_v" + std::to_string(version), datafile::DataFile_Build(game));
    }
    datafile::GameDataDescription extra = datafile::DataFile_SampleGame(17);
    extra.header.optionFlags = 0x8000 | 0x1;
    extra.options->flags |= 0x4;
    extra.options->constants.push_back({"@@DrawColour", "0xFF0000"});
    extra.extraChunks = {{"NINE", {1, 2, 3, 4}, "CODE"}, {"AGRP", {0, 0, 0, 0}, ""}, {"SPRT", {}, "GEN8"}};
    ok &= Write(folder, "game_extra_chunks", datafile::DataFile_Build(extra));

    datafile::DebugFileDescription debug;
    debug.blockOfCode = {0, 1, -1};
    debug.blocks = {{1, 2, 3, 4}, {}};
    debug.sources = {"a = 1;", std::nullopt};
    debug.instances = {"inst"};
    ok &= Write(folder, "debug_file", datafile::DataFile_BuildDebug(debug));
    const std::string ini = "[Windows]\nSleepMargin=3\n[DEFAULT]\nDebug=\"1\" ; on\n";
    ok &= Write(folder, "options_ini", std::vector<uint8_t>(ini.begin(), ini.end()));
    if (!ok) std::fprintf(stderr, "datafile_fuzz_seeds: cannot write into %s\n", folder.c_str());
    return ok ? 0 : 1;
}

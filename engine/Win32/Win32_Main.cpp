// Process entry of `runner`. For now it prints the engine banner and looks for the
// game-data file; the start-up sequence proper grows here as the engine's areas arrive.
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <string>

namespace {

constexpr int kVersionMajor = 0;
constexpr int kVersionMinor = 1;
constexpr int kVersionBuild = 0;
constexpr int kVersionRelease = 0;

void PrintBanner() {
    const char* stars = "***************************************";
    std::printf("%s\n", stars);
    std::printf("Tessel Runner v%d.%d.%d.%d\n", kVersionMajor, kVersionMinor, kVersionBuild,
                kVersionRelease);
    std::printf("%s\n", stars);
}

std::filesystem::path ExecutableFolder(const char* argv0) {
    std::error_code error;
    auto self = std::filesystem::read_symlink("/proc/self/exe", error);
    if (error) self = std::filesystem::absolute(argv0, error);
    return self.parent_path();
}

}  // namespace

int main(int argc, char** argv) {
    PrintBanner();
    std::filesystem::path gameFile = ExecutableFolder(argv[0]) / "data.win";
    for (int i = 1; i + 1 < argc; ++i) {
        if (std::strcmp(argv[i], "-game") == 0) gameFile = argv[i + 1];
    }
    if (!std::filesystem::exists(gameFile)) {
        std::fprintf(stderr, "No game data: \"%s\" does not exist.\n", gameFile.string().c_str());
        return 1;
    }
    std::fprintf(stderr, "Game data found at \"%s\", but this build cannot run games yet.\n",
                 gameFile.string().c_str());
    return 1;
}

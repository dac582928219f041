// qkdatafile: writes a sample game-data file or lists the chunks of one.
//
//   qkdatafile sample OUT [VERSION]   writes the sample game (bytecode version, default 17)
//   qkdatafile chunks FILE            lists every chunk: tag, data offset, size
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "tools/datafile/DataFile.h"
#include "tools/datafile/DataFile_Sample.h"

namespace {

int Usage() {
    std::fprintf(stderr, "usage: qkdatafile sample OUT [VERSION]\n       qkdatafile chunks FILE\n");
    return 2;
}

int WriteSample(const char* path, int version) {
    if (version < 0 || version > 255) return Usage();
    try {
        const auto bytes = datafile::DataFile_Build(datafile::DataFile_SampleGame(static_cast<uint8_t>(version)));
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        if (!out) {
            std::fprintf(stderr, "qkdatafile: cannot write %s\n", path);
            return 1;
        }
    } catch (const datafile::WriteError& error) {
        std::fprintf(stderr, "qkdatafile: %s\n", error.what());
        return 1;
    }
    return 0;
}

int ListChunks(const char* path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        std::fprintf(stderr, "qkdatafile: cannot read %s\n", path);
        return 1;
    }
    const std::vector<uint8_t> file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (file.size() < 8 || std::memcmp(file.data(), "FORM", 4) != 0) {
        std::fprintf(stderr, "qkdatafile: %s is not a game-data file\n", path);
        return 1;
    }
    uint64_t position = 8;
    while (position + 8 <= file.size()) {
        const uint32_t size = datafile::DataFile_ReadU32(file, static_cast<uint32_t>(position + 4));
        std::printf("%.4s %10llu %10u\n", reinterpret_cast<const char*>(file.data() + position),
                    static_cast<unsigned long long>(position + 8), size);
        position += 8 + uint64_t{size};
    }
    if (position != file.size()) {
        std::fprintf(stderr, "qkdatafile: the last chunk runs past the end of the file\n");
        return 1;
    }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc >= 3 && std::strcmp(argv[1], "sample") == 0 && argc <= 4) {
        return WriteSample(argv[2], argc == 4 ? std::atoi(argv[3]) : 17);
    }
    if (argc == 3 && std::strcmp(argv[1], "chunks") == 0) return ListChunks(argv[2]);
    return Usage();
}

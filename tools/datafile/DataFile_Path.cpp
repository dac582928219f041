// The PATH chunk.
#include "tools/datafile/DataFile_Path.h"

#include <bit>

namespace datafile::detail {

ChunkData BuildPaths(const std::vector<PathDesc>& paths, StringPool& pool) {
    ChunkData chunk("PATH");
    chunk.U32(static_cast<uint32_t>(paths.size()));
    const uint32_t table = chunk.Size();
    for (size_t i = 0; i < paths.size(); ++i) chunk.U32(0);
    for (size_t i = 0; i < paths.size(); ++i) {
        const PathDesc& path = paths[i];
        if (path.empty) continue;
        chunk.AddressAt(table + static_cast<uint32_t>(i) * 4, "PATH", chunk.Size());
        chunk.OptionalText(pool, path.name);
        chunk.U32(path.kind);
        chunk.U32(path.closed);
        chunk.U32(path.precision);
        chunk.U32(static_cast<uint32_t>(path.points.size()));
        for (const PathPointDesc& point : path.points) {
            chunk.U32(std::bit_cast<uint32_t>(point.x));
            chunk.U32(std::bit_cast<uint32_t>(point.y));
            chunk.U32(std::bit_cast<uint32_t>(point.speed));
        }
    }
    return chunk;
}

}  // namespace datafile::detail

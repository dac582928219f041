// Description and builder of the PATH chunk.
//
// PATH: u32 count, count offsets of path records (0 = empty slot). Path record: u32 name
// (text offset), u32 kind (1 smooth, else straight), u32 closed, u32 precision, u32 point count,
// then {f32 x, f32 y, f32 speed} per point. Values are written as given, so tests can describe
// damaged paths too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/datafile/DataFile_Builder.h"

namespace datafile {

struct PathPointDesc {
    float x = 0.0f;
    float y = 0.0f;
    float speed = 100.0f;
};

struct PathDesc {
    bool empty = false;  // an empty slot (offset 0)
    std::optional<std::string> name;
    uint32_t kind = 0;
    uint32_t closed = 0;
    uint32_t precision = 4;
    std::vector<PathPointDesc> points;
};

namespace detail {
ChunkData BuildPaths(const std::vector<PathDesc>& paths, StringPool& pool);
}  // namespace detail

}  // namespace datafile

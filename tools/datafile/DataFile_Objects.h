// Builders of the OBJT and TMLN chunks.
#pragma once

#include <cstdint>
#include <vector>

#include "tools/datafile/DataFile_Builder.h"
#include "tools/datafile/DataFile_ObjectDesc.h"

namespace datafile::detail {

ChunkData BuildObjects(const std::vector<ObjectDesc>& objects, uint32_t bytecodeVersion,
                       StringPool& pool);
ChunkData BuildTimeLines(const std::vector<TimeLineDesc>& timeLines, StringPool& pool);

}  // namespace datafile::detail

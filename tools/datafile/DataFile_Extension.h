// Description and builder of the EXTN chunk.
//
// EXTN: u32 package count, offsets of package records (0 = empty slot). Package record: name,
// second text, third text (text offsets), u32 file count, offsets of file records (0 = skipped).
// File record: file name, finalisation function, initialisation function (text offsets), u32
// kind, u32 function count, offsets of function records. Function record: name (text), u32 id,
// u32 kind, u32 return type, external name (text), u32 argument count, the argument types.
// Values are written as given, so tests can describe damaged chunks too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "tools/datafile/DataFile_Builder.h"

namespace datafile {

struct ExtensionFunctionDesc {
    std::string name;
    int32_t id = 0;
    int32_t kind = 1;
    int32_t returnType = 2;  // 1 text, 2 number
    std::string externalName;
    std::vector<int32_t> argumentTypes;
    std::optional<uint32_t> argumentCount;  // unset: the number of types
};

struct ExtensionFileDesc {
    bool empty = false;  // a skipped slot (offset 0)
    std::string fileName;
    std::optional<std::string> finalFunction;
    std::optional<std::string> initFunction;
    int32_t kind = 1;
    std::vector<ExtensionFunctionDesc> functions;
};

struct ExtensionPackageDesc {
    bool empty = false;  // an empty slot (offset 0)
    std::string name;
    std::optional<std::string> secondText;
    std::optional<std::string> thirdText;
    std::vector<ExtensionFileDesc> files;
};

namespace detail {
ChunkData BuildExtensions(const std::vector<ExtensionPackageDesc>& packages, StringPool& pool);
}  // namespace detail

}  // namespace datafile

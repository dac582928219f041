// The EXTN chunk.
#include "tools/datafile/DataFile_Extension.h"

namespace datafile::detail {

namespace {

// Writes a table of count zero offsets; returns its position.
uint32_t ExtensionChunk_OffsetTable(ChunkData& chunk, size_t count) {
    chunk.U32(static_cast<uint32_t>(count));
    const uint32_t table = chunk.Size();
    for (size_t i = 0; i < count; ++i) chunk.U32(0);
    return table;
}

void ExtensionChunk_Function(ChunkData& chunk, StringPool& pool, const ExtensionFunctionDesc& function) {
    chunk.Text(pool, function.name);
    chunk.U32(static_cast<uint32_t>(function.id));
    chunk.U32(static_cast<uint32_t>(function.kind));
    chunk.U32(static_cast<uint32_t>(function.returnType));
    chunk.Text(pool, function.externalName);
    chunk.U32(function.argumentCount.value_or(static_cast<uint32_t>(function.argumentTypes.size())));
    for (int32_t type : function.argumentTypes) chunk.U32(static_cast<uint32_t>(type));
}

void ExtensionChunk_File(ChunkData& chunk, StringPool& pool, const ExtensionFileDesc& file) {
    chunk.Text(pool, file.fileName);
    chunk.OptionalText(pool, file.finalFunction);
    chunk.OptionalText(pool, file.initFunction);
    chunk.U32(static_cast<uint32_t>(file.kind));
    const uint32_t table = ExtensionChunk_OffsetTable(chunk, file.functions.size());
    for (size_t i = 0; i < file.functions.size(); ++i) {
        chunk.AddressAt(table + static_cast<uint32_t>(i) * 4, "EXTN", chunk.Size());
        ExtensionChunk_Function(chunk, pool, file.functions[i]);
    }
}

}  // namespace

ChunkData BuildExtensions(const std::vector<ExtensionPackageDesc>& packages, StringPool& pool) {
    ChunkData chunk("EXTN");
    const uint32_t packageTable = ExtensionChunk_OffsetTable(chunk, packages.size());
    for (size_t p = 0; p < packages.size(); ++p) {
        const ExtensionPackageDesc& package = packages[p];
        if (package.empty) continue;
        chunk.AddressAt(packageTable + static_cast<uint32_t>(p) * 4, "EXTN", chunk.Size());
        chunk.Text(pool, package.name);
        chunk.OptionalText(pool, package.secondText);
        chunk.OptionalText(pool, package.thirdText);
        const uint32_t fileTable = ExtensionChunk_OffsetTable(chunk, package.files.size());
        for (size_t f = 0; f < package.files.size(); ++f) {
            if (package.files[f].empty) continue;
            chunk.AddressAt(fileTable + static_cast<uint32_t>(f) * 4, "EXTN", chunk.Size());
            ExtensionChunk_File(chunk, pool, package.files[f]);
        }
    }
    return chunk;
}

}  // namespace datafile::detail

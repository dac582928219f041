#include "tools/datafile/DataFile_Shader.h"

namespace datafile {
namespace detail {

namespace {

// The bytes a program field points at: a container, a text or raw bytes; empty for none.
std::vector<uint8_t> ShaderWriter_ProgramBytes(const std::optional<gpu::ShaderBlob>& blob,
                                               const std::optional<std::string>& text,
                                               const std::optional<std::vector<uint8_t>>& bytes) {
    if (blob) return gpu::ShaderBlob_Write(*blob);
    if (text) {
        std::vector<uint8_t> out(text->begin(), text->end());
        out.push_back(0);
        return out;
    }
    if (bytes) return *bytes;
    return {};
}

// Appends a program (4-byte aligned) and points the word at `at` to it.
void ShaderWriter_Program(ChunkData& chunk, uint32_t at, const std::vector<uint8_t>& bytes) {
    if (bytes.empty()) return;
    chunk.Align4();
    chunk.AddressAt(at, "SHDR", chunk.Size());
    chunk.Append(bytes);
}

}  // namespace

ChunkData BuildShaders(const std::vector<ShaderDesc>& shaders, StringPool& pool) {
    ChunkData chunk("SHDR");
    chunk.U32(static_cast<uint32_t>(shaders.size()));
    const uint32_t table = chunk.Size();
    for (size_t i = 0; i < shaders.size(); ++i) chunk.U32(0);
    for (size_t i = 0; i < shaders.size(); ++i) {
        const ShaderDesc& shader = shaders[i];
        if (!shader.present) continue;
        chunk.Align4();
        chunk.AddressAt(table + static_cast<uint32_t>(i) * 4, "SHDR", chunk.Size());
        const uint32_t record = chunk.Size();
        chunk.Text(pool, shader.name);
        chunk.U32(shader.typeWord);
        for (int word = 0; word < 8; ++word) chunk.U32(0);
        chunk.U32(static_cast<uint32_t>(shader.attributes.size()));
        for (const std::string& attribute : shader.attributes) chunk.Text(pool, attribute);
        if ((shader.typeWord & 0x80000000u) != 0) {
            chunk.U32(shader.extensionVersion);
            for (int word = 0; word < 12; ++word) chunk.U32(0);
        }
        ShaderWriter_Program(chunk, record + 32,
                             ShaderWriter_ProgramBytes(shader.vertex, shader.vertexText, shader.vertexBytes));
        ShaderWriter_Program(chunk, record + 36,
                             ShaderWriter_ProgramBytes(shader.pixel, shader.pixelText, shader.pixelBytes));
    }
    return chunk;
}

}  // namespace detail
}  // namespace datafile

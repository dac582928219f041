#include "Files/Graphics/Graphics_Shader.h"

#include <cstring>

#include "Files/Code/Code_Error.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/ShaderM.h"
#include "Files/IO/IO_Chunks.h"
#include "Files/IO/IO_GameData.h"
#include "Files/IO/IO_GameFile.h"
#include "Files/Support/Support_Console.h"

namespace {

std::vector<ShaderEntry*> g_shaders;
ShaderEntry* g_requested = nullptr;
ShaderEntry* g_applied = nullptr;
bool g_dirty = false;

// Record layout: name, type, eight program offsets, attribute count at +40, names from +44.
constexpr uint32_t kShaderRecordFixedBytes = 44;

ShaderProgramRef ShaderTable_ProgramAt(const GameFileImage& file, uint32_t offset) {
    ShaderProgramRef program;
    if (offset == 0 || offset >= file.Size()) return program;
    program.data = file.Base() + offset;
    program.available = file.Size() - offset;
    return program;
}

// Reads one record into an entry; false when a field lies outside the file.
bool ShaderTable_ReadRecord(const GameFileImage& file, uint32_t at, ShaderEntry& entry) {
    if (!file.Holds(at, kShaderRecordFixedBytes)) return false;
    const char* name = nullptr;
    if (!file.ReadText(file.U32(at), name)) return false;
    entry.name = name != nullptr ? name : "";
    const uint32_t typeWord = file.U32(at + 4);
    entry.type = int32_t(typeWord & 0x7FFFFFFFu);
    for (uint32_t program = 0; program < 4; ++program) {
        entry.vertex[program] = ShaderTable_ProgramAt(file, file.U32(at + 8 + program * 8));
        entry.fragment[program] = ShaderTable_ProgramAt(file, file.U32(at + 12 + program * 8));
    }
    const uint32_t attributeCount = file.U32(at + 40);
    if ((uint64_t(file.Size()) - at - kShaderRecordFixedBytes) / 4 < attributeCount) return false;
    entry.attributes.resize(attributeCount);
    for (uint32_t i = 0; i < attributeCount; ++i) {
        if (!file.ReadText(file.U32(at + kShaderRecordFixedBytes + i * 4), entry.attributes[i])) return false;
    }
    if ((typeWord & 0x80000000u) == 0) return true;
    const uint64_t extension = uint64_t(at) + kShaderRecordFixedBytes + uint64_t(attributeCount) * 4;
    uint32_t version = 0;
    if (!file.ReadU32(extension, version)) return false;
    if (version >= 1) {
        if (!file.Holds(extension, 36)) return false;
        const uint32_t ext = uint32_t(extension);
        for (uint32_t program = 0; program < 2; ++program) {
            entry.vertex[4 + program] = ShaderTable_ProgramAt(file, file.U32(ext + 4 + program * 16));
            entry.programLength[program][0] = int32_t(file.U32(ext + 8 + program * 16));
            entry.fragment[4 + program] = ShaderTable_ProgramAt(file, file.U32(ext + 12 + program * 16));
            entry.programLength[program][1] = int32_t(file.U32(ext + 16 + program * 16));
        }
    }
    if (version >= 2) {
        if (!file.Holds(extension, 52)) return false;
        const uint32_t ext = uint32_t(extension);
        entry.vertex[6] = ShaderTable_ProgramAt(file, file.U32(ext + 36));
        entry.fragment[6] = ShaderTable_ProgramAt(file, file.U32(ext + 44));
    }
    return true;
}

// Makes the entry's device shader; a shader that cannot be made keeps its entry with a text.
void ShaderTable_MakeDeviceShader(ShaderEntry& entry) {
    if (GR_D3D_CreateShader(entry) || entry.hasError) return;
    Console_Debug().Output("Invalid shader (is it marked as incompatible type for this target?) \"%s\":\n", entry.name);
    entry.hasError = true;
    entry.errorText = "Invalid shader";
}

// The uniform index of a built-in uniform of the applied shader.
int32_t ShaderTable_Builtin(ShaderBuiltinUniform which) { return g_applied->builtinUniforms[which]; }

void ShaderTable_UploadBuiltins() {
    float matrices[5][16];
    for (int32_t slot = 0; slot < 5; ++slot) GR_GetMatrix(slot, matrices[slot]);
    GR_D3D_SetUniformMatrix(ShaderTable_Builtin(kShaderMatrices), 5, &matrices[0][0]);

    const ShaderLights& lights = Light_ShaderData();
    GR_D3D_SetUniformF(ShaderTable_Builtin(kShaderAmbientColour), 4, lights.ambient);
    float direction[kLightCount * 4] = {}, colour[kLightCount * 4] = {}, posRange[kLightCount * 4] = {};
    for (int32_t i = 0; i < kLightCount; ++i) {
        const ShaderLight& light = lights.lights[i];
        float* dir = light.type == 0 ? &direction[i * 4] : &posRange[i * 4];
        std::memcpy(dir, light.position, sizeof light.position);
        if (light.type != 0) posRange[i * 4 + 3] = light.range;
        for (int c = 0; c < 4; ++c) colour[i * 4 + c] = light.colour[c] * (light.enabled ? 1.0f : 0.0f);
    }
    GR_D3D_SetUniformFArray(ShaderTable_Builtin(kShaderLightsDirection), kLightCount * 4, direction);
    GR_D3D_SetUniformFArray(ShaderTable_Builtin(kShaderLightsColour), kLightCount * 4, colour);
    GR_D3D_SetUniformFArray(ShaderTable_Builtin(kShaderLightsPosRange), kLightCount * 4, posRange);
    const int32_t lighting[4] = {RenderState::GetRenderState(RS_LIGHTING), 0, 0, 0};
    GR_D3D_SetUniformI(ShaderTable_Builtin(kShaderLightingEnabled), 1, lighting);
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// The table.

void Shader_Clear() {
    g_requested = nullptr;
    g_applied = nullptr;
    g_dirty = false;
    for (ShaderEntry* entry : g_shaders) delete entry;
    g_shaders.clear();
    GR_D3D_DeleteDeviceShaders();
}

bool Shader_Load(const GameFileImage& file, const GameChunk& chunk) {
    Shader_Clear();
    ChunkReader reader(file, chunk);
    uint32_t count = 0;
    if (!reader.CountedList(0, count)) {
        GameData_ReportDamage(chunk, "the shader count runs past the chunk");
        return false;
    }
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t at = file.U32(reader.At(4 + i * 4));
        if (at == 0) continue;
        ShaderEntry entry;
        if (!ShaderTable_ReadRecord(file, at, entry)) {
            Shader_Clear();
            GameData_ReportDamage(chunk, "shader record %u at %u lies outside the file", i, at);
            return false;
        }
        Shader_Add(std::move(entry));
    }
    return true;
}

void Shader_RegisterLoader() {
    Chunks_SetLoader(GameFile_Tag("SHDR"), Shader_Load);
    Chunks_SetReset(GameFile_Tag("SHDR"), Shader_Clear);
}

int32_t Shader_Add(ShaderEntry entry) {
    auto* added = new ShaderEntry(std::move(entry));
    added->index = int32_t(g_shaders.size());
    added->deviceShader = -1;
    g_shaders.push_back(added);
    ShaderTable_MakeDeviceShader(*added);
    return added->index;
}

int32_t Shader_Count() { return int32_t(g_shaders.size()); }

bool Shader_Exists(int32_t id) { return Shader_Get(id) != nullptr; }

ShaderEntry* Shader_Get(int32_t id) {
    return (id >= 0 && size_t(id) < g_shaders.size()) ? g_shaders[size_t(id)] : nullptr;
}

int32_t Shader_Find(const char* name) {
    if (name == nullptr) return -1;
    for (const ShaderEntry* entry : g_shaders) {
        if (entry != nullptr && std::strcmp(entry->name, name) == 0) return entry->index;
    }
    return -1;
}

const char* Shader_GetName(int32_t id) {
    const ShaderEntry* entry = Shader_Get(id);
    return entry != nullptr ? entry->name : "<undefined>";
}

// ------------------------------------------------------------------------------------------------
// The state.

ShaderEntry* Shader_GetRequested() { return g_requested; }

ShaderEntry* Shader_GetApplied() { return g_applied; }

void Shader_SetRequested(ShaderEntry* entry) {
    g_requested = entry;
    g_dirty = entry != g_applied;
}

bool Shader_IsApplyDue() { return g_dirty; }

ShaderEntry* Shader_GetDrawShader() { return g_requested == g_applied ? g_applied : nullptr; }

int32_t Shader_GetBaseTextureRegister() { return g_applied != nullptr ? g_applied->baseTextureRegister : -1; }

void Shader_SetDirect(int32_t id) {
    ShaderEntry* entry = nullptr;
    if (id != -1) {
        entry = Shader_Get(id);
        if (entry == nullptr) {
            Code_Error("Illegal shader handle");
            return;
        }
    }
    if (entry != g_requested) {
        g_requested = entry;
        g_dirty = g_applied != g_requested;
    }
    if (g_dirty) Shader_Apply();
}

void Shader_ResetDirect() {
    GR_Batch_Flush();
    if (g_requested != nullptr) {
        g_requested = nullptr;
        g_dirty = g_applied != nullptr;
    }
    if (g_dirty) Shader_Apply();
}

void Shader_Apply() {
    GR_Batch_Flush();
    g_dirty = false;
    g_applied = g_requested;
    if (g_applied == nullptr) return;
    if (g_applied->hasError) GR_D3D_ReportShaderError(*g_applied);
    ShaderTable_UploadBuiltins();
}

void Shader_PrepareUniformUpload() {
    GR_Batch_Flush();
    if (g_dirty) Shader_Apply();
}

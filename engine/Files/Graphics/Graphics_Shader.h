// The shader table (the SHDR chunk's records) and the shader state drawing reads: the shader game
// code asked for and the one applied to the device.
//
// SHDR chunk: u32 count, count record offsets (0 = no record). Record: name offset, type word
// (bit 31: an extension block follows the attribute names; the type is the rest), programs 1-4
// as vertex and fragment offsets (program 4 is the compiled container this platform draws with),
// attribute count and the offsets of the attribute names, then the extension block: version,
// from version 1 programs 5 and 6 as (offset, length) pairs, from version 2 program 7's vertex
// and fragment offsets with an unread word after each.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

class GameFileImage;
struct GameChunk;

// A program of a record: where it lies in the file and how many bytes follow it there.
struct ShaderProgramRef {
    const uint8_t* data = nullptr;
    uint32_t available = 0;  // bytes from data to the end of the file
    bool Present() const { return data != nullptr; }
};

enum ShaderBuiltinUniform : int32_t {
    kShaderMatrices = 0,
    kShaderLightsDirection,
    kShaderLightsPosRange,
    kShaderLightsColour,
    kShaderAmbientColour,
    kShaderLightingEnabled,
    kShaderBuiltinUniformCount,
};

struct ShaderEntry {
    int32_t index = -1;
    const char* name = "";
    int32_t type = 1;
    ShaderProgramRef vertex[7];    // programs 1-7
    ShaderProgramRef fragment[7];
    int32_t programLength[2][2] = {};  // programs 5 and 6: vertex, fragment lengths
    bool hasError = false;
    std::string errorText;
    int32_t failedProgram = 0;  // 0 vertex, 1 fragment
    std::vector<const char*> attributes;  // null for a 0 offset
    int32_t deviceShader = -1;         // index in the device-shader table, -1 when none
    int32_t baseTextureRegister = -1;  // the sampler "ts_BaseTexture"
    int32_t builtinUniforms[kShaderBuiltinUniformCount] = {-1, -1, -1, -1, -1, -1};
};

// ---- The table.
// Empties the table and loads the chunk's records. False for a damaged chunk (reported).
bool Shader_Load(const GameFileImage& file, const GameChunk& chunk);
void Shader_Clear();
void Shader_RegisterLoader();
int32_t Shader_Count();
bool Shader_Exists(int32_t id);
ShaderEntry* Shader_Get(int32_t id);
int32_t Shader_Find(const char* name);
const char* Shader_GetName(int32_t id);  // "<undefined>" out of range
// Appends an entry (tests and run-time use); the entry gets its index and its device shader.
int32_t Shader_Add(ShaderEntry entry);

// ---- The state.
ShaderEntry* Shader_GetRequested();
ShaderEntry* Shader_GetApplied();
// requested := entry, due for applying when it differs from the applied one; applies nothing.
void Shader_SetRequested(ShaderEntry* entry);
bool Shader_IsApplyDue();
// The shader draws use: the applied shader while it is also the requested one, else none.
ShaderEntry* Shader_GetDrawShader();
// The base-texture sampler register of the applied shader, -1 when none.
int32_t Shader_GetBaseTextureRegister();
// -1 selects no shader; another id out of range raises "Illegal shader handle".
void Shader_SetDirect(int32_t id);
void Shader_ResetDirect();
// Applies the requested shader and uploads its built-in uniforms (matrices, lights).
void Shader_Apply();
// Flushes the batch and applies a pending shader, so that uniform values reach the shader that
// draws next.
void Shader_PrepareUniformUpload();

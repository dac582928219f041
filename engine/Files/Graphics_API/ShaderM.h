// Device shaders: the device programs of a shader, their constant buffers and a cache of input
// layouts per vertex layout key.
//
// The input-layout builder here also serves the built-in shaders. The game's shaders (made from
// the shader table's compiled programs) join the device-shader table when the shader table
// loads them.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "layers/gpu/Gpu.h"

// Semantic name of a vertex usage (0 "INVALID", 1 "POSITION", ... 14 "SAMPLE").
const char* Shader_SemanticName(int32_t usage);
// Usage of a shader input's semantic name, compared without case; "DEPTH", "SAMPLE" and unknown
// names count as texture coordinates (4).
int32_t Shader_UsageOfSemantic(const char* name);

// One vertex-program input: its usage and semantic index.
struct ShaderInputUsage {
    int32_t usage;
    uint32_t semanticIndex;
};
std::vector<ShaderInputUsage> Shader_InputUsages(const gpu::ShaderBlob& vertexProgram);

// Input layouts already made for a vertex program, by layout key; a key that failed is cached
// as null so that it is not tried again.
struct InputLayoutCache {
    struct Entry {
        uint32_t key;
        std::shared_ptr<gpu::IInputLayout> layout;
    };
    std::vector<Entry> entries;
    int32_t lastHit = -1;
};

// The layout feeding a vertex program's inputs from vertices of a layout key (built-in size or
// vertex-format id), or null when the two do not fit together.
std::shared_ptr<gpu::IInputLayout> GR_D3D_GetInputLayout(uint32_t key, InputLayoutCache& cache,
                                                          const std::vector<ShaderInputUsage>& inputs,
                                                          const gpu::ShaderBlob& vertexProgram);

struct ShaderEntry;

// A game shader on the device.
struct DeviceShader {
    std::shared_ptr<gpu::IVertexShader> vertexShader;
    std::shared_ptr<gpu::IPixelShader> pixelShader;
    gpu::ShaderBlob vertexProgram;
    gpu::ShaderBlob pixelProgram;
    std::vector<ShaderInputUsage> inputs;
    InputLayoutCache layouts;
    struct ConstantBuffer {
        uint32_t slot;
        uint32_t size;
        uint32_t stage;  // 0 vertex, 1 pixel
        std::vector<uint8_t> shadow;
        std::shared_ptr<gpu::IBuffer> buffer;
        bool dirty;
    };
    std::vector<ConstantBuffer> constantBuffers;
    struct Sampler {
        std::string name;
        uint32_t slot;
        uint32_t stage;
    };
    std::vector<Sampler> samplers;  // the vertex program's first
    // A uniform's place: its constant buffer (the pixel program's buffers follow the vertex
    // program's) and its bytes there, with the declared shape.
    struct Uniform {
        std::string name;
        uint32_t buffer;
        uint32_t offset, size;
        uint32_t varClass, columns, rows, elements;
    };
    std::vector<Uniform> uniforms;  // the vertex program's first

    // Sends dirty shadows to their buffers and binds every buffer to its slot.
    void BindConstants();
    std::shared_ptr<gpu::IInputLayout> GetInputLayout(uint32_t key);
};

// Makes the entry's device shader from its compiled programs (program 4) and looks up its
// built-in sampler and uniforms. False with the entry's error text and failed program set when
// the device cannot make it; false without a text when the entry has no programs to make.
bool GR_D3D_CreateShader(ShaderEntry& entry);
// Raises the entry's error text (when it has one) as a non-fatal runtime error naming the shader.
void GR_D3D_ReportShaderError(const ShaderEntry& entry);
// The register of the sampler named `name` or "sampler__" + name; -1 when none.
int32_t GR_D3D_GetSamplerIndex(const ShaderEntry& entry, const char* name);
// The index of the uniform named `name` or "_" + name; -1 when none.
int32_t GR_D3D_GetUniformIndex(const ShaderEntry& entry, const char* name);

// Uniform setters for the applied game shader. Each returns false, changing nothing, for a
// negative index, no applied shader, one without device shader or an index beyond its uniforms.
bool GR_D3D_SetUniformF(int32_t uniform, int32_t count, const float values[4]);
bool GR_D3D_SetUniformI(int32_t uniform, int32_t count, const int32_t values[4]);
bool GR_D3D_SetUniformFArray(int32_t uniform, int32_t count, const float* values);
bool GR_D3D_SetUniformIArray(int32_t uniform, int32_t count, const int32_t* values);
bool GR_D3D_SetUniformMatrix(int32_t uniform, int32_t count, const float* matrices);
// The bytes of a uniform in its constant-buffer shadow (tests and the debugger), null when none.
const uint8_t* GR_D3D_UniformShadow(const ShaderEntry& entry, int32_t uniform);
// Empties the device-shader table (shader table reload and shutdown).
void GR_D3D_DeleteDeviceShaders();

// The device shader at a table index, or null.
DeviceShader* GR_D3D_GetDeviceShader(int32_t index);
// Device rebuild and shutdown: every device shader's device objects are released; Recreate
// makes them again from the kept programs (shaders whose programs fail are skipped).
void GR_D3D_FreeDeviceShaders();
void GR_D3D_RecreateDeviceShaders();

// Device shaders: the device programs of a shader, their constant buffers and a cache of input
// layouts per vertex layout key.
//
// The input-layout builder here also serves the built-in shaders. The game's shaders (made from
// the shader table's compiled programs) join the device-shader table when the shader table
// loads them.
#pragma once

#include <cstdint>
#include <memory>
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

    // Sends dirty shadows to their buffers and binds every buffer to its slot.
    void BindConstants();
    std::shared_ptr<gpu::IInputLayout> GetInputLayout(uint32_t key);
};

// The device shader at a table index, or null.
DeviceShader* GR_D3D_GetDeviceShader(int32_t index);
// Device rebuild and shutdown: every device shader's device objects are released; Recreate
// makes them again from the kept programs (shaders whose programs fail are skipped).
void GR_D3D_FreeDeviceShaders();
void GR_D3D_RecreateDeviceShaders();

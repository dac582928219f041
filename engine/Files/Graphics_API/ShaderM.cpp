#include "Files/Graphics_API/ShaderM.h"

#include <strings.h>

#include <algorithm>
#include <cstring>

#include "Files/Graphics/Graphics_VertexFormat.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Graphics/Graphics_Shader.h"
#include "Files/Support/Support_Console.h"
#include "Win32/Win32_Error.h"

namespace {

const char* const kSemanticNames[] = {
    "INVALID",  "POSITION",  "COLOR", "NORMAL", "TEXCOORD", "BLENDWEIGHT", "BLENDINDICES", "PSIZE",
    "TANGENT",  "BINORMAL",  "TESSFACTOR", "POSITIONT", "FOG", "DEPTH", "SAMPLE",
};
constexpr int32_t kSemanticCount = int32_t(sizeof kSemanticNames / sizeof kSemanticNames[0]);

std::vector<DeviceShader*> g_deviceShaders;

// Where each usage sits in a built-in vertex layout: format and byte offset, or none.
bool BuiltinElement(uint32_t key, int32_t usage, gpu::Format* format, uint32_t* offset) {
    switch (key) {
        case kVertexColour:
            if (usage == kVertexUsagePosition) return *format = gpu::Format::R32G32B32_Float, *offset = 0, true;
            if (usage == kVertexUsageColour) return *format = gpu::Format::R8G8B8A8_UNorm, *offset = 12, true;
            return false;
        case kVertexTextured:
            if (usage == kVertexUsagePosition) return *format = gpu::Format::R32G32B32_Float, *offset = 12, true;
            if (usage == kVertexUsageColour) return *format = gpu::Format::R8G8B8A8_UNorm, *offset = 8, true;
            if (usage == kVertexUsageTexCoord) return *format = gpu::Format::R32G32_Float, *offset = 0, true;
            return false;
        case kVertex3D:
            if (usage == kVertexUsagePosition) return *format = gpu::Format::R32G32B32_Float, *offset = 0, true;
            if (usage == kVertexUsageNormal) return *format = gpu::Format::R32G32B32_Float, *offset = 12, true;
            if (usage == kVertexUsageColour) return *format = gpu::Format::R8G8B8A8_UNorm, *offset = 24, true;
            if (usage == kVertexUsageTexCoord) return *format = gpu::Format::R32G32_Float, *offset = 28, true;
            return false;
        default: return false;
    }
}

// Element descriptions for a key, one per shader input in input order; inputs the vertices do
// not carry are left out.
std::vector<gpu::InputElementDesc> DescribeElements(uint32_t key, const std::vector<ShaderInputUsage>& inputs) {
    std::vector<gpu::InputElementDesc> elements;
    const VertexFormat* format = (key & kVertexFormatIdBit) != 0 ? VertexFormat_Find(key) : nullptr;
    for (const ShaderInputUsage& input : inputs) {
        gpu::InputElementDesc element;
        element.semanticName = Shader_SemanticName(input.usage);
        element.semanticIndex = input.semanticIndex;
        if ((key & kVertexFormatIdBit) != 0) {
            if (format == nullptr) continue;
            const VertexElementDesc* found = nullptr;
            for (int32_t i = 0; i < format->elementCount && found == nullptr; ++i) {
                const VertexElementDesc& desc = format->descs[i];
                if (desc.usage == input.usage && desc.semanticIndex == input.semanticIndex) found = &desc;
            }
            if (found == nullptr) continue;
            element.format = found->format;
            element.alignedByteOffset = found->offset;
        } else if (!BuiltinElement(key, input.usage, &element.format, &element.alignedByteOffset)) {
            continue;
        }
        elements.push_back(element);
    }
    return elements;
}

}  // namespace

const char* Shader_SemanticName(int32_t usage) {
    return (usage >= 0 && usage < kSemanticCount) ? kSemanticNames[usage] : kSemanticNames[0];
}

int32_t Shader_UsageOfSemantic(const char* name) {
    for (int32_t usage = 1; usage < kSemanticCount - 2; ++usage) {
        if (strcasecmp(name, kSemanticNames[usage]) == 0) return usage;
    }
    return kVertexUsageTexCoord;
}

std::vector<ShaderInputUsage> Shader_InputUsages(const gpu::ShaderBlob& vertexProgram) {
    std::vector<ShaderInputUsage> inputs;
    for (const gpu::ShaderInput& input : vertexProgram.inputs) {
        inputs.push_back(ShaderInputUsage{Shader_UsageOfSemantic(input.semantic.c_str()), input.semanticIndex});
    }
    return inputs;
}

std::shared_ptr<gpu::IInputLayout> GR_D3D_GetInputLayout(uint32_t key, InputLayoutCache& cache,
                                                          const std::vector<ShaderInputUsage>& inputs,
                                                          const gpu::ShaderBlob& vertexProgram) {
    if (cache.lastHit >= 0 && cache.entries[size_t(cache.lastHit)].key == key) return cache.entries[size_t(cache.lastHit)].layout;
    for (size_t i = 0; i < cache.entries.size(); ++i) {
        if (cache.entries[i].key == key) {
            cache.lastHit = int32_t(i);
            return cache.entries[i].layout;
        }
    }
    std::shared_ptr<gpu::IInputLayout> layout;
    const std::vector<gpu::InputElementDesc> elements = DescribeElements(key, inputs);
    if (!elements.empty() && GR_D3D_Device) {
        const gpu::Result result =
            GR_D3D_Device->CreateInputLayout(elements.data(), uint32_t(elements.size()), vertexProgram, &layout);
        if (gpu::Result_Failed(result)) {
            Console_Debug().Output("Could not generate input layout (is there a mismatch between your shader and vertex format?)\n");
            layout.reset();
        }
    }
    cache.entries.push_back(InputLayoutCache::Entry{key, layout});
    cache.lastHit = int32_t(cache.entries.size() - 1);
    return layout;
}

void DeviceShader::BindConstants() {
    for (ConstantBuffer& constants : constantBuffers) {
        if (!constants.buffer) continue;
        if (constants.dirty) {
            GR_D3D_Context->UpdateSubresource(constants.buffer, 0, nullptr, constants.shadow.data(), 0);
            constants.dirty = false;
        }
        if (constants.stage == 0) {
            GR_D3D_Context->VSSetConstantBuffers(constants.slot, 1, &constants.buffer);
        } else {
            GR_D3D_Context->PSSetConstantBuffers(constants.slot, 1, &constants.buffer);
        }
    }
}

std::shared_ptr<gpu::IInputLayout> DeviceShader::GetInputLayout(uint32_t key) {
    return GR_D3D_GetInputLayout(key, layouts, inputs, vertexProgram);
}

DeviceShader* GR_D3D_GetDeviceShader(int32_t index) {
    return (index >= 0 && size_t(index) < g_deviceShaders.size()) ? g_deviceShaders[size_t(index)] : nullptr;
}

void GR_D3D_FreeDeviceShaders() {
    for (DeviceShader* shader : g_deviceShaders) {
        shader->vertexShader.reset();
        shader->pixelShader.reset();
        shader->layouts = InputLayoutCache{};
        for (DeviceShader::ConstantBuffer& constants : shader->constantBuffers) constants.buffer.reset();
    }
}

// ------------------------------------------------------------------------------------------------
// Game shaders.

namespace {

const char* const kShaderBuiltinUniformNames[kShaderBuiltinUniformCount] = {
    "ts_Matrices", "ts_Lights_Direction", "ts_Lights_PosRange", "ts_Lights_Colour", "ts_AmbientColour",
    "ts_LightingEnabled",
};

// The zero-terminated text at a program field (a build's error text stands where the program
// would), or "" when the field holds none inside the file.
std::string DeviceShader_FieldText(const ShaderProgramRef& program) {
    if (!program.Present()) return std::string();
    const void* end = std::memchr(program.data, 0, program.available);
    if (end == nullptr) return std::string();
    return std::string(reinterpret_cast<const char*>(program.data));
}

bool DeviceShader_ReadProgram(const ShaderProgramRef& program, gpu::ShaderStage stage, gpu::ShaderBlob& blob,
                              const char* shaderName) {
    std::string problem;
    if (!gpu::ShaderBlob_Parse(program.data, program.available, &blob, &problem)) {
        Console_Debug().Output("Shader \"%s\": %s\n", shaderName, problem.c_str());
        return false;
    }
    if (blob.stage != stage) {
        Console_Debug().Output("Shader \"%s\": a %s program stands where the %s program belongs\n", shaderName,
                               blob.stage == gpu::ShaderStage::Vertex ? "vertex" : "pixel",
                               stage == gpu::ShaderStage::Vertex ? "vertex" : "pixel");
        return false;
    }
    return true;
}

// The tables of one program: its buffers after those already there, its samplers and its
// uniforms (a uniform naming no buffer of its program, or reaching past its buffer, is dropped).
void DeviceShader_AddTables(DeviceShader& shader, const gpu::ShaderBlob& program, uint32_t stage) {
    const size_t firstBuffer = shader.constantBuffers.size();
    for (const gpu::ShaderConstantBuffer& buffer : program.constantBuffers) {
        shader.constantBuffers.push_back(
            DeviceShader::ConstantBuffer{buffer.slot, buffer.size, stage, std::vector<uint8_t>(buffer.size, 0), nullptr, true});
    }
    for (const gpu::ShaderSlot& sampler : program.samplers) {
        shader.samplers.push_back(DeviceShader::Sampler{sampler.name, sampler.slot, stage});
    }
    for (const gpu::ShaderUniform& uniform : program.uniforms) {
        if (uniform.bufferIndex >= program.constantBuffers.size()) continue;
        const uint32_t bufferSize = program.constantBuffers[uniform.bufferIndex].size;
        if (uniform.offset > bufferSize || uniform.size > bufferSize - uniform.offset) continue;
        shader.uniforms.push_back(DeviceShader::Uniform{uniform.name, uint32_t(firstBuffer + uniform.bufferIndex),
                                                        uniform.offset, uniform.size, uniform.varClass,
                                                        uniform.columns, uniform.rows, uniform.elements});
    }
}

// Device programs and buffers of a shader whose tables are built: 0, or -1 when the vertex
// program fails, -2 when the pixel program does.
int32_t DeviceShader_MakeDeviceObjects(DeviceShader& shader) {
    if (gpu::Result_Failed(GR_D3D_Device->CreateVertexShader(shader.vertexProgram, &shader.vertexShader))) return -1;
    if (gpu::Result_Failed(GR_D3D_Device->CreatePixelShader(shader.pixelProgram, &shader.pixelShader))) {
        shader.vertexShader.reset();
        return -2;
    }
    for (DeviceShader::ConstantBuffer& constants : shader.constantBuffers) {
        gpu::BufferDesc desc;
        desc.byteWidth = constants.size;
        desc.bindFlags = gpu::bind::ConstantBuffer;
        if (constants.size > 0) {
            GR_D3D_CHECK(GR_D3D_Device->CreateBuffer(desc, nullptr, &constants.buffer), "GR_D3D_Device->CreateBuffer");
        }
        constants.dirty = true;
    }
    return 0;
}

void DeviceShader_SetFailure(ShaderEntry& entry, const char* text, int32_t program) {
    entry.hasError = true;
    entry.errorText = text;
    entry.failedProgram = program;
    entry.deviceShader = -1;
}

// The uniform of the applied game shader, or null.
DeviceShader::Uniform* DeviceShader_AppliedUniform(int32_t uniform, DeviceShader** owner, int32_t* shaderType) {
    ShaderEntry* entry = Shader_GetApplied();
    if (uniform < 0 || entry == nullptr) return nullptr;
    DeviceShader* shader = GR_D3D_GetDeviceShader(entry->deviceShader);
    if (shader == nullptr || size_t(uniform) >= shader->uniforms.size()) return nullptr;
    *owner = shader;
    *shaderType = entry->type;
    return &shader->uniforms[size_t(uniform)];
}

// Copies `bytes` bytes of values into a uniform's shadow bytes by the uniform's shape.
void DeviceShader_Upload(DeviceShader& shader, const DeviceShader::Uniform& uniform, int32_t shaderType,
                         const uint8_t* data, uint32_t bytes) {
    DeviceShader::ConstantBuffer& constants = shader.constantBuffers[uniform.buffer];
    uint8_t* target = constants.shadow.data() + uniform.offset;
    const uint32_t size = uniform.size;
    if (uniform.columns != 4 && uniform.elements != 0 && uniform.rows == 1) {
        // Each array element starts a 16-byte register.
        const uint32_t elementBytes = uniform.columns * 4;
        const uint32_t count = elementBytes == 0 ? 0 : bytes / elementBytes;
        if (count == 0) {
            Console_Debug().Output("Trying to set too little data for shader uniform %s...\n", uniform.name.c_str());
            return;
        }
        if (uint64_t(size) + 16 < uint64_t(count) * 16 + elementBytes) {
            Console_Debug().Output("Trying to set too much data for shader uniform %s...\n", uniform.name.c_str());
            return;
        }
        for (uint32_t i = 0; i < count; ++i) std::memcpy(target + i * 16, data + i * elementBytes, elementBytes);
        const uint32_t leftover = std::min(bytes - count * elementBytes, size > count * 16 ? size - count * 16 : 0u);
        if (leftover > 0) std::memcpy(target + count * 16, data + count * elementBytes, leftover);
    } else if (uniform.columns == 4 && uniform.rows == 4 && uniform.varClass == 5 && shaderType == 1) {
        // Row i of each stored matrix is column i of the given one.
        const uint32_t matrices = std::min(bytes, size) / 64;
        for (uint32_t m = 0; m < matrices; ++m) {
            float given[16], stored[16];
            std::memcpy(given, data + m * 64, 64);
            for (int row = 0; row < 4; ++row) {
                for (int column = 0; column < 4; ++column) stored[row * 4 + column] = given[column * 4 + row];
            }
            std::memcpy(target + m * 64, stored, 64);
        }
    } else {
        std::memcpy(target, data, std::min(bytes, size));
    }
    constants.dirty = true;
}

bool DeviceShader_SetUniformBytes(int32_t uniform, const void* data, uint32_t bytes) {
    DeviceShader* shader = nullptr;
    int32_t type = 0;
    DeviceShader::Uniform* found = DeviceShader_AppliedUniform(uniform, &shader, &type);
    if (found == nullptr) return false;
    DeviceShader_Upload(*shader, *found, type, static_cast<const uint8_t*>(data), bytes);
    return true;
}

uint32_t DeviceShader_ByteCount(int32_t count, uint32_t unit) { return count > 0 ? uint32_t(count) * unit : 0; }

}  // namespace

bool GR_D3D_CreateShader(ShaderEntry& entry) {
    const ShaderProgramRef& vertex = entry.vertex[3];
    const ShaderProgramRef& pixel = entry.fragment[3];
    if (!vertex.Present() || !pixel.Present()) {
        if (vertex.Present()) {
            DeviceShader_SetFailure(entry, DeviceShader_FieldText(vertex).c_str(), 0);
        } else if (pixel.Present()) {
            DeviceShader_SetFailure(entry, DeviceShader_FieldText(pixel).c_str(), 1);
        }
        return false;
    }
    if (!GR_D3D_Device) return false;
    auto* shader = new DeviceShader();
    int32_t failure = 0;
    if (!DeviceShader_ReadProgram(vertex, gpu::ShaderStage::Vertex, shader->vertexProgram, entry.name)) {
        failure = -1;
    } else if (!DeviceShader_ReadProgram(pixel, gpu::ShaderStage::Pixel, shader->pixelProgram, entry.name)) {
        failure = -2;
    } else {
        DeviceShader_AddTables(*shader, shader->vertexProgram, 0);
        DeviceShader_AddTables(*shader, shader->pixelProgram, 1);
        shader->inputs = Shader_InputUsages(shader->vertexProgram);
        failure = DeviceShader_MakeDeviceObjects(*shader);
    }
    if (failure != 0) {
        delete shader;
        DeviceShader_SetFailure(entry,
                                failure == -1 ? "Vertex shader not compatible with this device"
                                              : "Pixel shader not compatible with this device",
                                failure == -1 ? 0 : 1);
        return false;
    }
    g_deviceShaders.push_back(shader);
    entry.deviceShader = int32_t(g_deviceShaders.size() - 1);
    entry.baseTextureRegister = GR_D3D_GetSamplerIndex(entry, "ts_BaseTexture");
    for (int32_t i = 0; i < kShaderBuiltinUniformCount; ++i) {
        entry.builtinUniforms[i] = GR_D3D_GetUniformIndex(entry, kShaderBuiltinUniformNames[i]);
    }
    return true;
}

void GR_D3D_ReportShaderError(const ShaderEntry& entry) {
    if (!entry.hasError) return;
    ErrorContext& context = Error_Context();
    const ErrorContext saved = context;
    context.eventKind = kErrorKindShaderCompile;
    context.shaderName = entry.name;
    context.fragmentShader = entry.failedProgram == 1;
    context.codeName = nullptr;
    Error_ShowWithCallstack(entry.errorText.c_str(), false, true);
    context = saved;
}

int32_t GR_D3D_GetSamplerIndex(const ShaderEntry& entry, const char* name) {
    const DeviceShader* shader = GR_D3D_GetDeviceShader(entry.deviceShader);
    if (shader == nullptr || name == nullptr) return -1;
    const std::string prefixed = std::string("sampler__") + name;
    for (const DeviceShader::Sampler& sampler : shader->samplers) {
        if (sampler.name == name || sampler.name == prefixed) return int32_t(sampler.slot);
    }
    return -1;
}

int32_t GR_D3D_GetUniformIndex(const ShaderEntry& entry, const char* name) {
    const DeviceShader* shader = GR_D3D_GetDeviceShader(entry.deviceShader);
    if (shader == nullptr || name == nullptr) return -1;
    const std::string prefixed = std::string("_") + name;
    for (size_t i = 0; i < shader->uniforms.size(); ++i) {
        if (shader->uniforms[i].name == name || shader->uniforms[i].name == prefixed) return int32_t(i);
    }
    return -1;
}

bool GR_D3D_SetUniformF(int32_t uniform, int32_t count, const float values[4]) {
    float padded[4] = {0, 0, 0, 0};
    const int32_t used = std::clamp(count, 0, 4);
    std::copy(values, values + used, padded);
    return DeviceShader_SetUniformBytes(uniform, padded, DeviceShader_ByteCount(used, 4));
}

bool GR_D3D_SetUniformI(int32_t uniform, int32_t count, const int32_t values[4]) {
    int32_t padded[4] = {0, 0, 0, 0};
    const int32_t used = std::clamp(count, 0, 4);
    std::copy(values, values + used, padded);
    return DeviceShader_SetUniformBytes(uniform, padded, DeviceShader_ByteCount(used, 4));
}

bool GR_D3D_SetUniformFArray(int32_t uniform, int32_t count, const float* values) {
    return DeviceShader_SetUniformBytes(uniform, values, DeviceShader_ByteCount(count, 4));
}

bool GR_D3D_SetUniformIArray(int32_t uniform, int32_t count, const int32_t* values) {
    return DeviceShader_SetUniformBytes(uniform, values, DeviceShader_ByteCount(count, 4));
}

bool GR_D3D_SetUniformMatrix(int32_t uniform, int32_t count, const float* matrices) {
    return DeviceShader_SetUniformBytes(uniform, matrices, DeviceShader_ByteCount(count, 64));
}

const uint8_t* GR_D3D_UniformShadow(const ShaderEntry& entry, int32_t uniform) {
    const DeviceShader* shader = GR_D3D_GetDeviceShader(entry.deviceShader);
    if (shader == nullptr || uniform < 0 || size_t(uniform) >= shader->uniforms.size()) return nullptr;
    const DeviceShader::Uniform& found = shader->uniforms[size_t(uniform)];
    return shader->constantBuffers[found.buffer].shadow.data() + found.offset;
}

void GR_D3D_DeleteDeviceShaders() {
    for (DeviceShader* shader : g_deviceShaders) delete shader;
    g_deviceShaders.clear();
}

// Shadows are kept, so every buffer is sent again with the values it had.
void GR_D3D_RecreateDeviceShaders() {
    if (!GR_D3D_Device) return;
    for (DeviceShader* shader : g_deviceShaders) {
        if (DeviceShader_MakeDeviceObjects(*shader) != 0) {
            shader->vertexShader.reset();
            shader->pixelShader.reset();
        }
    }
}

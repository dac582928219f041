#include "Files/Graphics_API/ShaderM.h"

#include <strings.h>

#include "Files/Graphics/Graphics_VertexFormat.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Support/Support_Console.h"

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

// Shadows are kept, so every buffer is sent again with the values it had.
void GR_D3D_RecreateDeviceShaders() {
    if (!GR_D3D_Device) return;
    for (DeviceShader* shader : g_deviceShaders) {
        if (gpu::Result_Failed(GR_D3D_Device->CreateVertexShader(shader->vertexProgram, &shader->vertexShader)) ||
            gpu::Result_Failed(GR_D3D_Device->CreatePixelShader(shader->pixelProgram, &shader->pixelShader))) {
            shader->vertexShader.reset();
            shader->pixelShader.reset();
            continue;
        }
        for (DeviceShader::ConstantBuffer& constants : shader->constantBuffers) {
            gpu::BufferDesc desc;
            desc.byteWidth = constants.size;
            desc.bindFlags = gpu::bind::ConstantBuffer;
            GR_D3D_CHECK(GR_D3D_Device->CreateBuffer(desc, nullptr, &constants.buffer), "GR_D3D_Device->CreateBuffer");
            constants.dirty = true;
        }
    }
}

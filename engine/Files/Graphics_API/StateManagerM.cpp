#include "Files/Graphics_API/StateManagerM.h"

#include <cfloat>
#include <cstring>

#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Graphics_API/TexturesM.h"

namespace {

struct Manager {
    uint32_t flags = ~0u;
    std::shared_ptr<gpu::IBlendState> blend;
    std::shared_ptr<gpu::IRasterizerState> rasterizer;
    std::shared_ptr<gpu::IDepthStencilState> depthStencil;
    std::shared_ptr<gpu::ISamplerState> samplers[kTextureStageCount];
    std::shared_ptr<gpu::IBuffer> vertexMatrices;  // vertex slot 0
    std::shared_ptr<gpu::IBuffer> lights;          // vertex slot 2
    std::shared_ptr<gpu::IBuffer> pixelMaterial;   // pixel slot 0
    std::shared_ptr<gpu::IBuffer> vertexMaterial;  // vertex slot 1
    StateMirror mirror = {};
    StateMirror saved = {};
    bool lighting = false;
};

Manager g_manager;

float BitsFloat(int32_t bits) {
    float value;
    std::memcpy(&value, &bits, sizeof value);
    return value;
}

void PutInt(uint8_t* out, uint32_t offset, int32_t value) { std::memcpy(out + offset, &value, 4); }

void PutFloat(uint8_t* out, uint32_t offset, float value) { std::memcpy(out + offset, &value, 4); }

// Uploads a constant buffer (made on first use) and binds it to its slot.
void UploadConstants(std::shared_ptr<gpu::IBuffer>& buffer, uint32_t size, const void* data, bool pixelStage,
                     uint32_t slot) {
    if (!buffer) {
        gpu::BufferDesc desc;
        desc.byteWidth = size;
        desc.bindFlags = gpu::bind::ConstantBuffer;
        GR_D3D_CHECK(GR_D3D_Device->CreateBuffer(desc, nullptr, &buffer), "GR_D3D_Device->CreateBuffer");
        if (!buffer) return;
    }
    GR_D3D_Context->UpdateSubresource(buffer, 0, nullptr, data, 0);
    if (pixelStage) {
        GR_D3D_Context->PSSetConstantBuffers(slot, 1, &buffer);
    } else {
        GR_D3D_Context->VSSetConstantBuffers(slot, 1, &buffer);
    }
}

void ApplyConstants(uint32_t flags) {
    if ((flags & kStaleVertexMatrices) != 0) {
        float matrices[48];
        StateManager_FillMatrixBuffer(matrices);
        UploadConstants(g_manager.vertexMatrices, kMatrixBufferBytes, matrices, false, 0);
    }
    if ((flags & kStaleVertexMaterial) != 0) {
        uint8_t material[kVertexMaterialBufferBytes];
        StateManager_FillVertexMaterial(material);
        UploadConstants(g_manager.vertexMaterial, kVertexMaterialBufferBytes, material, false, 1);
    }
    if ((flags & kStaleLights) != 0) {
        float lights[kLightBufferBytes / 4];
        StateManager_FillLightBuffer(lights);
        UploadConstants(g_manager.lights, kLightBufferBytes, lights, false, 2);
    }
    if ((flags & kStalePixelMaterial) != 0) {
        uint8_t material[kPixelMaterialBufferBytes];
        StateManager_FillPixelMaterial(material);
        UploadConstants(g_manager.pixelMaterial, kPixelMaterialBufferBytes, material, true, 0);
    }
}

void ApplyBlend(const StateMirror& m) {
    gpu::BlendDesc desc;
    gpu::RenderTargetBlendDesc& target = desc.renderTarget[0];
    target.blendEnable = m.blendEnable != 0;
    target.srcBlend = gpu::Blend(StateManager_MapColourBlend(m.srcBlend));
    target.destBlend = gpu::Blend(StateManager_MapColourBlend(m.destBlend));
    target.blendOp = gpu::BlendOp::Add;
    target.srcBlendAlpha = gpu::Blend(StateManager_MapAlphaBlend(m.srcBlendAlpha));
    target.destBlendAlpha = gpu::Blend(StateManager_MapAlphaBlend(m.destBlendAlpha));
    target.blendOpAlpha = gpu::BlendOp::Add;
    target.writeMask = uint8_t(m.colourWriteMask & 0xF);
    g_manager.blend.reset();
    GR_D3D_CHECK(GR_D3D_Device->CreateBlendState(desc, &g_manager.blend), "GR_D3D_Device->CreateBlendState");
    const float factor[4] = {0, 0, 0, 0};
    GR_D3D_Context->OMSetBlendState(g_manager.blend, factor, 0xFFFFFFFFu);
}

void ApplyDepthStencil(const StateMirror& m) {
    gpu::DepthStencilDesc desc;
    desc.depthEnable = m.depthEnable != 0;
    desc.depthWrite = m.depthWrite != 0;
    desc.depthFunc = gpu::Comparison(StateManager_MapComparison(m.depthFunc));
    desc.stencilEnable = m.stencilEnable != 0;
    desc.stencilReadMask = uint8_t(m.stencilReadMask & 0xFF);
    desc.stencilWriteMask = uint8_t(m.stencilWriteMask & 0xFF);
    gpu::StencilFaceDesc face;
    face.failOp = gpu::StencilOp(StateManager_MapStencilOp(m.stencilFail));
    face.depthFailOp = gpu::StencilOp(StateManager_MapStencilOp(m.stencilDepthFail));
    face.passOp = gpu::StencilOp(StateManager_MapStencilOp(m.stencilPass));
    face.func = gpu::Comparison(StateManager_MapComparison(m.stencilFunc));
    desc.frontFace = desc.backFace = face;
    g_manager.depthStencil.reset();
    GR_D3D_CHECK(GR_D3D_Device->CreateDepthStencilState(desc, &g_manager.depthStencil),
                 "GR_D3D_Device->CreateDepthStencilState");
    GR_D3D_Context->OMSetDepthStencilState(g_manager.depthStencil, uint32_t(m.stencilRef));
}

void ApplyRasterizer(const StateMirror& m) {
    gpu::RasterizerDesc desc;
    desc.fillMode = (m.fillMode == 1 || m.fillMode == 2) ? gpu::FillMode::Wireframe : gpu::FillMode::Solid;
    desc.cullMode = m.cullMode == 1 ? gpu::CullMode::Front : (m.cullMode == 2 ? gpu::CullMode::Back : gpu::CullMode::None);
    desc.frontCounterClockwise = false;
    desc.depthClipEnable = true;
    desc.scissorEnable = true;
    desc.multisampleEnable = false;
    desc.antialiasedLineEnable = false;
    g_manager.rasterizer.reset();
    GR_D3D_CHECK(GR_D3D_Device->CreateRasterizerState(desc, &g_manager.rasterizer), "GR_D3D_Device->CreateRasterizerState");
    GR_D3D_Context->RSSetState(g_manager.rasterizer);
}

gpu::SamplerDesc SamplerFor(const StateMirror& m, int32_t stage) {
    gpu::SamplerDesc desc;
    desc.anisotropic = m.mipFilter[stage] == 2;
    desc.minFilter = m.minFilter[stage] == 1 ? gpu::FilterType::Linear : gpu::FilterType::Point;
    desc.magFilter = m.magFilter[stage] == 1 ? gpu::FilterType::Linear : gpu::FilterType::Point;
    desc.mipFilter = m.mipFilter[stage] == 1 ? gpu::FilterType::Linear : gpu::FilterType::Point;
    desc.addressU = m.addressU[stage] != 0 ? gpu::AddressMode::Clamp : gpu::AddressMode::Wrap;
    desc.addressV = m.addressV[stage] != 0 ? gpu::AddressMode::Clamp : gpu::AddressMode::Wrap;
    desc.addressW = gpu::AddressMode::Clamp;
    desc.mipLodBias = BitsFloat(m.mipBias[stage]);
    desc.maxAnisotropy = uint32_t(m.maxAniso[stage]);
    desc.minLod = BitsFloat(m.minMip[stage]);
    desc.maxLod = BitsFloat(m.maxMip[stage]);
    if (uint32_t(GR_D3D_Display().featureLevel) <= uint32_t(gpu::FeatureLevel::Level_9_3)) desc.maxLod = FLT_MAX;
    desc.comparisonFunc = gpu::Comparison::Never;
    return desc;
}

// Rebuilt stages are bound together: stages 0 up to the highest rebuilt one, in one call.
void ApplySamplers(const StateMirror& m, uint32_t flags) {
    int32_t highest = -1;
    for (int32_t stage = 0; stage < kTextureStageCount; ++stage) {
        if ((flags & (kStaleSamplerStage0 << stage)) == 0) continue;
        g_manager.samplers[stage].reset();
        GR_D3D_CheckResult(GR_D3D_Device->CreateSamplerState(SamplerFor(m, stage), &g_manager.samplers[stage]), "", "", 0);
        highest = stage;
    }
    if (highest >= 0) GR_D3D_Context->PSSetSamplers(0, uint32_t(highest + 1), g_manager.samplers);
}

void MarkSamplerIfBound(int32_t stage) {
    if (GR_D3D_GetStageTexture(stage) != nullptr) g_manager.flags |= kStaleSamplerStage0 << stage;
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// Mirror writes.

void StateManagerM::SetRenderState(int32_t number, int32_t value) {
    StateMirror& m = g_manager.mirror;
    uint32_t& flags = g_manager.flags;
    switch (number) {
        case RS_ZENABLE:
            m.depthEnable = value != 0;
            if (!GR_IsVersion2Game()) m.depthWrite = value != 0;
            flags |= kStaleDepthStencil;
            break;
        case RS_FILLMODE: m.fillMode = value; flags |= kStaleRasterizer; break;
        case RS_ZWRITEENABLE: m.depthWrite = value != 0; flags |= kStaleDepthStencil; break;
        case RS_ALPHATESTENABLE: m.alphaTestEnable = value != 0; flags |= kStalePixelMaterial; break;
        case RS_SRCBLEND: m.srcBlend = value; flags |= kStaleBlend; break;
        case RS_DESTBLEND: m.destBlend = value; flags |= kStaleBlend; break;
        case RS_CULLMODE: m.cullMode = value; flags |= kStaleRasterizer; break;
        case RS_ZFUNC: m.depthFunc = value; flags |= kStaleDepthStencil; break;
        case RS_ALPHAREF: m.alphaRef = value; flags |= kStalePixelMaterial; break;
        case RS_ALPHABLENDENABLE: m.blendEnable = value != 0; flags |= kStaleBlend; break;
        case RS_FOGENABLE: m.fogEnable = value != 0; flags |= kStalePixelMaterial | kStaleVertexMaterial; break;
        case RS_FOGCOLOR: m.fogColour = uint32_t(value); flags |= kStalePixelMaterial; break;
        case RS_FOGSTART: m.fogStart = BitsFloat(value); flags |= kStaleVertexMaterial; break;
        case RS_FOGEND: m.fogEnd = BitsFloat(value); flags |= kStaleVertexMaterial; break;
        case RS_LIGHTING:
            m.lighting = value != 0;
            g_manager.lighting = m.lighting != 0;
            flags |= kStaleVertexMaterial;
            break;
        case RS_COLORWRITEENABLE: m.colourWriteMask = value; flags |= kStaleBlend; break;
        case RS_STENCILENABLE: m.stencilEnable = value != 0; flags |= kStaleDepthStencil; break;
        case RS_STENCILFAIL: m.stencilFail = value; flags |= kStaleDepthStencil; break;
        case RS_STENCILZFAIL: m.stencilDepthFail = value; flags |= kStaleDepthStencil; break;
        case RS_STENCILPASS: m.stencilPass = value; flags |= kStaleDepthStencil; break;
        case RS_STENCILFUNC: m.stencilFunc = value; flags |= kStaleDepthStencil; break;
        case RS_STENCILREF: m.stencilRef = value; flags |= kStaleDepthStencil; break;
        case RS_STENCILMASK: m.stencilReadMask = value; flags |= kStaleDepthStencil; break;
        case RS_STENCILWRITEMASK: m.stencilWriteMask = value; flags |= kStaleDepthStencil; break;
        case RS_SRCBLENDALPHA: m.srcBlendAlpha = value; flags |= kStaleBlend; break;
        case RS_DESTBLENDALPHA: m.destBlendAlpha = value; flags |= kStaleBlend; break;
        default: break;  // kept by RenderState for queries only
    }
}

void StateManagerM::SetSamplerState(int32_t stage, int32_t state, int32_t value) {
    if (stage < 0 || stage >= kTextureStageCount) return;
    StateMirror& m = g_manager.mirror;
    switch (state) {
        case SS_MAGFILTER: m.magFilter[stage] = value; break;
        case SS_MINFILTER: m.minFilter[stage] = value; break;
        case SS_ADDRESSU: m.addressU[stage] = value; break;
        case SS_ADDRESSV: m.addressV[stage] = value; break;
        case SS_MIPFILTER: m.mipFilter[stage] = value; break;
        case SS_MINMIP: m.minMip[stage] = value; break;
        case SS_MAXMIP: m.maxMip[stage] = value; break;
        case SS_MIPBIAS: m.mipBias[stage] = value; break;
        case SS_MAXANISO: m.maxAniso[stage] = value; break;
        default: return;
    }
    MarkSamplerIfBound(stage);
}

void StateManagerM::ResetMirror() {
    StateMirror& m = g_manager.mirror;
    g_manager.flags |= kStaleObjects | kStaleVertexMaterial;
    m.blendEnable = 0;
    m.srcBlend = 2;
    m.destBlend = 1;
    m.srcBlendAlpha = 0;
    m.destBlendAlpha = 0;
    m.depthEnable = 1;
    m.fillMode = 3;
    m.cullMode = 0;
    m.lighting = 1;
    g_manager.lighting = true;
}

void StateManagerM::SaveMirror() { g_manager.saved = g_manager.mirror; }

void StateManagerM::RestoreMirror() {
    g_manager.mirror = g_manager.saved;
    g_manager.flags |= kStaleMirrorRestore;
    g_manager.lighting = g_manager.mirror.lighting != 0;
}

// ------------------------------------------------------------------------------------------------
// Before each draw.

void StateManagerM::Apply(bool uploadConstants) {
    const uint32_t flags = g_manager.flags;
    if (flags == 0 || !GR_D3D_Device || !GR_D3D_Context) return;
    const StateMirror& m = g_manager.mirror;
    if (uploadConstants) ApplyConstants(flags);
    if ((flags & kStaleBlend) != 0) ApplyBlend(m);
    if ((flags & kStaleDepthStencil) != 0) ApplyDepthStencil(m);
    if ((flags & kStaleRasterizer) != 0) ApplyRasterizer(m);
    if ((flags & kStaleSamplers) != 0) ApplySamplers(m, flags);
    // Constant buffers skipped while a game shader draws stay stale for the next built-in draw.
    g_manager.flags = uploadConstants ? 0u : (flags & kStaleConstants);
}

void StateManagerM::ReleaseStates() {
    g_manager.blend.reset();
    g_manager.rasterizer.reset();
    g_manager.depthStencil.reset();
    for (auto& sampler : g_manager.samplers) sampler.reset();
}

void StateManagerM::ReleaseAll() {
    ReleaseStates();
    g_manager.vertexMatrices.reset();
    g_manager.lights.reset();
    g_manager.pixelMaterial.reset();
    g_manager.vertexMaterial.reset();
}

uint32_t StateManagerM::Flags() { return g_manager.flags; }

void StateManagerM::MarkStale(uint32_t bits) { g_manager.flags |= bits; }

const StateMirror& StateManagerM::Mirror() { return g_manager.mirror; }

bool StateManagerM::LightingEnabled() { return g_manager.lighting; }

// ------------------------------------------------------------------------------------------------
// Constant-buffer contents.

void StateManager_FillMatrixBuffer(float out[48]) {
    float worldView[16], projection[16];
    GR_GetMatrix(kMatrixWorld, out);
    GR_GetMatrix(kMatrixWorldView, worldView);
    GR_GetMatrix(kMatrixProjection, projection);
    std::memcpy(out + 16, worldView, sizeof worldView);
    Matrix_Multiply(out + 32, worldView, projection);
}

void StateManager_FillVertexMaterial(uint8_t out[kVertexMaterialBufferBytes]) {
    const StateMirror& m = g_manager.mirror;
    const float range = m.fogEnd - m.fogStart;
    PutInt(out, 0, m.lighting != 0 ? 1 : 0);
    PutInt(out, 4, m.fogEnable != 0 ? 1 : 0);
    PutFloat(out, 8, m.fogStart);
    PutFloat(out, 12, range > 0.0f ? 1.0f / range : 1.0f);
}

void StateManager_FillLightBuffer(float out[kLightBufferBytes / 4]) {
    const ShaderLights& lights = Light_ShaderData();
    std::memcpy(out, lights.ambient, sizeof(float) * 3);
    out[3] = 1.0f;
    float* directional = out + 4;
    float* point = out + 4 + kLightCount * 8;
    for (int32_t i = 0; i < kLightCount; ++i) {
        static const float kUnused[8] = {0, 1, 0, 1, 0, 0, 0, 0};
        std::memcpy(directional + i * 8, kUnused, sizeof kUnused);
        std::memcpy(point + i * 8, kUnused, sizeof kUnused);
        const ShaderLight& light = lights.lights[i];
        if (!light.enabled) continue;
        float* entry = (light.type == 0 ? directional : point) + i * 8;
        entry[0] = light.position[0];
        entry[1] = light.position[1];
        entry[2] = light.position[2];
        entry[3] = light.range;
        std::memcpy(entry + 4, light.colour, sizeof light.colour);
    }
}

void StateManager_FillPixelMaterial(uint8_t out[kPixelMaterialBufferBytes]) {
    const StateMirror& m = g_manager.mirror;
    std::memset(out, 0, kPixelMaterialBufferBytes);
    PutInt(out, 0, m.fogEnable != 0 ? 1 : 0);
    PutFloat(out, 4, float(m.fogColour & 0xFF) / 255.0f);
    PutFloat(out, 8, float((m.fogColour >> 8) & 0xFF) / 255.0f);
    PutFloat(out, 12, float((m.fogColour >> 16) & 0xFF) / 255.0f);
    PutInt(out, 16, m.alphaTestEnable != 0 ? 1 : 0);
    PutFloat(out, 20, float(m.alphaRef) / 255.0f);
}

// ------------------------------------------------------------------------------------------------
// Number mappings.

int32_t StateManager_MapColourBlend(int32_t factor) {
    if ((factor >= 2 && factor <= 11) || factor == 14 || factor == 15) return factor;
    return 1;
}

int32_t StateManager_MapAlphaBlend(int32_t factor) {
    switch (factor) {
        case 2: return 2;
        case 3: case 5: return 5;
        case 4: case 6: return 6;
        case 7: case 9: return 7;
        case 8: case 10: return 8;
        case 11: case 14: case 15: return factor;
        default: return 1;
    }
}

int32_t StateManager_MapComparison(int32_t func) { return (func >= 1 && func <= 7) ? func : 8; }

int32_t StateManager_MapStencilOp(int32_t op) { return (op >= 2 && op <= 8) ? op : 1; }

// Draw submission: choosing shaders and input layout for a draw, and the matrix slots the
// shaders' transforms come from.
#include <cstring>

#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics/Graphics_Shader.h"
#include "Files/Graphics/Graphics_VertexFormat.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_BuiltinShadersM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"
#include "Files/Graphics_API/ShaderM.h"
#include "Files/Graphics_API/StateManagerM.h"
#include "Files/Graphics_API/TexturesM.h"
#include "Files/Support/Support_Console.h"

namespace {

// What a draw binds: the shaders, the layout and whether the built-in constants go with it.
struct DrawSetup {
    std::shared_ptr<gpu::IVertexShader> vertex;
    std::shared_ptr<gpu::IPixelShader> pixel;
    std::shared_ptr<gpu::IInputLayout> layout;
    bool builtinConstants = true;
};

int32_t Pair3D() { return StateManagerM::LightingEnabled() ? kBuiltinLit3D : kBuiltinUnlit3D; }

void UsePair(DrawSetup& setup, int32_t pair) {
    BuiltinShaderSet& set = BuiltinShaders();
    setup.vertex = set.vertex[pair];
    setup.pixel = set.pixel[pair];
}

// False when the draw must be skipped (a vertex-format id that is not in the table).
bool ChooseBuiltin(DrawSetup& setup, uint32_t key) {
    BuiltinShaderSet& set = BuiltinShaders();
    if ((key & kVertexFormatIdBit) != 0) {
        const VertexFormat* format = VertexFormat_Find(key);
        if (format == nullptr) return false;
        int32_t pair = -1;
        switch (format->usageMask) {
            case kUsageMaskColour: pair = kBuiltinUntextured; break;
            case kUsageMaskTextured: pair = kBuiltinTextured; break;
            case kUsageMask3D: pair = Pair3D(); break;
            default: break;
        }
        if (pair >= 0) {
            UsePair(setup, pair);
            setup.layout = GR_D3D_GetInputLayout(key, set.formatLayouts[pair], set.inputs[pair],
                                                 BuiltinShaders_VertexProgram(pair));
        }
        return true;
    }
    switch (key) {
        case kVertexColour:
            setup.layout = set.layoutColour;
            UsePair(setup, kBuiltinUntextured);
            break;
        case kVertexTextured:
            setup.layout = set.layoutTextured;
            UsePair(setup, kBuiltinTextured);
            break;
        case kVertex3D:
            setup.layout = set.layout3D;
            UsePair(setup, Pair3D());
            break;
        default: break;
    }
    return true;
}

gpu::Topology TopologyOf(int32_t type) {
    switch (type) {
        case kPrimLineList: return gpu::Topology::LineList;
        case kPrimLineStrip: return gpu::Topology::LineStrip;
        case kPrimTriangleList: return gpu::Topology::TriangleList;
        case kPrimTriangleStrip: return gpu::Topology::TriangleStrip;
        default: return gpu::Topology::PointList;
    }
}

float g_matrices[5][16] = {
    {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
    {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}, {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
    {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
};

void RecomputeProducts(bool worldOrViewChanged) {
    if (worldOrViewChanged) Matrix_Multiply(g_matrices[kMatrixWorldView], g_matrices[kMatrixWorld], g_matrices[kMatrixView]);
    Matrix_Multiply(g_matrices[kMatrixWorldViewProjection], g_matrices[kMatrixWorldView], g_matrices[kMatrixProjection]);
    StateManagerM::MarkStale(kStaleVertexMatrices);
}

}  // namespace

void GR_D3D_DrawPrimitive(int32_t type, int32_t count, uint32_t offset, uint32_t key, D3DVertexBuffer* buffer) {
    if (!GR_D3D_Device || buffer == nullptr || !buffer->buffer || count <= 0) return;
    const uint32_t stride = (key & kVertexFormatIdBit) != 0
                                ? (VertexFormat_Find(key) != nullptr ? VertexFormat_Find(key)->stride : 1)
                                : key;
    DrawSetup setup;
    setup.layout = BuiltinShaders().layout3D;
    UsePair(setup, kBuiltinUntextured);
    if (ShaderEntry* entry = Shader_GetDrawShader()) {
        // A game shader without device programs draws with the defaults and no built-in constants.
        setup.builtinConstants = false;
        if (DeviceShader* shader = GR_D3D_GetDeviceShader(entry->deviceShader)) {
            setup.vertex = shader->vertexShader;
            setup.pixel = shader->pixelShader;
            shader->BindConstants();
            setup.layout = shader->GetInputLayout(key);
            StateManagerM::MarkStale(kStaleConstants);
        }
    } else if (!ChooseBuiltin(setup, key)) {
        return;
    }
    if (!setup.layout) {
        Console_Debug().Output("Draw failed due to invalid input layout\n");
        return;
    }
    GR_D3D_Context->IASetVertexBuffer(0, buffer->buffer, stride, offset);
    GR_D3D_Context->IASetPrimitiveTopology(TopologyOf(type));
    GR_D3D_Context->IASetInputLayout(setup.layout);
    GR_D3D_Context->VSSetShader(setup.vertex);
    GR_D3D_Context->PSSetShader(setup.pixel);
    StateManagerM::Apply(setup.builtinConstants);
    GR_D3D_Context->Draw(uint32_t(count), 0);
    ++GR_Batch_Stats().drawCalls;
}

void GR_D3D_DrawVertexBuffer(int32_t type, int32_t count, uint32_t offset, uint32_t key, DeviceTexture* texture,
                             D3DVertexBuffer* buffer) {
    if (buffer == nullptr) return;
    GR_Batch_Flush();
    const int32_t baseRegister = Shader_GetBaseTextureRegister();
    GR_D3D_SetTexture(baseRegister >= 0 ? baseRegister : 0, texture);
    GR_D3D_DrawPrimitive(type, count, offset, key, buffer);
}

int32_t GR_D3D_FogMethod() { return 1; }

// ------------------------------------------------------------------------------------------------
// Matrix slots.

void GR_GetMatrix(int32_t slot, float out[16]) {
    if (slot < 0 || slot > kMatrixWorldViewProjection) return;
    std::memcpy(out, g_matrices[slot], sizeof g_matrices[slot]);
}

void GR_SetMatrix(int32_t slot, const float matrix[16]) {
    if (!GR_D3D_Device || slot < 0 || slot > kMatrixWorld || matrix == nullptr) return;
    GR_Batch_Flush();
    std::memcpy(g_matrices[slot], matrix, sizeof g_matrices[slot]);
    RecomputeProducts(true);
}

void GR_SetMatrices(const float* world, const float* view, const float* projection) {
    if (!GR_D3D_Device) return;
    GR_Batch_Flush();
    if (world != nullptr) std::memcpy(g_matrices[kMatrixWorld], world, sizeof g_matrices[kMatrixWorld]);
    if (view != nullptr) std::memcpy(g_matrices[kMatrixView], view, sizeof g_matrices[kMatrixView]);
    if (projection != nullptr) std::memcpy(g_matrices[kMatrixProjection], projection, sizeof g_matrices[kMatrixProjection]);
    RecomputeProducts(world != nullptr || view != nullptr);
}

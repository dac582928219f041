// The built-in shaders every draw without a game shader uses: four vertex programs (untextured,
// textured, unlit 3D, lit 3D) and two pixel programs (colour, and texture sample x colour), with
// per-vertex fog and the alpha test. Their GLSL text lives in the engine; the programs are put
// into shader blobs (with the reflection tables the device checks) the first time they are
// needed.
//
// Constant buffers (uploaded by StateManagerM::Apply):
//   vertex slot 0  ModelViewProjectionConstantBuffer  worldmat, worldviewmat, worldviewprojmat
//   vertex slot 1  MaterialConstantBuffer             lightingenable, fogenable, fogstart, rcpfogrange
//   vertex slot 2  LightingConstantBuffer             ambientcol, m_dirlights[8], m_pointlights[8]
//   pixel slot 0   MaterialConstantBuffer             fogenable, fogcol, alphatestenable, alpharef
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "Files/Graphics_API/ShaderM.h"
#include "layers/gpu/Gpu.h"

enum BuiltinShaderPair : int32_t {
    kBuiltinUnlit3D = 0,
    kBuiltinLit3D = 1,
    kBuiltinUntextured = 2,
    kBuiltinTextured = 3,
    kBuiltinPairCount = 4,
};

const gpu::ShaderBlob& BuiltinShaders_VertexProgram(int32_t pair);
// The untextured pair has the colour program; the other three share the textured one.
const gpu::ShaderBlob& BuiltinShaders_PixelProgram(int32_t pair);
// The programs in blob form (the layout of Gpu_ShaderBlob.h).
const std::vector<uint8_t>& BuiltinShaders_VertexBytes(int32_t pair);
const std::vector<uint8_t>& BuiltinShaders_PixelBytes(int32_t pair);

struct BuiltinShaderSet {
    std::shared_ptr<gpu::IVertexShader> vertex[kBuiltinPairCount];
    std::shared_ptr<gpu::IPixelShader> pixel[kBuiltinPairCount];
    std::shared_ptr<gpu::IInputLayout> layoutColour;    // 16-byte vertices, untextured program
    std::shared_ptr<gpu::IInputLayout> layoutTextured;  // 24-byte vertices, textured program
    std::shared_ptr<gpu::IInputLayout> layout3D;        // 36-byte vertices, unlit 3D program
    // Input layouts for vertex-format ids, per vertex program.
    InputLayoutCache formatLayouts[kBuiltinPairCount];
    std::vector<ShaderInputUsage> inputs[kBuiltinPairCount];
};
BuiltinShaderSet& BuiltinShaders();
void BuiltinShaders_Release();

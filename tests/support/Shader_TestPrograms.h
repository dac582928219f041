// A small game shader for tests: the vertex program places 16-byte (position, colour) vertices
// with ts_Matrices, the pixel program multiplies the vertex colour by the uniform "_u_tint" and
// declares "u_pairs", an array of three two-float vectors, and a sampler "sampler__u_extra".
#pragma once

#include <string>

#include "layers/gpu/Gpu_ShaderBlob.h"

namespace shader_test {

inline gpu::ShaderBlob TintVertexProgram() {
    gpu::ShaderBlob blob;
    blob.stage = gpu::ShaderStage::Vertex;
    blob.constantBuffers = {{"Matrices", 0, 0, 0, 320}};
    // class 3: column-major rows, so the matrices arrive as stored (no transpose).
    blob.uniforms = {{"ts_Matrices", 0, 0, 320, 3, 4, 4, 5}};
    blob.inputs = {{"POSITION", 0, 0, 0, 0}, {"COLOR", 0, 1, 0, 0}};
    blob.glsl = R"(#version 450
out gl_PerVertex { vec4 gl_Position; };
layout(std140, binding = 0) uniform Matrices { layout(offset = 0) mat4 ts_Matrices[5]; };
layout(location = 0) in vec3 in_position;
layout(location = 1) in vec4 in_colour;
layout(location = 0) out vec4 v_colour;
void main() {
    gl_Position = ts_Matrices[4] * vec4(in_position, 1.0);
    v_colour = in_colour;
}
)";
    return blob;
}

inline gpu::ShaderBlob TintPixelProgram() {
    gpu::ShaderBlob blob;
    blob.stage = gpu::ShaderStage::Pixel;
    blob.constantBuffers = {{"Params", 0, 0, 0, 80}};
    blob.uniforms = {
        {"_u_tint", 0, 0, 16, 1, 4, 1, 0},
        {"u_pairs", 0, 16, 40, 1, 2, 1, 3},
        {"u_scale", 0, 64, 4, 0, 1, 1, 0},
        {"u_outside", 0, 76, 8, 1, 2, 1, 0},  // reaches past its buffer: dropped
        {"u_nobuffer", 3, 0, 4, 0, 1, 1, 0},  // names no buffer: dropped
    };
    blob.samplers = {{"sampler__u_extra", 2, 0}};
    blob.glsl = R"(#version 450
layout(std140, binding = 14) uniform Params {
    layout(offset = 0) vec4 _u_tint;
    layout(offset = 16) vec2 u_pairs[3];
    layout(offset = 64) float u_scale;
};
layout(location = 0) in vec4 v_colour;
layout(location = 0) out vec4 o_colour;
void main() { o_colour = v_colour * _u_tint + vec4(u_pairs[2], 0.0, 0.0) * u_scale; }
)";
    return blob;
}

}  // namespace shader_test

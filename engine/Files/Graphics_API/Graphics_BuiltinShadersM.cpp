// The built-in shader programs (GLSL 4.50 in blob form) and their creation on the device.
//
// Matrices arrive row-major for row vectors (p' = p x M); read as GLSL's column-major mat4 they
// are transposed, so M * p in GLSL is exactly p x M.
#include "Files/Graphics_API/Graphics_BuiltinShadersM.h"

#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Files/Graphics_API/Graphics_DisplayM.h"

namespace {

// ------------------------------------------------------------------------------------------------
// GLSL text.

const char kVertexHeader[] = R"(#version 450
out gl_PerVertex { vec4 gl_Position; };
layout(std140, binding = 0) uniform ModelViewProjectionConstantBuffer {
    layout(offset = 0) mat4 worldmat;
    layout(offset = 64) mat4 worldviewmat;
    layout(offset = 128) mat4 worldviewprojmat;
};
layout(std140, binding = 1) uniform MaterialConstantBuffer {
    layout(offset = 0) int lightingenable;
    layout(offset = 4) int fogenable;
    layout(offset = 8) float fogstart;
    layout(offset = 12) float rcpfogrange;
};
layout(location = 0) out vec4 v_colour;
layout(location = 1) out float v_fog;
layout(location = 2) out vec2 v_uv;
float FogFactor(vec4 position) {
    return fogenable != 0 ? ((worldviewmat * position).z - fogstart) * rcpfogrange : 0.0;
}
)";

const char kUntexturedVertexBody[] = R"(
layout(location = 0) in vec3 in_position;
layout(location = 1) in vec4 in_colour;
void main() {
    vec4 position = vec4(in_position, 1.0);
    gl_Position = worldviewprojmat * position;
    v_colour = in_colour;
    v_fog = FogFactor(position);
    v_uv = vec2(0.0);
}
)";

const char kTexturedVertexBody[] = R"(
layout(location = 0) in vec2 in_uv;
layout(location = 1) in vec4 in_colour;
layout(location = 2) in vec3 in_position;
void main() {
    vec4 position = vec4(in_position, 1.0);
    gl_Position = worldviewprojmat * position;
    v_colour = in_colour;
    v_fog = FogFactor(position);
    v_uv = in_uv;
}
)";

const char kUnlit3DVertexBody[] = R"(
layout(location = 0) in vec3 in_position;
layout(location = 1) in vec3 in_normal;
layout(location = 2) in vec4 in_colour;
layout(location = 3) in vec2 in_uv;
void main() {
    vec4 position = vec4(in_position, 1.0);
    gl_Position = worldviewprojmat * position;
    v_colour = in_colour;
    v_fog = FogFactor(position);
    v_uv = in_uv;
}
)";

// Ambient plus 8 directional and 8 point lights; a point light lights fully inside its range
// and not at all outside it.
const char kLit3DVertexBody[] = R"(
layout(std140, binding = 2) uniform LightingConstantBuffer {
    layout(offset = 0) vec4 ambientcol;
    layout(offset = 16) vec4 m_dirlights[16];
    layout(offset = 272) vec4 m_pointlights[16];
};
layout(location = 0) in vec3 in_position;
layout(location = 1) in vec3 in_normal;
layout(location = 2) in vec4 in_colour;
layout(location = 3) in vec2 in_uv;
vec4 Light(vec4 colour, vec4 position) {
    vec3 n = normalize(mat3(worldmat) * in_normal);
    vec3 p = (worldmat * position).xyz;
    vec3 sum = vec3(0.0);
    for (int i = 0; i < 8; ++i) {
        sum += max(dot(-n, m_dirlights[2 * i].xyz), 0.0) * m_dirlights[2 * i + 1].rgb;
    }
    for (int i = 0; i < 8; ++i) {
        vec3 l = p - m_pointlights[2 * i].xyz;
        float d = length(l);
        if (d > 0.0 && d < m_pointlights[2 * i].w) {
            sum += max(dot(-n, l / d), 0.0) * m_pointlights[2 * i + 1].rgb;
        }
    }
    return vec4(min(sum * colour.rgb + ambientcol.rgb, vec3(1.0)), colour.a);
}
void main() {
    vec4 position = vec4(in_position, 1.0);
    gl_Position = worldviewprojmat * position;
    v_colour = lightingenable != 0 ? Light(in_colour, position) : in_colour;
    v_fog = FogFactor(position);
    v_uv = in_uv;
}
)";

// The fog colour sits at byte 4, off a vector's alignment: it is three floats.
const char kPixelHeader[] = R"(#version 450
layout(std140, binding = 14) uniform MaterialConstantBuffer {
    layout(offset = 0) int fogenable;
    layout(offset = 4) float fogcol_r;
    layout(offset = 8) float fogcol_g;
    layout(offset = 12) float fogcol_b;
    layout(offset = 16) int alphatestenable;
    layout(offset = 20) float alpharef;
};
layout(location = 0) in vec4 v_colour;
layout(location = 1) in float v_fog;
layout(location = 0) out vec4 o_colour;
vec4 Finish(vec4 colour) {
    if (alphatestenable != 0 && alpharef >= colour.a) discard;
    if (fogenable != 0) colour.rgb = mix(colour.rgb, vec3(fogcol_r, fogcol_g, fogcol_b), clamp(v_fog, 0.0, 1.0));
    return colour;
}
)";

const char kColourPixelBody[] = R"(
void main() { o_colour = Finish(v_colour); }
)";

const char kTexturedPixelBody[] = R"(
layout(location = 2) in vec2 v_uv;
layout(binding = 0) uniform sampler2D ts_BaseTexture;
void main() { o_colour = Finish(texture(ts_BaseTexture, v_uv) * v_colour); }
)";

// ------------------------------------------------------------------------------------------------
// Reflection tables.

// Uniform classes of the tables: 0 scalar, 1 vector, 3 matrix.
void AddVertexConstants(gpu::ShaderBlob& blob, bool lights) {
    blob.constantBuffers = {{"ModelViewProjectionConstantBuffer", 0, 0, 0, 192}, {"MaterialConstantBuffer", 1, 0, 0, 16}};
    blob.uniforms = {
        {"worldmat", 0, 0, 64, 3, 4, 4, 0},      {"worldviewmat", 0, 64, 64, 3, 4, 4, 0},
        {"worldviewprojmat", 0, 128, 64, 3, 4, 4, 0}, {"lightingenable", 1, 0, 4, 0, 1, 1, 0},
        {"fogenable", 1, 4, 4, 0, 1, 1, 0},      {"fogstart", 1, 8, 4, 0, 1, 1, 0},
        {"rcpfogrange", 1, 12, 4, 0, 1, 1, 0},
    };
    if (!lights) return;
    blob.constantBuffers.push_back({"LightingConstantBuffer", 2, 0, 0, 528});
    blob.uniforms.push_back({"ambientcol", 2, 0, 16, 1, 4, 1, 0});
    blob.uniforms.push_back({"m_dirlights", 2, 16, 256, 1, 4, 1, 16});
    blob.uniforms.push_back({"m_pointlights", 2, 272, 256, 1, 4, 1, 16});
}

gpu::ShaderBlob MakeVertexProgram(const char* body, std::vector<gpu::ShaderInput> inputs, bool lights) {
    gpu::ShaderBlob blob;
    blob.stage = gpu::ShaderStage::Vertex;
    blob.glsl = std::string(kVertexHeader) + body;
    AddVertexConstants(blob, lights);
    blob.inputs = std::move(inputs);
    return blob;
}

gpu::ShaderBlob MakePixelProgram(const char* body, bool textured) {
    gpu::ShaderBlob blob;
    blob.stage = gpu::ShaderStage::Pixel;
    blob.glsl = std::string(kPixelHeader) + body;
    blob.constantBuffers = {{"MaterialConstantBuffer", 0, 0, 0, 32}};
    blob.uniforms = {
        {"fogenable", 0, 0, 4, 0, 1, 1, 0},
        {"fogcol", 0, 4, 12, 1, 3, 1, 0},
        {"alphatestenable", 0, 16, 4, 0, 1, 1, 0},
        {"alpharef", 0, 20, 4, 0, 1, 1, 0},
    };
    if (textured) {
        blob.samplers = {{"ts_BaseTexture", 0, 0}};
        blob.textures = {{"ts_BaseTexture", 0, 0}};
    }
    return blob;
}

struct Programs {
    gpu::ShaderBlob vertex[kBuiltinPairCount];
    gpu::ShaderBlob colourPixel;
    gpu::ShaderBlob texturedPixel;
    std::vector<uint8_t> vertexBytes[kBuiltinPairCount];
    std::vector<uint8_t> colourPixelBytes;
    std::vector<uint8_t> texturedPixelBytes;
};

// The program as the device reads it: written into a blob and read back, as game shaders come
// out of the game-data file.
gpu::ShaderBlob ThroughBlob(const gpu::ShaderBlob& program, std::vector<uint8_t>* bytes) {
    *bytes = gpu::ShaderBlob_Write(program);
    gpu::ShaderBlob parsed;
    std::string error;
    if (!gpu::ShaderBlob_Parse(bytes->data(), bytes->size(), &parsed, &error)) return program;
    return parsed;
}

const Programs& BuiltinPrograms() {
    static const Programs programs = [] {
        Programs made;
        const std::vector<gpu::ShaderInput> inputs3D = {
            {"POSITION", 0, 0, 0, 0}, {"NORMAL", 0, 1, 0, 0}, {"COLOR", 0, 2, 0, 0}, {"TEXCOORD", 0, 3, 0, 0}};
        made.vertex[kBuiltinUnlit3D] = MakeVertexProgram(kUnlit3DVertexBody, inputs3D, false);
        made.vertex[kBuiltinLit3D] = MakeVertexProgram(kLit3DVertexBody, inputs3D, true);
        made.vertex[kBuiltinUntextured] =
            MakeVertexProgram(kUntexturedVertexBody, {{"POSITION", 0, 0, 0, 0}, {"COLOR", 0, 1, 0, 0}}, false);
        made.vertex[kBuiltinTextured] = MakeVertexProgram(
            kTexturedVertexBody, {{"TEXCOORD", 0, 0, 0, 0}, {"COLOR", 0, 1, 0, 0}, {"POSITION", 0, 2, 0, 0}}, false);
        made.colourPixel = MakePixelProgram(kColourPixelBody, false);
        made.texturedPixel = MakePixelProgram(kTexturedPixelBody, true);
        for (int32_t pair = 0; pair < kBuiltinPairCount; ++pair) {
            made.vertex[pair] = ThroughBlob(made.vertex[pair], &made.vertexBytes[pair]);
        }
        made.colourPixel = ThroughBlob(made.colourPixel, &made.colourPixelBytes);
        made.texturedPixel = ThroughBlob(made.texturedPixel, &made.texturedPixelBytes);
        return made;
    }();
    return programs;
}

// Element descriptions of the three built-in vertex sizes.
const gpu::InputElementDesc kColourElements[] = {
    {"POSITION", 0, gpu::Format::R32G32B32_Float, 0, 0},
    {"COLOR", 0, gpu::Format::R8G8B8A8_UNorm, 0, 12},
};
const gpu::InputElementDesc kTexturedElements[] = {
    {"TEXCOORD", 0, gpu::Format::R32G32_Float, 0, 0},
    {"COLOR", 0, gpu::Format::R8G8B8A8_UNorm, 0, 8},
    {"POSITION", 0, gpu::Format::R32G32B32_Float, 0, 12},
};
const gpu::InputElementDesc k3DElements[] = {
    {"POSITION", 0, gpu::Format::R32G32B32_Float, 0, 0},
    {"NORMAL", 0, gpu::Format::R32G32B32_Float, 0, 12},
    {"COLOR", 0, gpu::Format::R8G8B8A8_UNorm, 0, 24},
    {"TEXCOORD", 0, gpu::Format::R32G32_Float, 0, 28},
};

BuiltinShaderSet g_set;

}  // namespace

const gpu::ShaderBlob& BuiltinShaders_VertexProgram(int32_t pair) { return BuiltinPrograms().vertex[pair]; }

const gpu::ShaderBlob& BuiltinShaders_PixelProgram(int32_t pair) {
    return pair == kBuiltinUntextured ? BuiltinPrograms().colourPixel : BuiltinPrograms().texturedPixel;
}

const std::vector<uint8_t>& BuiltinShaders_VertexBytes(int32_t pair) { return BuiltinPrograms().vertexBytes[pair]; }

const std::vector<uint8_t>& BuiltinShaders_PixelBytes(int32_t pair) {
    return pair == kBuiltinUntextured ? BuiltinPrograms().colourPixelBytes : BuiltinPrograms().texturedPixelBytes;
}

BuiltinShaderSet& BuiltinShaders() { return g_set; }

void BuiltinShaders_Release() { g_set = BuiltinShaderSet{}; }

void GR_D3D_CreateBuiltinShaders() {
    GR_D3D_FreeVertexObjects();
    if (!GR_D3D_Device) return;
    for (int32_t pair = 0; pair < kBuiltinPairCount; ++pair) {
        GR_D3D_CHECK(GR_D3D_Device->CreateVertexShader(BuiltinShaders_VertexProgram(pair), &g_set.vertex[pair]),
                     "GR_D3D_Device->CreateVertexShader");
        GR_D3D_CHECK(GR_D3D_Device->CreatePixelShader(BuiltinShaders_PixelProgram(pair), &g_set.pixel[pair]),
                     "GR_D3D_Device->CreatePixelShader");
        g_set.inputs[pair] = Shader_InputUsages(BuiltinShaders_VertexProgram(pair));
    }
    GR_D3D_CHECK(GR_D3D_Device->CreateInputLayout(k3DElements, 4, BuiltinShaders_VertexProgram(kBuiltinUnlit3D), &g_set.layout3D),
                 "GR_D3D_Device->CreateInputLayout");
    GR_D3D_CHECK(GR_D3D_Device->CreateInputLayout(kColourElements, 2, BuiltinShaders_VertexProgram(kBuiltinUntextured),
                                                  &g_set.layoutColour),
                 "GR_D3D_Device->CreateInputLayout");
    GR_D3D_CHECK(GR_D3D_Device->CreateInputLayout(kTexturedElements, 3, BuiltinShaders_VertexProgram(kBuiltinTextured),
                                                  &g_set.layoutTextured),
                 "GR_D3D_Device->CreateInputLayout");
}

void GR_D3D_FreeVertexObjects() {
    GR_Batch_FreeRing();
    BuiltinShaders_Release();
}

// Shared pieces of the GPU layer tests: a fixture with a GL device on SDL's offscreen video
// driver, small shaders in blob form, and helpers that draw and read pixels back.
#pragma once

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <vector>

#include "layers/gpu/Gpu.h"

namespace gpu_test {

using namespace gpu;

// Position and colour, the engine's 16-byte vertex.
struct ColourVertex {
  float x, y, z;
  uint32_t colour;  // 0xAABBGGRR
};

// Texture coordinates, colour and position, the engine's 24-byte vertex.
struct TexturedVertex {
  float u, v;
  uint32_t colour;
  float x, y, z;
};

inline ShaderBlob MakeBlob(ShaderStage stage, std::string glsl) {
  ShaderBlob blob;
  blob.stage = stage;
  blob.glsl = std::move(glsl);
  return blob;
}

// Vertex program: POSITION0 (location 0) and COLOR0 (location 1), with a shift from vertex
// constant buffer slot 1 added to the position.
inline ShaderBlob ColourVertexProgram() {
  ShaderBlob blob = MakeBlob(ShaderStage::Vertex, R"(#version 450
out gl_PerVertex { vec4 gl_Position; };
layout(location = 0) in vec3 a_position;
layout(location = 1) in vec4 a_colour;
layout(location = 0) out vec4 v_colour;
layout(std140, binding = 1) uniform Transform { layout(offset = 0) vec4 u_shift; };
void main() { gl_Position = vec4(a_position + u_shift.xyz, 1.0); v_colour = a_colour; }
)");
  blob.constantBuffers = {{"Transform", 1, 0, 0, 16}};
  blob.uniforms = {{"u_shift", 0, 0, 16, 1, 4, 1, 0}};
  blob.inputs = {{"POSITION", 0, 0, 0, 0}, {"COLOR", 0, 1, 0, 0}};
  return blob;
}

inline ShaderBlob ColourPixelProgram() {
  return MakeBlob(ShaderStage::Pixel, R"(#version 450
layout(location = 0) in vec4 v_colour;
layout(location = 0) out vec4 o_colour;
void main() { o_colour = v_colour; }
)");
}

// Vertex program of the 24-byte vertex: TEXCOORD0 at location 0, COLOR0 at 1, POSITION0 at 2.
inline ShaderBlob TexturedVertexProgram() {
  ShaderBlob blob = MakeBlob(ShaderStage::Vertex, R"(#version 450
out gl_PerVertex { vec4 gl_Position; };
layout(location = 0) in vec2 a_uv;
layout(location = 1) in vec4 a_colour;
layout(location = 2) in vec3 a_position;
layout(location = 0) out vec4 v_colour;
layout(location = 1) out vec2 v_uv;
void main() { gl_Position = vec4(a_position, 1.0); v_colour = a_colour; v_uv = a_uv; }
)");
  blob.inputs = {{"TEXCOORD", 0, 0, 0, 0}, {"COLOR", 0, 1, 0, 0}, {"POSITION", 0, 2, 0, 0}};
  return blob;
}

inline ShaderBlob TexturedPixelProgram() {
  ShaderBlob blob = MakeBlob(ShaderStage::Pixel, R"(#version 450
layout(location = 0) in vec4 v_colour;
layout(location = 1) in vec2 v_uv;
layout(location = 0) out vec4 o_colour;
layout(binding = 0) uniform sampler2D ts_BaseTexture;
void main() { o_colour = texture(ts_BaseTexture, v_uv) * v_colour; }
)");
  blob.samplers = {{"ts_BaseTexture", 0, 0}};
  blob.textures = {{"ts_BaseTexture", 0, 0}};
  return blob;
}

inline const InputElementDesc kColourLayout[] = {
    {"POSITION", 0, Format::R32G32B32_Float, 0, 0},
    {"COLOR", 0, Format::R8G8B8A8_UNorm, 0, 12},
};

inline const InputElementDesc kTexturedLayout[] = {
    {"TEXCOORD", 0, Format::R32G32_Float, 0, 0},
    {"COLOR", 0, Format::R8G8B8A8_UNorm, 0, 8},
    {"POSITION", 0, Format::R32G32B32_Float, 0, 12},
};

// Two triangles covering the clip rectangle (x0, y0)-(x1, y1), +y up, clockwise on screen.
inline std::vector<ColourVertex> Quad(float x0, float y0, float x1, float y1, uint32_t colour) {
  return {{x0, y1, 0, colour}, {x1, y1, 0, colour}, {x0, y0, 0, colour},
          {x0, y0, 0, colour}, {x1, y1, 0, colour}, {x1, y0, 0, colour}};
}

struct RenderTarget {
  std::shared_ptr<ITexture2D> texture;
  std::shared_ptr<IRenderTargetView> view;
};

class GLDeviceTest : public ::testing::Test {
 protected:
  void SetUp() override {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    const FeatureLevel levels[] = {FeatureLevel::Level_11_0};
    const Result r = Device_Create(DriverType::Software, levels, 1, &device_, &context_, nullptr);
    if (Result_Failed(r)) GTEST_SKIP() << "no OpenGL 4.5 core context can be made here: " << Result_Name(r);
  }

  void TearDown() override {
    Fault_ClearAll();
    context_.reset();
    device_.reset();
  }

  RenderTarget MakeTarget(uint32_t width, uint32_t height, Format format = Format::R8G8B8A8_UNorm, uint32_t samples = 1) {
    RenderTarget target;
    TextureDesc desc;
    desc.width = width;
    desc.height = height;
    desc.format = format;
    desc.sampleCount = samples;
    desc.bindFlags = bind::RenderTarget | (samples == 1 ? bind::ShaderResource : 0);
    EXPECT_EQ(device_->CreateTexture2D(desc, nullptr, &target.texture), result::Ok);
    EXPECT_EQ(device_->CreateRenderTargetView(target.texture, &target.view), result::Ok);
    return target;
  }

  // Binds one target with a viewport over all of it.
  void BindTarget(const RenderTarget& target) {
    context_->OMSetRenderTargets(1, &target.view, nullptr);
    const TextureDesc& desc = target.texture->GetDesc();
    const Viewport viewport{0, 0, float(desc.width), float(desc.height), 0, 1};
    context_->RSSetViewports(1, &viewport);
  }

  void Clear(const RenderTarget& target, float r, float g, float b, float a) {
    const float rgba[4] = {r, g, b, a};
    context_->ClearRenderTargetView(target.view, rgba);
  }

  // Level 0 of a texture through a staging copy: rows from the top, tightly packed.
  std::vector<uint8_t> ReadPixels(const std::shared_ptr<ITexture2D>& texture) {
    TextureDesc desc = texture->GetDesc();
    desc.mipLevels = 1;
    desc.usage = Usage::Staging;
    desc.bindFlags = 0;
    desc.cpuAccessFlags = cpu_access::Read;
    std::shared_ptr<ITexture2D> staging;
    EXPECT_EQ(device_->CreateTexture2D(desc, nullptr, &staging), result::Ok);
    context_->CopySubresourceRegion(staging, 0, 0, 0, texture, 0, nullptr);
    MappedSubresource mapped;
    EXPECT_EQ(context_->Map(staging, 0, MapType::Read, &mapped), result::Ok);
    const uint32_t rowBytes = desc.width * 4;
    std::vector<uint8_t> pixels(size_t(rowBytes) * desc.height);
    for (uint32_t row = 0; row < desc.height; ++row)
      memcpy(pixels.data() + size_t(row) * rowBytes, static_cast<uint8_t*>(mapped.data) + size_t(row) * mapped.rowPitch, rowBytes);
    context_->Unmap(staging, 0);
    return pixels;
  }

  // One pixel of a 4-byte-per-pixel read-back as 0xAABBGGRR (bytes in memory order).
  static uint32_t Pixel(const std::vector<uint8_t>& pixels, uint32_t width, uint32_t x, uint32_t y) {
    uint32_t value;
    memcpy(&value, pixels.data() + (size_t(y) * width + x) * 4, 4);
    return value;
  }

  template <class Vertex>
  void DrawVertices(const std::vector<Vertex>& vertices) {
    BufferDesc desc;
    desc.byteWidth = uint32_t(vertices.size() * sizeof(Vertex));
    desc.usage = Usage::Dynamic;
    desc.bindFlags = bind::VertexBuffer;
    desc.cpuAccessFlags = cpu_access::Write;
    std::shared_ptr<IBuffer> buffer;
    ASSERT_EQ(device_->CreateBuffer(desc, nullptr, &buffer), result::Ok);
    MappedSubresource mapped;
    ASSERT_EQ(context_->Map(buffer, 0, MapType::WriteDiscard, &mapped), result::Ok);
    memcpy(mapped.data, vertices.data(), desc.byteWidth);
    context_->Unmap(buffer, 0);
    context_->IASetVertexBuffer(0, buffer, sizeof(Vertex), 0);
    context_->IASetPrimitiveTopology(Topology::TriangleList);
    context_->Draw(uint32_t(vertices.size()), 0);
  }

  // Binds the colour pipeline (shaders, layout and a zero shift).
  void UseColourPipeline() {
    const ShaderBlob vs = ColourVertexProgram(), ps = ColourPixelProgram();
    ASSERT_EQ(device_->CreateVertexShader(vs, &colourVS_), result::Ok) << device_->GetLastShaderLog();
    ASSERT_EQ(device_->CreatePixelShader(ps, &colourPS_), result::Ok) << device_->GetLastShaderLog();
    ASSERT_EQ(device_->CreateInputLayout(kColourLayout, 2, vs, &colourLayout_), result::Ok) << device_->GetLastShaderLog();
    context_->VSSetShader(colourVS_);
    context_->PSSetShader(colourPS_);
    context_->IASetInputLayout(colourLayout_);
    SetShift(0, 0);
    std::shared_ptr<IRasterizerState> noCull;
    RasterizerDesc raster;
    raster.cullMode = CullMode::None;
    ASSERT_EQ(device_->CreateRasterizerState(raster, &noCull), result::Ok);
    context_->RSSetState(noCull);
    std::shared_ptr<IDepthStencilState> noDepth;
    DepthStencilDesc depth;
    depth.depthEnable = false;
    ASSERT_EQ(device_->CreateDepthStencilState(depth, &noDepth), result::Ok);
    context_->OMSetDepthStencilState(noDepth, 0);
  }

  void SetShift(float x, float y) {
    const float shift[4] = {x, y, 0, 0};
    if (!shiftBuffer_) {
      BufferDesc desc;
      desc.byteWidth = 16;
      desc.bindFlags = bind::ConstantBuffer;
      ASSERT_EQ(device_->CreateBuffer(desc, nullptr, &shiftBuffer_), result::Ok);
      context_->VSSetConstantBuffers(1, 1, &shiftBuffer_);
    }
    context_->UpdateSubresource(shiftBuffer_, 0, nullptr, shift, 0);
  }

  std::shared_ptr<IDevice> device_;
  std::shared_ptr<IContext> context_;
  std::shared_ptr<IVertexShader> colourVS_;
  std::shared_ptr<IPixelShader> colourPS_;
  std::shared_ptr<IInputLayout> colourLayout_;
  std::shared_ptr<IBuffer> shiftBuffer_;
};

// Colour channels within a small tolerance (blending and unorm rounding).
inline bool NearColour(uint32_t actual, uint32_t expected, int tolerance = 2) {
  for (int shift = 0; shift < 32; shift += 8) {
    const int a = int((actual >> shift) & 0xFF), e = int((expected >> shift) & 0xFF);
    if (a - e > tolerance || e - a > tolerance) return false;
  }
  return true;
}

}  // namespace gpu_test

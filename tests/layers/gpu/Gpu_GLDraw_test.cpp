// Pixels drawn by the GL device on llvmpipe, read back through staging textures.
#include "Gpu_TestSupport.h"

namespace gpu_test {
namespace {

constexpr uint32_t kBlack = 0xFF000000u, kRed = 0xFF0000FFu, kGreen = 0xFF00FF00u, kBlue = 0xFFFF0000u,
                   kWhite = 0xFFFFFFFFu;

using GLDraw = GLDeviceTest;

TEST_F(GLDraw, ClearFillsTheWholeTargetAndReadsBackInMemoryOrder) {
  RenderTarget rgba = MakeTarget(8, 4);
  Clear(rgba, 1.0f, 0.5f, 0.0f, 1.0f);
  const std::vector<uint8_t> pixels = ReadPixels(rgba.texture);
  for (uint32_t i = 0; i < 8 * 4; ++i) {
    ASSERT_EQ(pixels[i * 4 + 0], 0xFF);
    ASSERT_NEAR(pixels[i * 4 + 1], 0x80, 1);
    ASSERT_EQ(pixels[i * 4 + 2], 0x00);
    ASSERT_EQ(pixels[i * 4 + 3], 0xFF);
  }
  // A blue-first target (the swap chain's format) keeps its bytes blue, green, red, alpha.
  RenderTarget bgra = MakeTarget(2, 2, Format::B8G8R8A8_UNorm);
  Clear(bgra, 1.0f, 0.0f, 0.0f, 1.0f);
  EXPECT_EQ(Pixel(ReadPixels(bgra.texture), 2, 1, 1), 0xFFFF0000u);  // bytes 00 00 FF FF
}

TEST_F(GLDraw, ClearIgnoresScissorAndWriteMask) {
  RenderTarget target = MakeTarget(4, 4);
  BindTarget(target);
  RasterizerDesc raster;
  raster.scissorEnable = true;
  std::shared_ptr<IRasterizerState> scissored;
  ASSERT_EQ(device_->CreateRasterizerState(raster, &scissored), result::Ok);
  context_->RSSetState(scissored);
  const Rect tiny{0, 0, 1, 1};
  context_->RSSetScissorRects(1, &tiny);
  BlendDesc blend;
  blend.renderTarget[0].writeMask = 0;
  std::shared_ptr<IBlendState> noWrites;
  ASSERT_EQ(device_->CreateBlendState(blend, &noWrites), result::Ok);
  context_->OMSetBlendState(noWrites, nullptr, 0xFFFFFFFFu);
  Clear(target, 0, 1, 0, 1);
  const std::vector<uint8_t> pixels = ReadPixels(target.texture);
  EXPECT_EQ(Pixel(pixels, 4, 3, 3), kGreen);
  EXPECT_EQ(Pixel(pixels, 4, 0, 0), kGreen);
}

TEST_F(GLDraw, TrianglesLandWithPlusYAtTheTopOfTheTarget) {
  RenderTarget target = MakeTarget(16, 16);
  BindTarget(target);
  UseColourPipeline();
  Clear(target, 0, 0, 0, 1);
  // Left half red; a green triangle in the top-right corner.
  std::vector<ColourVertex> vertices = Quad(-1, -1, 0, 1, kRed);
  vertices.push_back({0, 1, 0, kGreen});
  vertices.push_back({1, 1, 0, kGreen});
  vertices.push_back({1, 0, 0, kGreen});
  DrawVertices(vertices);
  const std::vector<uint8_t> pixels = ReadPixels(target.texture);
  EXPECT_EQ(Pixel(pixels, 16, 0, 0), kRed);
  EXPECT_EQ(Pixel(pixels, 16, 7, 15), kRed);
  EXPECT_EQ(Pixel(pixels, 16, 8, 15), kBlack);
  EXPECT_EQ(Pixel(pixels, 16, 15, 0), kGreen);   // top-right corner
  EXPECT_EQ(Pixel(pixels, 16, 15, 15), kBlack);  // bottom-right corner
}

TEST_F(GLDraw, CullingFollowsScreenWinding) {
  struct Case {
    CullMode cull;
    bool frontCounterClockwise;
    bool clockwiseDrawn, counterClockwiseDrawn;
  };
  const Case cases[] = {
      {CullMode::Back, false, true, false},
      {CullMode::Front, false, false, true},
      {CullMode::Back, true, false, true},
      {CullMode::None, false, true, true},
  };
  RenderTarget target = MakeTarget(8, 8);
  BindTarget(target);
  UseColourPipeline();
  for (const Case& c : cases) {
    RasterizerDesc raster;
    raster.cullMode = c.cull;
    raster.frontCounterClockwise = c.frontCounterClockwise;
    std::shared_ptr<IRasterizerState> state;
    ASSERT_EQ(device_->CreateRasterizerState(raster, &state), result::Ok);
    context_->RSSetState(state);
    Clear(target, 0, 0, 0, 1);
    // Red: clockwise on screen (top-left, top-middle, bottom-left) over the top-left corner.
    // Green: counter-clockwise (top-right, top-middle, bottom-right) over the top-right corner.
    DrawVertices(std::vector<ColourVertex>{{-1, 1, 0, kRed}, {0, 1, 0, kRed}, {-1, -1, 0, kRed},
                                           {1, 1, 0, kGreen}, {0, 1, 0, kGreen}, {1, -1, 0, kGreen}});
    const std::vector<uint8_t> pixels = ReadPixels(target.texture);
    EXPECT_EQ(Pixel(pixels, 8, 0, 0) == kRed, c.clockwiseDrawn) << "cull " << unsigned(c.cull);
    EXPECT_EQ(Pixel(pixels, 8, 7, 0) == kGreen, c.counterClockwiseDrawn) << "cull " << unsigned(c.cull);
  }
}

TEST_F(GLDraw, AlphaBlendingMixesWithTheTarget) {
  RenderTarget target = MakeTarget(4, 4);
  BindTarget(target);
  UseColourPipeline();
  Clear(target, 0, 0, 1, 1);
  BlendDesc blend;
  blend.renderTarget[0].blendEnable = true;
  blend.renderTarget[0].srcBlend = Blend::SrcAlpha;
  blend.renderTarget[0].destBlend = Blend::InvSrcAlpha;
  blend.renderTarget[0].srcBlendAlpha = Blend::One;
  blend.renderTarget[0].destBlendAlpha = Blend::Zero;
  std::shared_ptr<IBlendState> state;
  ASSERT_EQ(device_->CreateBlendState(blend, &state), result::Ok);
  context_->OMSetBlendState(state, nullptr, 0xFFFFFFFFu);
  DrawVertices(Quad(-1, -1, 1, 1, 0x800000FFu));  // red at half alpha
  EXPECT_TRUE(NearColour(Pixel(ReadPixels(target.texture), 4, 2, 2), 0x807F0080u));

  // A write mask keeps the masked channels of the target.
  blend.renderTarget[0].blendEnable = false;
  blend.renderTarget[0].writeMask = colour_write::Green | colour_write::Alpha;
  ASSERT_EQ(device_->CreateBlendState(blend, &state), result::Ok);
  context_->OMSetBlendState(state, nullptr, 0xFFFFFFFFu);
  Clear(target, 0, 0, 1, 1);
  DrawVertices(Quad(-1, -1, 1, 1, kWhite));
  EXPECT_EQ(Pixel(ReadPixels(target.texture), 4, 1, 1), 0xFFFFFF00u);
}

TEST_F(GLDraw, ScissorAndViewportCountPixelsFromTheTopLeft) {
  RenderTarget target = MakeTarget(16, 16);
  BindTarget(target);
  UseColourPipeline();
  RasterizerDesc raster;
  raster.cullMode = CullMode::None;
  raster.scissorEnable = true;
  std::shared_ptr<IRasterizerState> state;
  ASSERT_EQ(device_->CreateRasterizerState(raster, &state), result::Ok);
  context_->RSSetState(state);
  const Rect scissor{4, 2, 8, 6};
  context_->RSSetScissorRects(1, &scissor);
  Clear(target, 0, 0, 0, 1);
  DrawVertices(Quad(-1, -1, 1, 1, kWhite));
  std::vector<uint8_t> pixels = ReadPixels(target.texture);
  for (uint32_t y = 0; y < 16; ++y)
    for (uint32_t x = 0; x < 16; ++x) {
      const bool inside = x >= 4 && x < 8 && y >= 2 && y < 6;
      ASSERT_EQ(Pixel(pixels, 16, x, y), inside ? kWhite : kBlack) << x << "," << y;
    }

  // Without the scissor test, a viewport over the top-right quadrant takes the whole draw.
  context_->RSSetState(nullptr);
  const Viewport quadrant{8, 0, 8, 8, 0, 1};
  context_->RSSetViewports(1, &quadrant);
  Clear(target, 0, 0, 0, 1);
  UseColourPipeline();
  DrawVertices(Quad(-1, -1, 1, 1, kWhite));
  pixels = ReadPixels(target.texture);
  EXPECT_EQ(Pixel(pixels, 16, 8, 0), kWhite);
  EXPECT_EQ(Pixel(pixels, 16, 15, 7), kWhite);
  EXPECT_EQ(Pixel(pixels, 16, 7, 0), kBlack);
  EXPECT_EQ(Pixel(pixels, 16, 8, 8), kBlack);
}

TEST_F(GLDraw, ConstantBufferValuesReachTheShaderAtTheirOffsets) {
  RenderTarget target = MakeTarget(8, 8);
  BindTarget(target);
  UseColourPipeline();
  ShaderBlob ps = MakeBlob(ShaderStage::Pixel, R"(#version 450
layout(location = 0) in vec4 v_colour;
layout(location = 0) out vec4 o_colour;
layout(std140, binding = 15) uniform Material {
  layout(offset = 0) float u_red;
  layout(offset = 16) vec3 u_unused;
  layout(offset = 28) float u_green;
  layout(offset = 32) vec4 u_array[2];
};
void main() { o_colour = vec4(u_red, u_green, u_array[1].w, 1.0) + v_colour * 0.0; }
)");
  ps.constantBuffers = {{"Material", 1, 0, 0, 64}};
  ps.uniforms = {{"u_red", 0, 0, 4, 0, 1, 1, 0},
                 {"u_unused", 0, 16, 12, 1, 3, 1, 0},
                 {"u_green", 0, 28, 4, 0, 1, 1, 0},
                 {"u_array", 0, 32, 32, 1, 4, 1, 2}};
  std::shared_ptr<IPixelShader> shader;
  ASSERT_EQ(device_->CreatePixelShader(ps, &shader), result::Ok) << device_->GetLastShaderLog();
  context_->PSSetShader(shader);

  BufferDesc desc;
  desc.byteWidth = 64;
  desc.usage = Usage::Dynamic;
  desc.bindFlags = bind::ConstantBuffer;
  desc.cpuAccessFlags = cpu_access::Write;
  std::shared_ptr<IBuffer> material;
  ASSERT_EQ(device_->CreateBuffer(desc, nullptr, &material), result::Ok);
  float shadow[16] = {};
  shadow[0] = 0.25f;   // u_red at byte 0
  shadow[7] = 0.5f;    // u_green at byte 28
  shadow[15] = 0.75f;  // u_array[1].w at byte 60
  MappedSubresource mapped;
  ASSERT_EQ(context_->Map(material, 0, MapType::WriteDiscard, &mapped), result::Ok);
  memcpy(mapped.data, shadow, sizeof shadow);
  context_->Unmap(material, 0);
  context_->PSSetConstantBuffers(1, 1, &material);

  // The vertex stage's buffer in slot 1 moves the quad from the left half to the right half.
  SetShift(1, 0);
  Clear(target, 0, 0, 0, 1);
  DrawVertices(Quad(-1, -1, 0, 1, kWhite));
  const std::vector<uint8_t> pixels = ReadPixels(target.texture);
  EXPECT_TRUE(NearColour(Pixel(pixels, 8, 6, 3), 0xFFBF8040u, 1)) << std::hex << Pixel(pixels, 8, 6, 3);
  EXPECT_EQ(Pixel(pixels, 8, 1, 3), kBlack);
}

TEST_F(GLDraw, ProgramsThatDisagreeWithTheirBlobAreRejected) {
  const std::string goodMaterial = R"(#version 450
layout(location = 0) out vec4 o_colour;
layout(std140, binding = 14) uniform Material { layout(offset = 0) float u_red; layout(offset = 4) float u_green; };
void main() { o_colour = vec4(u_red, u_green, 0.0, 1.0); }
)";
  struct Case {
    const char* what;
    std::string glsl;
    uint32_t greenOffset;
    uint32_t bufferSize;
    const char* logPart;
  };
  const Case cases[] = {
      {"member offset differs", goodMaterial, 8, 16, "u_green is at byte 8 in the blob but at byte 4"},
      {"block larger than the buffer", goodMaterial, 4, 4, "needs"},
      {"block at a binding with no buffer",
       R"(#version 450
layout(location = 0) out vec4 o_colour;
layout(std140, binding = 20) uniform Other { float u_red; };
void main() { o_colour = vec4(u_red); }
)",
       4, 16, "binding 20"},
      {"uniform outside a block",
       R"(#version 450
layout(location = 0) out vec4 o_colour;
layout(location = 3) uniform float u_loose;
void main() { o_colour = vec4(u_loose); }
)",
       4, 16, "outside any uniform block"},
      {"sampler without a slot",
       R"(#version 450
layout(location = 0) out vec4 o_colour;
layout(binding = 3) uniform sampler2D s;
void main() { o_colour = texture(s, vec2(0.5)); }
)",
       4, 16, "texture unit 3"},
      {"GLSL that does not compile", "#version 450\nvoid main() { nonsense; }\n", 4, 16, "did not compile"},
  };
  for (const Case& c : cases) {
    ShaderBlob ps = MakeBlob(ShaderStage::Pixel, c.glsl);
    ps.constantBuffers = {{"Material", 0, 0, 0, c.bufferSize}};
    ps.uniforms = {{"u_red", 0, 0, 4, 0, 1, 1, 0}, {"u_green", 0, c.greenOffset, 4, 0, 1, 1, 0}};
    std::shared_ptr<IPixelShader> shader;
    EXPECT_EQ(device_->CreatePixelShader(ps, &shader), result::InvalidArg) << c.what;
    EXPECT_NE(device_->GetLastShaderLog().find(c.logPart), std::string::npos) << c.what << ": " << device_->GetLastShaderLog();
    EXPECT_EQ(shader, nullptr);
  }
  // A vertex program handed in as a pixel program, and a layout that does not feed an input.
  std::shared_ptr<IPixelShader> wrongStage;
  EXPECT_EQ(device_->CreatePixelShader(ColourVertexProgram(), &wrongStage), result::InvalidArg);
  std::shared_ptr<IInputLayout> layout;
  EXPECT_EQ(device_->CreateInputLayout(kColourLayout, 1, ColourVertexProgram(), &layout), result::InvalidArg);
  EXPECT_NE(device_->GetLastShaderLog().find("COLOR0"), std::string::npos);
}

TEST_F(GLDraw, UploadedTextureIsSampledTopRowFirst) {
  const uint32_t texels[4] = {kRed, kGreen, kBlue, kWhite};  // row 0: red, green; row 1: blue, white
  TextureDesc desc;
  desc.width = 2;
  desc.height = 2;
  const SubresourceData initial{texels, 8};
  std::shared_ptr<ITexture2D> texture;
  ASSERT_EQ(device_->CreateTexture2D(desc, &initial, &texture), result::Ok);
  std::shared_ptr<IShaderResourceView> view;
  ASSERT_EQ(device_->CreateShaderResourceView(texture, &view), result::Ok);
  SamplerDesc samplerDesc;
  samplerDesc.minFilter = samplerDesc.magFilter = samplerDesc.mipFilter = FilterType::Point;
  std::shared_ptr<ISamplerState> sampler;
  ASSERT_EQ(device_->CreateSamplerState(samplerDesc, &sampler), result::Ok);

  const ShaderBlob vs = TexturedVertexProgram(), ps = TexturedPixelProgram();
  std::shared_ptr<IVertexShader> vertexShader;
  std::shared_ptr<IPixelShader> pixelShader;
  std::shared_ptr<IInputLayout> layout;
  ASSERT_EQ(device_->CreateVertexShader(vs, &vertexShader), result::Ok) << device_->GetLastShaderLog();
  ASSERT_EQ(device_->CreatePixelShader(ps, &pixelShader), result::Ok) << device_->GetLastShaderLog();
  ASSERT_EQ(device_->CreateInputLayout(kTexturedLayout, 3, vs, &layout), result::Ok) << device_->GetLastShaderLog();

  RenderTarget target = MakeTarget(4, 4);
  BindTarget(target);
  Clear(target, 0, 0, 0, 1);
  context_->VSSetShader(vertexShader);
  context_->PSSetShader(pixelShader);
  context_->IASetInputLayout(layout);
  context_->PSSetShaderResources(0, 1, &view);
  context_->PSSetSamplers(0, 1, &sampler);
  RasterizerDesc raster;
  raster.cullMode = CullMode::None;
  std::shared_ptr<IRasterizerState> noCull;
  ASSERT_EQ(device_->CreateRasterizerState(raster, &noCull), result::Ok);
  context_->RSSetState(noCull);
  // u, v run from (0, 0) at the top-left corner of the quad.
  DrawVertices(std::vector<TexturedVertex>{{0, 0, kWhite, -1, 1, 0}, {1, 0, kWhite, 1, 1, 0}, {0, 1, kWhite, -1, -1, 0},
                                           {0, 1, kWhite, -1, -1, 0}, {1, 0, kWhite, 1, 1, 0}, {1, 1, kWhite, 1, -1, 0}});
  const std::vector<uint8_t> pixels = ReadPixels(target.texture);
  EXPECT_EQ(Pixel(pixels, 4, 0, 0), kRed);
  EXPECT_EQ(Pixel(pixels, 4, 3, 0), kGreen);
  EXPECT_EQ(Pixel(pixels, 4, 0, 3), kBlue);
  EXPECT_EQ(Pixel(pixels, 4, 3, 3), kWhite);

  // Rewriting one texel with a box reaches the next draw.
  const uint32_t black = kBlack;
  const Box box{1, 1, 0, 2, 2, 1};
  context_->UpdateSubresource(texture, 0, &box, &black, 4);
  DrawVertices(std::vector<TexturedVertex>{{0, 0, kWhite, -1, 1, 0}, {1, 0, kWhite, 1, 1, 0}, {0, 1, kWhite, -1, -1, 0},
                                           {0, 1, kWhite, -1, -1, 0}, {1, 0, kWhite, 1, 1, 0}, {1, 1, kWhite, 1, -1, 0}});
  EXPECT_EQ(Pixel(ReadPixels(target.texture), 4, 3, 3), kBlack);
}

TEST_F(GLDraw, RenderedTextureCanBeSampledAndCopied) {
  RenderTarget first = MakeTarget(8, 8);
  BindTarget(first);
  UseColourPipeline();
  Clear(first, 0, 0, 1, 1);
  DrawVertices(Quad(-1, 0, 1, 1, kRed));  // top half red, bottom half blue

  // Sample the first target while drawing into a second one.
  RenderTarget second = MakeTarget(8, 8);
  BindTarget(second);
  Clear(second, 0, 0, 0, 1);
  std::shared_ptr<IShaderResourceView> view;
  ASSERT_EQ(device_->CreateShaderResourceView(first.texture, &view), result::Ok);
  const ShaderBlob vs = TexturedVertexProgram(), ps = TexturedPixelProgram();
  std::shared_ptr<IVertexShader> vertexShader;
  std::shared_ptr<IPixelShader> pixelShader;
  std::shared_ptr<IInputLayout> layout;
  ASSERT_EQ(device_->CreateVertexShader(vs, &vertexShader), result::Ok);
  ASSERT_EQ(device_->CreatePixelShader(ps, &pixelShader), result::Ok);
  ASSERT_EQ(device_->CreateInputLayout(kTexturedLayout, 3, vs, &layout), result::Ok);
  context_->VSSetShader(vertexShader);
  context_->PSSetShader(pixelShader);
  context_->IASetInputLayout(layout);
  context_->PSSetShaderResources(0, 1, &view);
  DrawVertices(std::vector<TexturedVertex>{{0, 0, kWhite, -1, 1, 0}, {1, 0, kWhite, 1, 1, 0}, {0, 1, kWhite, -1, -1, 0},
                                           {0, 1, kWhite, -1, -1, 0}, {1, 0, kWhite, 1, 1, 0}, {1, 1, kWhite, 1, -1, 0}});
  std::vector<uint8_t> pixels = ReadPixels(second.texture);
  EXPECT_EQ(Pixel(pixels, 8, 3, 0), kRed);
  EXPECT_EQ(Pixel(pixels, 8, 3, 7), kBlue);

  // A region copy between device textures keeps rows top first.
  RenderTarget third = MakeTarget(8, 8);
  Clear(third, 0, 0, 0, 1);
  const Box bottomLeft{0, 4, 0, 4, 8, 1};
  context_->CopySubresourceRegion(third.texture, 0, 4, 0, first.texture, 0, &bottomLeft);
  pixels = ReadPixels(third.texture);
  EXPECT_EQ(Pixel(pixels, 8, 5, 1), kBlue);
  EXPECT_EQ(Pixel(pixels, 8, 1, 1), kBlack);
  EXPECT_EQ(Pixel(pixels, 8, 5, 5), kBlack);
}

TEST_F(GLDraw, DepthTestKeepsTheNearerTriangle) {
  RenderTarget target = MakeTarget(4, 4);
  TextureDesc depthDesc;
  depthDesc.width = depthDesc.height = 4;
  depthDesc.format = Format::D24_UNorm_S8_UInt;
  depthDesc.bindFlags = bind::DepthStencil;
  std::shared_ptr<ITexture2D> depthTexture;
  ASSERT_EQ(device_->CreateTexture2D(depthDesc, nullptr, &depthTexture), result::Ok);
  std::shared_ptr<IDepthStencilView> depthView;
  ASSERT_EQ(device_->CreateDepthStencilView(depthTexture, &depthView), result::Ok);
  UseColourPipeline();
  context_->OMSetRenderTargets(1, &target.view, depthView);
  const Viewport viewport{0, 0, 4, 4, 0, 1};
  context_->RSSetViewports(1, &viewport);
  context_->OMSetDepthStencilState(nullptr, 0);  // depth test less, writes on
  Clear(target, 0, 0, 0, 1);
  context_->ClearDepthStencilView(depthView, clear_flags::Depth | clear_flags::Stencil, 1.0f, 0);
  std::vector<ColourVertex> nearQuad = Quad(-1, -1, 1, 1, kGreen), farQuad = Quad(-1, -1, 1, 1, kRed);
  for (ColourVertex& v : nearQuad) v.z = 0.25f;
  for (ColourVertex& v : farQuad) v.z = 0.75f;
  DrawVertices(nearQuad);
  DrawVertices(farQuad);
  EXPECT_EQ(Pixel(ReadPixels(target.texture), 4, 2, 2), kGreen);
}

TEST_F(GLDraw, MultisampledTargetResolvesIntoATexture) {
  uint32_t levels = 0;
  ASSERT_EQ(device_->CheckMultisampleQualityLevels(Format::R8G8B8A8_UNorm, 4, &levels), result::Ok);
  if (levels == 0) GTEST_SKIP() << "4 samples are not supported here";
  RenderTarget multi = MakeTarget(8, 8, Format::R8G8B8A8_UNorm, 4);
  BindTarget(multi);
  UseColourPipeline();
  Clear(multi, 0, 0, 0, 1);
  DrawVertices(Quad(-1, -1, 1, 1, kGreen));
  RenderTarget single = MakeTarget(8, 8);
  context_->ResolveSubresource(single.texture, multi.texture);
  EXPECT_EQ(Pixel(ReadPixels(single.texture), 8, 4, 4), kGreen);
}

TEST_F(GLDraw, IndexedDrawUsesStartIndexAndBaseVertex) {
  RenderTarget target = MakeTarget(8, 8);
  BindTarget(target);
  UseColourPipeline();
  Clear(target, 0, 0, 0, 1);
  // Vertex 0 is a decoy; the quad's corners are vertices 1-4, reached with base vertex 1.
  const ColourVertex vertices[] = {{5, 5, 0, kRed},        {-1, 1, 0, kGreen}, {0, 1, 0, kGreen},
                                   {-1, -1, 0, kGreen}, {0, -1, 0, kGreen}};
  const uint16_t indices[] = {9, 9, 0, 1, 2, 2, 1, 3};  // the first two are skipped by the start index
  BufferDesc desc;
  desc.byteWidth = sizeof vertices;
  desc.bindFlags = bind::VertexBuffer;
  const SubresourceData vertexData{vertices, 0};
  std::shared_ptr<IBuffer> vertexBuffer, indexBuffer;
  ASSERT_EQ(device_->CreateBuffer(desc, &vertexData, &vertexBuffer), result::Ok);
  desc.byteWidth = sizeof indices;
  desc.bindFlags = bind::IndexBuffer;
  const SubresourceData indexData{indices, 0};
  ASSERT_EQ(device_->CreateBuffer(desc, &indexData, &indexBuffer), result::Ok);
  context_->IASetVertexBuffer(0, vertexBuffer, sizeof(ColourVertex), 0);
  context_->IASetIndexBuffer(indexBuffer, Format::R16_UInt, 0);
  context_->IASetPrimitiveTopology(Topology::TriangleList);
  context_->DrawIndexed(6, 2, 1);
  const std::vector<uint8_t> pixels = ReadPixels(target.texture);
  EXPECT_EQ(Pixel(pixels, 8, 0, 0), kGreen);
  EXPECT_EQ(Pixel(pixels, 8, 3, 7), kGreen);
  EXPECT_EQ(Pixel(pixels, 8, 4, 0), kBlack);
}

TEST_F(GLDraw, BlockCompressedAndSixteenBitTexturesUpload) {
  struct Case {
    Format format;
    std::vector<uint8_t> data;  // one 4 x 4 texture
    uint32_t rowPitch;
    uint32_t expected;
  };
  // BC1: both end colours pure red (RGB565 0xF800), every index 0. B5G6R5: pure green (0x07E0).
  std::vector<uint8_t> bc1 = {0x00, 0xF8, 0x00, 0xF8, 0, 0, 0, 0};
  std::vector<uint8_t> green565(32);
  for (size_t i = 0; i < 32; i += 2) green565[i] = 0xE0, green565[i + 1] = 0x07;
  const Case cases[] = {{Format::BC1_UNorm, bc1, 8, kRed}, {Format::B5G6R5_UNorm, green565, 8, kGreen}};

  const ShaderBlob vs = TexturedVertexProgram(), ps = TexturedPixelProgram();
  std::shared_ptr<IVertexShader> vertexShader;
  std::shared_ptr<IPixelShader> pixelShader;
  std::shared_ptr<IInputLayout> layout;
  ASSERT_EQ(device_->CreateVertexShader(vs, &vertexShader), result::Ok);
  ASSERT_EQ(device_->CreatePixelShader(ps, &pixelShader), result::Ok);
  ASSERT_EQ(device_->CreateInputLayout(kTexturedLayout, 3, vs, &layout), result::Ok);
  RenderTarget target = MakeTarget(4, 4);
  BindTarget(target);
  context_->VSSetShader(vertexShader);
  context_->PSSetShader(pixelShader);
  context_->IASetInputLayout(layout);
  context_->RSSetState(nullptr);
  for (const Case& c : cases) {
    TextureDesc desc;
    desc.width = desc.height = 4;
    desc.format = c.format;
    const SubresourceData initial{c.data.data(), c.rowPitch};
    std::shared_ptr<ITexture2D> texture;
    ASSERT_EQ(device_->CreateTexture2D(desc, &initial, &texture), result::Ok) << unsigned(c.format);
    std::shared_ptr<IShaderResourceView> view;
    ASSERT_EQ(device_->CreateShaderResourceView(texture, &view), result::Ok);
    context_->PSSetShaderResources(0, 1, &view);
    Clear(target, 0, 0, 0, 1);
    DrawVertices(std::vector<TexturedVertex>{{0, 0, kWhite, -1, 1, 0}, {1, 0, kWhite, 1, 1, 0}, {0, 1, kWhite, -1, -1, 0},
                                             {0, 1, kWhite, -1, -1, 0}, {1, 0, kWhite, 1, 1, 0}, {1, 1, kWhite, 1, -1, 0}});
    EXPECT_EQ(Pixel(ReadPixels(target.texture), 4, 2, 2), c.expected) << unsigned(c.format);
  }
}

TEST_F(GLDraw, NoOverwriteMapKeepsVerticesAlreadyWritten) {
  RenderTarget target = MakeTarget(8, 8);
  BindTarget(target);
  UseColourPipeline();
  Clear(target, 0, 0, 0, 1);
  BufferDesc desc;
  desc.byteWidth = 12 * sizeof(ColourVertex);
  desc.usage = Usage::Dynamic;
  desc.bindFlags = bind::VertexBuffer;
  desc.cpuAccessFlags = cpu_access::Write;
  std::shared_ptr<IBuffer> ring;
  ASSERT_EQ(device_->CreateBuffer(desc, nullptr, &ring), result::Ok);
  context_->IASetVertexBuffer(0, ring, sizeof(ColourVertex), 0);
  context_->IASetPrimitiveTopology(Topology::TriangleList);

  const std::vector<ColourVertex> left = Quad(-1, -1, 0, 1, kRed), right = Quad(0, -1, 1, 1, kGreen);
  MappedSubresource mapped;
  ASSERT_EQ(context_->Map(ring, 0, MapType::WriteDiscard, &mapped), result::Ok);
  memcpy(mapped.data, left.data(), 6 * sizeof(ColourVertex));
  context_->Unmap(ring, 0);
  context_->Draw(6, 0);
  ASSERT_EQ(context_->Map(ring, 0, MapType::WriteNoOverwrite, &mapped), result::Ok);
  memcpy(static_cast<ColourVertex*>(mapped.data) + 6, right.data(), 6 * sizeof(ColourVertex));
  context_->Unmap(ring, 0);
  Clear(target, 0, 0, 0, 1);
  context_->Draw(12, 0);  // the first six are still the red quad
  const std::vector<uint8_t> pixels = ReadPixels(target.texture);
  EXPECT_EQ(Pixel(pixels, 8, 1, 4), kRed);
  EXPECT_EQ(Pixel(pixels, 8, 6, 4), kGreen);
}

TEST_F(GLDraw, SamplerAddressModesTakeEffect) {
  const uint32_t texels[4] = {kRed, kGreen, kBlue, kWhite};
  TextureDesc desc;
  desc.width = desc.height = 2;
  const SubresourceData initial{texels, 8};
  std::shared_ptr<ITexture2D> texture;
  ASSERT_EQ(device_->CreateTexture2D(desc, &initial, &texture), result::Ok);
  std::shared_ptr<IShaderResourceView> view;
  ASSERT_EQ(device_->CreateShaderResourceView(texture, &view), result::Ok);
  const ShaderBlob vs = TexturedVertexProgram(), ps = TexturedPixelProgram();
  std::shared_ptr<IVertexShader> vertexShader;
  std::shared_ptr<IPixelShader> pixelShader;
  std::shared_ptr<IInputLayout> layout;
  ASSERT_EQ(device_->CreateVertexShader(vs, &vertexShader), result::Ok);
  ASSERT_EQ(device_->CreatePixelShader(ps, &pixelShader), result::Ok);
  ASSERT_EQ(device_->CreateInputLayout(kTexturedLayout, 3, vs, &layout), result::Ok);
  RenderTarget target = MakeTarget(4, 4);
  BindTarget(target);
  context_->VSSetShader(vertexShader);
  context_->PSSetShader(pixelShader);
  context_->IASetInputLayout(layout);
  context_->PSSetShaderResources(0, 1, &view);
  context_->RSSetState(nullptr);

  const struct {
    AddressMode mode;
    uint32_t rightTop;  // texel seen at pixel (2, 0), u = 1.25
  } cases[] = {{AddressMode::Wrap, kRed}, {AddressMode::Clamp, kGreen}};
  for (const auto& c : cases) {
    SamplerDesc samplerDesc;
    samplerDesc.minFilter = samplerDesc.magFilter = samplerDesc.mipFilter = FilterType::Point;
    samplerDesc.addressU = samplerDesc.addressV = c.mode;
    std::shared_ptr<ISamplerState> sampler;
    ASSERT_EQ(device_->CreateSamplerState(samplerDesc, &sampler), result::Ok);
    context_->PSSetSamplers(0, 1, &sampler);
    Clear(target, 0, 0, 0, 1);
    // u and v run 0..2 across the target: the texture twice over when wrapping.
    DrawVertices(std::vector<TexturedVertex>{{0, 0, kWhite, -1, 1, 0}, {2, 0, kWhite, 1, 1, 0}, {0, 2, kWhite, -1, -1, 0},
                                             {0, 2, kWhite, -1, -1, 0}, {2, 0, kWhite, 1, 1, 0}, {2, 2, kWhite, 1, -1, 0}});
    const std::vector<uint8_t> pixels = ReadPixels(target.texture);
    EXPECT_EQ(Pixel(pixels, 4, 0, 0), kRed) << unsigned(c.mode);
    EXPECT_EQ(Pixel(pixels, 4, 2, 0), c.rightTop) << unsigned(c.mode);
  }
}

}  // namespace
}  // namespace gpu_test

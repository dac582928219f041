// The recording null device: calls in order, contents of resources, injected results.
#include "Gpu_TestSupport.h"

namespace gpu_test {
namespace {

class NullDevice : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(Device_Create(DriverType::Null, nullptr, 0, &device_, &context_, nullptr), result::Ok);
    log_ = NullDevice_GetLog(device_);
    ASSERT_NE(log_, nullptr);
  }
  void TearDown() override { Fault_ClearAll(); }

  std::shared_ptr<IDevice> device_;
  std::shared_ptr<IContext> context_;
  std::shared_ptr<ICallLog> log_;
};

TEST_F(NullDevice, RecordsCallsInOrderWithTheirArguments) {
  BufferDesc desc;
  desc.byteWidth = 192;
  desc.bindFlags = bind::ConstantBuffer;
  std::shared_ptr<IBuffer> buffer;
  ASSERT_EQ(device_->CreateBuffer(desc, nullptr, &buffer), result::Ok);
  std::shared_ptr<ISamplerState> samplers[4];
  for (auto& sampler : samplers) ASSERT_EQ(device_->CreateSamplerState(SamplerDesc{}, &sampler), result::Ok);
  context_->VSSetConstantBuffers(0, 1, &buffer);
  context_->PSSetSamplers(0, 4, samplers);
  context_->IASetPrimitiveTopology(Topology::TriangleStrip);
  const Rect scissor{1, 2, 30, 40};
  context_->RSSetScissorRects(1, &scissor);
  context_->Draw(4, 0);

  EXPECT_EQ(log_->Names(), (std::vector<std::string>{"CreateBuffer", "CreateSamplerState", "CreateSamplerState",
                                                     "CreateSamplerState", "CreateSamplerState", "VSSetConstantBuffers",
                                                     "PSSetSamplers", "IASetPrimitiveTopology", "RSSetScissorRects", "Draw"}));
  EXPECT_EQ(log_->Names({"PSSetSamplers", "Draw"}), (std::vector<std::string>{"PSSetSamplers", "Draw"}));
  const std::vector<CallRecord>& calls = log_->Calls();
  EXPECT_EQ(calls.front().text, "CreateBuffer 192 usage=0 bind=0x4");
  EXPECT_EQ(calls[6].text, "PSSetSamplers 0 4");
  EXPECT_EQ(calls[8].text, "RSSetScissorRects 1 2 30 40");
  EXPECT_EQ(calls.back().text, "Draw 4 0");
  EXPECT_EQ(context_->GetBindings().topology, Topology::TriangleStrip);
  EXPECT_EQ(context_->GetBindings().pixelSamplers[3], samplers[3]);
  log_->Clear();
  EXPECT_TRUE(log_->Calls().empty());
}

TEST_F(NullDevice, KeepsTheBytesOfUploadsCopiesAndMappedWrites) {
  BufferDesc desc;
  desc.byteWidth = 32;
  desc.bindFlags = bind::ConstantBuffer;
  std::shared_ptr<IBuffer> constants;
  ASSERT_EQ(device_->CreateBuffer(desc, nullptr, &constants), result::Ok);
  const float values[8] = {1, 2, 3, 4, 5, 6, 7, 8};
  context_->UpdateSubresource(constants, 0, nullptr, values, 0);
  const std::vector<uint8_t>* bytes = NullDevice_GetContents(constants, 0);
  ASSERT_NE(bytes, nullptr);
  EXPECT_EQ(memcmp(bytes->data(), values, sizeof values), 0);

  // A texture region copied into a staging texture reads back through Map.
  TextureDesc textureDesc;
  textureDesc.width = textureDesc.height = 4;
  std::vector<uint32_t> texels(16);
  for (uint32_t i = 0; i < 16; ++i) texels[i] = i;
  const SubresourceData initial{texels.data(), 16};
  std::shared_ptr<ITexture2D> texture, staging;
  ASSERT_EQ(device_->CreateTexture2D(textureDesc, &initial, &texture), result::Ok);
  textureDesc.usage = Usage::Staging;
  textureDesc.bindFlags = 0;
  textureDesc.cpuAccessFlags = cpu_access::Read;
  ASSERT_EQ(device_->CreateTexture2D(textureDesc, nullptr, &staging), result::Ok);
  const Box box{2, 1, 0, 4, 3, 1};
  context_->CopySubresourceRegion(staging, 0, 0, 0, texture, 0, &box);
  MappedSubresource mapped;
  ASSERT_EQ(context_->Map(staging, 0, MapType::Read, &mapped), result::Ok);
  const uint32_t* row0 = static_cast<const uint32_t*>(mapped.data);
  const uint32_t* row1 = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(mapped.data) + mapped.rowPitch);
  EXPECT_EQ(row0[0], 6u);
  EXPECT_EQ(row0[1], 7u);
  EXPECT_EQ(row1[0], 10u);
  EXPECT_EQ(row1[2], 0u);
  context_->Unmap(staging, 0);
}

TEST_F(NullDevice, InjectedLossFailsLaterCalls) {
  SwapChainDesc desc;
  desc.width = 320;
  desc.height = 200;
  std::shared_ptr<ISwapChain> swapChain;
  ASSERT_EQ(device_->CreateSwapChain(desc, &swapChain), result::Ok);
  Fault_Inject(Call::Present, result::DeviceReset);
  EXPECT_EQ(swapChain->Present(1, 0), result::DeviceReset);
  EXPECT_EQ(device_->GetDeviceRemovedReason(), result::DeviceReset);
  std::shared_ptr<IBlendState> blend;
  EXPECT_EQ(device_->CreateBlendState(BlendDesc{}, &blend), result::DeviceReset);
  EXPECT_EQ(log_->Names({"Present", "CreateBlendState"}), (std::vector<std::string>{"Present", "CreateBlendState"}));
}

TEST_F(NullDevice, InputLayoutsMustFeedEveryProgramInput) {
  std::shared_ptr<IInputLayout> layout;
  EXPECT_EQ(device_->CreateInputLayout(kColourLayout, 2, ColourVertexProgram(), &layout), result::Ok);
  const InputElementDesc lowerCase[] = {{"position", 0, Format::R32G32B32_Float, 0, 0},
                                        {"color", 0, Format::R8G8B8A8_UNorm, 0, kAppendAlignedElement}};
  EXPECT_EQ(device_->CreateInputLayout(lowerCase, 2, ColourVertexProgram(), &layout), result::Ok);
  const InputElementDesc wrongIndex[] = {{"POSITION", 0, Format::R32G32B32_Float, 0, 0},
                                         {"COLOR", 1, Format::R8G8B8A8_UNorm, 0, 12}};
  EXPECT_EQ(device_->CreateInputLayout(wrongIndex, 2, ColourVertexProgram(), &layout), result::InvalidArg);
  EXPECT_NE(device_->GetLastShaderLog().find("COLOR0"), std::string::npos);
}

}  // namespace
}  // namespace gpu_test

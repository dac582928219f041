// Resource creation, maps and copies on the GL device.
#include "Gpu_TestSupport.h"

namespace gpu_test {
namespace {

using GLResources = GLDeviceTest;

TEST_F(GLResources, BadDescriptionsAreRefused) {
  auto texture = [](uint32_t width, uint32_t height, Format format, uint32_t bindFlags) {
    TextureDesc desc;
    desc.width = width;
    desc.height = height;
    desc.format = format;
    desc.bindFlags = bindFlags;
    return desc;
  };
  const struct {
    const char* what;
    TextureDesc desc;
  } textures[] = {
      {"zero width", texture(0, 4, Format::R8G8B8A8_UNorm, bind::ShaderResource)},
      {"wider than 16384", texture(16385, 4, Format::R8G8B8A8_UNorm, bind::ShaderResource)},
      {"vertex-only format", texture(4, 4, Format::R32G32B32_Float, bind::ShaderResource)},
      {"compressed render target", texture(4, 4, Format::BC3_UNorm, bind::RenderTarget)},
  };
  for (const auto& c : textures) {
    std::shared_ptr<ITexture2D> made;
    EXPECT_EQ(device_->CreateTexture2D(c.desc, nullptr, &made), result::InvalidArg) << c.what;
    EXPECT_EQ(made, nullptr) << c.what;
  }

  const struct {
    const char* what;
    BufferDesc desc;
  } buffers[] = {
      {"empty", BufferDesc{0, Usage::Default, bind::VertexBuffer, 0}},
      {"constant buffer not a multiple of 16", BufferDesc{20, Usage::Default, bind::ConstantBuffer, 0}},
      {"dynamic without CPU writes", BufferDesc{64, Usage::Dynamic, bind::VertexBuffer, 0}},
  };
  for (const auto& c : buffers) {
    std::shared_ptr<IBuffer> made;
    EXPECT_EQ(device_->CreateBuffer(c.desc, nullptr, &made), result::InvalidArg) << c.what;
  }

  std::shared_ptr<ITexture2D> sampled;
  ASSERT_EQ(device_->CreateTexture2D(texture(4, 4, Format::R8G8B8A8_UNorm, bind::ShaderResource), nullptr, &sampled),
            result::Ok);
  std::shared_ptr<IRenderTargetView> targetView;
  std::shared_ptr<IDepthStencilView> depthView;
  EXPECT_EQ(device_->CreateRenderTargetView(sampled, &targetView), result::InvalidArg);
  EXPECT_EQ(device_->CreateDepthStencilView(sampled, &depthView), result::InvalidArg);

  // Only dynamic and staging resources map.
  BufferDesc plain{64, Usage::Default, bind::VertexBuffer, 0};
  std::shared_ptr<IBuffer> buffer;
  ASSERT_EQ(device_->CreateBuffer(plain, nullptr, &buffer), result::Ok);
  MappedSubresource mapped;
  EXPECT_EQ(context_->Map(buffer, 0, MapType::WriteDiscard, &mapped), result::InvalidArg);
  EXPECT_EQ(context_->Map(sampled, 0, MapType::Read, &mapped), result::InvalidArg);
}

TEST_F(GLResources, FullMipChainIsCountedFromTheLargerSide) {
  TextureDesc desc;
  desc.width = 256;
  desc.height = 64;
  desc.mipLevels = 0;
  std::shared_ptr<ITexture2D> texture;
  ASSERT_EQ(device_->CreateTexture2D(desc, nullptr, &texture), result::Ok);
  EXPECT_EQ(texture->GetDesc().mipLevels, 9u);
}

TEST_F(GLResources, StagingRowsTravelToTheDeviceAndBack) {
  TextureDesc desc;
  desc.width = 3;  // odd widths keep rows unaligned
  desc.height = 2;
  desc.usage = Usage::Staging;
  desc.bindFlags = 0;
  desc.cpuAccessFlags = cpu_access::Read | cpu_access::Write;
  std::shared_ptr<ITexture2D> upload, download, device;
  ASSERT_EQ(device_->CreateTexture2D(desc, nullptr, &upload), result::Ok);
  ASSERT_EQ(device_->CreateTexture2D(desc, nullptr, &download), result::Ok);
  MappedSubresource mapped;
  ASSERT_EQ(context_->Map(upload, 0, MapType::Write, &mapped), result::Ok);
  for (uint32_t row = 0; row < 2; ++row)
    for (uint32_t x = 0; x < 3; ++x) {
      const uint32_t value = 0x01020304u * (row * 3 + x + 1);
      memcpy(static_cast<uint8_t*>(mapped.data) + row * mapped.rowPitch + x * 4, &value, 4);
    }
  context_->Unmap(upload, 0);

  TextureDesc onDevice = desc;
  onDevice.usage = Usage::Default;
  onDevice.bindFlags = bind::ShaderResource;
  onDevice.cpuAccessFlags = 0;
  ASSERT_EQ(device_->CreateTexture2D(onDevice, nullptr, &device), result::Ok);
  context_->CopyResource(device, upload);
  context_->CopyResource(download, device);
  ASSERT_EQ(context_->Map(download, 0, MapType::Read, &mapped), result::Ok);
  for (uint32_t row = 0; row < 2; ++row)
    for (uint32_t x = 0; x < 3; ++x) {
      uint32_t value;
      memcpy(&value, static_cast<uint8_t*>(mapped.data) + row * mapped.rowPitch + x * 4, 4);
      EXPECT_EQ(value, 0x01020304u * (row * 3 + x + 1)) << x << "," << row;
    }
  context_->Unmap(download, 0);

  // Buffers take the same road through a staging buffer.
  const uint8_t bytes[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const SubresourceData initial{bytes, 0};
  std::shared_ptr<IBuffer> source, staging;
  ASSERT_EQ(device_->CreateBuffer(BufferDesc{16, Usage::Default, bind::VertexBuffer, 0}, &initial, &source), result::Ok);
  ASSERT_EQ(device_->CreateBuffer(BufferDesc{16, Usage::Staging, 0, cpu_access::Read}, nullptr, &staging), result::Ok);
  const Box middle{4, 0, 0, 12, 1, 1};
  context_->CopySubresourceRegion(staging, 0, 2, 0, source, 0, &middle);
  ASSERT_EQ(context_->Map(staging, 0, MapType::Read, &mapped), result::Ok);
  const uint8_t* read = static_cast<const uint8_t*>(mapped.data);
  EXPECT_EQ(read[1], 0);
  EXPECT_EQ(read[2], 5);
  EXPECT_EQ(read[9], 12);
  EXPECT_EQ(read[10], 0);
  context_->Unmap(staging, 0);
}

}  // namespace
}  // namespace gpu_test

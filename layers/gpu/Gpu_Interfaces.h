// The GPU layer's object interfaces: device, immediate context, swap chain, resources, views,
// state objects, shaders and input layouts.
//
// Objects are shared: creation hands out std::shared_ptr, and whatever is bound to the context
// stays alive while it is bound (a released texture that is still a render target keeps drawing
// until it is unbound). Every call is made on the thread that created the device.
#pragma once

#include <memory>
#include <vector>

#include "layers/gpu/Gpu_Types.h"

namespace gpu {

struct ShaderBlob;

enum class ResourceKind : uint32_t { Buffer, Texture2D };

class IResource {
 public:
  virtual ~IResource() = default;
  virtual ResourceKind Kind() const = 0;
};

class ITexture2D : public IResource {
 public:
  ResourceKind Kind() const override { return ResourceKind::Texture2D; }
  virtual const TextureDesc& GetDesc() const = 0;
};

class IBuffer : public IResource {
 public:
  ResourceKind Kind() const override { return ResourceKind::Buffer; }
  virtual const BufferDesc& GetDesc() const = 0;
};

class IShaderResourceView {
 public:
  virtual ~IShaderResourceView() = default;
  virtual std::shared_ptr<ITexture2D> GetResource() const = 0;
};

class IRenderTargetView {
 public:
  virtual ~IRenderTargetView() = default;
  virtual std::shared_ptr<ITexture2D> GetResource() const = 0;
};

class IDepthStencilView {
 public:
  virtual ~IDepthStencilView() = default;
  virtual std::shared_ptr<ITexture2D> GetResource() const = 0;
};

class IBlendState {
 public:
  virtual ~IBlendState() = default;
  virtual const BlendDesc& GetDesc() const = 0;
};

class IDepthStencilState {
 public:
  virtual ~IDepthStencilState() = default;
  virtual const DepthStencilDesc& GetDesc() const = 0;
};

class IRasterizerState {
 public:
  virtual ~IRasterizerState() = default;
  virtual const RasterizerDesc& GetDesc() const = 0;
};

class ISamplerState {
 public:
  virtual ~ISamplerState() = default;
  virtual const SamplerDesc& GetDesc() const = 0;
};

class IVertexShader {
 public:
  virtual ~IVertexShader() = default;
};

class IPixelShader {
 public:
  virtual ~IPixelShader() = default;
};

class IInputLayout {
 public:
  virtual ~IInputLayout() = default;
};

// Everything currently bound to the immediate context (a snapshot for checks and tests).
struct PipelineBindings {
  std::shared_ptr<IInputLayout> inputLayout;
  Topology topology = Topology::TriangleList;
  std::shared_ptr<IBuffer> vertexBuffers[kMaxVertexBufferSlots];
  uint32_t vertexStrides[kMaxVertexBufferSlots] = {};
  uint32_t vertexOffsets[kMaxVertexBufferSlots] = {};
  std::shared_ptr<IBuffer> indexBuffer;
  Format indexFormat = Format::R16_UInt;
  uint32_t indexOffset = 0;
  std::shared_ptr<IVertexShader> vertexShader;
  std::shared_ptr<IPixelShader> pixelShader;
  std::shared_ptr<IBuffer> vertexConstantBuffers[kMaxConstantBufferSlots];
  std::shared_ptr<IBuffer> pixelConstantBuffers[kMaxConstantBufferSlots];
  std::shared_ptr<IShaderResourceView> pixelResources[kMaxTextureSlots];
  std::shared_ptr<ISamplerState> pixelSamplers[kMaxTextureSlots];
  std::shared_ptr<IRenderTargetView> renderTargets[kMaxRenderTargets];
  std::shared_ptr<IDepthStencilView> depthStencil;
  std::shared_ptr<IBlendState> blendState;
  float blendFactor[4] = {1, 1, 1, 1};
  uint32_t sampleMask = 0xFFFFFFFFu;
  std::shared_ptr<IDepthStencilState> depthStencilState;
  uint32_t stencilRef = 0;
  std::shared_ptr<IRasterizerState> rasterizerState;
  Viewport viewport;
  bool hasViewport = false;
  Rect scissor;
  bool hasScissor = false;
};

// The immediate context: binds pipeline state, draws, clears, copies and maps.
// Null state objects select the defaults (blend off, depth test less with writes, solid fill
// with back faces culled and no scissor, linear clamped sampling).
class IContext {
 public:
  virtual ~IContext() = default;

  virtual void IASetInputLayout(std::shared_ptr<IInputLayout> layout) = 0;
  virtual void IASetPrimitiveTopology(Topology topology) = 0;
  virtual void IASetVertexBuffer(uint32_t slot, std::shared_ptr<IBuffer> buffer, uint32_t stride, uint32_t offset) = 0;
  virtual void IASetIndexBuffer(std::shared_ptr<IBuffer> buffer, Format format, uint32_t offset) = 0;

  virtual void VSSetShader(std::shared_ptr<IVertexShader> shader) = 0;
  virtual void PSSetShader(std::shared_ptr<IPixelShader> shader) = 0;
  virtual void VSSetConstantBuffers(uint32_t startSlot, uint32_t count, const std::shared_ptr<IBuffer>* buffers) = 0;
  virtual void PSSetConstantBuffers(uint32_t startSlot, uint32_t count, const std::shared_ptr<IBuffer>* buffers) = 0;
  virtual void PSSetShaderResources(uint32_t startSlot, uint32_t count,
                                    const std::shared_ptr<IShaderResourceView>* views) = 0;
  virtual void PSSetSamplers(uint32_t startSlot, uint32_t count, const std::shared_ptr<ISamplerState>* samplers) = 0;

  virtual void OMSetRenderTargets(uint32_t count, const std::shared_ptr<IRenderTargetView>* views,
                                  std::shared_ptr<IDepthStencilView> depthStencil) = 0;
  virtual void OMSetBlendState(std::shared_ptr<IBlendState> state, const float blendFactor[4], uint32_t sampleMask) = 0;
  virtual void OMSetDepthStencilState(std::shared_ptr<IDepthStencilState> state, uint32_t stencilRef) = 0;
  virtual void RSSetState(std::shared_ptr<IRasterizerState> state) = 0;
  virtual void RSSetViewports(uint32_t count, const Viewport* viewports) = 0;
  virtual void RSSetScissorRects(uint32_t count, const Rect* rects) = 0;

  virtual void Draw(uint32_t vertexCount, uint32_t startVertex) = 0;
  virtual void DrawIndexed(uint32_t indexCount, uint32_t startIndex, int32_t baseVertex) = 0;

  // Clears ignore viewport, scissor and write masks, as a whole-view fill.
  virtual void ClearRenderTargetView(const std::shared_ptr<IRenderTargetView>& view, const float rgba[4]) = 0;
  // flags: clear_flags::Depth | clear_flags::Stencil.
  virtual void ClearDepthStencilView(const std::shared_ptr<IDepthStencilView>& view, uint32_t flags, float depth,
                                     uint8_t stencil) = 0;

  // Buffers: Map with WriteDiscard (fresh contents) or WriteNoOverwrite (the caller promises not to
  // touch bytes a pending draw uses) on dynamic buffers. Textures: Read/Write/ReadWrite on staging
  // textures, WriteDiscard on dynamic ones. subresource = mip level.
  virtual Result Map(const std::shared_ptr<IResource>& resource, uint32_t subresource, MapType type,
                     MappedSubresource* mapped) = 0;
  virtual void Unmap(const std::shared_ptr<IResource>& resource, uint32_t subresource) = 0;
  // box null = the whole subresource; rowPitch is for textures.
  virtual void UpdateSubresource(const std::shared_ptr<IResource>& resource, uint32_t subresource, const Box* box,
                                 const void* data, uint32_t rowPitch) = 0;
  virtual void CopyResource(const std::shared_ptr<IResource>& dest, const std::shared_ptr<IResource>& source) = 0;
  virtual void CopySubresourceRegion(const std::shared_ptr<IResource>& dest, uint32_t destSubresource, uint32_t destX,
                                     uint32_t destY, const std::shared_ptr<IResource>& source,
                                     uint32_t sourceSubresource, const Box* sourceBox) = 0;
  // Multisampled texture into a single-sampled one of the same size and format.
  virtual void ResolveSubresource(const std::shared_ptr<ITexture2D>& dest, const std::shared_ptr<ITexture2D>& source) = 0;

  virtual void Flush() = 0;
  virtual void ClearState() = 0;
  virtual const PipelineBindings& GetBindings() const = 0;
};

namespace clear_flags {
constexpr uint32_t Depth = 1;
constexpr uint32_t Stencil = 2;
}  // namespace clear_flags

class IOutput {
 public:
  virtual ~IOutput() = default;
  virtual Result GetDesc(OutputDesc* desc) = 0;
  // Blocks until the display's next vertical blank (estimated from its refresh rate).
  virtual Result WaitForVBlank() = 0;
  virtual float RefreshRate() const = 0;
};

class ISwapChain {
 public:
  virtual ~ISwapChain() = default;
  // syncInterval 0 presents at once, n > 0 after n vertical blanks. Results: Ok; Occluded when
  // the window is minimised or hidden (nothing shown); DeviceRemoved/DeviceReset after a device loss.
  virtual Result Present(uint32_t syncInterval, uint32_t flags) = 0;
  // Fails with InvalidCall while anything outside the swap chain still holds the back buffer.
  // width/height 0 take the window's drawable size; format Unknown keeps the format.
  virtual Result ResizeBuffers(uint32_t bufferCount, uint32_t width, uint32_t height, Format format, uint32_t flags) = 0;
  virtual Result SetFullscreenState(bool fullscreen) = 0;
  virtual Result GetFullscreenState(bool* fullscreen) = 0;
  virtual Result GetBuffer(uint32_t index, std::shared_ptr<ITexture2D>* backBuffer) = 0;
  virtual Result GetContainingOutput(std::shared_ptr<IOutput>* output) = 0;
  virtual const SwapChainDesc& GetDesc() const = 0;
};

class IDevice {
 public:
  virtual ~IDevice() = default;

  virtual FeatureLevel GetFeatureLevel() const = 0;
  virtual DriverType GetDriverType() const = 0;
  // Ok while the device works; DeviceRemoved, DeviceReset or DeviceHung after a loss.
  virtual Result GetDeviceRemovedReason() const = 0;
  virtual void GetAdapterDesc(AdapterDesc* desc) const = 0;
  virtual Result EnumOutputs(uint32_t index, std::shared_ptr<IOutput>* output) = 0;
  // Number of quality levels for `format` at `sampleCount` samples (0 = unsupported).
  virtual Result CheckMultisampleQualityLevels(Format format, uint32_t sampleCount, uint32_t* qualityLevels) = 0;

  virtual Result CreateSwapChain(const SwapChainDesc& desc, std::shared_ptr<ISwapChain>* swapChain) = 0;

  // initial: one entry per mip level (null = uninitialised contents).
  virtual Result CreateTexture2D(const TextureDesc& desc, const SubresourceData* initial,
                                 std::shared_ptr<ITexture2D>* texture) = 0;
  virtual Result CreateBuffer(const BufferDesc& desc, const SubresourceData* initial, std::shared_ptr<IBuffer>* buffer) = 0;
  virtual Result CreateShaderResourceView(const std::shared_ptr<ITexture2D>& texture,
                                          std::shared_ptr<IShaderResourceView>* view) = 0;
  virtual Result CreateRenderTargetView(const std::shared_ptr<ITexture2D>& texture,
                                        std::shared_ptr<IRenderTargetView>* view) = 0;
  virtual Result CreateDepthStencilView(const std::shared_ptr<ITexture2D>& texture,
                                        std::shared_ptr<IDepthStencilView>* view) = 0;

  virtual Result CreateBlendState(const BlendDesc& desc, std::shared_ptr<IBlendState>* state) = 0;
  virtual Result CreateDepthStencilState(const DepthStencilDesc& desc, std::shared_ptr<IDepthStencilState>* state) = 0;
  virtual Result CreateRasterizerState(const RasterizerDesc& desc, std::shared_ptr<IRasterizerState>* state) = 0;
  virtual Result CreateSamplerState(const SamplerDesc& desc, std::shared_ptr<ISamplerState>* state) = 0;

  // Programs come from parsed shader blobs (Gpu_ShaderBlob.h) of the matching stage. A program
  // that does not compile, or whose GLSL disagrees with the blob's tables (constant-buffer
  // bindings, sizes and member offsets, sampler slots, input locations), fails with InvalidArg;
  // GetLastShaderLog() then tells why.
  virtual Result CreateVertexShader(const ShaderBlob& program, std::shared_ptr<IVertexShader>* shader) = 0;
  virtual Result CreatePixelShader(const ShaderBlob& program, std::shared_ptr<IPixelShader>* shader) = 0;
  // Every input of the vertex program must be fed by an element with its semantic name (case
  // ignored) and index; otherwise InvalidArg.
  virtual Result CreateInputLayout(const InputElementDesc* elements, uint32_t count, const ShaderBlob& vertexProgram,
                                   std::shared_ptr<IInputLayout>* layout) = 0;
  virtual const std::string& GetLastShaderLog() const = 0;
};

}  // namespace gpu

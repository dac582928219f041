// The null device: no GPU, every call recorded in order. Resources keep their bytes in memory so
// that uploads, copies and mapped writes can be inspected; draws and clears change nothing.
#include "layers/gpu/Gpu_NullDevice.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>

#include "layers/gpu/Gpu_Common.h"
#include "layers/gpu/Gpu_Format.h"

namespace gpu {
namespace {

class CCallLog final : public ICallLog {
 public:
  const std::vector<CallRecord>& Calls() const override { return calls_; }
  void Clear() override { calls_.clear(); }
  std::vector<std::string> Names(std::initializer_list<const char*> only) const override {
    std::vector<std::string> names;
    for (const CallRecord& call : calls_) {
      bool wanted = only.size() == 0;
      for (const char* name : only) wanted = wanted || call.name == name;
      if (wanted) names.push_back(call.name);
    }
    return names;
  }

  void Record(const char* name, const char* format = nullptr, ...) __attribute__((format(printf, 3, 4))) {
    CallRecord call;
    call.name = name;
    call.text = name;
    if (format) {
      char args[256];
      va_list list;
      va_start(list, format);
      vsnprintf(args, sizeof args, format, list);
      va_end(list);
      call.text += ' ';
      call.text += args;
    }
    calls_.push_back(std::move(call));
  }

 private:
  std::vector<CallRecord> calls_;
};

class CNullTexture final : public ITexture2D {
 public:
  explicit CNullTexture(const TextureDesc& desc) : desc_(desc), levels_(desc.mipLevels) {}
  const TextureDesc& GetDesc() const override { return desc_; }
  uint32_t Pitch(uint32_t level) const { return Format_RowPitch(desc_.format, Format_MipSize(desc_.width, level)); }
  uint32_t Rows(uint32_t level) const { return Format_RowCount(desc_.format, Format_MipSize(desc_.height, level)); }
  // Contents are made on first use, so large textures that are never written cost nothing.
  std::vector<uint8_t>& Level(uint32_t level) {
    std::vector<uint8_t>& bytes = levels_[level];
    if (bytes.empty()) bytes.assign(size_t(Pitch(level)) * Rows(level), 0);
    return bytes;
  }
  TextureDesc desc_;
  std::vector<std::vector<uint8_t>> levels_;
};

class CNullBuffer final : public IBuffer {
 public:
  explicit CNullBuffer(const BufferDesc& desc) : desc_(desc), bytes_(desc.byteWidth, 0) {}
  const BufferDesc& GetDesc() const override { return desc_; }
  BufferDesc desc_;
  std::vector<uint8_t> bytes_;
};

template <class Interface>
class CNullView final : public Interface {
 public:
  explicit CNullView(std::shared_ptr<ITexture2D> texture) : texture_(std::move(texture)) {}
  std::shared_ptr<ITexture2D> GetResource() const override { return texture_; }
  std::shared_ptr<ITexture2D> texture_;
};

template <class Interface, class Desc>
class CNullState final : public Interface {
 public:
  explicit CNullState(const Desc& desc) : desc_(desc) {}
  const Desc& GetDesc() const override { return desc_; }
  Desc desc_;
};

class CNullVertexShader final : public IVertexShader {};
class CNullPixelShader final : public IPixelShader {};
class CNullInputLayout final : public IInputLayout {};

const char* BoolText(bool value) { return value ? "1" : "0"; }

class CNullContext final : public IContext {
 public:
  CNullContext(std::shared_ptr<CCallLog> log, std::shared_ptr<CDeviceLoss> loss) : log_(std::move(log)), loss_(std::move(loss)) {}

  void IASetInputLayout(std::shared_ptr<IInputLayout> layout) override {
    log_->Record("IASetInputLayout", "%s", layout ? "layout" : "null");
    bindings_.inputLayout = std::move(layout);
  }
  void IASetPrimitiveTopology(Topology topology) override {
    log_->Record("IASetPrimitiveTopology", "%u", unsigned(topology));
    bindings_.topology = topology;
  }
  void IASetVertexBuffer(uint32_t slot, std::shared_ptr<IBuffer> buffer, uint32_t stride, uint32_t offset) override {
    log_->Record("IASetVertexBuffer", "%u %u %u", slot, stride, offset);
    if (slot >= kMaxVertexBufferSlots) return;
    bindings_.vertexBuffers[slot] = std::move(buffer);
    bindings_.vertexStrides[slot] = stride;
    bindings_.vertexOffsets[slot] = offset;
  }
  void IASetIndexBuffer(std::shared_ptr<IBuffer> buffer, Format format, uint32_t offset) override {
    log_->Record("IASetIndexBuffer", "fmt=%u %u", unsigned(format), offset);
    bindings_.indexBuffer = std::move(buffer);
    bindings_.indexFormat = format;
    bindings_.indexOffset = offset;
  }
  void VSSetShader(std::shared_ptr<IVertexShader> shader) override {
    log_->Record("VSSetShader", "%s", shader ? "shader" : "null");
    bindings_.vertexShader = std::move(shader);
  }
  void PSSetShader(std::shared_ptr<IPixelShader> shader) override {
    log_->Record("PSSetShader", "%s", shader ? "shader" : "null");
    bindings_.pixelShader = std::move(shader);
  }
  void VSSetConstantBuffers(uint32_t start, uint32_t count, const std::shared_ptr<IBuffer>* buffers) override {
    log_->Record("VSSetConstantBuffers", "%u %u", start, count);
    for (uint32_t i = 0; i < count && start + i < kMaxConstantBufferSlots; ++i)
      bindings_.vertexConstantBuffers[start + i] = buffers ? buffers[i] : nullptr;
  }
  void PSSetConstantBuffers(uint32_t start, uint32_t count, const std::shared_ptr<IBuffer>* buffers) override {
    log_->Record("PSSetConstantBuffers", "%u %u", start, count);
    for (uint32_t i = 0; i < count && start + i < kMaxConstantBufferSlots; ++i)
      bindings_.pixelConstantBuffers[start + i] = buffers ? buffers[i] : nullptr;
  }
  void PSSetShaderResources(uint32_t start, uint32_t count, const std::shared_ptr<IShaderResourceView>* views) override {
    log_->Record("PSSetShaderResources", "%u %u", start, count);
    for (uint32_t i = 0; i < count && start + i < kMaxTextureSlots; ++i)
      bindings_.pixelResources[start + i] = views ? views[i] : nullptr;
  }
  void PSSetSamplers(uint32_t start, uint32_t count, const std::shared_ptr<ISamplerState>* samplers) override {
    log_->Record("PSSetSamplers", "%u %u", start, count);
    for (uint32_t i = 0; i < count && start + i < kMaxTextureSlots; ++i)
      bindings_.pixelSamplers[start + i] = samplers ? samplers[i] : nullptr;
  }
  void OMSetRenderTargets(uint32_t count, const std::shared_ptr<IRenderTargetView>* views,
                          std::shared_ptr<IDepthStencilView> depthStencil) override {
    log_->Record("OMSetRenderTargets", "%u %s", count, BoolText(depthStencil != nullptr));
    for (uint32_t i = 0; i < kMaxRenderTargets; ++i) bindings_.renderTargets[i] = (views && i < count) ? views[i] : nullptr;
    bindings_.depthStencil = std::move(depthStencil);
  }
  void OMSetBlendState(std::shared_ptr<IBlendState> state, const float factor[4], uint32_t sampleMask) override {
    log_->Record("OMSetBlendState", "%s 0x%x", state ? "state" : "null", sampleMask);
    bindings_.blendState = std::move(state);
    for (int i = 0; i < 4; ++i) bindings_.blendFactor[i] = factor ? factor[i] : 1.0f;
    bindings_.sampleMask = sampleMask;
  }
  void OMSetDepthStencilState(std::shared_ptr<IDepthStencilState> state, uint32_t stencilRef) override {
    log_->Record("OMSetDepthStencilState", "%s %u", state ? "state" : "null", stencilRef);
    bindings_.depthStencilState = std::move(state);
    bindings_.stencilRef = stencilRef;
  }
  void RSSetState(std::shared_ptr<IRasterizerState> state) override {
    log_->Record("RSSetState", "%s", state ? "state" : "null");
    bindings_.rasterizerState = std::move(state);
  }
  void RSSetViewports(uint32_t count, const Viewport* viewports) override {
    if (count == 0 || !viewports) return log_->Record("RSSetViewports", "0");
    const Viewport& v = viewports[0];
    log_->Record("RSSetViewports", "%g %g %g %g %g %g", v.topLeftX, v.topLeftY, v.width, v.height, v.minDepth, v.maxDepth);
    bindings_.viewport = v;
    bindings_.hasViewport = true;
  }
  void RSSetScissorRects(uint32_t count, const Rect* rects) override {
    if (count == 0 || !rects) return log_->Record("RSSetScissorRects", "0");
    const Rect& r = rects[0];
    log_->Record("RSSetScissorRects", "%d %d %d %d", r.left, r.top, r.right, r.bottom);
    bindings_.scissor = r;
    bindings_.hasScissor = true;
  }
  void Draw(uint32_t vertexCount, uint32_t startVertex) override { log_->Record("Draw", "%u %u", vertexCount, startVertex); }
  void DrawIndexed(uint32_t indexCount, uint32_t startIndex, int32_t baseVertex) override {
    log_->Record("DrawIndexed", "%u %u %d", indexCount, startIndex, baseVertex);
  }
  void ClearRenderTargetView(const std::shared_ptr<IRenderTargetView>&, const float rgba[4]) override {
    log_->Record("ClearRenderTargetView", "%g %g %g %g", rgba[0], rgba[1], rgba[2], rgba[3]);
  }
  void ClearDepthStencilView(const std::shared_ptr<IDepthStencilView>&, uint32_t flags, float depth, uint8_t stencil) override {
    log_->Record("ClearDepthStencilView", "%u %g %u", flags, depth, unsigned(stencil));
  }

  Result Map(const std::shared_ptr<IResource>& resource, uint32_t subresource, MapType type,
             MappedSubresource* mapped) override {
    log_->Record("Map", "%u %u", subresource, unsigned(type));
    if (!resource || !mapped) return result::InvalidArg;
    if (const Result r = loss_->Check(Call::Map); r != result::Ok) return r;
    *mapped = MappedSubresource{};
    if (resource->Kind() == ResourceKind::Buffer) {
      auto& buffer = static_cast<CNullBuffer&>(*resource);
      if (buffer.desc_.usage != Usage::Dynamic && buffer.desc_.usage != Usage::Staging) return result::InvalidArg;
      mapped->data = buffer.bytes_.data();
      mapped->rowPitch = buffer.desc_.byteWidth;
      return result::Ok;
    }
    auto& texture = static_cast<CNullTexture&>(*resource);
    if (subresource >= texture.desc_.mipLevels) return result::InvalidArg;
    if (texture.desc_.usage != Usage::Dynamic && texture.desc_.usage != Usage::Staging) return result::InvalidArg;
    std::vector<uint8_t>& bytes = texture.Level(subresource);
    mapped->data = bytes.data();
    mapped->rowPitch = texture.Pitch(subresource);
    mapped->depthPitch = uint32_t(bytes.size());
    return result::Ok;
  }
  void Unmap(const std::shared_ptr<IResource>&, uint32_t subresource) override { log_->Record("Unmap", "%u", subresource); }

  void UpdateSubresource(const std::shared_ptr<IResource>& resource, uint32_t subresource, const Box* box,
                         const void* data, uint32_t rowPitch) override {
    log_->Record("UpdateSubresource", "%u %s", subresource, box ? "box" : "all");
    if (!resource || !data) return;
    if (resource->Kind() == ResourceKind::Buffer) {
      auto& buffer = static_cast<CNullBuffer&>(*resource);
      uint32_t begin = 0, end = buffer.desc_.byteWidth;
      if (box) begin = box->left, end = std::min(box->right, end);
      if (begin < end) memcpy(buffer.bytes_.data() + begin, data, end - begin);
      return;
    }
    auto& texture = static_cast<CNullTexture&>(*resource);
    if (subresource >= texture.desc_.mipLevels) return;
    const uint32_t width = Format_MipSize(texture.desc_.width, subresource), height = Format_MipSize(texture.desc_.height, subresource);
    uint32_t left = 0, top = 0, right = width, bottom = height;
    if (box) left = box->left, top = box->top, right = std::min(box->right, width), bottom = std::min(box->bottom, height);
    if (left >= right || top >= bottom) return;
    const Format format = texture.desc_.format;
    const uint32_t rowBytes = Format_RowPitch(format, right - left);
    if (rowPitch == 0) rowPitch = rowBytes;
    std::vector<uint8_t>& bytes = texture.Level(subresource);
    const uint32_t firstRow = Format_RowCount(format, top), rows = Format_RowCount(format, bottom - top);
    for (uint32_t row = 0; row < rows; ++row)
      memcpy(bytes.data() + size_t(firstRow + row) * texture.Pitch(subresource) + Format_RowPitch(format, left),
             static_cast<const uint8_t*>(data) + size_t(row) * rowPitch, rowBytes);
  }

  void CopyResource(const std::shared_ptr<IResource>& dest, const std::shared_ptr<IResource>& source) override {
    log_->Record("CopyResource");
    if (!dest || !source || dest->Kind() != source->Kind()) return;
    if (dest->Kind() == ResourceKind::Buffer) {
      auto& d = static_cast<CNullBuffer&>(*dest);
      auto& s = static_cast<CNullBuffer&>(*source);
      memcpy(d.bytes_.data(), s.bytes_.data(), std::min(d.bytes_.size(), s.bytes_.size()));
      return;
    }
    auto& d = static_cast<CNullTexture&>(*dest);
    auto& s = static_cast<CNullTexture&>(*source);
    for (uint32_t level = 0; level < std::min(d.desc_.mipLevels, s.desc_.mipLevels); ++level) {
      std::vector<uint8_t>& to = d.Level(level);
      const std::vector<uint8_t>& from = s.Level(level);
      memcpy(to.data(), from.data(), std::min(to.size(), from.size()));
    }
  }

  void CopySubresourceRegion(const std::shared_ptr<IResource>& dest, uint32_t destSub, uint32_t destX, uint32_t destY,
                             const std::shared_ptr<IResource>& source, uint32_t sourceSub, const Box* box) override {
    log_->Record("CopySubresourceRegion", "%u %u %u %u", destSub, destX, destY, sourceSub);
    if (!dest || !source || dest->Kind() != source->Kind()) return;
    if (dest->Kind() == ResourceKind::Buffer) {
      auto& d = static_cast<CNullBuffer&>(*dest);
      auto& s = static_cast<CNullBuffer&>(*source);
      uint32_t begin = 0, end = s.desc_.byteWidth;
      if (box) begin = box->left, end = std::min(box->right, end);
      if (begin >= end || destX >= d.desc_.byteWidth) return;
      memmove(d.bytes_.data() + destX, s.bytes_.data() + begin, std::min(end - begin, d.desc_.byteWidth - destX));
      return;
    }
    auto& d = static_cast<CNullTexture&>(*dest);
    auto& s = static_cast<CNullTexture&>(*source);
    if (destSub >= d.desc_.mipLevels || sourceSub >= s.desc_.mipLevels || Format_Info(s.desc_.format).compressed) return;
    const uint32_t bpp = Format_Info(s.desc_.format).blockBytes;
    if (bpp != Format_Info(d.desc_.format).blockBytes) return;
    const uint32_t sw = Format_MipSize(s.desc_.width, sourceSub), sh = Format_MipSize(s.desc_.height, sourceSub);
    const uint32_t dw = Format_MipSize(d.desc_.width, destSub), dh = Format_MipSize(d.desc_.height, destSub);
    uint32_t left = 0, top = 0, right = sw, bottom = sh;
    if (box) left = box->left, top = box->top, right = std::min(box->right, sw), bottom = std::min(box->bottom, sh);
    if (destX >= dw || destY >= dh) return;
    right = std::min(right, left + (dw - destX));
    bottom = std::min(bottom, top + (dh - destY));
    if (left >= right || top >= bottom) return;
    std::vector<uint8_t>& to = d.Level(destSub);
    const std::vector<uint8_t>& from = s.Level(sourceSub);
    for (uint32_t row = 0; row < bottom - top; ++row)
      memmove(to.data() + size_t(destY + row) * d.Pitch(destSub) + size_t(destX) * bpp,
              from.data() + size_t(top + row) * s.Pitch(sourceSub) + size_t(left) * bpp, size_t(right - left) * bpp);
  }

  void ResolveSubresource(const std::shared_ptr<ITexture2D>& dest, const std::shared_ptr<ITexture2D>& source) override {
    log_->Record("ResolveSubresource");
    CopyResource(dest, source);
  }
  void Flush() override { log_->Record("Flush"); }
  void ClearState() override {
    log_->Record("ClearState");
    bindings_ = PipelineBindings{};
  }
  const PipelineBindings& GetBindings() const override { return bindings_; }

 private:
  std::shared_ptr<CCallLog> log_;
  std::shared_ptr<CDeviceLoss> loss_;
  PipelineBindings bindings_;
};

class CNullOutput final : public IOutput {
 public:
  Result GetDesc(OutputDesc* desc) override {
    desc->deviceName = "null";
    desc->desktopCoordinates = Rect{0, 0, 1024, 768};
    desc->attachedToDesktop = true;
    return result::Ok;
  }
  Result WaitForVBlank() override { return result::Ok; }
  float RefreshRate() const override { return 60.0f; }
};

class CNullSwapChain final : public ISwapChain {
 public:
  CNullSwapChain(std::shared_ptr<CCallLog> log, std::shared_ptr<CDeviceLoss> loss, const SwapChainDesc& desc)
      : log_(std::move(log)), loss_(std::move(loss)), desc_(desc) {
    if (desc_.width == 0) desc_.width = 640;
    if (desc_.height == 0) desc_.height = 480;
    fullscreen_ = !desc_.windowed;
    MakeBackBuffer();
  }

  Result Present(uint32_t syncInterval, uint32_t flags) override {
    log_->Record("Present", "%u %u", syncInterval, flags);
    return loss_->Check(Call::Present);
  }
  Result ResizeBuffers(uint32_t bufferCount, uint32_t width, uint32_t height, Format format, uint32_t flags) override {
    log_->Record("ResizeBuffers", "%u %u %u", bufferCount, width, height);
    if (const Result r = loss_->Check(Call::ResizeBuffers); r != result::Ok) return r;
    if (backBuffer_.use_count() > 1) return result::InvalidCall;
    if (format != Format::Unknown) desc_.format = format;
    desc_.width = width ? width : desc_.width;
    desc_.height = height ? height : desc_.height;
    MakeBackBuffer();
    return result::Ok;
  }
  Result SetFullscreenState(bool fullscreen) override {
    log_->Record("SetFullscreenState", "%s", BoolText(fullscreen));
    if (const Result r = loss_->Check(Call::SetFullscreenState); r != result::Ok) return r;
    fullscreen_ = fullscreen;
    desc_.windowed = !fullscreen;
    return result::Ok;
  }
  Result GetFullscreenState(bool* fullscreen) override {
    *fullscreen = fullscreen_;
    return result::Ok;
  }
  Result GetBuffer(uint32_t index, std::shared_ptr<ITexture2D>* backBuffer) override {
    if (index != 0) return result::InvalidArg;
    *backBuffer = backBuffer_;
    return result::Ok;
  }
  Result GetContainingOutput(std::shared_ptr<IOutput>* output) override {
    log_->Record("GetContainingOutput");
    if (const Result r = loss_->Check(Call::GetContainingOutput); r != result::Ok) return r;
    *output = std::make_shared<CNullOutput>();
    return result::Ok;
  }
  const SwapChainDesc& GetDesc() const override { return desc_; }

 private:
  void MakeBackBuffer() {
    TextureDesc texture;
    texture.width = desc_.width;
    texture.height = desc_.height;
    texture.format = desc_.format;
    texture.bindFlags = bind::RenderTarget | bind::ShaderResource;
    backBuffer_ = std::make_shared<CNullTexture>(texture);
  }

  std::shared_ptr<CCallLog> log_;
  std::shared_ptr<CDeviceLoss> loss_;
  SwapChainDesc desc_;
  std::shared_ptr<CNullTexture> backBuffer_;
  bool fullscreen_ = false;
};

class CNullDevice final : public IDevice {
 public:
  CNullDevice(FeatureLevel level, std::shared_ptr<CCallLog> log, std::shared_ptr<CDeviceLoss> loss)
      : level_(level), log_(std::move(log)), loss_(std::move(loss)) {}

  FeatureLevel GetFeatureLevel() const override { return level_; }
  DriverType GetDriverType() const override { return DriverType::Null; }
  Result GetDeviceRemovedReason() const override { return loss_->reason; }
  void GetAdapterDesc(AdapterDesc* desc) const override {
    *desc = AdapterDesc{};
    desc->description = "Null device";
  }
  Result EnumOutputs(uint32_t index, std::shared_ptr<IOutput>* output) override {
    if (index > 0) return result::NotFound;
    *output = std::make_shared<CNullOutput>();
    return result::Ok;
  }
  Result CheckMultisampleQualityLevels(Format format, uint32_t sampleCount, uint32_t* qualityLevels) override {
    // A fixed answer that tests can rely on: 1, 2 and 4 samples for every uncompressed format.
    const FormatInfo info = Format_Info(format);
    *qualityLevels = (info.texture && !info.compressed && (sampleCount == 1 || sampleCount == 2 || sampleCount == 4)) ? 1 : 0;
    return result::Ok;
  }
  Result CreateSwapChain(const SwapChainDesc& desc, std::shared_ptr<ISwapChain>* swapChain) override {
    log_->Record("CreateSwapChain", "%ux%u", desc.width, desc.height);
    if (const Result r = loss_->Check(Call::CreateSwapChain); r != result::Ok) return r;
    *swapChain = std::make_shared<CNullSwapChain>(log_, loss_, desc);
    return result::Ok;
  }
  Result CreateTexture2D(const TextureDesc& requested, const SubresourceData* initial,
                         std::shared_ptr<ITexture2D>* texture) override {
    log_->Record("CreateTexture2D", "%ux%u fmt=%u mips=%u samples=%u usage=%u bind=0x%x", requested.width,
                 requested.height, unsigned(requested.format), requested.mipLevels, requested.sampleCount,
                 unsigned(requested.usage), requested.bindFlags);
    if (const Result r = loss_->Check(Call::CreateTexture2D); r != result::Ok) return r;
    TextureDesc desc = requested;
    if (desc.width == 0 || desc.height == 0 || desc.width > 16384 || desc.height > 16384 || desc.arraySize != 1 ||
        !Format_Info(desc.format).texture || desc.sampleCount == 0)
      return result::InvalidArg;
    const uint32_t full = Format_FullMipCount(desc.width, desc.height);
    if (desc.mipLevels == 0 || desc.mipLevels > full) desc.mipLevels = full;
    auto made = std::make_shared<CNullTexture>(desc);
    if (initial) {
      for (uint32_t level = 0; level < desc.mipLevels; ++level) {
        if (!initial[level].data) continue;
        std::vector<uint8_t>& bytes = made->Level(level);
        const uint32_t pitch = made->Pitch(level), source = initial[level].rowPitch ? initial[level].rowPitch : pitch;
        for (uint32_t row = 0; row < made->Rows(level); ++row)
          memcpy(bytes.data() + size_t(row) * pitch, static_cast<const uint8_t*>(initial[level].data) + size_t(row) * source, pitch);
      }
    }
    *texture = std::move(made);
    return result::Ok;
  }
  Result CreateBuffer(const BufferDesc& desc, const SubresourceData* initial, std::shared_ptr<IBuffer>* buffer) override {
    log_->Record("CreateBuffer", "%u usage=%u bind=0x%x", desc.byteWidth, unsigned(desc.usage), desc.bindFlags);
    if (const Result r = loss_->Check(Call::CreateBuffer); r != result::Ok) return r;
    if (desc.byteWidth == 0 || ((desc.bindFlags & bind::ConstantBuffer) && desc.byteWidth % 16 != 0)) return result::InvalidArg;
    auto made = std::make_shared<CNullBuffer>(desc);
    if (initial && initial->data) memcpy(made->bytes_.data(), initial->data, desc.byteWidth);
    *buffer = std::move(made);
    return result::Ok;
  }
  Result CreateShaderResourceView(const std::shared_ptr<ITexture2D>& texture,
                                  std::shared_ptr<IShaderResourceView>* view) override {
    log_->Record("CreateShaderResourceView");
    if (const Result r = loss_->Check(Call::CreateShaderResourceView); r != result::Ok) return r;
    if (!texture || !(texture->GetDesc().bindFlags & bind::ShaderResource)) return result::InvalidArg;
    *view = std::make_shared<CNullView<IShaderResourceView>>(texture);
    return result::Ok;
  }
  Result CreateRenderTargetView(const std::shared_ptr<ITexture2D>& texture, std::shared_ptr<IRenderTargetView>* view) override {
    log_->Record("CreateRenderTargetView");
    if (const Result r = loss_->Check(Call::CreateRenderTargetView); r != result::Ok) return r;
    if (!texture || !(texture->GetDesc().bindFlags & bind::RenderTarget)) return result::InvalidArg;
    *view = std::make_shared<CNullView<IRenderTargetView>>(texture);
    return result::Ok;
  }
  Result CreateDepthStencilView(const std::shared_ptr<ITexture2D>& texture, std::shared_ptr<IDepthStencilView>* view) override {
    log_->Record("CreateDepthStencilView");
    if (const Result r = loss_->Check(Call::CreateDepthStencilView); r != result::Ok) return r;
    if (!texture || !(texture->GetDesc().bindFlags & bind::DepthStencil)) return result::InvalidArg;
    *view = std::make_shared<CNullView<IDepthStencilView>>(texture);
    return result::Ok;
  }
  Result CreateBlendState(const BlendDesc& desc, std::shared_ptr<IBlendState>* state) override {
    const RenderTargetBlendDesc& rt = desc.renderTarget[0];
    log_->Record("CreateBlendState", "%s %u %u %u %u 0x%x", BoolText(rt.blendEnable), unsigned(rt.srcBlend),
                 unsigned(rt.destBlend), unsigned(rt.srcBlendAlpha), unsigned(rt.destBlendAlpha), unsigned(rt.writeMask));
    if (const Result r = loss_->Check(Call::CreateBlendState); r != result::Ok) return r;
    *state = std::make_shared<CNullState<IBlendState, BlendDesc>>(desc);
    return result::Ok;
  }
  Result CreateDepthStencilState(const DepthStencilDesc& desc, std::shared_ptr<IDepthStencilState>* state) override {
    log_->Record("CreateDepthStencilState", "%s %s %u %s", BoolText(desc.depthEnable), BoolText(desc.depthWrite),
                 unsigned(desc.depthFunc), BoolText(desc.stencilEnable));
    if (const Result r = loss_->Check(Call::CreateDepthStencilState); r != result::Ok) return r;
    *state = std::make_shared<CNullState<IDepthStencilState, DepthStencilDesc>>(desc);
    return result::Ok;
  }
  Result CreateRasterizerState(const RasterizerDesc& desc, std::shared_ptr<IRasterizerState>* state) override {
    log_->Record("CreateRasterizerState", "%u %u %s", unsigned(desc.fillMode), unsigned(desc.cullMode),
                 BoolText(desc.scissorEnable));
    if (const Result r = loss_->Check(Call::CreateRasterizerState); r != result::Ok) return r;
    *state = std::make_shared<CNullState<IRasterizerState, RasterizerDesc>>(desc);
    return result::Ok;
  }
  Result CreateSamplerState(const SamplerDesc& desc, std::shared_ptr<ISamplerState>* state) override {
    log_->Record("CreateSamplerState", "%u %u %u %s %u %u", unsigned(desc.minFilter), unsigned(desc.magFilter),
                 unsigned(desc.mipFilter), BoolText(desc.anisotropic), unsigned(desc.addressU), unsigned(desc.addressV));
    if (const Result r = loss_->Check(Call::CreateSamplerState); r != result::Ok) return r;
    *state = std::make_shared<CNullState<ISamplerState, SamplerDesc>>(desc);
    return result::Ok;
  }
  Result CreateVertexShader(const ShaderBlob& program, std::shared_ptr<IVertexShader>* shader) override {
    log_->Record("CreateVertexShader");
    if (const Result r = loss_->Check(Call::CreateVertexShader); r != result::Ok) return r;
    if (program.stage != ShaderStage::Vertex) return StageError("a pixel program was given as a vertex program");
    *shader = std::make_shared<CNullVertexShader>();
    return result::Ok;
  }
  Result CreatePixelShader(const ShaderBlob& program, std::shared_ptr<IPixelShader>* shader) override {
    log_->Record("CreatePixelShader");
    if (const Result r = loss_->Check(Call::CreatePixelShader); r != result::Ok) return r;
    if (program.stage != ShaderStage::Pixel) return StageError("a vertex program was given as a pixel program");
    *shader = std::make_shared<CNullPixelShader>();
    return result::Ok;
  }
  Result CreateInputLayout(const InputElementDesc* elements, uint32_t count, const ShaderBlob& vertexProgram,
                           std::shared_ptr<IInputLayout>* layout) override {
    log_->Record("CreateInputLayout", "%u", count);
    if (const Result r = loss_->Check(Call::CreateInputLayout); r != result::Ok) return r;
    std::vector<uint32_t> elementOfInput, offsets;
    if (!InputLayout_Match(elements, count, vertexProgram, &elementOfInput, &offsets, &shaderLog_)) return result::InvalidArg;
    *layout = std::make_shared<CNullInputLayout>();
    return result::Ok;
  }
  const std::string& GetLastShaderLog() const override { return shaderLog_; }

  std::shared_ptr<CCallLog> Log() const { return log_; }

 private:
  Result StageError(const char* text) {
    shaderLog_ = text;
    return result::InvalidArg;
  }

  FeatureLevel level_;
  std::shared_ptr<CCallLog> log_;
  std::shared_ptr<CDeviceLoss> loss_;
  std::string shaderLog_;
};

}  // namespace

void NullDevice_Create(FeatureLevel level, std::shared_ptr<IDevice>* device, std::shared_ptr<IContext>* context) {
  auto log = std::make_shared<CCallLog>();
  auto loss = std::make_shared<CDeviceLoss>();
  *device = std::make_shared<CNullDevice>(level, log, loss);
  *context = std::make_shared<CNullContext>(log, loss);
}

std::shared_ptr<ICallLog> NullDevice_GetLog(const std::shared_ptr<IDevice>& device) {
  auto null = std::dynamic_pointer_cast<CNullDevice>(device);
  return null ? null->Log() : nullptr;
}

const std::vector<uint8_t>* NullDevice_GetContents(const std::shared_ptr<IResource>& resource, uint32_t subresource) {
  if (auto buffer = std::dynamic_pointer_cast<CNullBuffer>(resource)) return &buffer->bytes_;
  if (auto texture = std::dynamic_pointer_cast<CNullTexture>(resource))
    return subresource < texture->desc_.mipLevels ? &texture->Level(subresource) : nullptr;
  return nullptr;
}

}  // namespace gpu

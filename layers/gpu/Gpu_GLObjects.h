// Objects of the OpenGL implementation of the GPU layer (internal to layers/gpu).
#pragma once

#include <SDL2/SDL.h>

#include <memory>
#include <string>
#include <vector>

#include "layers/gpu/Gpu.h"
#include "layers/gpu/Gpu_Common.h"
#include "layers/gpu/Gpu_Format.h"
#include "layers/gpu/Gpu_GLFunctions.h"

namespace gpu {

// Owns a GL context and the hidden window it was made on. Every GL object keeps its holder
// alive, so the context outlives the objects whose names it owns.
class CGLContextHolder {
 public:
  static std::shared_ptr<CGLContextHolder> Create(std::string* error);
  ~CGLContextHolder();

  // Makes this context current (on the surface it was last used with) if it is not already.
  void MakeCurrent();
  // Makes the context current on a swap-chain window.
  bool MakeCurrentOn(SDL_Window* window);
  // A swap-chain window goes away: fall back to the hidden window if it was the surface.
  void ForgetWindow(SDL_Window* window);

  SDL_GLContext Context() const { return context_; }

 private:
  CGLContextHolder() = default;
  SDL_Window* helperWindow_ = nullptr;
  SDL_Window* surface_ = nullptr;
  SDL_GLContext context_ = nullptr;
  bool videoStarted_ = false;
};
using GLHolderPtr = std::shared_ptr<CGLContextHolder>;

// GL enums that describe a layer format.
struct GLFormat {
  GLenum internalFormat = 0;
  GLenum format = 0;  // transfer format (uncompressed)
  GLenum type = 0;    // transfer type (uncompressed)
};
bool GL_FormatFor(Format format, GLFormat* out);

class CGLTexture final : public ITexture2D {
 public:
  CGLTexture(GLHolderPtr holder, const TextureDesc& desc) : holder_(std::move(holder)), desc_(desc) {}
  ~CGLTexture() override;
  const TextureDesc& GetDesc() const override { return desc_; }

  GLHolderPtr holder_;
  TextureDesc desc_;  // mipLevels resolved to the real count
  GLFormat glFormat_;
  GLuint name_ = 0;    // 0 for staging textures, which live in CPU memory only
  GLenum target_ = GL_TEXTURE_2D;
  std::vector<std::vector<uint8_t>> cpu_;  // staging contents, or a dynamic texture's mapped level
  bool IsStaging() const { return desc_.usage == Usage::Staging; }
  uint32_t LevelWidth(uint32_t level) const { return Format_MipSize(desc_.width, level); }
  uint32_t LevelHeight(uint32_t level) const { return Format_MipSize(desc_.height, level); }
};

class CGLBuffer final : public IBuffer {
 public:
  CGLBuffer(GLHolderPtr holder, const BufferDesc& desc) : holder_(std::move(holder)), desc_(desc) {}
  ~CGLBuffer() override;
  const BufferDesc& GetDesc() const override { return desc_; }

  GLHolderPtr holder_;
  BufferDesc desc_;
  GLuint name_ = 0;            // 0 for staging buffers
  std::vector<uint8_t> cpu_;   // staging contents
};

template <class Interface>
class CGLView final : public Interface {
 public:
  explicit CGLView(std::shared_ptr<CGLTexture> texture) : texture_(std::move(texture)) {}
  std::shared_ptr<ITexture2D> GetResource() const override { return texture_; }
  std::shared_ptr<CGLTexture> texture_;
};
using CGLShaderResourceView = CGLView<IShaderResourceView>;
using CGLRenderTargetView = CGLView<IRenderTargetView>;
using CGLDepthStencilView = CGLView<IDepthStencilView>;

template <class Interface, class Desc>
class CGLState final : public Interface {
 public:
  explicit CGLState(const Desc& desc) : desc_(desc) {}
  const Desc& GetDesc() const override { return desc_; }
  Desc desc_;
};
using CGLBlendState = CGLState<IBlendState, BlendDesc>;
using CGLDepthStencilState = CGLState<IDepthStencilState, DepthStencilDesc>;
using CGLRasterizerState = CGLState<IRasterizerState, RasterizerDesc>;

class CGLSamplerState final : public ISamplerState {
 public:
  CGLSamplerState(GLHolderPtr holder, const SamplerDesc& desc);
  ~CGLSamplerState() override;
  const SamplerDesc& GetDesc() const override { return desc_; }
  GLHolderPtr holder_;
  SamplerDesc desc_;
  GLuint name_ = 0;
};

// One separable GL program of one stage.
class CGLProgram {
 public:
  CGLProgram(GLHolderPtr holder, GLuint name) : holder_(std::move(holder)), name_(name) {}
  ~CGLProgram();
  GLHolderPtr holder_;
  GLuint name_ = 0;
};

class CGLVertexShader final : public IVertexShader {
 public:
  explicit CGLVertexShader(std::unique_ptr<CGLProgram> program) : program_(std::move(program)) {}
  std::unique_ptr<CGLProgram> program_;
};

class CGLPixelShader final : public IPixelShader {
 public:
  explicit CGLPixelShader(std::unique_ptr<CGLProgram> program) : program_(std::move(program)) {}
  std::unique_ptr<CGLProgram> program_;
};

class CGLInputLayout final : public IInputLayout {
 public:
  explicit CGLInputLayout(GLHolderPtr holder) : holder_(std::move(holder)) {}
  ~CGLInputLayout() override;
  GLHolderPtr holder_;
  GLuint vao_ = 0;
  uint32_t slotMask_ = 0;  // vertex-buffer slots the layout reads
};

// Compiles one stage of a blob and checks its GLSL against the blob's tables.
Result GL_CreateProgram(const GLHolderPtr& holder, const ShaderBlob& blob, ShaderStage stage,
                        std::unique_ptr<CGLProgram>* program, std::string* log);
Result GL_CreateInputLayout(const GLHolderPtr& holder, const InputElementDesc* elements, uint32_t count,
                            const ShaderBlob& vertexProgram, std::shared_ptr<CGLInputLayout>* layout, std::string* log);

class CGLContext final : public IContext {
 public:
  CGLContext(GLHolderPtr holder, std::shared_ptr<CDeviceLoss> loss);
  ~CGLContext() override;

  void IASetInputLayout(std::shared_ptr<IInputLayout> layout) override;
  void IASetPrimitiveTopology(Topology topology) override;
  void IASetVertexBuffer(uint32_t slot, std::shared_ptr<IBuffer> buffer, uint32_t stride, uint32_t offset) override;
  void IASetIndexBuffer(std::shared_ptr<IBuffer> buffer, Format format, uint32_t offset) override;
  void VSSetShader(std::shared_ptr<IVertexShader> shader) override;
  void PSSetShader(std::shared_ptr<IPixelShader> shader) override;
  void VSSetConstantBuffers(uint32_t startSlot, uint32_t count, const std::shared_ptr<IBuffer>* buffers) override;
  void PSSetConstantBuffers(uint32_t startSlot, uint32_t count, const std::shared_ptr<IBuffer>* buffers) override;
  void PSSetShaderResources(uint32_t startSlot, uint32_t count, const std::shared_ptr<IShaderResourceView>* views) override;
  void PSSetSamplers(uint32_t startSlot, uint32_t count, const std::shared_ptr<ISamplerState>* samplers) override;
  void OMSetRenderTargets(uint32_t count, const std::shared_ptr<IRenderTargetView>* views,
                          std::shared_ptr<IDepthStencilView> depthStencil) override;
  void OMSetBlendState(std::shared_ptr<IBlendState> state, const float blendFactor[4], uint32_t sampleMask) override;
  void OMSetDepthStencilState(std::shared_ptr<IDepthStencilState> state, uint32_t stencilRef) override;
  void RSSetState(std::shared_ptr<IRasterizerState> state) override;
  void RSSetViewports(uint32_t count, const Viewport* viewports) override;
  void RSSetScissorRects(uint32_t count, const Rect* rects) override;
  void Draw(uint32_t vertexCount, uint32_t startVertex) override;
  void DrawIndexed(uint32_t indexCount, uint32_t startIndex, int32_t baseVertex) override;
  void ClearRenderTargetView(const std::shared_ptr<IRenderTargetView>& view, const float rgba[4]) override;
  void ClearDepthStencilView(const std::shared_ptr<IDepthStencilView>& view, uint32_t flags, float depth,
                             uint8_t stencil) override;
  Result Map(const std::shared_ptr<IResource>& resource, uint32_t subresource, MapType type,
             MappedSubresource* mapped) override;
  void Unmap(const std::shared_ptr<IResource>& resource, uint32_t subresource) override;
  void UpdateSubresource(const std::shared_ptr<IResource>& resource, uint32_t subresource, const Box* box,
                         const void* data, uint32_t rowPitch) override;
  void CopyResource(const std::shared_ptr<IResource>& dest, const std::shared_ptr<IResource>& source) override;
  void CopySubresourceRegion(const std::shared_ptr<IResource>& dest, uint32_t destSubresource, uint32_t destX,
                             uint32_t destY, const std::shared_ptr<IResource>& source, uint32_t sourceSubresource,
                             const Box* sourceBox) override;
  void ResolveSubresource(const std::shared_ptr<ITexture2D>& dest, const std::shared_ptr<ITexture2D>& source) override;
  void Flush() override;
  void ClearState() override;
  const PipelineBindings& GetBindings() const override { return bindings_; }

  // Shows a back buffer in a window: a flipped blit onto the window's default framebuffer.
  void BlitToWindow(const CGLTexture& backBuffer, SDL_Window* window);

 private:
  void ApplyBlend();
  void ApplyDepthStencil();
  void ApplyRasterizer();
  void ApplyAllState();
  bool PrepareDraw(GLenum* mode);
  void UploadRegion(CGLTexture& texture, uint32_t level, uint32_t x, uint32_t y, uint32_t width, uint32_t height,
                    const void* data, uint32_t rowPitch);
  void CopyBufferRegion(CGLBuffer& dest, uint32_t destOffset, CGLBuffer& source, uint32_t sourceOffset, uint32_t size);
  void CopyTextureRegion(CGLTexture& dest, uint32_t destLevel, uint32_t destX, uint32_t destY, CGLTexture& source,
                         uint32_t sourceLevel, const Box* sourceBox);

  GLHolderPtr holder_;
  std::shared_ptr<CDeviceLoss> loss_;
  PipelineBindings bindings_;
  GLuint drawFramebuffer_ = 0;     // the bound render targets
  GLuint scratchFramebuffers_[2] = {0, 0};  // clears, resolves and presents
  GLuint pipeline_ = 0;
  GLuint emptyVertexArray_ = 0;    // draws without an input layout
  std::shared_ptr<CGLSamplerState> defaultSampler_;
  bool hasTargets_ = false;
};

class CGLOutput final : public IOutput {
 public:
  explicit CGLOutput(int displayIndex) : displayIndex_(displayIndex) {}
  Result GetDesc(OutputDesc* desc) override;
  Result WaitForVBlank() override;
  float RefreshRate() const override;
  int displayIndex_;
};

class CGLSwapChain final : public ISwapChain {
 public:
  CGLSwapChain(GLHolderPtr holder, std::shared_ptr<CGLContext> context, std::shared_ptr<CDeviceLoss> loss,
               const SwapChainDesc& desc);
  ~CGLSwapChain() override;
  Result Init();

  Result Present(uint32_t syncInterval, uint32_t flags) override;
  Result ResizeBuffers(uint32_t bufferCount, uint32_t width, uint32_t height, Format format, uint32_t flags) override;
  Result SetFullscreenState(bool fullscreen) override;
  Result GetFullscreenState(bool* fullscreen) override;
  Result GetBuffer(uint32_t index, std::shared_ptr<ITexture2D>* backBuffer) override;
  Result GetContainingOutput(std::shared_ptr<IOutput>* output) override;
  const SwapChainDesc& GetDesc() const override { return desc_; }

 private:
  Result MakeBackBuffer();
  bool WindowOccluded() const;

  GLHolderPtr holder_;
  std::shared_ptr<CGLContext> context_;
  std::shared_ptr<CDeviceLoss> loss_;
  SwapChainDesc desc_;
  std::shared_ptr<CGLTexture> backBuffer_;
  int swapInterval_ = -1;
  bool fullscreen_ = false;
};

// Creates a texture's GL storage and uploads its initial contents.
Result GL_CreateTexture(const GLHolderPtr& holder, const TextureDesc& desc, const SubresourceData* initial,
                        std::shared_ptr<CGLTexture>* texture);

}  // namespace gpu

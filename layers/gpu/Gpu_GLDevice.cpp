// The OpenGL device: context ownership, device creation and resource creation.
#include <dlfcn.h>
#include <link.h>

#include <cstring>

#include "layers/gpu/Gpu_GLObjects.h"
#include "layers/gpu/Gpu_NullDevice.h"

namespace gpu {

using namespace gl;

// ------------------------------------------------------------------------------------------------
// Context holder.

void Device_SetWindowAttributes() {
  SDL_GL_ResetAttributes();
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 4);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 5);
  SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
  SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_ALPHA_SIZE, 8);
  SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_STENCIL_SIZE, 0);
  SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
}

namespace {

// Keeps the GL driver's libraries loaded once a context has been made. Unloading them (SDL does
// so when its video subsystem stops) throws away their process-wide caches, which leak checkers
// then report as lost, and making the next device would load them and initialise LLVM again.
int PinDriverLibrary(struct dl_phdr_info* info, size_t, void*) {
  const char* path = info->dlpi_name;
  if (!path || !*path) return 0;
  for (const char* part : {"/dri/", "libLLVM", "libEGL_mesa", "libGLX_mesa", "libgallium", "libglapi"}) {
    if (strstr(path, part)) {
      dlopen(path, RTLD_LAZY | RTLD_NOLOAD | RTLD_NODELETE);
      break;
    }
  }
  return 0;
}

}  // namespace

std::shared_ptr<CGLContextHolder> CGLContextHolder::Create(std::string* error) {
  std::shared_ptr<CGLContextHolder> holder(new CGLContextHolder());
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    *error = std::string("SDL video: ") + SDL_GetError();
    return nullptr;
  }
  holder->videoStarted_ = true;
  Device_SetWindowAttributes();
  holder->helperWindow_ = SDL_CreateWindow("gpu", 0, 0, 1, 1, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
  if (!holder->helperWindow_) {
    *error = std::string("hidden GL window: ") + SDL_GetError();
    return nullptr;
  }
  holder->context_ = SDL_GL_CreateContext(holder->helperWindow_);
  if (!holder->context_) {
    *error = std::string("GL 4.5 core context: ") + SDL_GetError();
    return nullptr;
  }
  holder->surface_ = holder->helperWindow_;
  dl_iterate_phdr(PinDriverLibrary, nullptr);
  return holder;
}

CGLContextHolder::~CGLContextHolder() {
  if (context_) {
    if (SDL_GL_GetCurrentContext() == context_) SDL_GL_MakeCurrent(helperWindow_, nullptr);
    SDL_GL_DeleteContext(context_);
  }
  if (helperWindow_) SDL_DestroyWindow(helperWindow_);
  if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

void CGLContextHolder::MakeCurrent() {
  if (SDL_GL_GetCurrentContext() != context_ || SDL_GL_GetCurrentWindow() != surface_)
    SDL_GL_MakeCurrent(surface_, context_);
}

bool CGLContextHolder::MakeCurrentOn(SDL_Window* window) {
  if (SDL_GL_GetCurrentContext() == context_ && SDL_GL_GetCurrentWindow() == window) return true;
  if (SDL_GL_MakeCurrent(window, context_) != 0) return false;
  surface_ = window;
  return true;
}

void CGLContextHolder::ForgetWindow(SDL_Window* window) {
  if (surface_ != window) return;
  surface_ = helperWindow_;
  SDL_GL_MakeCurrent(surface_, context_);
}

// ------------------------------------------------------------------------------------------------
// Formats and objects.

bool GL_FormatFor(Format format, GLFormat* out) {
  switch (format) {
    case Format::R8G8B8A8_UNorm: *out = {GL_RGBA8, GL_RGBA, GL_UNSIGNED_BYTE}; return true;
    case Format::B8G8R8A8_UNorm: *out = {GL_RGBA8, GL_BGRA, GL_UNSIGNED_BYTE}; return true;
    case Format::R16_Float: *out = {GL_R16F, GL_RED, GL_HALF_FLOAT}; return true;
    case Format::R32_Float: *out = {GL_R32F, GL_RED, GL_FLOAT}; return true;
    case Format::R32G32_Float: *out = {GL_RG32F, GL_RG, GL_FLOAT}; return true;
    case Format::R32G32B32A32_Float: *out = {GL_RGBA32F, GL_RGBA, GL_FLOAT}; return true;
    case Format::B5G6R5_UNorm: *out = {GL_RGB565, GL_RGB, GL_UNSIGNED_SHORT_5_6_5}; return true;
    case Format::D24_UNorm_S8_UInt: *out = {GL_DEPTH24_STENCIL8, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8}; return true;
    case Format::D32_Float: *out = {GL_DEPTH_COMPONENT32F, GL_DEPTH_COMPONENT, GL_FLOAT}; return true;
    case Format::BC1_UNorm: *out = {GL_COMPRESSED_RGBA_S3TC_DXT1_EXT, 0, 0}; return true;
    case Format::BC2_UNorm: *out = {GL_COMPRESSED_RGBA_S3TC_DXT3_EXT, 0, 0}; return true;
    case Format::BC3_UNorm: *out = {GL_COMPRESSED_RGBA_S3TC_DXT5_EXT, 0, 0}; return true;
    default: return false;
  }
}

CGLTexture::~CGLTexture() {
  if (!name_) return;
  holder_->MakeCurrent();
  glDeleteTextures(1, &name_);
}

CGLBuffer::~CGLBuffer() {
  if (!name_) return;
  holder_->MakeCurrent();
  glDeleteBuffers(1, &name_);
}

CGLProgram::~CGLProgram() {
  holder_->MakeCurrent();
  glDeleteProgram(name_);
}

CGLInputLayout::~CGLInputLayout() {
  holder_->MakeCurrent();
  glDeleteVertexArrays(1, &vao_);
}

namespace {

GLenum GL_Address(AddressMode mode) {
  switch (mode) {
    case AddressMode::Wrap: return GL_REPEAT;
    case AddressMode::Mirror: return GL_MIRRORED_REPEAT;
    case AddressMode::Border: return GL_CLAMP_TO_BORDER;
    default: return GL_CLAMP_TO_EDGE;
  }
}

GLenum GL_Compare(Comparison func) {
  static const GLenum table[] = {GL_NEVER, GL_NEVER, GL_LESS, GL_EQUAL, GL_LEQUAL, GL_GREATER, GL_NOTEQUAL, GL_GEQUAL, GL_ALWAYS};
  const uint32_t i = static_cast<uint32_t>(func);
  return i < 9 ? table[i] : GL_ALWAYS;
}

}  // namespace

CGLSamplerState::CGLSamplerState(GLHolderPtr holder, const SamplerDesc& desc) : holder_(std::move(holder)), desc_(desc) {
  glCreateSamplers(1, &name_);
  const bool minLinear = desc.anisotropic || desc.minFilter == FilterType::Linear;
  const bool magLinear = desc.anisotropic || desc.magFilter == FilterType::Linear;
  const bool mipLinear = desc.anisotropic || desc.mipFilter == FilterType::Linear;
  const GLenum minFilter = minLinear ? (mipLinear ? GL_LINEAR_MIPMAP_LINEAR : GL_LINEAR_MIPMAP_NEAREST)
                                     : (mipLinear ? GL_NEAREST_MIPMAP_LINEAR : GL_NEAREST_MIPMAP_NEAREST);
  glSamplerParameteri(name_, GL_TEXTURE_MIN_FILTER, minFilter);
  glSamplerParameteri(name_, GL_TEXTURE_MAG_FILTER, magLinear ? GL_LINEAR : GL_NEAREST);
  glSamplerParameteri(name_, GL_TEXTURE_WRAP_S, GL_Address(desc.addressU));
  glSamplerParameteri(name_, GL_TEXTURE_WRAP_T, GL_Address(desc.addressV));
  glSamplerParameteri(name_, GL_TEXTURE_WRAP_R, GL_Address(desc.addressW));
  glSamplerParameterf(name_, GL_TEXTURE_LOD_BIAS, desc.mipLodBias);
  glSamplerParameterf(name_, GL_TEXTURE_MIN_LOD, desc.minLod);
  glSamplerParameterf(name_, GL_TEXTURE_MAX_LOD, desc.maxLod);
  glSamplerParameterf(name_, GL_TEXTURE_MAX_ANISOTROPY, desc.anisotropic ? float(desc.maxAnisotropy < 1 ? 1 : desc.maxAnisotropy) : 1.0f);
  glSamplerParameterfv(name_, GL_TEXTURE_BORDER_COLOR, desc.borderColour);
  if (desc.comparisonFunc != Comparison::Never) {
    // Comparison filtering only matters for depth textures; plain sampling never compares.
    glSamplerParameteri(name_, GL_TEXTURE_COMPARE_FUNC, GL_Compare(desc.comparisonFunc));
  }
}

CGLSamplerState::~CGLSamplerState() {
  holder_->MakeCurrent();
  glDeleteSamplers(1, &name_);
}

Result GL_CreateTexture(const GLHolderPtr& holder, const TextureDesc& requested, const SubresourceData* initial,
                        std::shared_ptr<CGLTexture>* out) {
  TextureDesc desc = requested;
  const FormatInfo info = Format_Info(desc.format);
  GLFormat glFormat;
  if (desc.width == 0 || desc.height == 0 || desc.width > 16384 || desc.height > 16384 || desc.arraySize != 1 ||
      !info.texture || !GL_FormatFor(desc.format, &glFormat) || desc.sampleCount == 0)
    return result::InvalidArg;
  const uint32_t fullChain = Format_FullMipCount(desc.width, desc.height);
  if (desc.mipLevels == 0 || desc.mipLevels > fullChain) desc.mipLevels = fullChain;
  const bool multisampled = desc.sampleCount > 1;
  if (multisampled && (desc.mipLevels != 1 || info.compressed || desc.usage == Usage::Staging)) return result::InvalidArg;
  if (info.compressed && (desc.bindFlags & (bind::RenderTarget | bind::DepthStencil))) return result::InvalidArg;

  auto texture = std::make_shared<CGLTexture>(holder, desc);
  texture->glFormat_ = glFormat;
  if (desc.usage == Usage::Staging || desc.usage == Usage::Dynamic) {
    texture->cpu_.resize(desc.mipLevels);
    if (desc.usage == Usage::Staging)
      for (uint32_t level = 0; level < desc.mipLevels; ++level)
        texture->cpu_[level].assign(size_t(Format_RowPitch(desc.format, texture->LevelWidth(level))) *
                                        Format_RowCount(desc.format, texture->LevelHeight(level)), 0);
  }
  if (desc.usage != Usage::Staging) {
    texture->target_ = multisampled ? GL_TEXTURE_2D_MULTISAMPLE : GL_TEXTURE_2D;
    glGetError();
    glCreateTextures(texture->target_, 1, &texture->name_);
    if (multisampled) {
      glTextureStorage2DMultisample(texture->name_, GLsizei(desc.sampleCount), glFormat.internalFormat,
                                    GLsizei(desc.width), GLsizei(desc.height), GL_TRUE);
    } else {
      glTextureStorage2D(texture->name_, GLsizei(desc.mipLevels), glFormat.internalFormat, GLsizei(desc.width),
                         GLsizei(desc.height));
      // Unbound sampler slots sample like a default sampler: linear and clamped.
      glTextureParameteri(texture->name_, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
      glTextureParameteri(texture->name_, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
      glTextureParameteri(texture->name_, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
    }
    // A format the driver lacks (block compression without S3TC) is refused like a bad argument.
    switch (glGetError()) {
      case GL_NO_ERROR: break;
      case GL_OUT_OF_MEMORY: return result::OutOfMemory;
      case GL_INVALID_ENUM: return result::InvalidArg;
      default: return result::Fail;
    }
  }
  *out = std::move(texture);
  return result::Ok;
}

// ------------------------------------------------------------------------------------------------
// The device.

namespace {

class CGLDevice final : public IDevice {
 public:
  CGLDevice(GLHolderPtr holder, DriverType driver, FeatureLevel level, std::shared_ptr<CGLContext> context,
            std::shared_ptr<CDeviceLoss> loss)
      : holder_(std::move(holder)), driver_(driver), level_(level), context_(std::move(context)), loss_(std::move(loss)) {
    adapter_.description = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  }

  FeatureLevel GetFeatureLevel() const override { return level_; }
  DriverType GetDriverType() const override { return driver_; }
  Result GetDeviceRemovedReason() const override { return loss_->reason; }
  void GetAdapterDesc(AdapterDesc* desc) const override { *desc = adapter_; }

  Result EnumOutputs(uint32_t index, std::shared_ptr<IOutput>* output) override {
    if (int(index) >= SDL_GetNumVideoDisplays()) return result::NotFound;
    *output = std::make_shared<CGLOutput>(int(index));
    return result::Ok;
  }

  Result CheckMultisampleQualityLevels(Format format, uint32_t sampleCount, uint32_t* qualityLevels) override {
    *qualityLevels = 0;
    GLFormat glFormat;
    if (!GL_FormatFor(format, &glFormat) || Format_Info(format).compressed) return result::InvalidArg;
    if (sampleCount == 1) {
      *qualityLevels = 1;
      return result::Ok;
    }
    holder_->MakeCurrent();
    GLint count = 0;
    glGetInternalformativ(GL_TEXTURE_2D_MULTISAMPLE, glFormat.internalFormat, GL_NUM_SAMPLE_COUNTS, 1, &count);
    std::vector<GLint> counts(size_t(count > 0 ? count : 0));
    if (count > 0) glGetInternalformativ(GL_TEXTURE_2D_MULTISAMPLE, glFormat.internalFormat, GL_SAMPLES, count, counts.data());
    for (GLint supported : counts)
      if (uint32_t(supported) == sampleCount) *qualityLevels = 1;
    return result::Ok;
  }

  Result CreateSwapChain(const SwapChainDesc& desc, std::shared_ptr<ISwapChain>* swapChain) override {
    if (const Result r = loss_->Check(Call::CreateSwapChain); r != result::Ok) return r;
    if (!desc.window) return result::InvalidArg;
    auto chain = std::make_shared<CGLSwapChain>(holder_, context_, loss_, desc);
    const Result r = chain->Init();
    if (Result_Failed(r)) return r;
    *swapChain = std::move(chain);
    return r;
  }

  Result CreateTexture2D(const TextureDesc& desc, const SubresourceData* initial,
                         std::shared_ptr<ITexture2D>* texture) override {
    if (const Result r = loss_->Check(Call::CreateTexture2D); r != result::Ok) return r;
    holder_->MakeCurrent();
    std::shared_ptr<CGLTexture> made;
    const Result r = GL_CreateTexture(holder_, desc, initial, &made);
    if (Result_Failed(r)) return r;
    if (initial) {
      for (uint32_t level = 0; level < made->desc_.mipLevels; ++level)
        if (initial[level].data)
          context_->UpdateSubresource(made, level, nullptr, initial[level].data, initial[level].rowPitch);
    }
    *texture = std::move(made);
    return result::Ok;
  }

  Result CreateBuffer(const BufferDesc& desc, const SubresourceData* initial, std::shared_ptr<IBuffer>* buffer) override {
    if (const Result r = loss_->Check(Call::CreateBuffer); r != result::Ok) return r;
    if (desc.byteWidth == 0) return result::InvalidArg;
    if ((desc.bindFlags & bind::ConstantBuffer) && desc.byteWidth % 16 != 0) return result::InvalidArg;
    if (desc.usage == Usage::Dynamic && !(desc.cpuAccessFlags & cpu_access::Write)) return result::InvalidArg;
    holder_->MakeCurrent();
    auto made = std::make_shared<CGLBuffer>(holder_, desc);
    if (desc.usage == Usage::Staging) {
      made->cpu_.assign(desc.byteWidth, 0);
      if (initial && initial->data) memcpy(made->cpu_.data(), initial->data, desc.byteWidth);
    } else {
      glGetError();
      glCreateBuffers(1, &made->name_);
      GLbitfield flags = GL_DYNAMIC_STORAGE_BIT;
      if (desc.usage == Usage::Dynamic) flags |= GL_MAP_WRITE_BIT;
      glNamedBufferStorage(made->name_, desc.byteWidth, initial ? initial->data : nullptr, flags);
      if (glGetError() != GL_NO_ERROR) return result::OutOfMemory;
    }
    *buffer = std::move(made);
    return result::Ok;
  }

  Result CreateShaderResourceView(const std::shared_ptr<ITexture2D>& texture,
                                  std::shared_ptr<IShaderResourceView>* view) override {
    if (const Result r = loss_->Check(Call::CreateShaderResourceView); r != result::Ok) return r;
    auto gl = std::dynamic_pointer_cast<CGLTexture>(texture);
    if (!gl || !(gl->desc_.bindFlags & bind::ShaderResource) || gl->IsStaging()) return result::InvalidArg;
    *view = std::make_shared<CGLShaderResourceView>(gl);
    return result::Ok;
  }

  Result CreateRenderTargetView(const std::shared_ptr<ITexture2D>& texture,
                                std::shared_ptr<IRenderTargetView>* view) override {
    if (const Result r = loss_->Check(Call::CreateRenderTargetView); r != result::Ok) return r;
    auto gl = std::dynamic_pointer_cast<CGLTexture>(texture);
    if (!gl || !(gl->desc_.bindFlags & bind::RenderTarget) || Format_Info(gl->desc_.format).depth) return result::InvalidArg;
    *view = std::make_shared<CGLRenderTargetView>(gl);
    return result::Ok;
  }

  Result CreateDepthStencilView(const std::shared_ptr<ITexture2D>& texture,
                                std::shared_ptr<IDepthStencilView>* view) override {
    if (const Result r = loss_->Check(Call::CreateDepthStencilView); r != result::Ok) return r;
    auto gl = std::dynamic_pointer_cast<CGLTexture>(texture);
    if (!gl || !(gl->desc_.bindFlags & bind::DepthStencil) || !Format_Info(gl->desc_.format).depth) return result::InvalidArg;
    *view = std::make_shared<CGLDepthStencilView>(gl);
    return result::Ok;
  }

  Result CreateBlendState(const BlendDesc& desc, std::shared_ptr<IBlendState>* state) override {
    if (const Result r = loss_->Check(Call::CreateBlendState); r != result::Ok) return r;
    *state = std::make_shared<CGLBlendState>(desc);
    return result::Ok;
  }

  Result CreateDepthStencilState(const DepthStencilDesc& desc, std::shared_ptr<IDepthStencilState>* state) override {
    if (const Result r = loss_->Check(Call::CreateDepthStencilState); r != result::Ok) return r;
    *state = std::make_shared<CGLDepthStencilState>(desc);
    return result::Ok;
  }

  Result CreateRasterizerState(const RasterizerDesc& desc, std::shared_ptr<IRasterizerState>* state) override {
    if (const Result r = loss_->Check(Call::CreateRasterizerState); r != result::Ok) return r;
    *state = std::make_shared<CGLRasterizerState>(desc);
    return result::Ok;
  }

  Result CreateSamplerState(const SamplerDesc& desc, std::shared_ptr<ISamplerState>* state) override {
    if (const Result r = loss_->Check(Call::CreateSamplerState); r != result::Ok) return r;
    holder_->MakeCurrent();
    *state = std::make_shared<CGLSamplerState>(holder_, desc);
    return result::Ok;
  }

  Result CreateVertexShader(const ShaderBlob& program, std::shared_ptr<IVertexShader>* shader) override {
    if (const Result r = loss_->Check(Call::CreateVertexShader); r != result::Ok) return r;
    holder_->MakeCurrent();
    std::unique_ptr<CGLProgram> made;
    const Result r = GL_CreateProgram(holder_, program, ShaderStage::Vertex, &made, &shaderLog_);
    if (Result_Failed(r)) return r;
    *shader = std::make_shared<CGLVertexShader>(std::move(made));
    return result::Ok;
  }

  Result CreatePixelShader(const ShaderBlob& program, std::shared_ptr<IPixelShader>* shader) override {
    if (const Result r = loss_->Check(Call::CreatePixelShader); r != result::Ok) return r;
    holder_->MakeCurrent();
    std::unique_ptr<CGLProgram> made;
    const Result r = GL_CreateProgram(holder_, program, ShaderStage::Pixel, &made, &shaderLog_);
    if (Result_Failed(r)) return r;
    *shader = std::make_shared<CGLPixelShader>(std::move(made));
    return result::Ok;
  }

  Result CreateInputLayout(const InputElementDesc* elements, uint32_t count, const ShaderBlob& vertexProgram,
                           std::shared_ptr<IInputLayout>* layout) override {
    if (const Result r = loss_->Check(Call::CreateInputLayout); r != result::Ok) return r;
    holder_->MakeCurrent();
    std::shared_ptr<CGLInputLayout> made;
    const Result r = GL_CreateInputLayout(holder_, elements, count, vertexProgram, &made, &shaderLog_);
    if (Result_Failed(r)) return r;
    *layout = std::move(made);
    return result::Ok;
  }

  const std::string& GetLastShaderLog() const override { return shaderLog_; }

 private:
  GLHolderPtr holder_;
  DriverType driver_;
  FeatureLevel level_;
  std::shared_ptr<CGLContext> context_;
  std::shared_ptr<CDeviceLoss> loss_;
  AdapterDesc adapter_;
  std::string shaderLog_;
};

bool IsKnownLevel(FeatureLevel level) {
  switch (level) {
    case FeatureLevel::Level_9_1: case FeatureLevel::Level_9_2: case FeatureLevel::Level_9_3:
    case FeatureLevel::Level_10_0: case FeatureLevel::Level_10_1: case FeatureLevel::Level_11_0:
    case FeatureLevel::Level_11_1: return true;
  }
  return false;
}

bool IsSoftwareRenderer(const char* renderer) {
  for (const char* name : {"llvmpipe", "softpipe", "swrast", "SWR"})
    if (strstr(renderer, name)) return true;
  return false;
}

}  // namespace

Result Device_Create(DriverType driver, const FeatureLevel* levels, uint32_t levelCount,
                     std::shared_ptr<IDevice>* device, std::shared_ptr<IContext>* context, FeatureLevel* chosen) {
  if (const Result r = Fault_Take(Call::CreateDevice); r != result::Ok) return r;
  FeatureLevel level = FeatureLevel::Level_11_0;
  if (levelCount > 0) {
    if (!levels) return result::InvalidArg;
    for (uint32_t i = 0; i < levelCount; ++i)
      if (!IsKnownLevel(levels[i])) return result::InvalidArg;
    level = levels[0];
  }
  if (driver == DriverType::Null) {
    NullDevice_Create(level, device, context);
    if (chosen) *chosen = level;
    return result::Ok;
  }
  if (driver != DriverType::Hardware && driver != DriverType::Software) return result::InvalidArg;

  std::string error;
  GLHolderPtr holder = CGLContextHolder::Create(&error);
  if (!holder) {
    SDL_Log("gpu: no OpenGL 4.5 core context: %s", error.c_str());
    return result::Unsupported;
  }
  const char* missing = nullptr;
  if (!GL_LoadFunctions(&missing)) {
    SDL_Log("gpu: the GL driver lacks %s", missing);
    return result::Unsupported;
  }
  const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
  // A software rasteriser is only the hardware device's fallback; the software device takes any.
  if (driver == DriverType::Hardware && (!renderer || IsSoftwareRenderer(renderer))) return result::Unsupported;

  // Keep the conventions of the engine's device: +y up in clip space with row 0 at the top of
  // every render target, and depth 0..1.
  glClipControl(GL_UPPER_LEFT, GL_ZERO_TO_ONE);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);

  auto loss = std::make_shared<CDeviceLoss>();
  auto immediate = std::make_shared<CGLContext>(holder, loss);
  *device = std::make_shared<CGLDevice>(holder, driver, level, immediate, loss);
  *context = std::move(immediate);
  if (chosen) *chosen = level;
  return result::Ok;
}

}  // namespace gpu

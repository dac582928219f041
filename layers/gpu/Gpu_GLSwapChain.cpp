// Swap chain of an SDL window and the display outputs, for the OpenGL device.
#include <algorithm>
#include <cmath>

#include "layers/gpu/Gpu_GLObjects.h"

namespace gpu {

using namespace gl;

// ------------------------------------------------------------------------------------------------
// Outputs: SDL's displays.

Result CGLOutput::GetDesc(OutputDesc* desc) {
  SDL_Rect bounds;
  if (SDL_GetDisplayBounds(displayIndex_, &bounds) != 0) return result::NotFound;
  const char* name = SDL_GetDisplayName(displayIndex_);
  desc->deviceName = name ? name : "";
  desc->desktopCoordinates = Rect{bounds.x, bounds.y, bounds.x + bounds.w, bounds.y + bounds.h};
  desc->attachedToDesktop = true;
  return result::Ok;
}

float CGLOutput::RefreshRate() const {
  SDL_DisplayMode mode;
  if (SDL_GetCurrentDisplayMode(displayIndex_, &mode) == 0 && mode.refresh_rate > 0) return float(mode.refresh_rate);
  return 60.0f;
}

// There is no portable vertical-blank signal here: sleep to the next multiple of the display's
// refresh period, counted from a fixed point of the performance counter.
Result CGLOutput::WaitForVBlank() {
  const double period = 1.0 / RefreshRate();
  const double frequency = double(SDL_GetPerformanceFrequency());
  const double now = double(SDL_GetPerformanceCounter()) / frequency;
  const double next = (std::floor(now / period) + 1.0) * period;
  const uint32_t waitMs = uint32_t((next - now) * 1000.0);
  if (waitMs > 0) SDL_Delay(waitMs);
  while (double(SDL_GetPerformanceCounter()) / frequency < next) {
  }
  return result::Ok;
}

// ------------------------------------------------------------------------------------------------
// Swap chain.

CGLSwapChain::CGLSwapChain(GLHolderPtr holder, std::shared_ptr<CGLContext> context, std::shared_ptr<CDeviceLoss> loss,
                           const SwapChainDesc& desc)
    : holder_(std::move(holder)), context_(std::move(context)), loss_(std::move(loss)), desc_(desc) {}

CGLSwapChain::~CGLSwapChain() {
  backBuffer_.reset();
  if (desc_.window) holder_->ForgetWindow(desc_.window);
}

Result CGLSwapChain::Init() {
  if (!holder_->MakeCurrentOn(desc_.window)) {
    SDL_Log("gpu: the GL context cannot draw to this window (was it made with SDL_WINDOW_OPENGL?): %s", SDL_GetError());
    return result::InvalidArg;
  }
  const Result made = MakeBackBuffer();
  if (Result_Failed(made)) return made;
  if (!desc_.windowed) {
    const Result r = SetFullscreenState(true);
    if (r == result::ModeChangeInProgress) return result::Occluded;
  }
  return result::Ok;
}

Result CGLSwapChain::MakeBackBuffer() {
  int width = 0, height = 0;
  SDL_GL_GetDrawableSize(desc_.window, &width, &height);
  if (desc_.width == 0) desc_.width = uint32_t(std::max(width, 1));
  if (desc_.height == 0) desc_.height = uint32_t(std::max(height, 1));
  TextureDesc texture;
  texture.width = desc_.width;
  texture.height = desc_.height;
  texture.format = desc_.format;
  texture.bindFlags = bind::RenderTarget | bind::ShaderResource;
  holder_->MakeCurrent();
  return GL_CreateTexture(holder_, texture, nullptr, &backBuffer_);
}

// A minimised or hidden window shows nothing: presenting to it is skipped and reported.
bool CGLSwapChain::WindowOccluded() const {
  return (SDL_GetWindowFlags(desc_.window) & (SDL_WINDOW_MINIMIZED | SDL_WINDOW_HIDDEN)) != 0;
}

Result CGLSwapChain::Present(uint32_t syncInterval, uint32_t flags) {
  if (const Result r = loss_->Check(Call::Present); r != result::Ok) return r;
  if (WindowOccluded()) return result::Occluded;
  if (!holder_->MakeCurrentOn(desc_.window)) return result::InvalidCall;
  const int interval = syncInterval > 0 ? 1 : 0;
  if (interval != swapInterval_) {
    SDL_GL_SetSwapInterval(interval);
    swapInterval_ = interval;
  }
  context_->BlitToWindow(*backBuffer_, desc_.window);
  SDL_GL_SwapWindow(desc_.window);
  return result::Ok;
}

Result CGLSwapChain::ResizeBuffers(uint32_t bufferCount, uint32_t width, uint32_t height, Format format, uint32_t flags) {
  if (const Result r = loss_->Check(Call::ResizeBuffers); r != result::Ok) return r;
  // Like the device it stands for, the back buffer may only be replaced when nobody else holds it.
  if (backBuffer_ && backBuffer_.use_count() > 1) return result::InvalidCall;
  if (format != Format::Unknown) {
    if (format != Format::B8G8R8A8_UNorm && format != Format::R8G8B8A8_UNorm) return result::InvalidArg;
    desc_.format = format;
  }
  if (bufferCount > 0) desc_.bufferCount = bufferCount;
  desc_.width = width;
  desc_.height = height;
  backBuffer_.reset();
  return MakeBackBuffer();
}

Result CGLSwapChain::SetFullscreenState(bool fullscreen) {
  if (const Result r = loss_->Check(Call::SetFullscreenState); r != result::Ok) return r;
  if (fullscreen && WindowOccluded()) return result::ModeChangeInProgress;
  if (SDL_SetWindowFullscreen(desc_.window, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) return result::Unsupported;
  fullscreen_ = fullscreen;
  desc_.windowed = !fullscreen;
  return result::Ok;
}

Result CGLSwapChain::GetFullscreenState(bool* fullscreen) {
  *fullscreen = fullscreen_;
  return result::Ok;
}

Result CGLSwapChain::GetBuffer(uint32_t index, std::shared_ptr<ITexture2D>* backBuffer) {
  if (index != 0 || !backBuffer_) return result::InvalidArg;
  *backBuffer = backBuffer_;
  return result::Ok;
}

Result CGLSwapChain::GetContainingOutput(std::shared_ptr<IOutput>* output) {
  if (const Result r = loss_->Check(Call::GetContainingOutput); r != result::Ok) return r;
  const int display = SDL_GetWindowDisplayIndex(desc_.window);
  if (display < 0) return result::NotFound;
  *output = std::make_shared<CGLOutput>(display);
  return result::Ok;
}

}  // namespace gpu

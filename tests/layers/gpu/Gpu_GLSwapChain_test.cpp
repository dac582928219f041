// Swap chain of an offscreen SDL window, device loss and injected results on the GL device.
#include <SDL2/SDL.h>

#include "Gpu_TestSupport.h"

namespace gpu_test {
namespace {

class GLSwapChain : public GLDeviceTest {
 protected:
  void SetUp() override {
    GLDeviceTest::SetUp();
    if (IsSkipped()) return;
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    Device_SetWindowAttributes();
    window_ = SDL_CreateWindow("swap chain test", 0, 0, 32, 24, SDL_WINDOW_OPENGL);
    ASSERT_NE(window_, nullptr) << SDL_GetError();
    SwapChainDesc desc;
    desc.window = window_;
    ASSERT_EQ(device_->CreateSwapChain(desc, &swapChain_), result::Ok);
  }

  void TearDown() override {
    swapChain_.reset();
    GLDeviceTest::TearDown();
    if (window_) SDL_DestroyWindow(window_);
    if (window_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }

  SDL_Window* window_ = nullptr;
  std::shared_ptr<ISwapChain> swapChain_;
};

TEST_F(GLSwapChain, BackBufferTakesTheWindowSizeAndPresents) {
  std::shared_ptr<ITexture2D> backBuffer;
  ASSERT_EQ(swapChain_->GetBuffer(0, &backBuffer), result::Ok);
  EXPECT_EQ(backBuffer->GetDesc().width, 32u);
  EXPECT_EQ(backBuffer->GetDesc().height, 24u);
  EXPECT_EQ(backBuffer->GetDesc().format, Format::B8G8R8A8_UNorm);
  RenderTarget target;
  target.texture = backBuffer;
  ASSERT_EQ(device_->CreateRenderTargetView(backBuffer, &target.view), result::Ok);
  Clear(target, 0, 1, 0, 1);
  EXPECT_EQ(Pixel(ReadPixels(backBuffer), 32, 31, 23), 0xFF00FF00u);
  EXPECT_EQ(swapChain_->Present(1, 0), result::Ok);
  EXPECT_EQ(swapChain_->Present(0, 0), result::Ok);

  std::shared_ptr<IOutput> output;
  ASSERT_EQ(swapChain_->GetContainingOutput(&output), result::Ok);
  OutputDesc outputDesc;
  ASSERT_EQ(output->GetDesc(&outputDesc), result::Ok);
  EXPECT_GT(outputDesc.desktopCoordinates.right, outputDesc.desktopCoordinates.left);
  EXPECT_GT(output->RefreshRate(), 0.0f);
}

TEST_F(GLSwapChain, ResizeWaitsUntilNobodyHoldsTheBackBuffer) {
  std::shared_ptr<ITexture2D> backBuffer;
  ASSERT_EQ(swapChain_->GetBuffer(0, &backBuffer), result::Ok);
  std::shared_ptr<IRenderTargetView> view;
  ASSERT_EQ(device_->CreateRenderTargetView(backBuffer, &view), result::Ok);
  context_->OMSetRenderTargets(1, &view, nullptr);
  backBuffer.reset();
  EXPECT_EQ(swapChain_->ResizeBuffers(2, 64, 48, Format::B8G8R8A8_UNorm, 0), result::InvalidCall);  // the view holds it
  context_->OMSetRenderTargets(0, nullptr, nullptr);
  view.reset();
  ASSERT_EQ(swapChain_->ResizeBuffers(2, 64, 48, Format::B8G8R8A8_UNorm, 0), result::Ok);
  ASSERT_EQ(swapChain_->GetBuffer(0, &backBuffer), result::Ok);
  EXPECT_EQ(backBuffer->GetDesc().width, 64u);
  EXPECT_EQ(backBuffer->GetDesc().height, 48u);
  backBuffer.reset();
  EXPECT_EQ(swapChain_->Present(1, 0), result::Ok);
}

TEST_F(GLSwapChain, InjectedDeviceRemovalIsReportedFromThenOn) {
  EXPECT_EQ(device_->GetDeviceRemovedReason(), result::Ok);
  Fault_Inject(Call::Present, result::DeviceRemoved);
  EXPECT_EQ(swapChain_->Present(1, 0), result::DeviceRemoved);
  EXPECT_EQ(device_->GetDeviceRemovedReason(), result::DeviceRemoved);
  // The device stays lost: presents and creations fail with the same reason.
  EXPECT_EQ(swapChain_->Present(1, 0), result::DeviceRemoved);
  TextureDesc desc;
  desc.width = desc.height = 4;
  std::shared_ptr<ITexture2D> texture;
  EXPECT_EQ(device_->CreateTexture2D(desc, nullptr, &texture), result::DeviceRemoved);
  EXPECT_EQ(texture, nullptr);
}

TEST_F(GLSwapChain, InjectedResultsOtherThanLossLeaveTheDeviceWorking) {
  Fault_Inject(Call::Present, result::InvalidCall);
  Fault_Inject(Call::SetFullscreenState, result::ModeChangeInProgress);
  Fault_Inject(Call::CreateBlendState, result::OutOfMemory);
  EXPECT_EQ(swapChain_->Present(1, 0), result::InvalidCall);
  EXPECT_EQ(swapChain_->SetFullscreenState(true), result::ModeChangeInProgress);
  std::shared_ptr<IBlendState> blend;
  EXPECT_EQ(device_->CreateBlendState(BlendDesc{}, &blend), result::OutOfMemory);
  EXPECT_EQ(device_->GetDeviceRemovedReason(), result::Ok);
  // Each fault was injected once.
  EXPECT_EQ(swapChain_->Present(1, 0), result::Ok);
  EXPECT_EQ(device_->CreateBlendState(BlendDesc{}, &blend), result::Ok);
}

TEST_F(GLSwapChain, HiddenOrMinimisedWindowIsOccluded) {
  SDL_HideWindow(window_);
  EXPECT_EQ(swapChain_->Present(1, 0), result::Occluded);
  EXPECT_EQ(swapChain_->SetFullscreenState(true), result::ModeChangeInProgress);
  SDL_ShowWindow(window_);
  EXPECT_EQ(swapChain_->Present(1, 0), result::Ok);
  SDL_MinimizeWindow(window_);
  SDL_PumpEvents();
  if (SDL_GetWindowFlags(window_) & SDL_WINDOW_MINIMIZED) {
    EXPECT_EQ(swapChain_->Present(1, 0), result::Occluded);
  }
}

TEST(GLDeviceCreation, InjectedCreationFailureIsReturned) {
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  Fault_Inject(Call::CreateDevice, result::InvalidArg);
  std::shared_ptr<IDevice> device;
  std::shared_ptr<IContext> context;
  const FeatureLevel levels[] = {FeatureLevel::Level_11_1, FeatureLevel::Level_11_0};
  EXPECT_EQ(Device_Create(DriverType::Software, levels, 2, &device, &context, nullptr), result::InvalidArg);
  EXPECT_EQ(device, nullptr);
  // The next attempt goes through and takes the first level asked for.
  FeatureLevel chosen{};
  const Result r = Device_Create(DriverType::Software, levels + 1, 1, &device, &context, &chosen);
  Fault_ClearAll();
  if (Result_Failed(r)) GTEST_SKIP() << "no OpenGL 4.5 core context can be made here";
  EXPECT_EQ(chosen, FeatureLevel::Level_11_0);
  EXPECT_EQ(device->GetFeatureLevel(), FeatureLevel::Level_11_0);
  AdapterDesc adapter;
  device->GetAdapterDesc(&adapter);
  EXPECT_FALSE(adapter.description.empty());
}

}  // namespace
}  // namespace gpu_test

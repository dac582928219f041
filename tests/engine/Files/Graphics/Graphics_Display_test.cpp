// The display on the null device: device creation and its fallbacks, the result check, frame
// pacing by vertical blank, device rebuilds, display changes and the frame's scene.
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics_API/StateManagerM.h"
#include "Files/Support/Support_Console.h"
#include "Files/Support/Support_FakeClock.h"
#include "Files/Support/Support_Timing.h"
#include "layers/os/Os_Display.h"
#include "layers/os/Os_Video.h"
#include "support/Graphics_TestSupport.h"

namespace {

using graphics_test::NullGraphicsTest;
using graphics_test::StopGraphics;

// ------------------------------------------------------------------------------------------------
// Start-up.

class DisplayStartTest : public ::testing::Test {
protected:
    void SetUp() override {
        graphics_test::UseOffscreenVideo();
        GR_D3D_Display().driverTypes = {gpu::DriverType::Null};
    }
    void TearDown() override {
        StopGraphics();
        Os_VideoShutdown();
    }
};

TEST_F(DisplayStartTest, ARuntimeRefusingTheNewestLevelIsAskedAgainFromTheNextOne) {
    gpu::Fault_Inject(gpu::Call::CreateDevice, gpu::result::InvalidArg, 1);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(GR_Init(nullptr, 64, 48, 0));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("DirectX11: Using null device\n"), std::string::npos);
    ASSERT_TRUE(GR_D3D_Device);
    EXPECT_EQ(GR_D3D_Display().featureLevel, gpu::FeatureLevel::Level_11_0);
    EXPECT_EQ(GR_D3D_Display().maxTextureSize, 16384);
}

TEST_F(DisplayStartTest, WithoutAnyDeviceTheEngineRunsOnAndDrawsNothing) {
    gpu::Fault_Inject(gpu::Call::CreateDevice, gpu::result::Unsupported, -1);
    testing::internal::CaptureStderr();
    EXPECT_TRUE(GR_Init(nullptr, 64, 48, 0));
    const std::string box = testing::internal::GetCapturedStderr();
    EXPECT_NE(box.find("Win32 function failed: HRESULT: 0x887a0004\n\nCall:  at line"), std::string::npos) << box;
    EXPECT_FALSE(GR_D3D_Device);
    EXPECT_FALSE(GR_StartFrame());
    GR_Batch_AllocVertices(kPrimTriangleList, nullptr, kVertexColour, 3);
    GR_Batch_Flush();
    GR_D3D_Clear(0, 1, 0, kClearColour);
    GR_D3D_PresentFrame();
    EXPECT_EQ(GR_ReadScreenPixels(0, 0, 4, 4), nullptr);
}

TEST_F(DisplayStartTest, AFullscreenStartUsesTheScreenAndLeavingItRestoresTheRequestedSize) {
    ASSERT_TRUE(Os_VideoInit());
    OsRect screen;
    ASSERT_TRUE(Os_GetDisplayBounds(0, screen));
    ASSERT_TRUE(GR_Init(nullptr, 320, 240, kDisplayFlagFullscreen));
    const DisplayState& display = GR_D3D_Display();
    EXPECT_EQ(display.swapWidth, screen.Width());
    EXPECT_EQ(display.swapHeight, screen.Height());
    EXPECT_TRUE(display.fullscreenAchieved);

    gpu::ICallLog& log = *gpu::NullDevice_GetLog(GR_D3D_Device);
    log.Clear();
    Window_State().fullscreen = false;
    ASSERT_TRUE(GR_ResetDisplay());
    EXPECT_EQ(display.swapWidth, 320);
    EXPECT_EQ(display.swapHeight, 240);
    EXPECT_EQ(display.screenWidth, 320);
    EXPECT_FALSE(display.fullscreenAchieved);
    EXPECT_EQ(log.Names({"ResizeBuffers", "SetFullscreenState"}),
              (std::vector<std::string>{"ResizeBuffers", "SetFullscreenState", "ResizeBuffers"}));
    EXPECT_EQ(GR_D3D_ScreenTexture()->width, 320);
}

// ------------------------------------------------------------------------------------------------
// The result check.

TEST_F(DisplayStartTest, AFailedCallShowsTheCallLineAndFileName) {
    testing::internal::CaptureStderr();
    GR_D3D_CheckResult(gpu::result::InvalidArg, "GR_D3D_Device->CreateBlendState", "/src/Files/StateManagerM.cpp", 469);
    EXPECT_NE(testing::internal::GetCapturedStderr().find(
                  "Win32 function failed: HRESULT: 0x80070057\n\nCall: GR_D3D_Device->CreateBlendState at line 469 in file "
                  "/StateManagerM.cpp"),
              std::string::npos);
    testing::internal::CaptureStderr();
    GR_D3D_CheckResult(gpu::result::Occluded, "g_SwapChain->Present", "x.cpp", 1);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
}

TEST_F(DisplayStartTest, ARemovedDeviceIsReportedOnceOnTheConsole) {
    ASSERT_TRUE(GR_Init(nullptr, 64, 48, 0));
    gpu::Fault_Inject(gpu::Call::CreateBlendState, gpu::result::DeviceRemoved, 1);
    std::shared_ptr<gpu::IBlendState> state;
    const gpu::Result result = GR_D3D_Device->CreateBlendState(gpu::BlendDesc{}, &state);
    testing::internal::CaptureStdout();
    testing::internal::CaptureStderr();
    GR_D3D_CheckResult(result, "GR_D3D_Device->CreateBlendState", "a/b.cpp", 3);
    GR_D3D_CheckResult(gpu::result::InvalidArg, "later", "a/b.cpp", 4);
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Win32 function failed: HRESULT: 0x887a0005\n\nCall: GR_D3D_Device->CreateBlendState at line 3 in file "
              "/b.cpp\nDevice lost - reason: 0x887a0005\n");
    EXPECT_TRUE(GR_D3D_Display().deviceLost);
}

// ------------------------------------------------------------------------------------------------
// Pacing.

class PacingTest : public NullGraphicsTest {
protected:
    void SetUp() override {
        Timing_InstallSource(&m_clock);
        m_clock.SetMicroseconds(1000000);
        NullGraphicsTest::SetUp();
        Window_State().displayResetCountdown = 0;
    }
    void TearDown() override {
        NullGraphicsTest::TearDown();
        Timing_InstallSource(nullptr);
    }

    CFakeClock m_clock;
};

TEST_F(PacingTest, ALateFramePresentsAtOnceWithTheFrameLoopsInterval) {
    GR_D3D_SetVBlankCount(0);
    GR_D3D_Present();
    GR_D3D_SetVBlankCount(1);
    GR_D3D_Display().lastWaitEnd = m_clock.Microseconds() - 20000;  // the slot has passed
    GR_D3D_Present();
    EXPECT_EQ(Texts("Present"), (std::vector<std::string>{"Present 0 0", "Present 1 0"}));
    EXPECT_TRUE(m_clock.Sleeps().empty());
    EXPECT_EQ(Count("GetContainingOutput"), 0u);
}

TEST_F(PacingTest, AnEarlyFrameSleepsToJustBeforeItsSlotThenWaitsForTheBlank) {
    GR_D3D_SetFrameRate(50.0f);
    GR_D3D_SetVBlankCount(1);
    GR_D3D_Display().lastWaitEnd = m_clock.Microseconds() - 2000;
    GR_D3D_Present();
    // 20,000 us slot, 2,000 us gone, woken 1,500 us early: 16,500 us, slept in whole
    // milliseconds up to the pumped sleep's margin and spun for the rest.
    EXPECT_EQ(m_clock.Sleeps(), std::vector<int64_t>{6000});
    EXPECT_EQ(GR_D3D_Display().lastWaitEnd, m_clock.Microseconds());
    EXPECT_GE(GR_D3D_GetLastWaitDuration(), 16500);
    EXPECT_EQ(Log().Names({"GetContainingOutput", "Present"}), (std::vector<std::string>{"GetContainingOutput", "Present"}));
    EXPECT_EQ(Texts("Present"), std::vector<std::string>{"Present 1 0"});
}

TEST_F(PacingTest, APendingDisplayChangeSkipsThePresent) {
    Window_State().displayResetCountdown = 1;
    GR_D3D_PresentFrame();
    EXPECT_EQ(Count("Present"), 0u);
    EXPECT_EQ(Count("Draw"), 1u);  // the screen copy still happened
}

TEST_F(PacingTest, SleepTimingPresentsWithTheVerticalSyncSwitch) {
    Display_SetTimingMethod(0);
    EXPECT_EQ(Display_GetTimingMethod(), 0);
    GR_D3D_SetVBlankCount(1);
    GR_D3D_Present();
    GR_D3D_Display().vsync = true;
    GR_D3D_Present();
    EXPECT_EQ(Texts("Present"), (std::vector<std::string>{"Present 0 0", "Present 1 0"}));
    Display_SetTimingMethod(7);
    EXPECT_EQ(Display_GetTimingMethod(), 0);
    Display_SetTimingMethod(1);
    EXPECT_EQ(Display_GetTimingMethod(), 1);
}

TEST_F(PacingTest, TenLongWaitsWithinSixtyFallBackToSleepTiming) {
    const float period = 1000000.0f / 60.0f;
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(GR_D3D_RecordVBlankWait(20000, period));
    // The long waits leave the ring after sixty more and stop counting.
    for (int i = 0; i < 60; ++i) EXPECT_FALSE(GR_D3D_RecordVBlankWait(16000, period));
    for (int i = 0; i < 9; ++i) EXPECT_FALSE(GR_D3D_RecordVBlankWait(20000, period));
    EXPECT_FALSE(GR_D3D_Display().vsyncFallback);
    testing::internal::CaptureStdout();
    EXPECT_TRUE(GR_D3D_RecordVBlankWait(20000, period));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Vsync wait times out of bounds - reverting to sleep based timing\n");
    EXPECT_TRUE(GR_D3D_Display().vsyncFallback);
    EXPECT_EQ(GR_D3D_Display().outliers, 0);

    // From then on presents are paced by the swap interval alone; a display change tries again.
    GR_D3D_SetVBlankCount(1);
    GR_D3D_Present();
    EXPECT_EQ(Count("GetContainingOutput"), 0u);
    GR_ResetDisplay();
    EXPECT_FALSE(GR_D3D_Display().vsyncFallback);
}

TEST_F(PacingTest, AnOutputThatCannotBeFoundRevertsToSleepTiming) {
    GR_D3D_SetVBlankCount(1);
    GR_D3D_Display().lastWaitEnd = m_clock.Microseconds();
    gpu::Fault_Inject(gpu::Call::GetContainingOutput, gpu::result::NotFound, 1);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(GR_D3D_WaitForVSync());
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Vsync timing not supported in this output configuration - reverting to sleep-based timing\n");
    EXPECT_TRUE(GR_D3D_Display().vsyncFallback);
}

TEST(RefreshRate, TheDisplayModeWinsOnlyWhenItIsLowerByMoreThanOnePercent) {
    EXPECT_FLOAT_EQ(GR_D3D_ChooseRefreshRate(60.0f, 59, 60.0f), 59.0f);
    EXPECT_FLOAT_EQ(GR_D3D_ChooseRefreshRate(60.0f, 120, 60.0f), 60.0f);
    EXPECT_FLOAT_EQ(GR_D3D_ChooseRefreshRate(60.0f, 60, 60.0f), 60.0f);
    EXPECT_FLOAT_EQ(GR_D3D_ChooseRefreshRate(144.0f, 0, 144.0f), 144.0f);
    EXPECT_FLOAT_EQ(GR_D3D_ChooseRefreshRate(60.0f, 60, 59.8f), 59.8f);
}

TEST(VBlankCount, WholeRatiosBelowFivePaceTheFrame) {
    DisplayState& display = GR_D3D_Display();
    display.refreshRate = 60.0f;
    display.vsync = true;
    display.sleepTiming = false;  // earlier tests of this program may leave either switch on
    display.vsyncFallback = false;
    struct Case {
        float fps;
        int32_t count;
        bool paced;
    };
    for (const Case& c : {Case{60, 1, true}, Case{30, 2, true}, Case{15, 4, true}, Case{12, 1, false}, Case{50, 1, false},
                          Case{1000, 1, false}}) {
        bool paced = !c.paced;
        EXPECT_EQ(GR_D3D_ChooseVBlankCount(c.fps, &paced), c.count) << c.fps;
        EXPECT_EQ(paced, c.paced) << c.fps;
    }
    display.vsync = false;
    EXPECT_EQ(GR_D3D_ChooseVBlankCount(50, nullptr), 0);
    EXPECT_EQ(GR_D3D_ChooseVBlankCount(30, nullptr), 2);
    // A game far faster than the display: no present would wait, so the frame must sleep.
    bool paced = true;
    EXPECT_EQ(GR_D3D_ChooseVBlankCount(1000, &paced), 0);
    EXPECT_FALSE(paced);
    display.sleepTiming = true;
    EXPECT_EQ(GR_D3D_ChooseVBlankCount(30, nullptr), 0);
}

// ------------------------------------------------------------------------------------------------
// Device rebuilds.

class DeviceLossTest : public NullGraphicsTest, public ::testing::WithParamInterface<gpu::Result> {};

TEST_P(DeviceLossTest, ALostDeviceAtPresentIsRebuiltAndTheNextFrameDraws) {
    const gpu::IDevice* lost = GR_D3D_Device.get();
    const uint32_t pixel = 0xFF00FF00u;
    const int32_t texture = GR_Texture_CreateFromPixels(1, 1, reinterpret_cast<const uint8_t*>(&pixel), 4);
    ASSERT_TRUE(GR_StartFrame());
    GR_Batch_WriteQuad(GR_Texture_GetHandle(texture), 0, 0, 4, 0, 4, 4, 0, 4, 0, 0, 1, 1, ~0u, ~0u, ~0u, ~0u);
    GR_EndScene();
    gpu::Fault_Inject(gpu::Call::Present, GetParam(), 1);
    GR_D3D_PresentFrame();

    ASSERT_TRUE(GR_D3D_Device);
    EXPECT_NE(GR_D3D_Device.get(), lost);
    EXPECT_FALSE(GR_D3D_Display().deviceLost);
    ASSERT_TRUE(g_SwapChain);
    ASSERT_NE(GR_D3D_ScreenTexture(), nullptr);
    EXPECT_NE(GR_D3D_ScreenTexture()->device, nullptr);
    EXPECT_EQ(GR_Texture_GetHandle(texture)->device, nullptr);  // made again when next bound

    Log().Clear();
    ASSERT_TRUE(GR_StartFrame());
    GR_Batch_WriteQuad(GR_Texture_GetHandle(texture), 0, 0, 4, 0, 4, 4, 0, 4, 0, 0, 1, 1, ~0u, ~0u, ~0u, ~0u);
    GR_EndScene();
    GR_D3D_PresentFrame();
    EXPECT_EQ(Texts("Draw"), (std::vector<std::string>{"Draw 6 0", "Draw 4 0"}));  // the quad, the screen copy
    EXPECT_EQ(Texts("Present").size(), 1u);
    EXPECT_NE(GR_Texture_GetHandle(texture)->device, nullptr);
    EXPECT_GE(Count("CreateBlendState"), 1u);  // every state object made anew
}

INSTANTIATE_TEST_SUITE_P(Results, DeviceLossTest, ::testing::Values(gpu::result::DeviceRemoved, gpu::result::DeviceReset));

// ------------------------------------------------------------------------------------------------
// The scene and the end of a frame.

class SceneTest : public NullGraphicsTest {};

TEST_F(SceneTest, AnUnopenedSceneDoesNotEndAndASecondBeginOpensNothing) {
    const uint64_t framesBefore = GR_Batch_FrameNumber();  // the count runs on across the program
    GR_EndScene();
    EXPECT_EQ(GR_Batch_FrameNumber(), framesBefore);
    GR_BeginScene();
    GR_BeginScene();
    EXPECT_EQ(GR_ScenesBegun(), 1u);
    EXPECT_EQ(GR_D3D_CurrentRenderTargets().colour[0], GR_D3D_ScreenTexture());
    GR_EndScene();
    EXPECT_FALSE(GR_SceneIsOpen());
    EXPECT_EQ(GR_Batch_FrameNumber(), framesBefore + 1);
    GR_EndScene();
    EXPECT_EQ(GR_Batch_FrameNumber(), framesBefore + 1);
}

TEST_F(SceneTest, ThePresentCopiesTheScreenTextureOntoTheBackBufferWithNeutralStates) {
    RenderState::SetRenderState(RS_CULLMODE, 2);
    RenderState::SetRenderState(RS_ALPHABLENDENABLE, 0);
    ASSERT_TRUE(GR_StartFrame());
    GR_EndScene();
    Log().Clear();
    GR_D3D_PresentFrame();
    EXPECT_EQ(Texts("Draw"), std::vector<std::string>{"Draw 4 0"});
    EXPECT_EQ(Texts("IASetPrimitiveTopology"), std::vector<std::string>{"IASetPrimitiveTopology 5"});
    EXPECT_EQ(Texts("CreateRasterizerState"), std::vector<std::string>{"CreateRasterizerState 3 1 1"});  // no culling
    EXPECT_EQ(GR_D3D_RenderTargetDepth(), 0);
    // The game's states are in force again for the next frame.
    EXPECT_EQ(RenderState::GetRenderState(RS_ALPHABLENDENABLE), 0);
    EXPECT_EQ(StateManagerM::Mirror().cullMode, 2);
    EXPECT_EQ(Texts("Present").size(), 1u);
}

TEST_F(SceneTest, AntialiasingIsRequestedOnlyAtASupportedLevelAndTakenAtTheNextReset) {
    EXPECT_EQ(GR_D3D_Display().multisampleMask, 0x6u);  // the null device: 2 and 4 samples
    Display_SetAntialias(8);
    EXPECT_EQ(Display_GetRequestedAntialias(), 0);
    GR_D3D_Display().multisampleMask = 0xE;
    Display_SetAntialias(8);
    EXPECT_EQ(Display_GetRequestedAntialias(), 8);
    Display_SetAntialias(4);
    Display_SetVSync(true);
    ASSERT_TRUE(GR_ResetDisplay());
    EXPECT_EQ(GR_D3D_Display().multisampleLevel, 4);
    EXPECT_TRUE(GR_D3D_Display().vsync);
    EXPECT_EQ(Display_GetRequestedAntialias(), -1);
}

TEST_F(SceneTest, ReadingAScreenRectangleOutsideTheTextureLeavesZeros) {
    ASSERT_TRUE(GR_StartFrame());
    uint32_t* pixels = GR_ReadScreenPixels(-2, -2, 4, 4);
    ASSERT_NE(pixels, nullptr);
    for (int32_t y = 0; y < 4; ++y) {
        for (int32_t x = 0; x < 4; ++x) EXPECT_EQ(pixels[y * 4 + x], 0u) << x << "," << y;
    }
    QK_FREE(pixels);
    EXPECT_EQ(Texts("CopySubresourceRegion"), std::vector<std::string>{"CopySubresourceRegion 0 0 0 0"});
    EXPECT_EQ(GR_ReadScreenPixels(kWidth, 0, 4, 4), nullptr);
}

}  // namespace

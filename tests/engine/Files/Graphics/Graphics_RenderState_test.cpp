// The render-state store: change filtering, the 31-level state stack, and the engine-level
// setters that write several states at once.
#include <gtest/gtest.h>

#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics_API/StateManagerM.h"
#include "support/Graphics_TestSupport.h"

namespace {

// Start-up has sent every state; the state manager has built everything it was asked for.
class RenderStateTest : public graphics_test::NullGraphicsTest {
protected:
    void SetUp() override {
        NullGraphicsTest::SetUp();
        RenderState::Flush();
        StateManagerM::Apply(true);
    }
};

TEST_F(RenderStateTest, ChangeAndRevertBeforeAFlushLeavesNothingDirty) {
    EXPECT_EQ(RenderState::DirtySummary(), 0u);
    RenderState::SetRenderState(RS_CULLMODE, 2);
    RenderState::SetSamplerState(3, SS_ADDRESSU, 0);
    EXPECT_NE(RenderState::DirtySummary(), 0u);
    RenderState::SetRenderState(RS_CULLMODE, 0);
    RenderState::SetSamplerState(3, SS_ADDRESSU, 1);
    EXPECT_EQ(RenderState::DirtySummary(), 0u);
    EXPECT_EQ(RenderState::GetRenderState(RS_CULLMODE), 0);
}

TEST_F(RenderStateTest, FlushSendsOnlyChangedStatesToTheMirror) {
    RenderState::SetRenderState(RS_SRCBLEND, 2);
    RenderState::SetRenderState(RS_FOGSTART, 0);  // already its start value
    RenderState::Flush();
    EXPECT_EQ(StateManagerM::Mirror().srcBlend, 2);
    EXPECT_EQ(RenderState::DirtySummary(), 0u);
    EXPECT_EQ(StateManagerM::Flags(), kStaleBlend);
}

TEST_F(RenderStateTest, StatesKeptForQueriesOnlyChangeNothingOnTheDevice) {
    for (int32_t number : {0, 3, 11, 14, 16, 19, 20, 22, 23, 33}) {
        RenderState::SetRenderState(number, 77);
        EXPECT_EQ(RenderState::GetRenderState(number), 77) << number;
    }
    RenderState::Flush();
    EXPECT_EQ(StateManagerM::Flags(), 0u);
    RenderState::PushState();
    for (int32_t number : {0, 3, 11, 14, 16, 19, 20, 22, 23, 33}) RenderState::SetRenderState(number, 5);
    RenderState::PopState();
    EXPECT_EQ(RenderState::GetRenderState(33), 77);
}

TEST_F(RenderStateTest, OutOfRangeQueriesAnswerZero) {
    EXPECT_EQ(RenderState::GetRenderState(36), 0);
    EXPECT_EQ(RenderState::GetSamplerState(8, 0), 0);
    EXPECT_EQ(RenderState::GetSamplerState(0, 10), 0);
    EXPECT_EQ(RenderState::GetAppliedSamplerState(-1, 0), 0);
    EXPECT_EQ(RenderState::GetSamplerState(7, SS_MAXANISO), 16);
    EXPECT_FLOAT_EQ(RenderState::GetRenderStateFloat(RS_FOGEND), 1.0f);
}

TEST_F(RenderStateTest, ThirtyOnePushesHoldAndTheThirtySecondIsLost) {
    testing::internal::CaptureStdout();
    for (int32_t level = 1; level <= 31; ++level) {
        RenderState::SetRenderState(RS_ALPHAREF, level);
        RenderState::PushState();
    }
    EXPECT_EQ(RenderState::StackDepth(), 31);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "");

    testing::internal::CaptureStdout();
    RenderState::SetRenderState(RS_ALPHAREF, 32);
    RenderState::PushState();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "GPU state stack has run out of space\n");
    EXPECT_EQ(RenderState::StackDepth(), 31);

    RenderState::SetRenderState(RS_ALPHAREF, 99);
    RenderState::PopState();
    EXPECT_EQ(RenderState::GetRenderState(RS_ALPHAREF), 31);  // what the 31st push saved
    for (int32_t level = 30; level >= 1; --level) {
        RenderState::PopState();
        EXPECT_EQ(RenderState::GetRenderState(RS_ALPHAREF), level);
    }
    EXPECT_EQ(RenderState::StackDepth(), 0);
}

TEST_F(RenderStateTest, PopOnAnEmptyStackReportsAndResetsFromTheBottomLevel) {
    RenderState::SetSamplerState(2, SS_MINFILTER, 0);
    RenderState::PushState();
    RenderState::PopState();
    RenderState::SetSamplerState(2, SS_MINFILTER, 1);
    RenderState::SetRenderState(RS_CULLMODE, 1);
    testing::internal::CaptureStdout();
    RenderState::PopState();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Attempting to drop below bottom of GPU state stack\n");
    EXPECT_EQ(RenderState::StackDepth(), 0);
    EXPECT_EQ(RenderState::GetSamplerState(2, SS_MINFILTER), 0);
    EXPECT_EQ(RenderState::GetRenderState(RS_CULLMODE), 0);
}

TEST_F(RenderStateTest, PopMarksOnlyRealDifferencesDirty) {
    RenderState::PushState();
    RenderState::SetRenderState(RS_ZFUNC, 8);
    RenderState::Flush();
    RenderState::PopState();
    EXPECT_EQ(RenderState::DirtySummary(), uint64_t(1) << RS_ZFUNC);
}

TEST_F(RenderStateTest, BlendModesWriteColourAndAlphaFactors) {
    struct Case {
        int32_t mode, source, destination;
    };
    for (const Case& c : {Case{0, 5, 6}, Case{1, 5, 2}, Case{2, 5, 4}, Case{3, 1, 4}, Case{9, 5, 6}}) {
        GR_SetBlendMode(c.mode);
        EXPECT_EQ(RenderState::GetRenderState(RS_SRCBLEND), c.source) << c.mode;
        EXPECT_EQ(RenderState::GetRenderState(RS_DESTBLEND), c.destination) << c.mode;
        EXPECT_EQ(RenderState::GetRenderState(RS_SRCBLENDALPHA), c.source) << c.mode;
        EXPECT_EQ(RenderState::GetRenderState(RS_DESTBLENDALPHA), c.destination) << c.mode;
    }
}

TEST_F(RenderStateTest, FogSetsLinearTableModeColourAndRange) {
    GR_SetFog(true, 0x00FF00, 10, 200);
    EXPECT_EQ(RenderState::GetRenderState(RS_FOGENABLE), 1);
    EXPECT_EQ(RenderState::GetRenderState(RS_FOGTABLEMODE), 3);
    EXPECT_EQ(RenderState::GetRenderState(RS_FOGCOLOR), 0x00FF00);
    EXPECT_FLOAT_EQ(RenderState::GetRenderStateFloat(RS_FOGSTART), 10.0f);
    EXPECT_FLOAT_EQ(RenderState::GetRenderStateFloat(RS_FOGEND), 200.0f);
    EXPECT_EQ(RenderState_Extras().fogColour, 0xFF00FF00u);
    GR_SetFog(false, 0, 0, 0);
    EXPECT_EQ(RenderState::GetRenderState(RS_FOGENABLE), 0);
    EXPECT_EQ(RenderState::GetRenderState(RS_FOGCOLOR), 0x00FF00);
}

TEST_F(RenderStateTest, DepthTestNeedsThe3DMode) {
    GR_SetZTest(true);
    EXPECT_EQ(RenderState::GetRenderState(RS_ZENABLE), 0);
    GR_Set3DMode(true);
    EXPECT_EQ(RenderState::GetRenderState(RS_ZENABLE), 1);
    GR_Set3DMode(false);
    EXPECT_EQ(RenderState::GetRenderState(RS_ZENABLE), 0);
}

TEST_F(RenderStateTest, InterpolationAndRepeatSetEveryStage) {
    GR_SetInterpolationAll(false);
    GR_SetTextureRepeatAll(true);
    for (int32_t stage = 0; stage < kTextureStageCount; ++stage) {
        EXPECT_EQ(RenderState::GetSamplerState(stage, SS_MAGFILTER), 0);
        EXPECT_EQ(RenderState::GetSamplerState(stage, SS_MINFILTER), 0);
        EXPECT_EQ(RenderState::GetSamplerState(stage, SS_ADDRESSU), 0);
        EXPECT_EQ(RenderState::GetSamplerState(stage, SS_ADDRESSV), 0);
        EXPECT_EQ(RenderState_Extras().repeat[stage], 1);
    }
}

}  // namespace

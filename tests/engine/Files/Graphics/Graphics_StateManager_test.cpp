// The state manager: number mappings, the stale flags, what Apply rebuilds and binds, and the
// built-in constant buffers.
#include <cfloat>
#include <cstring>

#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics_API/StateManagerM.h"
#include "Files/IO/IO_GameData.h"
#include "support/Graphics_TestSupport.h"

namespace {

using graphics_test::NullGraphicsTest;

class StateManagerTest : public NullGraphicsTest {
protected:
    void SetUp() override {
        NullGraphicsTest::SetUp();
        RenderState::Flush();
        StateManagerM::Apply(true);
        Log().Clear();
    }

    const gpu::PipelineBindings& Bindings() { return GR_D3D_Context->GetBindings(); }
};

TEST(StateManagerMapping, BlendComparisonAndStencilNumbers) {
    struct Case {
        int32_t in, colour, alpha;
    };
    const Case cases[] = {{1, 1, 1},   {2, 2, 2},   {3, 3, 5},   {4, 4, 6},    {5, 5, 5},   {6, 6, 6},
                          {7, 7, 7},   {8, 8, 8},   {9, 9, 7},   {10, 10, 8},  {11, 11, 11}, {12, 1, 1},
                          {13, 1, 1},  {14, 14, 14}, {15, 15, 15}, {0, 1, 1},  {16, 1, 1}};
    for (const Case& c : cases) {
        EXPECT_EQ(StateManager_MapColourBlend(c.in), c.colour) << c.in;
        EXPECT_EQ(StateManager_MapAlphaBlend(c.in), c.alpha) << c.in;
    }
    EXPECT_EQ(StateManager_MapComparison(0), 8);
    EXPECT_EQ(StateManager_MapComparison(7), 7);
    EXPECT_EQ(StateManager_MapComparison(9), 8);
    EXPECT_EQ(StateManager_MapStencilOp(1), 1);
    EXPECT_EQ(StateManager_MapStencilOp(8), 8);
    EXPECT_EQ(StateManager_MapStencilOp(9), 1);
}

TEST_F(StateManagerTest, NothingStaleMeansNothingDone) {
    EXPECT_EQ(StateManagerM::Flags(), 0u);
    StateManagerM::Apply(true);
    EXPECT_TRUE(Log().Calls().empty());
}

TEST_F(StateManagerTest, BlendStateFollowsTheMirrorThroughTheTables) {
    RenderState::SetRenderState(RS_SRCBLEND, 12);       // acts as zero
    RenderState::SetRenderState(RS_SRCBLENDALPHA, 3);   // acts as source alpha
    RenderState::SetRenderState(RS_DESTBLENDALPHA, 4);  // acts as inverse source alpha
    RenderState::SetRenderState(RS_COLORWRITEENABLE, 0x17);
    RenderState::Flush();
    StateManagerM::Apply(true);
    EXPECT_EQ(Texts("CreateBlendState"), std::vector<std::string>{"CreateBlendState 1 1 6 5 6 0x7"});
    ASSERT_TRUE(Bindings().blendState);
    EXPECT_EQ(Bindings().sampleMask, 0xFFFFFFFFu);
    EXPECT_EQ(StateManagerM::Flags(), 0u);
}

TEST_F(StateManagerTest, DepthTestSwitchesDepthWritesOnlyInOlderGames) {
    RenderState::SetRenderState(RS_ZENABLE, 1);
    RenderState::Flush();
    RenderState::SetRenderState(RS_ZENABLE, 0);
    RenderState::Flush();
    EXPECT_EQ(StateManagerM::Mirror().depthWrite, 0);  // older game: writes follow the test

    g_GameData.header.version2 = true;
    RenderState::SetRenderState(RS_ZENABLE, 1);
    RenderState::Flush();
    EXPECT_EQ(StateManagerM::Mirror().depthEnable, 1);
    EXPECT_EQ(StateManagerM::Mirror().depthWrite, 0);
}

TEST_F(StateManagerTest, RasterizerTakesFillAndCullModes) {
    struct Case {
        int32_t fill, cull;
        gpu::FillMode fillMode;
        gpu::CullMode cullMode;
    };
    for (const Case& c : {Case{1, 1, gpu::FillMode::Wireframe, gpu::CullMode::Front},
                          Case{2, 2, gpu::FillMode::Wireframe, gpu::CullMode::Back},
                          Case{3, 0, gpu::FillMode::Solid, gpu::CullMode::None}}) {
        RenderState::SetRenderState(RS_FILLMODE, c.fill);
        RenderState::SetRenderState(RS_CULLMODE, c.cull);
        RenderState::Flush();
        StateManagerM::Apply(true);
        const gpu::RasterizerDesc& desc = Bindings().rasterizerState->GetDesc();
        EXPECT_EQ(desc.fillMode, c.fillMode);
        EXPECT_EQ(desc.cullMode, c.cullMode);
        EXPECT_TRUE(desc.scissorEnable);
        EXPECT_FALSE(desc.frontCounterClockwise);
    }
}

TEST_F(StateManagerTest, SamplerChangeOnAnEmptyStageWaitsForATexture) {
    RenderState::SetSamplerState(3, SS_MAGFILTER, 1);
    RenderState::Flush();
    EXPECT_EQ(StateManagerM::Mirror().magFilter[3], 1);
    EXPECT_EQ(StateManagerM::Flags() & kStaleSamplers, 0u);

    // Binding a texture there marks the stage; only stages 0-3 are bound, in one call.
    const uint32_t pixel = 0xFFFFFFFFu;
    const int32_t id = GR_Texture_CreateFromPixels(1, 1, reinterpret_cast<const uint8_t*>(&pixel), 4);
    GR_D3D_SetTexture(3, GR_Texture_GetHandle(id));
    EXPECT_EQ(StateManagerM::Flags() & kStaleSamplers, kStaleSamplerStage0 << 3);
    Log().Clear();
    StateManagerM::Apply(true);
    EXPECT_EQ(Log().Names({"CreateSamplerState", "PSSetSamplers"}),
              (std::vector<std::string>{"CreateSamplerState", "PSSetSamplers"}));
    EXPECT_EQ(Texts("PSSetSamplers"), std::vector<std::string>{"PSSetSamplers 0 4"});
    EXPECT_EQ(Bindings().pixelSamplers[3]->GetDesc().magFilter, gpu::FilterType::Linear);

    // A bound stage takes its next change at once.
    RenderState::SetSamplerState(3, SS_ADDRESSU, 0);
    RenderState::Flush();
    StateManagerM::Apply(true);
    EXPECT_EQ(Bindings().pixelSamplers[3]->GetDesc().addressU, gpu::AddressMode::Wrap);
}

TEST_F(StateManagerTest, SamplerSettingsAndTheLowFeatureLevelMipLimit) {
    const uint32_t pixel = 0xFFFFFFFFu;
    const int32_t id = GR_Texture_CreateFromPixels(1, 1, reinterpret_cast<const uint8_t*>(&pixel), 4);
    RenderState::SetSamplerState(0, SS_MIPFILTER, 2);
    RenderState::SetSamplerStateFloat(0, SS_MAXMIP, 3.0f);
    RenderState::Flush();
    GR_D3D_SetTexture(0, GR_Texture_GetHandle(id));
    StateManagerM::Apply(true);
    const gpu::SamplerDesc& desc = Bindings().pixelSamplers[0]->GetDesc();
    EXPECT_TRUE(desc.anisotropic);
    EXPECT_FLOAT_EQ(desc.maxLod, 3.0f);
    EXPECT_EQ(desc.maxAnisotropy, 16u);
    EXPECT_EQ(desc.addressW, gpu::AddressMode::Clamp);

    GR_D3D_Display().featureLevel = gpu::FeatureLevel::Level_9_3;
    StateManagerM::MarkStale(kStaleSamplerStage0);
    StateManagerM::Apply(true);
    EXPECT_EQ(Bindings().pixelSamplers[0]->GetDesc().maxLod, FLT_MAX);
}

TEST_F(StateManagerTest, GameShaderDrawsLeaveTheBuiltinConstantsStale) {
    StateManagerM::MarkStale(kStaleConstants | kStaleBlend);
    StateManagerM::Apply(false);
    EXPECT_EQ(Count("UpdateSubresource"), 0u);
    EXPECT_EQ(Count("CreateBlendState"), 1u);
    EXPECT_EQ(StateManagerM::Flags(), kStaleConstants);
    StateManagerM::Apply(true);
    EXPECT_EQ(Count("UpdateSubresource"), 4u);
    EXPECT_EQ(Texts("VSSetConstantBuffers"),
              (std::vector<std::string>{"VSSetConstantBuffers 0 1", "VSSetConstantBuffers 1 1", "VSSetConstantBuffers 2 1"}));
    EXPECT_EQ(Texts("PSSetConstantBuffers"), std::vector<std::string>{"PSSetConstantBuffers 0 1"});
    EXPECT_EQ(StateManagerM::Flags(), 0u);
}

TEST_F(StateManagerTest, RestoringTheMirrorMarksEveryStateObject) {
    StateManagerM::SaveMirror();
    StateManagerM::SetRenderState(RS_CULLMODE, 2);
    StateManagerM::SetRenderState(RS_LIGHTING, 1);
    EXPECT_TRUE(StateManagerM::LightingEnabled());
    StateManagerM::RestoreMirror();
    EXPECT_EQ(StateManagerM::Mirror().cullMode, 0);
    EXPECT_FALSE(StateManagerM::LightingEnabled());
    EXPECT_EQ(StateManagerM::Flags(), kStaleMirrorRestore);
}

TEST_F(StateManagerTest, MaterialBuffersCarryFogAndAlphaTest) {
    GR_SetFog(true, 0x336699, 100, 50);  // end before start
    RenderState::SetRenderState(RS_ALPHATESTENABLE, 1);
    RenderState::SetRenderState(RS_ALPHAREF, 51);
    RenderState::Flush();
    uint8_t vertex[kVertexMaterialBufferBytes];
    StateManager_FillVertexMaterial(vertex);
    int32_t fogEnable;
    float fogStart, reciprocal;
    std::memcpy(&fogEnable, vertex + 4, 4);
    std::memcpy(&fogStart, vertex + 8, 4);
    std::memcpy(&reciprocal, vertex + 12, 4);
    EXPECT_EQ(fogEnable, 1);
    EXPECT_FLOAT_EQ(fogStart, 100.0f);
    EXPECT_FLOAT_EQ(reciprocal, 1.0f);

    GR_SetFog(true, 0x336699, 0, 4);
    RenderState::Flush();
    StateManager_FillVertexMaterial(vertex);
    std::memcpy(&reciprocal, vertex + 12, 4);
    EXPECT_FLOAT_EQ(reciprocal, 0.25f);

    uint8_t pixel[kPixelMaterialBufferBytes];
    StateManager_FillPixelMaterial(pixel);
    float fogColour[3], reference;
    int32_t alphaTest;
    std::memcpy(fogColour, pixel + 4, 12);
    std::memcpy(&alphaTest, pixel + 16, 4);
    std::memcpy(&reference, pixel + 20, 4);
    EXPECT_FLOAT_EQ(fogColour[0], 0x99 / 255.0f);
    EXPECT_FLOAT_EQ(fogColour[2], 0x33 / 255.0f);
    EXPECT_EQ(alphaTest, 1);
    EXPECT_FLOAT_EQ(reference, 51 / 255.0f);
}

TEST_F(StateManagerTest, LightBufferFillsEachLightIntoTheArrayOfItsType) {
    Light_SetAmbient(0x0000FF);
    Light_DefineDirectional(1, 0, 0, 1, 0x00FF00);
    Light_Enable(1, true);
    Light_DefinePoint(2, 5, 6, 7, 30, 0xFF0000);
    Light_Enable(2, true);
    Light_DefinePoint(3, 1, 1, 1, 1, 0xFFFFFF);  // not enabled
    float buffer[kLightBufferBytes / 4];
    StateManager_FillLightBuffer(buffer);
    const float ambient[4] = {1, 0, 0, 1};
    EXPECT_EQ(std::memcmp(buffer, ambient, sizeof ambient), 0);
    const float* directional = buffer + 4;
    const float* point = buffer + 4 + 64;
    const float direction[8] = {0, 0, 1, 0, 0, 1, 0, 1};
    const float unused[8] = {0, 1, 0, 1, 0, 0, 0, 0};
    const float position[8] = {5, 6, 7, 30, 0, 0, 1, 1};
    EXPECT_EQ(std::memcmp(directional + 8, direction, sizeof direction), 0);
    EXPECT_EQ(std::memcmp(point + 8, unused, sizeof unused), 0);
    EXPECT_EQ(std::memcmp(point + 16, position, sizeof position), 0);
    EXPECT_EQ(std::memcmp(directional + 16, unused, sizeof unused), 0);
    EXPECT_EQ(std::memcmp(point + 24, unused, sizeof unused), 0);
}

}  // namespace

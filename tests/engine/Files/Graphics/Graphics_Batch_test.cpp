// The vertex batch on the null device: which runs share a draw call, fans turned into lists, the
// ring of vertex buffers, the matrix slots and the clear.
#include <cstring>

#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Graphics_API/Graphics_BuiltinShadersM.h"
#include "Files/Graphics_API/StateManagerM.h"
#include "support/Graphics_TestSupport.h"

namespace {

using graphics_test::NullGraphicsTest;

class BatchTest : public NullGraphicsTest {
protected:
    void SetUp() override {
        NullGraphicsTest::SetUp();
        const uint32_t pixels[4] = {0xFF0000FFu, 0xFF00FF00u, 0xFFFF0000u, 0xFFFFFFFFu};
        m_texture = GR_Texture_GetHandle(GR_Texture_CreateFromPixels(2, 2, reinterpret_cast<const uint8_t*>(pixels), 16));
        m_other = GR_Texture_GetHandle(GR_Texture_CreateFromPixels(2, 2, reinterpret_cast<const uint8_t*>(pixels), 16));
        ASSERT_NE(m_texture, nullptr);
        GR_Batch_Flush();
        Log().Clear();
    }

    // The vertex array grows towards the largest run seen; a frame with a long run grows it.
    void GrowBatchArray() {
        GR_Batch_AllocVertices(kPrimTriangleList, nullptr, kVertexColour, 1024);
        GR_Batch_Flush();
        Log().Clear();
    }

    static void Sprite(DeviceTexture* texture, float x, float y) {
        GR_Batch_WriteQuad(texture, x, y, x + 8, y, x + 8, y + 8, x, y + 8, 0, 0, 1, 1, ~0u, ~0u, ~0u, ~0u);
    }

    // Draws of 16-byte vertices: count vertices of the given type, flushed.
    static VertexColour* Alloc(int32_t type, int32_t count) {
        return static_cast<VertexColour*>(GR_Batch_AllocVertices(type, nullptr, kVertexColour, count));
    }

    DeviceTexture* m_texture = nullptr;
    DeviceTexture* m_other = nullptr;
};

TEST_F(BatchTest, TwoSpritesWithOneTextureShareOneDrawCall) {
    GrowBatchArray();
    Sprite(m_texture, 0, 0);
    Sprite(m_texture, 10, 0);
    EXPECT_EQ(Count("Draw"), 0u);
    GR_Batch_Flush();
    EXPECT_EQ(Texts("Draw"), std::vector<std::string>{"Draw 12 0"});
    EXPECT_EQ(Texts("IASetPrimitiveTopology"), std::vector<std::string>{"IASetPrimitiveTopology 4"});
}

TEST_F(BatchTest, ATextureChangeAStateChangeOrAStripSplitsTheRun) {
    GrowBatchArray();
    Sprite(m_texture, 0, 0);
    Sprite(m_other, 10, 0);
    GR_Batch_Flush();
    EXPECT_EQ(Count("Draw"), 2u);

    Log().Clear();
    Sprite(m_texture, 0, 0);
    RenderState::SetRenderState(RS_ALPHABLENDENABLE, 0);
    Sprite(m_texture, 10, 0);
    GR_Batch_Flush();
    EXPECT_EQ(Count("Draw"), 2u);
    // The first sprite drew with blending on, the second with it off.
    EXPECT_EQ(Log().Names({"Draw", "CreateBlendState"}), (std::vector<std::string>{"Draw", "CreateBlendState", "Draw"}));

    Log().Clear();
    for (int i = 0; i < 2; ++i) {
        VertexColour* v = Alloc(kPrimTriangleStrip, 4);
        std::memset(v, 0, sizeof(VertexColour) * 4);
    }
    GR_Batch_Flush();
    EXPECT_EQ(Texts("Draw"), (std::vector<std::string>{"Draw 4 0", "Draw 4 0"}));
}

TEST_F(BatchTest, AFanOfFiveBecomesAListOfThreeTrianglesSharingTheFirstVertex) {
    VertexColour* v = Alloc(kPrimTriangleFan, 5);
    for (int i = 0; i < 5; ++i) v[i] = VertexColour{float(i), 0, 0, uint32_t(i)};
    GR_Batch_Flush();
    EXPECT_EQ(Texts("Draw"), std::vector<std::string>{"Draw 9 0"});
    EXPECT_EQ(Texts("IASetPrimitiveTopology"), std::vector<std::string>{"IASetPrimitiveTopology 4"});
    const gpu::PipelineBindings& bindings = GR_D3D_Context->GetBindings();
    const std::vector<uint8_t>* bytes = gpu::NullDevice_GetContents(bindings.vertexBuffers[0], 0);
    ASSERT_NE(bytes, nullptr);
    const uint32_t offset = bindings.vertexOffsets[0];
    std::vector<uint32_t> order;
    for (int i = 0; i < 9; ++i) {
        VertexColour vertex;
        std::memcpy(&vertex, bytes->data() + offset + i * sizeof(VertexColour), sizeof vertex);
        order.push_back(vertex.colour);
    }
    EXPECT_EQ(order, (std::vector<uint32_t>{0, 1, 2, 0, 2, 3, 0, 3, 4}));
}

TEST_F(BatchTest, ARequestBeyondAnyBatchIsRefusedAndTheBatchGoesOn) {
    EXPECT_EQ(GR_Batch_AllocVertices(kPrimTriangleList, nullptr, kVertex3D, 0x7FFFFFFF), nullptr);
    EXPECT_NE(Alloc(kPrimTriangleList, 3), nullptr);
    GR_Batch_Flush();
    EXPECT_EQ(Texts("Draw"), std::vector<std::string>{"Draw 3 0"});
}

TEST_F(BatchTest, UnallocatedVerticesAreNotDrawn) {
    Alloc(kPrimTriangleList, 6);
    GR_Batch_Unalloc(3);
    GR_Batch_Flush();
    EXPECT_EQ(Texts("Draw"), std::vector<std::string>{"Draw 3 0"});
}

TEST_F(BatchTest, RunsAppendToTheRingBufferWithoutOverwriting) {
    Alloc(kPrimTriangleList, 3);
    GR_Batch_Flush();
    Alloc(kPrimTriangleList, 6);
    GR_Batch_Flush();
    EXPECT_EQ(Texts("Map"), (std::vector<std::string>{"Map 0 4", "Map 0 5"}));  // discard, then no-overwrite
    EXPECT_EQ(Texts("IASetVertexBuffer"), (std::vector<std::string>{"IASetVertexBuffer 0 16 0", "IASetVertexBuffer 0 16 48"}));
    EXPECT_EQ(GR_Batch_RingCount(), 1);
    EXPECT_EQ(GR_Batch_RingHead()->size, GR_MinVertexRingBytes());
}

// 10,000 vertices of 24 bytes: two runs fit in the first ring buffer (589,824 bytes), a third
// does not.
TEST_F(BatchTest, ARingBufferIsReusedOnlyAfterItsFrameHasPassed) {
    auto run = [] {
        GR_Batch_AllocVertices(kPrimTriangleList, nullptr, kVertexTextured, 10000);
        GR_Batch_Flush();
    };
    run();
    run();
    run();  // the first buffer was written this frame: a second one is made
    EXPECT_EQ(GR_Batch_RingCount(), 2);
    const D3DVertexBuffer* first = GR_Batch_RingHead();
    EXPECT_EQ(first->frame, 0u);

    GR_Batch_EndFrame();
    Log().Clear();
    run();  // fits after the third run in the second buffer
    run();  // does not: the first buffer's frame has passed, it is taken from the start
    EXPECT_EQ(GR_Batch_RingCount(), 2);
    EXPECT_EQ(first->frame, 1u);
    EXPECT_EQ(Texts("Map"), (std::vector<std::string>{"Map 0 5", "Map 0 4"}));
    EXPECT_EQ(Count("CreateBuffer"), 0u);
}

TEST_F(BatchTest, ARunLargerThanAnyBufferGetsItsOwn) {
    GR_Batch_AllocVertices(kPrimTriangleList, nullptr, kVertexTextured, 30000);  // 720,000 bytes
    GR_Batch_Flush();
    EXPECT_EQ(GR_Batch_RingCount(), 1);
    EXPECT_EQ(GR_Batch_RingHead()->size, 720000u);
    EXPECT_EQ(Texts("Draw"), std::vector<std::string>{"Draw 30000 0"});
}

TEST_F(BatchTest, EachLayoutDrawsWithItsShadersAndInputLayout) {
    const BatchStats before = GR_Batch_Stats();
    Alloc(kPrimTriangleList, 3);
    GR_Batch_AllocVertices(kPrimTriangleList, m_texture, kVertexTextured, 3);
    GR_Batch_AllocVertices(kPrimTriangleList, nullptr, kVertex3D, 3);
    GR_Batch_Flush();
    EXPECT_EQ(Count("Draw"), 3u);
    EXPECT_EQ(Texts("IASetVertexBuffer"), (std::vector<std::string>{"IASetVertexBuffer 0 16 0", "IASetVertexBuffer 0 24 48",
                                                                    "IASetVertexBuffer 0 36 144"}));
    EXPECT_EQ(GR_Batch_Stats().drawCalls - before.drawCalls, 3u);
}

TEST_F(BatchTest, AnUnknownVertexFormatIsReportedAndNotDrawn) {
    testing::internal::CaptureStdout();
    GR_Batch_AllocVertices(kPrimTriangleList, nullptr, kVertexFormatIdBit | 7, 3);
    GR_Batch_Flush();
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Invalid vertex format: 0x1000007\n");
    EXPECT_EQ(Count("Draw"), 0u);
}

TEST_F(BatchTest, MatrixProductsFollowWorldViewAndProjection) {
    float world[16], view[16], scale[16], worldView[16], product[16];
    Matrix_SetIdentity(world);
    world[12] = 5;  // translation
    Matrix_SetIdentity(view);
    view[13] = 7;
    GR_SetMatrices(world, view, nullptr);
    GR_GetMatrix(kMatrixWorldView, worldView);
    EXPECT_FLOAT_EQ(worldView[12], 5);
    EXPECT_FLOAT_EQ(worldView[13], 7);

    Matrix_SetIdentity(scale);
    scale[0] = 2;
    GR_SetMatrices(nullptr, nullptr, scale);
    GR_GetMatrix(kMatrixWorldViewProjection, product);
    EXPECT_FLOAT_EQ(product[12], 10);  // (5, 7) scaled in x
    EXPECT_FLOAT_EQ(product[13], 7);
    EXPECT_NE(StateManagerM::Flags() & kStaleVertexMatrices, 0u);
}

TEST_F(BatchTest, AClearOverTheWholeTargetIsDirectAndASmallerViewportDrawsAQuad) {
    GR_D3D_Clear(0xFF336699u, 1.0f, 0, kClearColour);
    EXPECT_EQ(Texts("ClearRenderTargetView"), std::vector<std::string>{"ClearRenderTargetView 0.6 0.4 0.2 1"});
    EXPECT_EQ(Count("Draw"), 0u);

    Log().Clear();
    GR_D3D_SetViewport(4, 4, 8, 8);
    GR_D3D_Clear(0xFF336699u, 1.0f, 0, kClearColour);
    EXPECT_EQ(Count("ClearRenderTargetView"), 0u);
    EXPECT_EQ(Texts("Draw"), std::vector<std::string>{"Draw 4 0"});
    EXPECT_EQ(Texts("IASetPrimitiveTopology"), std::vector<std::string>{"IASetPrimitiveTopology 5"});
    // The clear's own states are gone again: the mirror is what the game had.
    EXPECT_EQ(StateManagerM::Mirror().blendEnable, 1);
}

TEST_F(BatchTest, CopyingATextureRectLeavesViewportAndMatricesAsTheyWere) {
    GR_D3D_SetViewport(1, 2, 30, 20);
    float before[5][16], after[5][16];
    for (int32_t slot = 0; slot < 5; ++slot) GR_GetMatrix(slot, before[slot]);
    GR_D3D_CopyTextureRect(GR_D3D_ScreenTexture(), 0, 0, m_texture, 0, 0, 2, 2);
    for (int32_t slot = 0; slot < 5; ++slot) GR_GetMatrix(slot, after[slot]);
    EXPECT_EQ(std::memcmp(before, after, sizeof before), 0);
    const ViewportRect& viewport = GR_D3D_GetViewport();
    EXPECT_EQ(viewport.x, 1);
    EXPECT_EQ(viewport.y, 2);
    EXPECT_EQ(viewport.width, 30);
    EXPECT_EQ(viewport.height, 20);
    EXPECT_EQ(Count("Draw"), 1u);
}

TEST(BuiltinShaderBlobs, EveryProgramReadsBackWithItsTables) {
    for (int32_t pair = 0; pair < kBuiltinPairCount; ++pair) {
        for (const std::vector<uint8_t>* bytes : {&BuiltinShaders_VertexBytes(pair), &BuiltinShaders_PixelBytes(pair)}) {
            gpu::ShaderBlob blob;
            std::string error;
            ASSERT_TRUE(gpu::ShaderBlob_Parse(bytes->data(), bytes->size(), &blob, &error)) << error;
            EXPECT_EQ(blob.glsl.rfind("#version 450", 0), 0u);
            EXPECT_FALSE(blob.constantBuffers.empty());
        }
        EXPECT_EQ(BuiltinShaders_VertexProgram(pair).inputs.size(), pair == kBuiltinUntextured ? 2u : (pair == kBuiltinTextured ? 3u : 4u));
    }
    EXPECT_EQ(BuiltinShaders_PixelProgram(kBuiltinTextured).samplers.size(), 1u);
    EXPECT_EQ(BuiltinShaders_VertexProgram(kBuiltinLit3D).constantBuffers.size(), 3u);
}

}  // namespace

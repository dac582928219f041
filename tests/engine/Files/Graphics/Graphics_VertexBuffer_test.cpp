// Vertex buffers on the null device: handles, the checked writers' texts and element placement,
// the unchecked writers of release mode, submission in chunks of whole primitives (strips and
// fans included), and frozen buffers across a device rebuild.
#include <cstring>
#include <string>
#include <vector>

#include "Files/Graphics/Graphics_VertexBuffer.h"
#include "Files/Graphics/Graphics_VertexFormat.h"
#include "engine/Files/Function/Function_TestSupport.h"
#include "support/Graphics_TestSupport.h"

namespace {

class VertexBufferTest : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        graphics_test::UseOffscreenVideo();
        GR_D3D_Display().driverTypes = {gpu::DriverType::Null};
        ASSERT_TRUE(GR_Init(nullptr, 64, 48, 0));
        VertexBuffer_RegisterBuiltins();
        m_log = gpu::NullDevice_GetLog(GR_D3D_Device);
    }
    void TearDown() override {
        VertexBuffer_FreeAll();
        graphics_test::StopGraphics();
        BuiltinTest::TearDown();
    }

    // A format of the element types and usages, in order.
    static uint32_t Format(const std::vector<std::pair<int32_t, int32_t>>& elements) {
        VertexFormat_Begin();
        for (const auto& [type, usage] : elements) VertexFormat_Add(type, usage);
        return VertexFormat_End();
    }
    static uint32_t ColouredFormat() {
        return Format({{kVertexTypeFloat2, kVertexUsagePosition}, {kVertexTypeColour, kVertexUsageColour},
                       {kVertexTypeFloat2, kVertexUsageTexCoord}});
    }

    // A finished buffer of `count` coloured, textured vertices.
    int32_t Filled(int32_t count, uint32_t format) {
        const int32_t buffer = int32_t(Real("vertex_create_buffer", {}));
        Call("vertex_begin", {buffer, double(format)});
        for (int32_t i = 0; i < count; ++i) {
            Call("vertex_position", {buffer, i, i});
            Call("vertex_colour", {buffer, 0xFFFFFF, 1});
            Call("vertex_texcoord", {buffer, 0, 0});
        }
        Call("vertex_end", {buffer});
        return buffer;
    }

    std::vector<std::string> Draws() {
        std::vector<std::string> draws;
        for (const gpu::CallRecord& call : gpu::NullDevice_GetLog(GR_D3D_Device)->Calls()) {
            if (call.name == "Draw") draws.push_back(call.text.substr(call.text.find(' ') + 1));
        }
        return draws;
    }

    std::shared_ptr<gpu::ICallLog> m_log;
};

TEST_F(VertexBufferTest, HandlesAreReusedAndSmallBlocksRoundUp) {
    const int32_t first = int32_t(Real("vertex_create_buffer", {}));
    const int32_t second = int32_t(Real("vertex_create_buffer_ext", {10}));
    EXPECT_EQ(first, 0);
    EXPECT_EQ(VertexBuffer_TableSize(), 32);
    EXPECT_EQ(Real("vertex_get_buffer_size", {second}), 256);
    Call("vertex_delete_buffer", {first});
    EXPECT_EQ(Real("vertex_get_buffer_size", {first}), -1);
    EXPECT_EQ(Real("vertex_create_buffer", {}), 0);
    EXPECT_EQ(Error("vertex_get_buffer_size", {32}), "Vertex Buffer index is out of range");
}

TEST_F(VertexBufferTest, TheBlockGrowsByHalfPlusAVertex) {
    const uint32_t format = ColouredFormat();  // 20 bytes
    const int32_t buffer = int32_t(Real("vertex_create_buffer_ext", {10}));
    Call("vertex_begin", {buffer, double(format)});
    for (int32_t i = 0; i < 12; ++i) {
        Call("vertex_position", {buffer, 0, 0});
        Call("vertex_colour", {buffer, 0, 1});
        Call("vertex_texcoord", {buffer, 0, 0});
    }
    EXPECT_EQ(Real("vertex_get_buffer_size", {buffer}), 256);  // 12 vertices fit; the 13th grows it
    Call("vertex_position", {buffer, 0, 0});
    EXPECT_EQ(Real("vertex_get_buffer_size", {buffer}), 256 + 128 + 20);
}

TEST_F(VertexBufferTest, CheckedWritersRefuseWithTheirTexts) {
    const uint32_t format = ColouredFormat();
    const int32_t buffer = int32_t(Real("vertex_create_buffer", {}));
    EXPECT_EQ(Error("vertex_position", {buffer, 1, 2}), "VERTEX BUILDER: Must use vertex_begin() before writing to buffer");
    EXPECT_EQ(Error("vertex_position", {77, 1, 2}), "VERTEX BUILDER: Illegal vertex buffer specified.");
    EXPECT_EQ(Error("vertex_begin", {buffer, 5}), "Illegal vertex format specified");
    Call("vertex_begin", {buffer, double(format)});
    Call("vertex_position", {buffer, 1, 2});
    EXPECT_EQ(Error("vertex_position", {buffer, 1, 2}),
              "VERTEX BUILDER: element already written, must write the whole vertex first\n\n");
    EXPECT_EQ(Error("vertex_normal", {buffer, 1, 2, 3}),
              "VERTEX BUILDER: Vertex format does not contain selected type.\n\n");
    EXPECT_EQ(Error("vertex_end", {buffer}), "Must finish writing vertex before end.");
    EXPECT_EQ(Error("vertex_submit", {buffer, 4, -1}), "vertex_submit: Must finish with vertex_end() before submitting.");
    EXPECT_EQ(Error("vertex_freeze", {buffer}), "vertex_freeze: must end the vertex builder first");
    EXPECT_EQ(Error("vertex_get_number", {99}), "vertex_get_number: specified vertex buffer doesn't exists");
    EXPECT_EQ(Error("vertex_delete_buffer", {99}), "vertex_delete_buffer: Invalid vertex buffer specified");
}

TEST_F(VertexBufferTest, ElementsWrittenOutOfOrderLandAtTheirFormatOffsets) {
    const uint32_t format = ColouredFormat();
    const int32_t buffer = int32_t(Real("vertex_create_buffer", {}));
    Call("vertex_begin", {buffer, double(format)});
    testing::internal::CaptureStdout();
    Call("vertex_texcoord", {buffer, 0.25, 0.5});
    const std::string warnings = testing::internal::GetCapturedStdout();
    const std::string warning =
        "warning - vertex_texcoord - vertex buffer is being filled out of order, should be filled in same order as "
        "format declaration\n";
    EXPECT_EQ(warnings, warning + warning);
    Call("vertex_colour", {buffer, 0x0000FF, 2.0});  // alpha above 1 saturates
    Call("vertex_position", {buffer, 3, 4});
    Call("vertex_end", {buffer});
    EXPECT_EQ(Real("vertex_get_number", {buffer}), 1);

    const VertexBuffer* made = VertexBuffer_Get(buffer);
    float position[2], uv[2];
    uint32_t colour;
    std::memcpy(position, made->data, 8);
    std::memcpy(&colour, made->data + 8, 4);
    std::memcpy(uv, made->data + 12, 8);
    EXPECT_EQ(position[0], 3.0f);
    EXPECT_EQ(position[1], 4.0f);
    EXPECT_EQ(colour, 0xFF0000FFu);
    EXPECT_EQ(uv[1], 0.5f);
}

TEST_F(VertexBufferTest, ReleaseModeWritesInCallOrderAndIgnoresBadHandles) {
    const uint32_t format = ColouredFormat();
    const int32_t buffer = int32_t(Real("vertex_create_buffer", {}));
    Call("tsl_release_mode", {1});
    Call("vertex_begin", {buffer, double(format)});
    Call("vertex_texcoord", {buffer, 7, 8});  // lands first: no format offsets here
    Call("vertex_position", {buffer, 1, 2});
    Call("vertex_colour", {buffer, 0, 1});
    Call("vertex_position", {123456, 1, 2});  // no such buffer: nothing happens
    Vertex_PositionDirect(-5, 1, 2);
    Call("vertex_end", {buffer});
    Call("tsl_release_mode", {0});
    EXPECT_EQ(Real("vertex_get_number", {buffer}), 1);
    float first;
    std::memcpy(&first, VertexBuffer_Get(buffer)->data, 4);
    EXPECT_EQ(first, 7.0f);
    EXPECT_EQ(Error("vertex_position", {123456, 1, 2}), "VERTEX BUILDER: Illegal vertex buffer specified.");
}

TEST_F(VertexBufferTest, LargeSubmitsGoInChunksOfWholePrimitives) {
    // 24-byte vertices: the chunk is 0x4000 rounded down to whole triangles.
    const uint32_t format = Format({{kVertexTypeFloat3, kVertexUsagePosition}, {kVertexTypeColour, kVertexUsageColour},
                                    {kVertexTypeFloat2, kVertexUsageTexCoord}});
    struct Case {
        int32_t type;
        int32_t vertices;
        uint64_t allocations;  // batch allocations, each at most 0x4000 vertices
        std::vector<uint32_t> drawn;  // vertices of each draw
    };
    const Case cases[] = {
        {kPrimTriangleList, 20000, 2, {20000}},       // 16383 + 3617, drawn together
        {kPrimLineList, 16385, 2, {16385}},           // 16384 + 1
        {kPrimTriangleStrip, 20000, 2, {16384, 3618}},  // the second piece repeats two vertices
        {kPrimLineStrip, 16500, 2, {16384, 117}},       // and here one
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.type);
        const int32_t buffer = int32_t(Real("vertex_create_buffer", {}));
        VertexBuffer* made = VertexBuffer_Get(buffer);
        QK_FREE(made->data);
        made->data = static_cast<uint8_t*>(QK_ALLOC_ZERO(uint32_t(c.vertices) * 24));
        made->capacity = made->used = uint32_t(c.vertices) * 24;
        made->vertexCount = c.vertices;
        made->finishedFormat = format;
        gpu::NullDevice_GetLog(GR_D3D_Device)->Clear();
        const uint64_t allocations = GR_Batch_Stats().allocations;
        Call("vertex_submit", {buffer, c.type, -1});
        GR_Batch_Flush();
        EXPECT_EQ(GR_Batch_Stats().allocations - allocations, c.allocations);
        std::vector<uint32_t> drawn;
        for (const std::string& draw : Draws()) drawn.push_back(uint32_t(std::stoul(draw)));
        EXPECT_EQ(drawn, c.drawn);
    }
}

TEST_F(VertexBufferTest, FrozenBuffersDrawWholeAndSurviveADeviceRebuild) {
    const uint32_t format = ColouredFormat();
    const int32_t buffer = Filled(6, format);
    Call("vertex_freeze", {buffer});
    EXPECT_EQ(Error("vertex_freeze", {buffer}), "vertex_freeze: Illegal vertex buffer specified.");
    EXPECT_EQ(Error("vertex_submit", {buffer, 6, -1}), "vertex_submit: Primitive type error.");
    EXPECT_EQ(Error("vertex_begin", {buffer, double(format)}), "Illegal vertex buffer specified");
    EXPECT_EQ(Real("vertex_get_buffer_size", {buffer}), 32768);

    GR_D3D_ResetDevice();
    ASSERT_TRUE(GR_D3D_Device);
    gpu::NullDevice_GetLog(GR_D3D_Device)->Clear();
    Call("vertex_submit", {buffer, 4, -1});
    EXPECT_EQ(Draws(), std::vector<std::string>{"6 0"});
    EXPECT_NE(VertexBuffer_Get(buffer)->device, nullptr);
}

TEST_F(VertexBufferTest, SubmitsNeedPositionAndColourWithoutAShader) {
    const uint32_t bare = Format({{kVertexTypeFloat2, kVertexUsagePosition}});
    const int32_t buffer = int32_t(Real("vertex_create_buffer", {}));
    Call("vertex_begin", {buffer, double(bare)});
    Call("vertex_position", {buffer, 1, 1});
    Call("vertex_end", {buffer});
    EXPECT_EQ(Error("vertex_submit", {buffer, 1, -1}),
              "vertex_submit: vertex format not supported by fixed function emulation (at a minimum you need position "
              "and colour)");
    EXPECT_EQ(Error("vertex_submit", {buffer, 7, -1}), "vertex_submit: Primitive type error.");
    Call("vertex_submit", {Filled(3, ColouredFormat()), 4, 123456789.0});  // unknown texture: drawn untextured
}

}  // namespace

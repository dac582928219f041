// Buffers to and from surfaces (pixels on the GL device) and buffers from vertex buffers (on the
// null device): their errors in order, the rows a fixed buffer skips, the ext form's count cut,
// and copies into grow and wrap buffers.
#include <string>
#include <vector>

#include "Files/Buffer/Buffer_Manager.h"
#include "Files/Graphics/Graphics_Surface.h"
#include "Files/Graphics/Graphics_VertexBuffer.h"
#include "Files/Graphics/Graphics_VertexFormat.h"
#include "engine/Files/Function/Function_TestSupport.h"
#include "support/Graphics_TestSupport.h"

namespace {

// ---- Vertex buffers ----

class BufferVertexTransferTest : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        graphics_test::UseOffscreenVideo();
        GR_D3D_Display().driverTypes = {gpu::DriverType::Null};
        ASSERT_TRUE(GR_Init(nullptr, 64, 48, 0));
        Buffer_RegisterBuiltins();
        VertexBuffer_RegisterBuiltins();
        VertexFormat_Begin();
        VertexFormat_Add(kVertexTypeFloat2, kVertexUsagePosition);
        m_format = VertexFormat_End();  // 8 bytes a vertex
    }
    void TearDown() override {
        Buffer_FreeAll();
        VertexBuffer_FreeAll();
        GR_Surface_FreeAll();
        graphics_test::StopGraphics();
        BuiltinTest::TearDown();
    }

    // A finished vertex buffer whose vertex i sits at (i, 100 + i).
    double Vertices(int32_t count) {
        const double buffer = Real("vertex_create_buffer", {});
        Call("vertex_begin", {buffer, double(m_format)});
        for (int32_t i = 0; i < count; ++i) Call("vertex_position", {buffer, i, 100 + i});
        Call("vertex_end", {buffer});
        return buffer;
    }

    double PeekFloat(double buffer, int32_t offset) { return Real("buffer_peek", {buffer, offset, BUFFER_F32}); }

    uint32_t m_format = 0;
};

TEST_F(BufferVertexTransferTest, CreatedBuffersHoldTheChosenVertices) {
    const double vertices = Vertices(4);
    const double all = Real("buffer_create_from_vertex_buffer", {vertices, BUFFER_FIXED, 1});
    ASSERT_GE(all, 0);
    EXPECT_EQ(Real("buffer_get_size", {all}), 32);
    EXPECT_EQ(PeekFloat(all, 24), 3);
    EXPECT_EQ(PeekFloat(all, 28), 103);
    // From vertex 2, ten asked for: cut to the two that remain.
    const double tail = Real("buffer_create_from_vertex_buffer_ext", {vertices, BUFFER_GROW, 4, 2, 10});
    ASSERT_GE(tail, 0);
    EXPECT_EQ(Real("buffer_get_size", {tail}), 16);
    EXPECT_EQ(Real("buffer_get_alignment", {tail}), 4);
    EXPECT_EQ(PeekFloat(tail, 0), 2);
    EXPECT_EQ(PeekFloat(tail, 12), 103);
}

TEST_F(BufferVertexTransferTest, ChecksRaiseTheirTextsInOrder) {
    const double good = Vertices(4);
    const double frozen = Vertices(3);
    Call("vertex_freeze", {frozen});
    const double empty = Real("vertex_create_buffer", {});
    const double destination = Real("buffer_create", {64, BUFFER_FIXED, 1});
    const std::string create = "buffer_create_from_vertex_buffer: ";
    const std::string ext = "buffer_create_from_vertex_buffer_ext: ";
    const std::string copy = "buffer_copy_from_vertex_buffer: ";
    // Each case also breaks the checks after the one it expects, which must not be reached.
    const struct {
        const char* builtin;
        std::vector<double> args;
        std::string error;
    } cases[] = {
        {"buffer_create_from_vertex_buffer", {77, BUFFER_FIXED, 0}, create + "Specified vertex buffer doesn't exist."},
        {"buffer_create_from_vertex_buffer", {frozen, BUFFER_FIXED, 0}, create + "Can't create buffer from frozen vertex buffer."},
        {"buffer_create_from_vertex_buffer", {empty, BUFFER_FIXED, 0}, create + "Can't create buffer from empty vertex buffer."},
        {"buffer_create_from_vertex_buffer", {good, BUFFER_FIXED, 2048}, create + "Illegal alignment size"},
        {"buffer_create_from_vertex_buffer_ext", {good, BUFFER_FIXED, 0, 9, 0}, ext + "Illegal alignment size"},
        {"buffer_create_from_vertex_buffer_ext", {good, BUFFER_FIXED, 1, 9, 0}, ext + "Specified number of verts invalid."},
        {"buffer_create_from_vertex_buffer_ext", {good, BUFFER_FIXED, 1, 4, 1}, ext + "Specified start vertex out of range."},
        {"buffer_create_from_vertex_buffer_ext", {good, BUFFER_FIXED, 1, -1, 1}, ext + "Specified start vertex out of range."},
        {"buffer_copy_from_vertex_buffer", {77, 0, 1, 99, 0}, copy + "Illegal Vertex Buffer Index"},
        {"buffer_copy_from_vertex_buffer", {frozen, 0, 0, 99, 0}, copy + "Can't copy from frozen vertex buffer."},
        {"buffer_copy_from_vertex_buffer", {empty, 0, 0, 99, 0}, copy + "Can't copy from empty vertex buffer."},
        {"buffer_copy_from_vertex_buffer", {good, 9, -3, 99, 0}, copy + "Specified number of verts invalid."},
        {"buffer_copy_from_vertex_buffer", {good, 9, 1, 99, 0}, copy + "Specified start vertex out of range."},
        {"buffer_copy_from_vertex_buffer", {good, 0, 1, 99, 0}, "buffer_copy_from_vertex_buffer: Illegal Destination Buffer Index"},
    };
    for (const auto& c : cases) {
        std::vector<Arg> args(c.args.begin(), c.args.end());
        EXPECT_EQ(ErrorOf([&] { CallWith(c.builtin, args); }), c.error) << c.builtin;
    }
    EXPECT_EQ(Buffer_CountUsed(), 1);  // the destination alone: no refused create kept a handle
    // A format deleted after the buffer was finished is the last check.
    VertexFormat_Delete(m_format);
    EXPECT_EQ(Error("buffer_create_from_vertex_buffer", {good, BUFFER_FIXED, 1}), create + "vertex format is invalid.");
    EXPECT_EQ(Error("buffer_copy_from_vertex_buffer", {good, 0, 1, destination, 0}), copy + "vertex format is invalid.");
}

TEST_F(BufferVertexTransferTest, CopiesGrowAGrowBufferAndWrapAWrapBuffer) {
    const double vertices = Vertices(4);
    // Vertices 1 and 2 at offset 2 of a grow buffer of 4 bytes: it becomes exactly 2 + 16 bytes.
    const double grow = Real("buffer_create", {4, BUFFER_GROW, 1});
    Call("buffer_copy_from_vertex_buffer", {vertices, 1, 2, grow, 2});
    EXPECT_EQ(Real("buffer_get_size", {grow}), 18);
    EXPECT_EQ(PeekFloat(grow, 2), 1);
    EXPECT_EQ(PeekFloat(grow, 14), 102);
    EXPECT_EQ(Real("buffer_tell", {grow}), 0);
    // Two vertices at offset 12 of a 16-byte wrap buffer: the last 12 bytes continue at 0.
    const double wrap = Real("buffer_create", {16, BUFFER_WRAP, 1});
    Call("buffer_copy_from_vertex_buffer", {vertices, 0, 2, wrap, 12});
    EXPECT_EQ(Real("buffer_get_size", {wrap}), 16);
    EXPECT_EQ(PeekFloat(wrap, 12), 0);
    EXPECT_EQ(PeekFloat(wrap, 0), 100);
    EXPECT_EQ(PeekFloat(wrap, 4), 1);
    EXPECT_EQ(PeekFloat(wrap, 8), 101);
}

TEST_F(BufferVertexTransferTest, SurfaceBuiltinsCheckTheBufferThenTheSurface) {
    const double buffer = Real("buffer_create", {16, BUFFER_FIXED, 1});
    const int32_t surface = GR_Surface_Create(2, 2, -1);
    ASSERT_GE(surface, 0);
    for (const char* name : {"buffer_get_surface", "buffer_set_surface"}) {
        EXPECT_EQ(Error(name, {9, surface + 5, 0}), "Illegal Buffer Index 9") << name;
        EXPECT_EQ(Error(name, {buffer, surface + 5, 0}), "surface does not exist " + std::to_string(surface + 5)) << name;
        EXPECT_EQ(Error(name, {buffer, surface, 0}), "") << name;
    }
}

// ---- Surfaces ----

class BufferSurfaceTest : public BuiltinTest {
protected:
    static constexpr uint32_t kGreen = 0xFF00FF00u;  // 0xAABBGGRR
    static constexpr uint32_t kRed = 0xFF0000FFu;

    void SetUp() override {
        BuiltinTest::SetUp();
        START_OFFSCREEN_GL_OR_RETURN(32, 24);
        Buffer_RegisterBuiltins();
    }
    void TearDown() override {
        Buffer_FreeAll();
        GR_Surface_FreeAll();
        GR_Surface_ForgetStack();
        graphics_test::StopOffscreenGL();
        BuiltinTest::TearDown();
    }

    // A 3 x 2 green surface whose pixel (1, 1) is red.
    int32_t GreenSurfaceWithRedPixel() {
        const int32_t id = GR_Surface_Create(3, 2, -1);
        EXPECT_TRUE(Surface_SetTargetDirect(id));
        GR_D3D_Clear(kGreen, 1.0f, 0, kClearColour);
        graphics_test::DrawColourRect(1, 1, 2, 2, kRed);
        EXPECT_TRUE(Surface_ResetTargetDirect());
        return id;
    }

    std::vector<uint32_t> SurfacePixelsOf(int32_t id) {
        SurfacePixels grabbed;
        EXPECT_TRUE(GR_Surface_GrabPixels(id, 0, 0, 3, 2, grabbed));
        return grabbed.pixels;
    }

    // buffer_peek of a buffer_u32: an int64 value.
    uint32_t PeekPixel(double buffer, int32_t offset) {
        const RValue& value = Call("buffer_peek", {buffer, offset, BUFFER_U32});
        EXPECT_EQ(RValue_KindOf(&value), KIND_INT64);
        return uint32_t(value.i64);
    }
};

TEST_F(BufferSurfaceTest, PixelsGoIntoAGrowBufferAtTheOffset) {
    const int32_t surface = GreenSurfaceWithRedPixel();
    const double buffer = Real("buffer_create", {1, BUFFER_GROW, 1});
    Call("buffer_get_surface", {buffer, surface, 2});
    EXPECT_EQ(Real("buffer_tell", {buffer}), 2 + 24);
    EXPECT_GE(Real("buffer_get_size", {buffer}), 26);
    EXPECT_EQ(PeekPixel(buffer, 2), kGreen);
    EXPECT_EQ(PeekPixel(buffer, 2 + 12 + 4), kRed);  // row 1, column 1
    EXPECT_EQ(PeekPixel(buffer, 2 + 20), kGreen);
}

TEST_F(BufferSurfaceTest, AFixedBufferSkipsTheRowThatDoesNotFit) {
    const int32_t surface = GreenSurfaceWithRedPixel();
    const double buffer = Real("buffer_create", {20, BUFFER_FIXED, 1});
    Call("buffer_fill", {buffer, 0, BUFFER_U8, 7, 20});
    Call("buffer_get_surface", {buffer, surface, 4});  // row 0 fills 4-15; row 1 would end at 28
    EXPECT_EQ(Real("buffer_tell", {buffer}), 16);
    EXPECT_EQ(PeekPixel(buffer, 4), kGreen);
    EXPECT_EQ(PeekPixel(buffer, 12), kGreen);
    EXPECT_EQ(PeekPixel(buffer, 16), 0x07070707u);
}

TEST_F(BufferSurfaceTest, PixelsComeBackFromABufferOnlyWhenTheyAllFit) {
    const int32_t surface = GreenSurfaceWithRedPixel();
    const std::vector<uint32_t> before = SurfacePixelsOf(surface);
    ASSERT_EQ(before.size(), 6u);
    // 27 bytes: a whole surface fits from offset 3 and no further.
    const double buffer = Real("buffer_create", {27, BUFFER_FIXED, 1});
    for (int32_t i = 0; i < 6; ++i) Call("buffer_poke", {buffer, 3 + 4 * i, BUFFER_U32, double(0xFF000000u + i)});
    for (const int32_t refused : {4, -1}) {
        Call("buffer_set_surface", {buffer, surface, refused});
        EXPECT_EQ(SurfacePixelsOf(surface), before) << refused;
    }
    Call("buffer_set_surface", {buffer, surface, 3});
    const std::vector<uint32_t> after = SurfacePixelsOf(surface);
    ASSERT_EQ(after.size(), 6u);
    for (uint32_t i = 0; i < 6; ++i) EXPECT_EQ(after[i], 0xFF000000u + i) << i;
}

}  // namespace

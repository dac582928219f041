// A game shader on the GL device: quads drawn through it take its uniform's tint, and after a
// device rebuild it draws with the values it had.
#include <cstring>

#include "Files/Graphics/Graphics_Shader.h"
#include "Files/Graphics_API/ShaderM.h"
#include "support/Graphics_TestSupport.h"
#include "support/Shader_TestPrograms.h"

namespace {

using graphics_test::GLGraphicsTest;
using graphics_test::Hex;
using graphics_test::NearColour;

class GLShaderTest : public GLGraphicsTest {
protected:
    void SetUp() override {
        GLGraphicsTest::SetUp();
        if (IsSkipped() || HasFatalFailure()) return;
        m_tint = std::vector<uint8_t>(gpu::ShaderBlob_Write(shader_test::TintVertexProgram()));
        m_pixel = std::vector<uint8_t>(gpu::ShaderBlob_Write(shader_test::TintPixelProgram()));
        ShaderEntry entry;
        entry.name = "shTint";
        entry.vertex[3] = ShaderProgramRef{m_tint.data(), uint32_t(m_tint.size())};
        entry.fragment[3] = ShaderProgramRef{m_pixel.data(), uint32_t(m_pixel.size())};
        m_id = Shader_Add(entry);
    }
    void TearDown() override {
        Shader_Clear();
        GLGraphicsTest::TearDown();
    }

    void Clear(uint32_t colour) { GR_D3D_Clear(colour, 1.0f, 0, kClearColour | kClearDepth); }

    void SetTint(float r, float g, float b, float a) {
        const float tint[4] = {r, g, b, a};
        Shader_PrepareUniformUpload();
        ASSERT_TRUE(GR_D3D_SetUniformF(GR_D3D_GetUniformIndex(*Shader_Get(m_id), "u_tint"), 4, tint));
    }

    std::vector<uint8_t> m_tint, m_pixel;
    int32_t m_id = -1;
};

TEST_F(GLShaderTest, QuadsThroughTheShaderTakeTheUniformsTint) {
    ASSERT_FALSE(Shader_Get(m_id)->hasError) << Shader_Get(m_id)->errorText;
    Clear(0xFF000000u);
    Shader_SetDirect(m_id);
    SetTint(1.0f, 0.5f, 0.0f, 1.0f);
    graphics_test::DrawColourRect(2, 2, 10, 10, 0xFFFFFFFFu);
    SetTint(0.0f, 0.0f, 1.0f, 1.0f);
    graphics_test::DrawColourRect(12, 2, 20, 10, 0xFF00FFFFu);  // yellow x blue = black
    Shader_ResetDirect();
    graphics_test::DrawColourRect(22, 2, 30, 10, 0xFF00FF00u);  // the built-in shader again
    GR_Batch_Flush();
    EXPECT_TRUE(NearColour(Pixel(5, 5), 0xFF0080FFu)) << Hex(Pixel(5, 5));
    EXPECT_TRUE(NearColour(Pixel(15, 5), 0xFF000000u)) << Hex(Pixel(15, 5));
    EXPECT_TRUE(NearColour(Pixel(25, 5), 0xFF00FF00u)) << Hex(Pixel(25, 5));
    EXPECT_TRUE(NearColour(Pixel(5, 15), 0xFF000000u)) << Hex(Pixel(5, 15));
}

TEST_F(GLShaderTest, AfterADeviceRebuildTheShaderDrawsWithItsOldValues) {
    Shader_SetDirect(m_id);
    SetTint(0.0f, 1.0f, 0.0f, 1.0f);
    Shader_ResetDirect();
    GR_EndScene();
    gpu::Fault_Inject(gpu::Call::Present, gpu::result::DeviceRemoved, 1);
    GR_D3D_PresentFrame();
    ASSERT_TRUE(GR_StartFrame());
    Clear(0xFF000000u);
    Shader_SetDirect(m_id);
    graphics_test::DrawColourRect(0, 0, 8, 8, 0xFFFFFFFFu);
    GR_Batch_Flush();
    EXPECT_TRUE(NearColour(Pixel(4, 4), 0xFF00FF00u)) << Hex(Pixel(4, 4));
    Shader_ResetDirect();
}

}  // namespace

// The shader table from SHDR chunks the writer made, and the shader builtins on the null device:
// lookups with their prefixes, uniform uploads by shape, errors of failed shaders and of bad
// arguments, and the state that decides when a shader is applied.
#include <cstring>
#include <string>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Graphics/Graphics_Shader.h"
#include "Files/Graphics/Graphics_ShaderBuiltins.h"
#include "Files/Graphics_API/ShaderM.h"
#include "engine/Files/Function/Function_TestSupport.h"
#include "engine/Files/IO/IO_TestSupport.h"
#include "support/Graphics_TestSupport.h"
#include "support/Shader_TestPrograms.h"

namespace {

class ShaderTableTest : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        graphics_test::UseOffscreenVideo();
        GR_D3D_Display().driverTypes = {gpu::DriverType::Null};
        ASSERT_TRUE(GR_Init(nullptr, 64, 48, 0));
        Shader_RegisterLoader();
        Shader_RegisterBuiltins();
    }
    void TearDown() override {
        Shader_Clear();
        ResetLoadState();
        graphics_test::StopGraphics();
        BuiltinTest::TearDown();
    }

    static datafile::ShaderDesc TintShader(const char* name) {
        datafile::ShaderDesc shader;
        shader.name = name;
        shader.vertex = shader_test::TintVertexProgram();
        shader.pixel = shader_test::TintPixelProgram();
        shader.attributes = {"in_Position", "in_Colour"};
        return shader;
    }

    static datafile::GameDataDescription GameWith(std::vector<datafile::ShaderDesc> shaders) {
        datafile::GameDataDescription game = datafile::DataFile_SampleGame(17);
        game.shaders = std::move(shaders);
        return game;
    }

    // Loads the tint shader as shader 0 and applies it.
    void UseTint() {
        ASSERT_TRUE(LoadGame(GameWith({TintShader("shTint")})).loaded) << GameData_FailureText();
        Call("shader_set", {0});
        ASSERT_EQ(Shader_GetApplied(), Shader_Get(0));
    }

    std::vector<float> Floats(const char* uniform, size_t count) {
        const ShaderEntry* entry = Shader_Get(0);
        const uint8_t* bytes = GR_D3D_UniformShadow(*entry, GR_D3D_GetUniformIndex(*entry, uniform));
        std::vector<float> out(count);
        if (bytes != nullptr) std::memcpy(out.data(), bytes, count * 4);
        return out;
    }

    RValue Array(const std::vector<double>& values) {
        RValue value = Undefined();
        Array_CreateOfReals(&value, int32_t(values.size()), values.data());
        m_arrays.push_back(value);
        return value;
    }
    ~ShaderTableTest() override {
        for (RValue& value : m_arrays) RValue_Free(&value);
    }

    std::vector<RValue> m_arrays;
};

TEST_F(ShaderTableTest, RecordsLoadInOrderWithFailuresKeptAndEmptyOffsetsSkipped) {
    datafile::ShaderDesc onlyVertex;
    onlyVertex.name = "shBroken";
    onlyVertex.vertexText = "line 3: syntax error";
    datafile::ShaderDesc neither;
    neither.name = "shOtherTarget";
    datafile::ShaderDesc skipped = TintShader("shSkipped");
    skipped.present = false;
    datafile::ShaderDesc extended = TintShader("shExtended");
    extended.typeWord = 0x80000002u;
    datafile::ShaderDesc damaged = TintShader("shDamaged");
    damaged.pixel.reset();
    damaged.pixelBytes = std::vector<uint8_t>{'Q', 'K', 'G', 'P', 9, 9};

    const LoadResult result = LoadGame(GameWith({TintShader("shTint"), onlyVertex, skipped, neither, extended, damaged}));
    ASSERT_TRUE(result.loaded) << GameData_FailureText();
    ASSERT_EQ(Shader_Count(), 5);
    EXPECT_EQ(Shader_Find("shExtended"), 3);
    EXPECT_EQ(Shader_Get(3)->type, 2);
    EXPECT_EQ(Shader_Get(0)->attributes.size(), 2u);
    EXPECT_EQ(Shader_GetName(5), std::string("<undefined>"));

    struct Case {
        int32_t id;
        bool compiled;
        const char* error;
        int32_t failedProgram;
    };
    const Case cases[] = {
        {0, true, "", 0},
        {1, false, "line 3: syntax error", 0},
        {2, false, "Invalid shader", 0},
        {3, true, "", 0},
        {4, false, "Pixel shader not compatible with this device", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(Real("shader_is_compiled", {c.id}), c.compiled ? 1 : 0);
        EXPECT_EQ(Shader_Get(c.id)->errorText, c.error);
        EXPECT_EQ(Shader_Get(c.id)->failedProgram, c.failedProgram);
    }
}

TEST_F(ShaderTableTest, AShaderWithoutProgramsForThisTargetIsReportedInvalid) {
    ShaderEntry entry;
    entry.name = "shOtherTarget";
    testing::internal::CaptureStdout();
    const int32_t id = Shader_Add(entry);
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Invalid shader (is it marked as incompatible type for this target?) \"shOtherTarget\":\n");
    EXPECT_EQ(Shader_Get(id)->errorText, "Invalid shader");
}

TEST_F(ShaderTableTest, ADamagedChunkFailsTheLoadClearly) {
    std::vector<uint8_t> bytes = datafile::DataFile_Build(GameWith({TintShader("shTint")}));
    const auto chunk = datafile::DataFile_FindChunk(bytes, "SHDR");
    ASSERT_TRUE(chunk);
    datafile::DataFile_WriteU32(bytes, chunk->offset + 4, uint32_t(bytes.size() - 8));  // record past the end
    EXPECT_FALSE(LoadGame(bytes).loaded);
    EXPECT_NE(std::string(GameData_FailureText()).find("SHDR"), std::string::npos) << GameData_FailureText();
    EXPECT_EQ(Shader_Count(), 0);
}

TEST_F(ShaderTableTest, LookupsAnswerPrefixedNamesAndMinusOneOtherwise) {
    ASSERT_TRUE(LoadGame(GameWith({TintShader("shTint")})).loaded) << GameData_FailureText();
    // The vertex program's uniforms come first.
    EXPECT_EQ(Real("shader_get_uniform", {0, "ts_Matrices"}), 0);
    EXPECT_EQ(Real("shader_get_uniform", {0, "u_tint"}), 1);  // declared "_u_tint"
    EXPECT_EQ(Real("shader_get_uniform", {0, "u_pairs"}), 2);
    EXPECT_EQ(Real("shader_get_uniform", {0, "u_outside"}), -1);   // dropped: past its buffer
    EXPECT_EQ(Real("shader_get_uniform", {0, "u_nobuffer"}), -1);  // dropped: no such buffer
    EXPECT_EQ(Real("shader_get_uniform", {0, "u_missing"}), -1);
    EXPECT_EQ(Real("shader_get_sampler_index", {0, "u_extra"}), 2);
    EXPECT_EQ(Error("shader_get_uniform", {7, "u_tint"}), "Illegal shader handle");
    EXPECT_EQ(Error("shader_get_name", {7}), "Illegal shader index 7");
    EXPECT_EQ(Text("shader_get_name", {0}), "shTint");
    EXPECT_EQ(Shader_Get(0)->builtinUniforms[kShaderMatrices], 0);
    EXPECT_EQ(Shader_Get(0)->builtinUniforms[kShaderAmbientColour], -1);
}

TEST_F(ShaderTableTest, SettingAppliesOnceAndResettingClearsTheRequest) {
    ASSERT_TRUE(LoadGame(GameWith({TintShader("shA"), TintShader("shB")})).loaded) << GameData_FailureText();
    EXPECT_EQ(Real("shader_current", {}), -1);
    Call("shader_set", {1});
    EXPECT_EQ(Real("shader_current", {}), 1);
    EXPECT_EQ(Shader_GetDrawShader(), Shader_Get(1));
    EXPECT_EQ(Error("shader_set", {2}), "Illegal shader handle");
    EXPECT_EQ(Real("shader_current", {}), 1);
    Call("shader_set", {-1});
    EXPECT_EQ(Real("shader_current", {}), -1);
    EXPECT_EQ(Shader_GetApplied(), nullptr);
    Call("shader_reset", {});
    EXPECT_FALSE(Shader_IsApplyDue());
}

TEST_F(ShaderTableTest, ApplyingUploadsTheCurrentMatrices) {
    UseTint();
    float expected[16];
    GR_GetMatrix(kMatrixWorldViewProjection, expected);
    std::vector<float> matrices = Floats("ts_Matrices", 80);
    EXPECT_EQ(std::memcmp(&matrices[64], expected, sizeof expected), 0);
}

TEST_F(ShaderTableTest, UniformUploadsFollowTheUniformsShape) {
    UseTint();
    // Two values set one float, the rest of the vector zero; five set four.
    Call("shader_set_uniform_f", {1, 0.5});
    EXPECT_EQ(Floats("u_tint", 4), (std::vector<float>{0.5f, 0, 0, 0}));
    Call("shader_set_uniform_f", {1, 1, 2, 3, 4});
    EXPECT_EQ(Floats("u_tint", 4), (std::vector<float>{1, 2, 3, 4}));

    // Three two-float vectors from six floats: one 16-byte register each.
    Call("shader_set_uniform_f_array", {2, Array({1, 2, 3, 4, 5, 6})});
    const std::vector<float> pairs = Floats("u_pairs", 10);
    EXPECT_EQ(pairs, (std::vector<float>{1, 2, 0, 0, 3, 4, 0, 0, 5, 6}));

    testing::internal::CaptureStdout();
    Call("shader_set_uniform_f_array", {2, Array({9})});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Trying to set too little data for shader uniform u_pairs...\n");
    testing::internal::CaptureStdout();
    Call("shader_set_uniform_f_array", {2, Array({9, 9, 9, 9, 9, 9, 9, 9})});
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Trying to set too much data for shader uniform u_pairs...\n");
    EXPECT_EQ(Floats("u_pairs", 10), pairs);

    Call("shader_set_uniform_i", {3, 7.9});
    int32_t scale = 0;
    std::memcpy(&scale, Floats("u_scale", 1).data(), 4);
    EXPECT_EQ(scale, 7);
    Call("shader_set_uniform_f", {-1, 3});  // no uniform: nothing happens
}

TEST_F(ShaderTableTest, MatrixArraysTakeWholeMatricesAndArraysAreChecked) {
    UseTint();
    std::vector<double> twenty(20);
    for (size_t i = 0; i < twenty.size(); ++i) twenty[i] = double(i);
    Call("shader_set_uniform_matrix_array", {0, Array(twenty)});
    const std::vector<float> matrices = Floats("ts_Matrices", 20);
    for (size_t i = 0; i < 16; ++i) EXPECT_EQ(matrices[i], float(i));
    EXPECT_NE(matrices[16], 16.0f);  // the second matrix is the one applying put there

    EXPECT_EQ(Error("shader_set_uniform_matrix_array", {0, Array(std::vector<double>(15))}), "Illegal array count");
    EXPECT_EQ(Error("shader_set_uniform_f_array", {1, Array({})}), "Illegal array count");
    EXPECT_EQ(Error("shader_set_uniform_i_array", {1, 4}), "Illegal argument type");
}

TEST_F(ShaderTableTest, TextureArgumentsNeverBecomePointers) {
    const uint32_t texels[4] = {0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu};
    const int32_t id = GR_Texture_CreateFromPixels(2, 2, reinterpret_cast<const uint8_t*>(texels), sizeof texels);
    ASSERT_GE(id, 0);
    EXPECT_EQ(Real("texture_get_texel_width", {id}), double(GR_Texture_GetEntry(id)->texelWidth));
    EXPECT_EQ(Real("texture_get_texel_width", {-1}), 1);
    EXPECT_EQ(Real("texture_get_texel_height", {123456789.0}), 1);  // names nothing the engine holds
    Call("texture_set_stage", {1, 123456789.0});
    Call("texture_set_stage", {1, -1});
}

}  // namespace

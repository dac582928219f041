// Vertex formats: element layout, ids, the builtins' refusals, and drawing with a format.
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Value.h"
#include "Files/Graphics/Graphics_VertexFormat.h"
#include "support/Graphics_TestSupport.h"

namespace {

using graphics_test::NullGraphicsTest;

RValue Number(double value) {
    RValue v{};
    v.real = value;
    v.kind = KIND_NUMBER;
    return v;
}

// Runs a builtin; the runtime error's text, or "" when it succeeded.
std::string Call(QKBuiltinRoutine routine, std::vector<RValue> args = {}, RValue* result = nullptr) {
    RValue ignored{};
    ignored.kind = KIND_UNDEFINED;
    try {
        routine(result != nullptr ? result : &ignored, nullptr, nullptr, int32_t(args.size()), args.data());
    } catch (const QKTSLException& error) {
        return error.Message();
    }
    return "";
}

class VertexFormatTest : public ::testing::Test {
protected:
    void TearDown() override { VertexFormat_DeleteAll(); }
};

TEST_F(VertexFormatTest, PositionColourTexcoordIsTheTexturedLayout) {
    EXPECT_EQ(Call(F_VertexFormatBegin), "");
    EXPECT_EQ(Call(F_VertexFormatAddPosition), "");
    EXPECT_EQ(Call(F_VertexFormatAddColour), "");
    EXPECT_EQ(Call(F_VertexFormatAddTexcoord), "");
    RValue result{};
    result.kind = KIND_UNDEFINED;
    EXPECT_EQ(Call(F_VertexFormatEnd, {}, &result), "");
    ASSERT_EQ(result.kind, uint32_t(KIND_NUMBER));
    // Format ids carry the format bit; their numbers run on through the whole test program.
    EXPECT_EQ(uint32_t(result.real) & kVertexFormatIdBit, kVertexFormatIdBit);

    const VertexFormat* format = VertexFormat_Find(uint32_t(result.real));
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->stride, 20u);
    ASSERT_EQ(format->elementCount, 3);
    EXPECT_EQ(format->elements[0].offset, 0u);
    EXPECT_EQ(format->elements[1].offset, 8u);
    EXPECT_EQ(format->elements[2].offset, 12u);
    EXPECT_EQ(format->usageMask, kUsageMaskTextured);
    EXPECT_EQ(format->allMask, 7u);
    EXPECT_EQ(format->descs[1].format, gpu::Format::R8G8B8A8_UNorm);
}

TEST_F(VertexFormatTest, SemanticIndicesCountPerUsageAndBlendUsagesAreTextureCoordinates) {
    VertexFormat_Begin();
    VertexFormat_Add(kVertexTypeFloat2, kVertexUsageTexCoord);
    VertexFormat_Add(kVertexTypeFloat4, kVertexUsageBlendWeight);
    VertexFormat_Add(kVertexTypeUByte4, kVertexUsageBlendIndices);
    VertexFormat_Add(kVertexTypeFloat3, kVertexUsagePosition);
    const VertexFormat* format = VertexFormat_Find(VertexFormat_End());
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->elements[1].usage, kVertexUsageTexCoord);
    EXPECT_EQ(format->descs[0].semanticIndex, 0u);
    EXPECT_EQ(format->descs[1].semanticIndex, 1u);
    EXPECT_EQ(format->descs[2].semanticIndex, 2u);
    EXPECT_EQ(format->descs[2].format, gpu::Format::R8G8B8A8_UInt);
    EXPECT_EQ(format->descs[3].semanticIndex, 0u);
    EXPECT_EQ(format->stride, 8u + 16u + 4u + 12u);
    EXPECT_NE(format->id & 0x1000000u, 0u);  // the format-id mark; numbers run on across tests
}

TEST_F(VertexFormatTest, RefusalsNameTheBuiltin) {
    EXPECT_EQ(Call(F_VertexFormatAddNormal), "vertex_format_add_normal(): haven't started a new format.");
    EXPECT_EQ(Call(F_VertexFormatEnd), "vertex_format_end(): Can't end format, you haven't started one yet.");
    EXPECT_EQ(Call(F_VertexFormatBegin, {Number(1)}), "vertex_format_begin(): Illegal argument count");
    EXPECT_EQ(Call(F_VertexFormatBegin), "");
    EXPECT_EQ(Call(F_VertexFormatBegin), "vertex_format_begin(): Can't start a new format, still creating another one.");
    EXPECT_EQ(Call(F_VertexFormatAddCustom, {Number(7), Number(1)}), "vertex_format_add_custom(): illegal types");
    EXPECT_EQ(Call(F_VertexFormatAddCustom, {Number(1), Number(15)}), "vertex_format_add_custom(): illegal usage");
    for (int i = 0; i < 32; ++i) ASSERT_EQ(Call(F_VertexFormatAddPosition3D), "") << i;
    EXPECT_EQ(Call(F_VertexFormatAddPosition3D), "vertex_format_add_position_3d(): Too many elements");
    EXPECT_EQ(Call(F_VertexFormatAddCustom, {Number(1), Number(1)}), "vertex_format_add_custom(): Too many elements");
    const VertexFormat* format = VertexFormat_Find(VertexFormat_End());
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->elementCount, 32);
    EXPECT_EQ(format->stride, 32u * 12u);
}

TEST_F(VertexFormatTest, DeletingForgetsTheIdAndUnknownIdsAreIgnored) {
    VertexFormat_Begin();
    VertexFormat_Add(kVertexTypeFloat2, kVertexUsagePosition);
    const uint32_t first = VertexFormat_End();
    VertexFormat_Begin();
    VertexFormat_Add(kVertexTypeFloat3, kVertexUsagePosition);
    const uint32_t second = VertexFormat_End();
    EXPECT_EQ(second, first + 1);
    ASSERT_NE(VertexFormat_Find(first), nullptr);  // now the cached one
    EXPECT_EQ(Call(F_VertexFormatDelete, {Number(first)}), "");
    EXPECT_EQ(VertexFormat_Find(first), nullptr);
    EXPECT_NE(VertexFormat_Find(second), nullptr);
    EXPECT_EQ(Call(F_VertexFormatDelete, {Number(first)}), "");
    EXPECT_EQ(Call(F_VertexFormatDelete, {Number(12345)}), "");
    VertexFormat_Begin();
    EXPECT_EQ(VertexFormat_End(), second + 1);  // numbers are never reused
}

TEST_F(VertexFormatTest, RegisteredBuiltinsRunByName) {
    VertexFormat_RegisterBuiltins();
    const int32_t colour = Function_FindBuiltin("vertex_format_add_colour");
    const int32_t color = Function_FindBuiltin("vertex_format_add_color");
    ASSERT_GE(colour, 0);
    ASSERT_GE(color, 0);
    QKBuiltinEntry* entry = nullptr;
    QKBuiltinRoutine routines[2] = {};
    int32_t argCount = -1;
    ASSERT_TRUE(Function_GetEntry(colour, &entry, &routines[0], &argCount));
    ASSERT_TRUE(Function_GetEntry(color, &entry, &routines[1], &argCount));
    EXPECT_EQ(routines[0], routines[1]);
    ASSERT_TRUE(Function_GetEntry(Function_FindBuiltin("vertex_format_add_custom"), &entry, &routines[0], &argCount));
    EXPECT_EQ(argCount, 2);

    RValue result{};
    result.kind = KIND_UNDEFINED;
    Builtin_Call(nullptr, nullptr, &result, 0, Function_FindBuiltin("vertex_format_begin"), nullptr);
    Builtin_Call(nullptr, nullptr, &result, 0, Function_FindBuiltin("vertex_format_add_position"), nullptr);
    Builtin_Call(nullptr, nullptr, &result, 0, color, nullptr);
    Builtin_Call(nullptr, nullptr, &result, 0, Function_FindBuiltin("vertex_format_end"), nullptr);
    ASSERT_EQ(result.kind, uint32_t(KIND_NUMBER));
    const VertexFormat* format = VertexFormat_Find(uint32_t(result.real));
    ASSERT_NE(format, nullptr);
    EXPECT_EQ(format->usageMask, kUsageMaskColour);
    Function_FreeTable();
}

class VertexFormatDrawTest : public NullGraphicsTest {};

TEST_F(VertexFormatDrawTest, AFormatDrawsWithTheBuiltinShadersItsUsagesChoose) {
    VertexFormat_Begin();
    VertexFormat_Add(kVertexTypeFloat3, kVertexUsagePosition);
    VertexFormat_Add(kVertexTypeColour, kVertexUsageColour);
    VertexFormat_Add(kVertexTypeFloat2, kVertexUsageTexCoord);
    const uint32_t id = VertexFormat_End();
    GR_Batch_AllocVertices(kPrimTriangleList, nullptr, id, 3);
    GR_Batch_Flush();
    GR_Batch_AllocVertices(kPrimLineList, nullptr, id, 2);
    GR_Batch_Flush();
    EXPECT_EQ(Texts("Draw"), (std::vector<std::string>{"Draw 3 0", "Draw 2 0"}));
    EXPECT_EQ(Texts("CreateInputLayout"), std::vector<std::string>{"CreateInputLayout 3"});  // made once, then cached
    EXPECT_EQ(Texts("IASetVertexBuffer")[0], "IASetVertexBuffer 0 24 0");
}

TEST_F(VertexFormatDrawTest, OtherUsageMixesDrawWithTheDefaultLayout) {
    VertexFormat_Begin();
    VertexFormat_Add(kVertexTypeFloat3, kVertexUsagePosition);
    VertexFormat_Add(kVertexTypeFloat3, kVertexUsageNormal);
    VertexFormat_Add(kVertexTypeFloat2, kVertexUsageTexCoord);
    const uint32_t id = VertexFormat_End();  // usage mask 26: no built-in pair of its own
    GR_Batch_AllocVertices(kPrimTriangleList, nullptr, id, 3);
    GR_Batch_Flush();
    EXPECT_EQ(Count("Draw"), 1u);
    EXPECT_EQ(Count("CreateInputLayout"), 0u);  // the layout of 36-byte vertices is used
    EXPECT_EQ(Texts("IASetVertexBuffer"), std::vector<std::string>{"IASetVertexBuffer 0 32 0"});
}

}  // namespace

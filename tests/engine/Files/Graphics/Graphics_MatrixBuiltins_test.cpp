// The matrix builtins, the matrix stack, the light builtins and the visible rectangle.
#include <cmath>
#include <string>
#include <vector>

#include "Files/Code/Code_Array.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Graphics/Graphics_GPUStateBuiltins.h"
#include "Files/Graphics/Graphics_MatrixBuiltins.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "engine/Files/Function/Function_TestSupport.h"
#include "support/Graphics_TestSupport.h"

namespace {

class MatrixBuiltinTest : public BuiltinTest {
protected:
    void SetUp() override {
        BuiltinTest::SetUp();
        GPUState_RegisterBuiltins();
    }
    void TearDown() override {
        for (RValue& value : m_arrays) RValue_Free(&value);
        BuiltinTest::TearDown();
    }

    RValue Array(const std::vector<double>& values) {
        RValue value = Undefined();
        Array_CreateOfReals(&value, int32_t(values.size()), values.data());
        m_arrays.push_back(value);
        return value;
    }

    static std::vector<double> Values(const RValue& value) {
        std::vector<double> out;
        if (RValue_KindOf(&value) != KIND_ARRAY) return out;
        for (int32_t i = 0; i < value.array->length; ++i) out.push_back(value.array->items[i].real);
        return out;
    }

    static std::vector<double> Identity() { return {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1}; }

    std::vector<RValue> m_arrays;
};

void ExpectNear(const std::vector<double>& actual, const std::vector<double>& expected, const char* what) {
    ASSERT_EQ(actual.size(), expected.size()) << what;
    for (size_t i = 0; i < actual.size(); ++i) EXPECT_NEAR(actual[i], expected[i], 1e-5) << what << " [" << i << "]";
}

TEST_F(MatrixBuiltinTest, BuildersFollowRowVectorsAndDegenerateProjectionsGiveTheIdentity) {
    EXPECT_EQ(Values(Call("matrix_build_projection_ortho", {0, 10, 1, 100})), Identity());
    // A translation then a scale: the scale applies to the translation too.
    const RValue translate = Array({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1});
    const RValue scale = Array({2, 0, 0, 0, 0, 3, 0, 0, 0, 0, 4, 0, 0, 0, 0, 1});
    const std::vector<double> product = Values(Call("matrix_multiply", {translate, scale}));
    ASSERT_EQ(product.size(), 16u);
    EXPECT_EQ(product[12], 10);
    EXPECT_EQ(product[13], 18);
    EXPECT_EQ(product[14], 28);
    ExpectNear(Values(Call("matrix_transform_vertex", {product.size() == 16 ? Array(product) : translate, 1, 1, 1})),
               {12, 21, 32}, "transformed vertex");
    // matrix_build turns by minus the angle in degrees: 90 sends +x to -y.
    const RValue turned = Call("matrix_build", {3, 4, 5, 0, 0, 90, 1, 1, 1});
    ExpectNear(Values(Call("matrix_transform_vertex", {turned, 1, 0, 0})), {3, 3, 5}, "turned vertex");
    const std::vector<double> fov = Values(Call("matrix_build_projection_perspective_fov", {90, 2, 1, 101}));
    ASSERT_EQ(fov.size(), 16u);
    EXPECT_NEAR(fov[5], 1.0, 1e-6);
    EXPECT_NEAR(fov[0], 0.5, 1e-6);
    EXPECT_NEAR(fov[14], -101.0 / 100.0, 1e-6);
}

TEST_F(MatrixBuiltinTest, MisuseRaisesTheBuiltinsTexts) {
    const RValue shortArray = Array({1, 2, 3});
    const RValue matrix = Array(Identity());
    const std::pair<std::string, std::string> cases[] = {
        {Error("matrix_build", {1, 2, 3}), "Illegal argument count or type"},
        {Error("matrix_build_projection_perspective", {0, 1, 1, 2}),
         "matrix_build_projection_perspective() - can't have width or height of zero"},
        {Error("matrix_build_projection_perspective_fov", {60, 0, 1, 2}),
         "matrix_build_projection_perspective_fov() - can't have fov or aspect of zero"},
        {Error("matrix_get", {3}), "Illegal matrix type"},
        {Error("matrix_set", {-1, matrix}), "Illegal matrix type"},
        {Error("matrix_set", {2, shortArray}), "Illegal matrix"},
        {Error("matrix_multiply", {matrix}), "Illegal argument count expected 2 got 1"},
        {Error("matrix_multiply", {matrix, 5}), "Illegal argument type expected array"},
        {Error("matrix_multiply", {matrix, shortArray}), "Illegal matrix expected array with 16 elements"},
        {Error("matrix_transform_vertex", {5, 1, 2, 3}), "Illegal argument type"},
        {Error("matrix_stack_push", {5}), "matrix_stack_push() - argument must be matrix"},
        {Error("matrix_stack_push", {shortArray}), "matrix_stack_push() - matrix not valid"},
        {Error("matrix_stack_set", {}), "matrix_stack_set() - expects matrix"},
        {Error("matrix_stack_set", {shortArray}), "matrix_stack_set() - Illegal matrix"},
        {Error("draw_light_enable", {8, 1}), "Light index out of range - must be between 0 and 7 (inclusive)"},
        {Error("draw_light_define_point", {-1, 0, 0, 0, 1, 0}),
         "Light index out of range - must be between 0 and 7 (inclusive)"},
        {Error("draw_light_get", {}), "draw_light_get() - wrong number of arguments - should take light index"},
        {Error("draw_light_get", {8}), "draw_light_get() - light index out of range"},
    };
    for (const auto& [raised, expected] : cases) EXPECT_EQ(raised, expected);
}

TEST_F(MatrixBuiltinTest, TheStackStartsAtTheIdentityAndHoldsFiftyPushes) {
    EXPECT_EQ(Values(Call("matrix_stack_top", {})), Identity());
    EXPECT_EQ(Real("matrix_stack_is_empty", {}), 1);
    const RValue scale = Array({2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 2, 0, 0, 0, 0, 1});
    const RValue move = Array({1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 1, 2, 3, 1});
    Call("matrix_stack_push", {move});
    Call("matrix_stack_push", {scale});  // the new top is scale x the old top
    const std::vector<double> top = Values(Call("matrix_stack_top", {}));
    EXPECT_EQ(top[0], 2);
    EXPECT_EQ(top[12], 1);  // scale x move: the move row is not scaled
    EXPECT_EQ(Real("matrix_stack_is_empty", {}), 0);
    for (int i = 2; i < kMatrixStackLimit; ++i) EXPECT_EQ(Error("matrix_stack_push", {}), "") << i;
    EXPECT_EQ(MatrixStack_Count(), kMatrixStackLimit);
    EXPECT_EQ(Error("matrix_stack_push", {}), "matrix_stack_push() - stack is full");
    EXPECT_EQ(MatrixStack_Count(), kMatrixStackLimit);

    Call("matrix_stack_clear", {});
    Call("matrix_stack_set", {scale});
    Call("matrix_stack_pop", {});  // below the base: back to the identity
    EXPECT_EQ(MatrixStack_Count(), 0);
    EXPECT_EQ(Values(Call("matrix_stack_top", {})), Identity());
}

TEST_F(MatrixBuiltinTest, LightQueriesNegateTheDirectionWhileShadersGetItAsGiven) {
    Call("draw_light_define_direction", {2, 0, 0, 2, 0x0000FF});
    Call("draw_light_enable", {2, 1});
    const std::vector<double> light = Values(Call("draw_light_get", {2}));
    ExpectNear(light, {1, 0, 0, 0, -1, 1, 4278190335.0}, "directional light");
    const ShaderLight& shader = Light_ShaderData().lights[2];
    EXPECT_TRUE(shader.enabled);
    EXPECT_FLOAT_EQ(shader.position[2], 1.0f);
    EXPECT_FLOAT_EQ(shader.colour[0], 1.0f);

    Call("draw_light_define_point", {3, 10, 20, 30, 100, 0xFFFFFF});
    ExpectNear(Values(Call("draw_light_get", {3})), {0, 1, 10, 20, 30, 100, 4294967295.0}, "point light");
    Call("draw_light_define_ambient", {0x123456});
    EXPECT_EQ(Real("draw_light_get_ambient", {}), double(0x123456));
    Call("draw_set_lighting", {1});
    EXPECT_EQ(Real("draw_get_lighting", {}), 1);
}

TEST(VisibleRect, AQuarterTurnSwapsWidthAndHeightAboutTheCentre) {
    const VisibleRect turned = GR_ComputeVisibleRect(0, 0, 40, 20, 90);
    EXPECT_NEAR(turned.left, 10, 1e-4);
    EXPECT_NEAR(turned.top, -10, 1e-4);
    EXPECT_NEAR(turned.right, 30, 1e-4);
    EXPECT_NEAR(turned.bottom, 30, 1e-4);
}

using VisibleRectOnDevice = graphics_test::NullGraphicsTest;

TEST_F(VisibleRectOnDevice, ViewProjectionAtNinetyDegreesLooksWithUpAlongMinusX) {
    GR_SetViewProjection(0, 0, 40, 20, 90);
    float view[16];
    GR_GetMatrix(kMatrixView, view);
    // The view's y axis (column 1) is the up vector (-1, 0, 0).
    EXPECT_NEAR(view[1], -1, 1e-6);
    EXPECT_NEAR(view[5], 0, 1e-6);
    EXPECT_NEAR(view[9], 0, 1e-6);
}

TEST_F(VisibleRectOnDevice, CullBoundsFollowTheInvertedWorldMatrix) {
    GR_SetViewProjection(0, 0, 100, 50, 0);
    float world[16];
    Matrix_SetIdentity(world);
    world[12] = 10;  // drawing moves right by 10: what is seen comes from 10 further left
    GR_SetMatrix(kMatrixWorld, world);
    View_SetDirty();
    GR_UpdateVisibleRect();
    const CullBounds& bounds = GR_GetCullBounds();
    EXPECT_EQ(bounds.minX, int32_t(-0.999f - 10));
    EXPECT_EQ(bounds.maxX, int32_t(100.999f - 10));
    EXPECT_EQ(bounds.maxY, 50);
}

}  // namespace

// Camera and view builtins: creation with defaults, the dirty view rebuilt before matrices are
// read or set, matrix arguments, missing cameras, the active and default camera, and texts.
#include "engine/Room_Builtins/Room_BuiltinsTestSupport.h"

#include "Files/Room/Room_Camera.h"
#include "Files/Room/Room_CameraBuiltins.h"

namespace {

class CameraBuiltins : public LayerBuiltinTest {
protected:
    void SetUp() override {
        LayerBuiltinTest::SetUp();
        Camera_RegisterFunctions();
        Camera_Manager().Clear();
    }
    void TearDown() override {
        Camera_Manager().SetActiveCamera(-1);
        Camera_Manager().Clear();
        LayerBuiltinTest::TearDown();
    }
    // An array value of numbers, released at the end of the test.
    RValue Matrix(const std::vector<double>& numbers) {
        RefDynamicArrayOfRValue* array = m_values.Array({});
        Array_Resize(array, static_cast<int32_t>(numbers.size()));
        for (size_t i = 0; i < numbers.size(); ++i) RValue_SetReal(&array->items[i], numbers[i]);
        return ArrayValue(array);
    }
};

const std::vector<double> kCameraTestMatrix = {1, 2, 0, 0, 3, 4, 0, 0, 0, 0, 1, 0, 5, 6, 7, 1};

TEST_F(CameraBuiltins, CreateViewBuildsAnOrthographicViewThroughTheCentre) {
    const double camera = Real("camera_create_view", {0, 0, 320, 240});
    const std::vector<double> view = Numbers(Call("camera_get_view_mat", {camera}));
    ASSERT_EQ(view.size(), 16u);
    EXPECT_EQ((std::vector<double>(view.begin() + 12, view.end())), (std::vector<double>{-160, -120, 16000, 1}));
    const std::vector<double> projection = Numbers(Call("camera_get_proj_mat", {camera}));
    EXPECT_NEAR(projection[0], 2.0 / 320, 1e-7);
    EXPECT_NEAR(projection[5], -2.0 / 240, 1e-7);  // handed on mirrored in y
    struct FieldCase {
        const char* name;
        double expected;
    };
    for (const FieldCase& c : {FieldCase{"camera_get_view_speed_x", -1}, {"camera_get_view_speed_y", -1},
                               {"camera_get_view_border_x", 0}, {"camera_get_view_target", -1},
                               {"camera_get_view_width", 320}, {"camera_get_view_angle", 0}}) {
        EXPECT_EQ(Real(c.name, {camera}), c.expected) << c.name;
    }
    const double full = Real("camera_create_view", {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11});
    for (const FieldCase& c : {FieldCase{"camera_get_view_x", 1}, {"camera_get_view_angle", 5}, {"camera_get_view_target", 6},
                               {"camera_get_view_speed_y", 8}, {"camera_get_view_border_y", 10}}) {
        EXPECT_EQ(Real(c.name, {full}), c.expected) << c.name;
    }
    EXPECT_EQ(Real("camera_create", {}), full + 1);
}

TEST_F(CameraBuiltins, MatricesSeeTheDirtyViewRebuiltFirst) {
    const double camera = Real("camera_create_view", {0, 0, 100, 100});
    Call("camera_set_view_pos", {camera, 50, 0});
    EXPECT_EQ(Numbers(Call("camera_get_view_mat", {camera}))[12], -100);  // centre x 100

    Call("camera_set_view_pos", {camera, 500, 0});
    Call("camera_set_view_mat", {camera, Matrix(kCameraTestMatrix)});
    EXPECT_EQ(Numbers(Call("camera_get_view_mat", {camera})), kCameraTestMatrix);

    Call("camera_set_proj_mat", {camera, Matrix(kCameraTestMatrix)});
    std::vector<double> flipped = kCameraTestMatrix;
    for (int row = 0; row < 4; ++row) flipped[row * 4 + 1] = -flipped[row * 4 + 1];
    EXPECT_EQ(Numbers(Call("camera_get_proj_mat", {camera})), flipped);

    EXPECT_EQ(Error("camera_set_view_mat", {camera, 3}), "camera_set_view_mat() - array invalid (has it been created properly?)");
    EXPECT_EQ(Error("camera_set_proj_mat", {camera, Matrix({1, 2, 3})}), "camera_set_proj_mat() - must be 16 entries in array");
}

TEST_F(CameraBuiltins, MissingCamerasAreNoErrorButCountsAre) {
    EXPECT_EQ(Real("camera_get_view_x", {-1}), -1);
    EXPECT_EQ(Real("camera_get_view_mat", {42}), -1);
    EXPECT_EQ(Error("camera_get_view_x", {}), "camera_get_view_x() - wrong number of arguments");
    EXPECT_EQ(Error("camera_create", {1}), "camera_create() - doesn't take any arguments");
    EXPECT_EQ(Error("camera_create_view", {1, 2, 3}), "camera_create_view() - must have at least 4 arguments");
    const double camera = Real("camera_create", {});
    EXPECT_EQ(Error("camera_set_update_script", {camera, "text"}), "camera_set_update_script :: invalid script reference");
    EXPECT_EQ(Real("camera_get_update_script", {camera}), -1);
    Call("camera_set_begin_script", {camera, 3});
    EXPECT_EQ(Real("camera_get_begin_script", {camera}), 3);
}

TEST_F(CameraBuiltins, ActiveAndDefaultCameras) {
    const double a = Real("camera_create", {});
    const double b = Real("camera_create", {});
    Call("camera_set_default", {a});
    EXPECT_EQ(Real("camera_get_default", {}), a);
    Call("camera_set_default", {b + 50});  // no such camera: the default stays
    EXPECT_EQ(Real("camera_get_default", {}), a);
    Camera_Manager().SetActiveCamera(static_cast<int32_t>(b));
    EXPECT_EQ(Real("camera_get_active", {}), b);
    Call("camera_destroy", {b});
    EXPECT_EQ(Real("camera_get_active", {}), -1);
    EXPECT_EQ(Real("camera_get_view_x", {b}), -1);
}

}  // namespace

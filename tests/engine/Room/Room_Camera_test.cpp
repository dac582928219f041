// Cameras: view and projection numbers, the visible area, following, scripts, the camera table
// and its saved-game record.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstring>

#include "support/Test_Buffers.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_String.h"
#include "Files/Graphics/Graphics_Matrix.h"
#include "Files/Object/Object_Class.h"
#include "Files/Object/Object_Lookup.h"
#include "Files/Room/Room_Camera.h"
#include "Files/Room/Room_Main.h"
#include "Files/Room/Room_Table.h"
#include "Platform/CInstance.h"
#include "Platform/CScriptRef.h"

namespace {

// A point (x, y, z, 1) through a matrix, as a row vector.
std::array<float, 4> Transform(const float m[16], float x, float y, float z) {
    std::array<float, 4> out{};
    for (int column = 0; column < 4; ++column) {
        out[column] = x * m[column] + y * m[4 + column] + z * m[8 + column] + m[12 + column];
    }
    return out;
}

void ExpectPoint(const std::array<float, 4>& point, float x, float y, float z) {
    EXPECT_NEAR(point[0] / point[3], x, 1e-5f);
    EXPECT_NEAR(point[1] / point[3], y, 1e-5f);
    EXPECT_NEAR(point[2] / point[3], z, 1e-5f);
}

void SetView(CCamera& camera, float x, float y, float width, float height) {
    camera.m_viewX = x;
    camera.m_viewY = y;
    camera.m_viewWidth = width;
    camera.m_viewHeight = height;
}

RValue Number(double value) {
    RValue number{};
    number.kind = KIND_NUMBER;
    number.real = value;
    return number;
}

TEST(Camera, TwoDimensionalViewMapsTheViewAreaOntoClipSpace) {
    CCamera camera;
    SetView(camera, 100.0f, 50.0f, 640.0f, 480.0f);
    camera.RebuildView();
    float view[16], projection[16], viewProjection[16];
    camera.GetViewMat(view);
    camera.GetProjMat(projection);
    camera.GetViewProjMat(viewProjection);
    // Looking from z = -16000 through the centre of the area.
    EXPECT_FLOAT_EQ(view[12], -420.0f);
    EXPECT_FLOAT_EQ(view[13], -290.0f);
    EXPECT_FLOAT_EQ(view[14], 16000.0f);
    EXPECT_FLOAT_EQ(projection[0], 2.0f / 640.0f);
    EXPECT_FLOAT_EQ(projection[5], 2.0f / 480.0f);
    EXPECT_FLOAT_EQ(projection[10], 1.0f / 32000.0f);
    EXPECT_FLOAT_EQ(projection[15], 1.0f);
    ExpectPoint(Transform(viewProjection, 100.0f, 50.0f, 0.0f), -1.0f, -1.0f, 0.5f);
    ExpectPoint(Transform(viewProjection, 740.0f, 530.0f, 0.0f), 1.0f, 1.0f, 0.5f);
    float inverse[16];
    camera.GetInvViewProjMat(inverse);
    ExpectPoint(Transform(inverse, 0.0f, 0.0f, 0.5f), 420.0f, 290.0f, 0.0f);
    EXPECT_TRUE(camera.Is2D());
    EXPECT_FALSE(camera.IsViewPosDirty());
}

TEST(Camera, ATurnedTwoDimensionalCameraReportsItsAreaTurned) {
    CCamera camera;
    SetView(camera, 100.0f, 50.0f, 640.0f, 480.0f);
    camera.SetViewAngle(90.0f);
    camera.m_viewPosDirty = true;
    camera.Begin();
    EXPECT_TRUE(camera.Is2D());
    const ViewArea& area = GR_GetViewArea();
    EXPECT_NEAR(area.w, 640.0f, 1e-2f);
    EXPECT_NEAR(area.h, 480.0f, 1e-2f);
    EXPECT_NEAR(area.x, 100.0f, 1e-2f);
    EXPECT_NEAR(area.y, 50.0f, 1e-2f);
    EXPECT_NEAR(area.angle, 270.0f, 1e-3f);
    const VisibleRect& visible = GR_GetVisibleRect();
    EXPECT_NEAR(visible.right - visible.left, 480.0f, 0.01f);
    EXPECT_NEAR(visible.bottom - visible.top, 640.0f, 0.01f);
}

TEST(Camera, APerspectiveCameraIsNotTwoDimensionalAndSeesTheRoom) {
    CRoom room;
    room.m_width = 1000;
    room.m_height = 700;
    g_RunRoom = &room;
    CCamera camera;
    SetView(camera, 0.0f, 0.0f, 400.0f, 300.0f);
    camera.BuildView3D(200.0f, 150.0f);
    EXPECT_FALSE(camera.Is2D());
    float viewProjection[16];
    camera.GetViewProjMat(viewProjection);
    // The view area at z = 0 fills the clip space, y mirrored.
    const auto corner = Transform(viewProjection, 0.0f, 0.0f, 0.0f);
    EXPECT_NEAR(corner[0] / corner[3], -1.0f, 1e-4f);
    EXPECT_NEAR(corner[1] / corner[3], 1.0f, 1e-4f);
    camera.Begin();
    EXPECT_EQ(GR_GetViewArea().w, 1000.0f);
    EXPECT_EQ(GR_GetViewArea().h, 700.0f);
    EXPECT_EQ(GR_GetViewArea().angle, 0.0f);
    g_RunRoom = nullptr;
}

TEST(Camera, ASingularMatrixLeavesItsInverseEqualToItself) {
    CCamera camera;
    float zero[16] = {};
    camera.SetViewMat(zero);
    float inverse[16];
    camera.GetInvViewProjMat(inverse);
    for (float value : inverse) EXPECT_EQ(value, 0.0f);
    float m[16];
    Matrix_SetIdentity(m);
    m[0] = 2.0f;
    m[12] = 6.0f;
    ASSERT_TRUE(Matrix_Inverse(m));
    EXPECT_FLOAT_EQ(m[0], 0.5f);
    EXPECT_FLOAT_EQ(m[12], -3.0f);
}

struct FollowCase {
    const char* name;
    float viewX, width, border, speed, targetX;
    int32_t roomWidth;  // 0: no current room
    float expected;
};

class CameraFollow : public testing::TestWithParam<FollowCase> {};

TEST_P(CameraFollow, MovesTheViewTowardsTheTarget) {
    const FollowCase& c = GetParam();
    CRoom room;
    room.m_width = c.roomWidth;
    room.m_height = 10000;
    g_RunRoom = c.roomWidth > 0 ? &room : nullptr;
    CInstance target(100123);
    target.m_x = c.targetX + 0.75f;  // followed by its floor
    target.m_y = 175.0f;
    Instance_AddToTable(&target);
    CCamera camera;
    SetView(camera, c.viewX, 100.0f, c.width, 150.0f);
    camera.m_borderX = camera.m_borderY = c.border;
    camera.m_speedX = camera.m_speedY = c.speed;
    camera.m_target = 100123;
    camera.RebuildView();
    camera.UpdateFollow();
    EXPECT_FLOAT_EQ(camera.GetViewX(), c.expected);
    EXPECT_FLOAT_EQ(camera.GetViewY(), 100.0f);  // the target stays inside the vertical zone
    float view[16];
    camera.GetViewMat(view);
    EXPECT_FLOAT_EQ(view[12], -(c.expected + c.width * 0.5f));
    Instance_RemoveFromTable(&target);
    g_RunRoom = nullptr;
}

INSTANTIATE_TEST_SUITE_P(
    Camera, CameraFollow,
    testing::Values(FollowCase{"LimitedBySpeed", 100, 200, 20, 4, 110, 0, 96},
                    FollowCase{"Instant", 100, 200, 20, -1, 110, 0, 90},
                    FollowCase{"RightEdge", 100, 200, 20, -1, 300, 0, 120},
                    FollowCase{"InsideTheZone", 100, 200, 20, -1, 200, 0, 100},
                    FollowCase{"HalfWidthBorderCentres", 100, 200, 100, -1, 110, 0, 10},
                    FollowCase{"NotLeftOfTheRoom", 100, 200, 20, -1, 5, 0, 0},
                    FollowCase{"WiderThanTheRoom", 0, 400, 20, -1, 200, 300, -100},
                    FollowCase{"ZeroSpeedNeverMoves", 100, 200, 20, 0, 10, 0, 100}),
    [](const testing::TestParamInfo<FollowCase>& info) { return std::string(info.param.name); });

TEST(Camera, FollowsTheFirstLiveInstanceOfAnObject) {
    Object_CreateTable();
    auto* object = new CObjectTS(5, "oPlayer");
    Object_AddToTable(object);
    CInstance destroyed(100001), live(100002);
    destroyed.m_instanceFlags |= INSTANCE_FLAG_DESTROYED;
    destroyed.m_x = 500.0f;
    live.m_x = 40.0f;
    object->AddInstance(&destroyed);
    object->AddInstance(&live);
    CCamera camera;
    SetView(camera, 100.0f, 0.0f, 200.0f, 150.0f);
    camera.m_borderX = 20.0f;
    camera.m_speedX = camera.m_speedY = -1.0f;
    camera.m_target = 5;
    camera.UpdateFollow();
    EXPECT_FLOAT_EQ(camera.GetViewX(), 20.0f);
    camera.m_target = 6;  // no such object: the view keeps its place
    camera.UpdateFollow();
    EXPECT_FLOAT_EQ(camera.GetViewX(), 20.0f);
    object->RemoveInstance(&destroyed);
    object->RemoveInstance(&live);
    Object_FreeTable();
}

void DoNothing(RValue*, CInstance*, CInstance*, int32_t, RValue*) {}

TEST(Camera, AnUpdateScriptTakesThePlaceOfFollowing) {
    CInstance target(100200);
    target.m_x = 1000.0f;
    Instance_AddToTable(&target);
    CCamera camera;
    SetView(camera, 0.0f, 0.0f, 100.0f, 100.0f);
    camera.m_speedX = camera.m_speedY = -1.0f;
    camera.m_target = 100200;
    RValue method{};
    method.kind = KIND_OBJECT;
    method.object = CScriptRef_NewNative(DoNothing, false);
    camera.SetUpdateScript(&method);
    EXPECT_NE(camera.m_proxy, nullptr);
    camera.UpdateFollow();
    EXPECT_EQ(camera.GetViewX(), 0.0f);
    const RValue none = Number(-1);
    camera.SetUpdateScript(&none);
    EXPECT_FALSE(camera.RunScript(&none));
    camera.UpdateFollow();
    EXPECT_EQ(camera.GetViewX(), 1000.0f - 100.0f);  // the right edge reaches the target
    // A script index runs (or is meant to) even without the instance scripts run as.
    const RValue script = Number(3);
    EXPECT_TRUE(camera.RunScript(&script));
    camera.Clear();
    EXPECT_EQ(camera.m_proxy, nullptr);
    EXPECT_EQ(RValue_KindOf(&camera.m_updateScript), KIND_UNDEFINED);
    Instance_RemoveFromTable(&target);
}

TEST(Camera, AScriptValueThatNamesNoScriptIsAnError) {
    CCamera camera;
    RValue text{};
    RValue_SetString(&text, "script");
    try {
        camera.SetBeginScript(&text);
        FAIL() << "no error raised";
    } catch (const QKTSLException& error) {
        EXPECT_EQ(error.Message(), "camera_set_begin_script :: invalid script reference");
    }
    EXPECT_EQ(camera.m_beginScript.real, -1.0);
    RValue_Free(&text);
}

class CameraTable : public testing::Test {
protected:
    void SetUp() override {
        Camera_ResetForGameData();
        manager.NewCamera();  // two cameras of the rooms read from the game data
        manager.SetSearchStart(manager.NewCamera()->GetId());
    }
    CameraManager& manager = Camera_Manager();
};

TEST_F(CameraTable, NewCamerasComeAfterTheRoomsCameras) {
    EXPECT_EQ(Camera_DefaultId(), 0);
    EXPECT_EQ(manager.NewCamera()->GetId(), 3);
    EXPECT_EQ(manager.NewCamera()->GetId(), 4);
    manager.DestroyCamera(1);  // before the search start: never reused
    manager.DestroyCamera(3);
    EXPECT_EQ(manager.NewCamera()->GetId(), 3);
    EXPECT_EQ(manager.NewCamera()->GetId(), 5);
    EXPECT_EQ(manager.GetCamera(1), nullptr);
    EXPECT_EQ(manager.GetCamera(-1), nullptr);
    EXPECT_EQ(manager.IndexOf(4), 4);
    EXPECT_EQ(manager.Capacity(), 8);
}

TEST_F(CameraTable, RoomClonesLiveUntilTheRoomEnds) {
    CCamera* source = manager.GetCamera(2);
    source->m_viewWidth = 320.0f;
    source->m_speedX = 3.0f;
    source->m_target = 9;
    const RValue script = Number(4);
    source->SetEndScript(&script);
    source->RebuildView();
    CCamera* clone = manager.CloneCamera(2);
    ASSERT_NE(clone, nullptr);
    EXPECT_TRUE(clone->m_roomClone);
    EXPECT_EQ(clone->GetViewWidth(), 320.0f);
    EXPECT_EQ(clone->m_target, 9);
    EXPECT_EQ(clone->m_endScript.real, 4.0);
    float a[16], b[16];
    source->GetViewProjMat(a);
    clone->GetViewProjMat(b);
    EXPECT_EQ(std::memcmp(a, b, sizeof a), 0);
    EXPECT_EQ(manager.CloneCamera(77), nullptr);

    CRoom room;
    room.m_views[0]->camera = clone->GetId();
    g_RunRoom = &room;
    manager.PrepareRoom();
    EXPECT_NE(g_CameraScriptSelf, nullptr);
    EXPECT_EQ(manager.ViewCache(1), clone);
    EXPECT_EQ(manager.ViewCache(0), manager.GetCamera(0));
    manager.SetActiveCamera(clone->GetId());
    const int32_t cloneId = clone->GetId();
    g_RunRoom = nullptr;
    manager.DestroyRoomCameras();
    EXPECT_EQ(manager.GetCamera(cloneId), nullptr);
    EXPECT_EQ(manager.GetActiveCamera(), nullptr);
    EXPECT_EQ(g_CameraScriptSelf, nullptr);
    EXPECT_NE(manager.GetCamera(2), nullptr);  // a camera of the game data stays
}

// The cache never keeps a destroyed camera, even while no room is current.
TEST_F(CameraTable, DestroyingACachedCameraWithoutARoom) {
    CRoom room;
    room.m_views[2]->camera = 2;
    g_RunRoom = &room;
    manager.RefreshViewCameras();
    g_RunRoom = nullptr;
    manager.DestroyCamera(2);
    EXPECT_EQ(manager.ViewCache(3), nullptr);
    EXPECT_EQ(manager.GetCamera(2), nullptr);
}

TEST_F(CameraTable, SavedGamesRestoreTheTable) {
    CCamera* camera = manager.GetCamera(2);
    SetView(*camera, 10.0f, 20.0f, 300.0f, 200.0f);
    camera->m_borderX = 7.0f;
    camera->m_target = 100004;
    RValue method{};
    method.kind = KIND_OBJECT;
    method.object = CScriptRef_NewNative(DoNothing, false);
    camera->SetUpdateScript(&method);
    const RValue begin = Number(6);
    camera->SetBeginScript(&begin);
    camera->RebuildView();
    TestSaveBuffer saved;
    manager.WriteToBuffer(&saved);
    EXPECT_EQ(manager.NewCamera()->GetId(), 3);  // made after the save
    camera->m_viewX = 999.0f;

    saved.Seek(0, 0);
    ASSERT_TRUE(manager.ReadFromBuffer(&saved));
    EXPECT_EQ(manager.GetCamera(3), nullptr);
    CCamera* restored = manager.GetCamera(2);
    ASSERT_NE(restored, nullptr);
    EXPECT_EQ(restored->GetViewX(), 10.0f);
    EXPECT_EQ(restored->m_borderX, 7.0f);
    EXPECT_EQ(restored->m_target, 100004);
    EXPECT_EQ(restored->m_beginScript.real, 6.0);
    EXPECT_EQ(restored->m_updateScript.real, -1.0);  // a method is saved as -1
    EXPECT_TRUE(restored->Is2D());
    EXPECT_FALSE(restored->m_roomClone);
    ASSERT_NE(manager.GetCamera(0), nullptr);
    ASSERT_NE(manager.GetCamera(1), nullptr);

    // A stream cut short, or naming an impossible slot, is refused without harm.
    std::vector<uint8_t> bytes = saved.Bytes();
    TestSaveBuffer cut(std::vector<uint8_t>(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(bytes.size() / 2)));
    EXPECT_FALSE(manager.ReadFromBuffer(&cut));
    const uint32_t huge = 0x40000000;
    std::memcpy(bytes.data() + 8, &huge, 4);  // the first camera's id
    TestSaveBuffer farSlot(bytes);
    EXPECT_FALSE(manager.ReadFromBuffer(&farSlot));
}

TEST(Colour, Helpers) {
    EXPECT_EQ(Colour_Blend(0x0000FF, 0xFF0000, 0.5f), 0x800080u);  // 127.5 rounds to even
    EXPECT_EQ(Colour_Blend(0x102030, 0x102030, 0.3f), 0x102030u);
    EXPECT_EQ(Colour_AlphaToByte(0.5), 127u);
    EXPECT_EQ(Colour_AlphaToByte(2.0), 255u);
    EXPECT_EQ(Colour_AlphaToByte(-1.0), 0u);
    EXPECT_EQ(Colour_AlphaToByte(std::nan("")), 0u);
    EXPECT_EQ(Colour_AddAlpha(0xFF123456, 0x80), 0x80123456u);
}

}  // namespace

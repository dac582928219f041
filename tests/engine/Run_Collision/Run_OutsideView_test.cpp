// Outside-room, boundary and view events.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Files/Code/Code_GC.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Room/Room_Camera.h"
#include "Files/Run/Run_OutsideView.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "engine/Files/Object/Object_TestSupport.h"
#include "engine/Instance/Instance_TestSupport.h"

namespace {

constexpr int32_t kOutsideCode = 1;
constexpr int32_t kBoundaryCode = 2;
constexpr int32_t kOutsideView0Code = 3;
constexpr int32_t kBoundaryView0Code = 4;

class OutsideEvents : public objtest::World {
protected:
    void SetUp() override {
        World::SetUp();
        GC_SetEnabled(false);
        g_GameData.header.version2 = false;
        m_room.m_width = 640;
        m_room.m_height = 480;
        CObjectTS* watcher = AddObject(0, "oWatcher");
        AddHandler(watcher, EVENT_OTHER, 0, kOutsideCode);
        AddHandler(watcher, EVENT_OTHER, 1, kBoundaryCode);
        AddHandler(watcher, EVENT_OTHER, 40, kOutsideView0Code);
        AddHandler(watcher, EVENT_OTHER, 50, kBoundaryView0Code);
        Object_BuildEventLists();
        m_box = MakeSprite(10, 10, 0, 0)->m_index;
    }
    void TearDown() override {
        *m_room.m_views[0] = RoomView{};
        m_room.m_enableViews = false;
        Camera_Manager().Clear();
        g_GameData.header.version2 = false;
        World::TearDown();
        Sprite_Free();
        GC_SetEnabled(true);
    }

    CInstance* Watcher(float x, float y, bool withBox) {
        CInstance* instance = AddInstance(0);
        instance->m_x = x;
        instance->m_y = y;
        if (withBox) instance->SetSpriteIndex(m_box);
        instance->m_instanceFlags |= INSTANCE_FLAG_BBOX_DIRTY;
        return instance;
    }

    // The codes one pass runs.
    std::vector<int32_t> Pass() {
        objtest::Calls().clear();
        Event_OutsideViewPass();
        return objtest::CalledCodes();
    }

    void ShowView(float x, float y, float width, float height, float angle, int32_t camera = -1) {
        RoomView& view = *m_room.m_views[0];
        view = RoomView{};
        view.visible = true;
        view.viewX = x;
        view.viewY = y;
        view.viewWidth = width;
        view.viewHeight = height;
        view.angle = angle;
        view.camera = camera;
        m_room.m_enableViews = true;
    }

    int32_t m_box = -1;
};

using Codes = std::vector<int32_t>;

}  // namespace

TEST_F(OutsideEvents, OutsideRoomRunsOncePerExcursion) {
    CInstance* walker = Watcher(640, 10, false);
    EXPECT_EQ(Pass(), Codes{});
    walker->m_x = 640.5f;
    EXPECT_EQ(Pass(), (Codes{kOutsideCode, kBoundaryCode}));
    EXPECT_EQ(Pass(), (Codes{kBoundaryCode}));
    walker->m_x = 600;
    EXPECT_EQ(Pass(), Codes{});
    walker->m_x = -1;
    EXPECT_EQ(Pass(), (Codes{kOutsideCode, kBoundaryCode}));

    CInstance* boxed = Watcher(-5, 10, true);  // box -5..4: inside, on the boundary
    walker->m_x = 10;
    EXPECT_EQ(Pass(), (Codes{kBoundaryCode}));
    EXPECT_EQ(objtest::Calls()[0].self, boxed->m_id);
}

TEST_F(OutsideEvents, ViewsDisabledRunNoViewEvent) {
    Watcher(5000, 10, true);
    ShowView(0, 0, 100, 100, 0);
    m_room.m_enableViews = false;
    EXPECT_EQ(Pass(), (Codes{kOutsideCode, kBoundaryCode}));
}

TEST_F(OutsideEvents, UnturnedViewEdgesAndOutsides) {
    struct ViewCase {
        float x, y;
        bool box;
        float angle;
        Codes expected;
    };
    const ViewCase cases[] = {
        {91, 50, true, 0, {kBoundaryView0Code}},   // box right = 100 = R
        {40, 40, true, 0, {}},                     // wholly inside
        {200, 50, true, 0, {kOutsideView0Code}},   // wholly outside: no edge event
        {91, 50, true, -30, {kBoundaryView0Code}}, // a negative angle is no turn
        {100, 50, false, 0, {}},                   // a position on the edge is inside
        {100.5f, 50, false, 0, {kOutsideView0Code}},
    };
    for (const ViewCase& test : cases) {
        ShowView(0, 0, 100, 100, test.angle);
        CInstance* instance = Watcher(test.x, test.y, test.box);
        EXPECT_EQ(Pass(), test.expected) << test.x << "," << test.y;
        instance->m_instanceFlags |= INSTANCE_FLAG_DESTROYED;
    }
}

TEST_F(OutsideEvents, TurnedCameraViewsUseTheirOutline) {
    g_GameData.header.version2 = true;
    CCamera* camera = Camera_Manager().NewCamera();
    camera->SetViewWidth(100);
    camera->SetViewHeight(100);
    camera->SetViewAngle(45);
    camera->BuildView2D(50, 50);
    ShowView(0, 0, 100, 100, 0, camera->GetId());
    const ViewOutline outline = View_ComputeOutline(&m_room, 0);
    EXPECT_TRUE(outline.rotated);
    EXPECT_EQ(outline.left, -20);  // 50 - 50 * sqrt(2), toward zero
    EXPECT_EQ(outline.right, 120);

    CInstance* corner = Watcher(2, 2, false);  // inside the bounds, beyond a turned edge
    EXPECT_EQ(Pass(), (Codes{kOutsideView0Code}));
    corner->m_x = corner->m_y = 50;
    EXPECT_EQ(Pass(), Codes{});
    corner->m_y = 2;  // inside: the turned square reaches further along its diagonals
    EXPECT_EQ(Pass(), Codes{});
    corner->m_instanceFlags |= INSTANCE_FLAG_DESTROYED;
    Watcher(45, -25, true);  // above the room, straddling the edges at the top corner
    EXPECT_EQ(Pass(), (Codes{kOutsideCode, kBoundaryCode, kBoundaryView0Code}));

    // A camera without area has no inverse: its outline is a point, never NaN.
    CCamera* flat = Camera_Manager().NewCamera();
    flat->SetViewWidth(0);
    flat->SetViewHeight(100);
    flat->BuildView2D(50, 50);
    m_room.m_views[0]->camera = flat->GetId();
    const ViewOutline point = View_ComputeOutline(&m_room, 0);
    for (int32_t i = 0; i < 4; ++i) {
        EXPECT_TRUE(std::isfinite(point.x[i]) && std::isfinite(point.y[i]));
    }
}

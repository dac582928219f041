// The view table's conversions between window and room, the letterbox rectangle, the cursor
// table and the HSV colours.
#include <gtest/gtest.h>

#include <cmath>

#include "Files/Graphics/Graphics_Window.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Room/Room_Main.h"

namespace {

class WindowViews : public ::testing::Test {
protected:
    void SetUp() override {
        ViewTable_Reset();
        g_GameData.header.version2 = false;
        m_geometry.clientWidth = m_geometry.backBufferWidth = m_geometry.surfaceWidth = 640;
        m_geometry.clientHeight = m_geometry.backBufferHeight = m_geometry.surfaceHeight = 480;
        g_RunRoom = &m_room;
        m_room.m_enableViews = true;
    }
    void TearDown() override {
        ViewTable_Reset();
        g_RunRoom = nullptr;
    }

    // View v drawn to the window at the port, showing the room rectangle.
    void Show(int32_t v, float px, float py, float pw, float ph, float vx, float vy, float vw,
              float vh, float angle = 0) {
        m_room.m_views[v]->visible = true;
        ViewTable_Set(v, px, py, pw, ph, vx, vy, vw, vh, angle, 0, -1);
    }

    CRoom m_room;
    WindowGeometry m_geometry;
};

}  // namespace

TEST(WindowGeometryRect, KeepAspectLetterboxesTheSurface) {
    WindowGeometry geometry;
    geometry.clientWidth = 1280;
    geometry.clientHeight = 720;
    geometry.surfaceWidth = 640;
    geometry.surfaceHeight = 480;
    geometry.keepAspect = true;
    const WindowRect rect = GR_GetAppSurfaceDrawRect(geometry);
    EXPECT_EQ(rect.left, 160);
    EXPECT_EQ(rect.top, 0);
    EXPECT_EQ(rect.right, 1120);
    EXPECT_EQ(rect.bottom, 720);
    geometry.keepAspect = false;
    EXPECT_EQ(GR_GetAppSurfaceDrawRect(geometry).right, 1280);
}

TEST_F(WindowViews, TheTopmostViewUnderThePointConvertsIt) {
    Show(0, 0, 0, 640, 480, 0, 0, 640, 480);
    Show(1, 320, 0, 320, 240, 1000, 1000, 160, 120);  // over view 0's right half
    EXPECT_EQ(Window_GetViewAt(m_geometry, 400, 100), 1);
    const RoomPoint inOne = Window_ScreenToRoom(m_geometry, 400, 100);
    EXPECT_EQ(inOne.x, 1040);
    EXPECT_EQ(inOne.y, 1050);
    EXPECT_EQ(Window_GetViewAt(m_geometry, 100, 300), 0);
    EXPECT_EQ(Window_ScreenToRoom(m_geometry, 100, 300).x, 100);
    const RoomPoint back = Window_RoomToScreenInView(1, 1040, 1050);
    EXPECT_EQ(back.x, 400);
    EXPECT_EQ(back.y, 100);

    m_room.m_enableViews = false;  // no views: the point is scaled to the room
    m_room.m_width = 1280;
    EXPECT_EQ(Window_ScreenToRoom(m_geometry, 100, 300).x, 200);
    EXPECT_EQ(Window_GetViewAt(m_geometry, 100, 300), -1);
}

TEST_F(WindowViews, ATurnedViewMapsItsPortCentreToItsCentre) {
    Show(0, 0, 0, 640, 480, 100, 100, 320, 240, 30);
    RoomPoint point = {};
    ASSERT_TRUE(Window_ScreenToRoomInView(m_geometry, 0, 320, 240, point));
    EXPECT_EQ(point.x, 260);
    EXPECT_EQ(point.y, 220);
    const RoomPoint back = Window_RoomToScreenInView(0, 260, 220);
    EXPECT_EQ(back.x, 320);
    EXPECT_EQ(back.y, 240);
}

TEST_F(WindowViews, NothingToDivideByGivesNoConversion) {
    Show(0, 0, 0, 640, 480, 0, 0, 640, 480);
    m_geometry.backBufferWidth = 0;
    RoomPoint point = {7, 7};
    EXPECT_FALSE(Window_ScreenToRoomInView(m_geometry, 0, 10, 10, point));
    EXPECT_EQ(point.x, 7);
    Show(1, 0, 0, 0, 0, 0, 0, 640, 480);  // no port
    EXPECT_FALSE(Window_ScreenToRoomInView(m_geometry, 1, 10, 10, point));
    EXPECT_FALSE(Window_ScreenToRoomInView(m_geometry, 32, 10, 10, point));
}

TEST(WindowCursor, ConstantsSelectTheirCursor) {
    struct CursorCase {
        int32_t constant;
        int32_t cursor;
    };
    for (const CursorCase& test : {CursorCase{0, 0}, CursorCase{-2, 0}, CursorCase{-5, 1},
                                   CursorCase{-20, 13}, CursorCase{-21, 10}, CursorCase{-17, 11},
                                   CursorCase{-22, 14}, CursorCase{-23, -1}, CursorCase{5, -1}}) {
        EXPECT_EQ(Window_CursorForConstant(test.constant), test.cursor) << test.constant;
    }
}

TEST(WindowColours, HsvRoundTripsAndClamps) {
    struct HsvCase {
        uint32_t colour;
        float h, s, v;
    };
    for (const HsvCase& test : {HsvCase{0x0000FF, 0, 255, 255}, HsvCase{0x00FF00, 85, 255, 255},
                                HsvCase{0xFF0000, 170, 255, 255}, HsvCase{0x808080, 0, 0, 128},
                                HsvCase{0x000000, 0, 0, 0}}) {
        const HSVColour hsv = Colour_ToHSV(test.colour);
        EXPECT_FLOAT_EQ(hsv.h, test.h) << std::hex << test.colour;
        EXPECT_FLOAT_EQ(hsv.s, test.s) << std::hex << test.colour;
        EXPECT_FLOAT_EQ(hsv.v, test.v) << std::hex << test.colour;
        EXPECT_EQ(Colour_FromHSV(hsv), test.colour) << std::hex << test.colour;
    }
    const HSVColour clamped = HSV_Make(-5, 300, NAN);
    EXPECT_EQ(clamped.h, 0.0f);
    EXPECT_EQ(clamped.s, 255.0f);
    EXPECT_EQ(Colour_FromHSV(HSV_Make(255, 255, 255)), 0x0000FFu);  // 360 degrees count as 0
}

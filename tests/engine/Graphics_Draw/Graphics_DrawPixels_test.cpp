// What a frame leaves in the screen texture: the room colour, the window colour, background
// colour fills, read back from the GL device of an offscreen window.
#include "Files/Graphics/Graphics_AppSurface.h"
#include "Files/Graphics/Graphics_View.h"
#include "Files/Graphics_API/Graphics_BatchM.h"
#include "Graphics_DrawTestSupport.h"
#include "Win32/Win32_Window.h"

namespace {

using graphics_test::Hex;
using graphics_test::NearColour;

constexpr int32_t kWidth = 32;
constexpr int32_t kHeight = 24;
constexpr uint32_t kBlue = 0xFFFF0000u;  // 0xAABBGGRR
constexpr uint32_t kGreen = 0xFF00FF00u;
constexpr uint32_t kRed = 0xFF0000FFu;

class DrawPixels : public drawtest::DrawWorld {
  protected:
    void SetUp() override {
        DrawWorld::SetUp();
        START_OFFSCREEN_GL_OR_RETURN(kWidth, kHeight);
        m_room.m_width = kWidth;
        m_room.m_height = kHeight;
    }
    void TearDown() override {
        graphics_test::StopOffscreenGL();
        DrawWorld::TearDown();
    }

    uint32_t PixelAt(int32_t x, int32_t y) {
        const std::vector<uint32_t> screen = graphics_test::ReadScreen(kWidth, kHeight);
        return screen.empty() ? 0xDEADBEEFu : screen[size_t(y) * kWidth + x];
    }

    // An instance whose handler for the draw event draws a green rectangle.
    void DrawGreenRectIn(int32_t number, float x1, float y1, float x2, float y2) {
        AddDrawObject(0, {number});
        PrepareObjects();
        AddOnLayer(0, AddLayer(0));
        objtest::Behaviours()[1] = [=](CInstance*, CInstance*) {
            graphics_test::DrawColourRect(x1, y1, x2, y2, kGreen);
        };
    }

    static void FillScreen(uint32_t colour) { GR_D3D_Clear(colour, 1.0f, 0, kClearColour); }

    static ::testing::AssertionResult ScreenIs(uint32_t expected) {
        return graphics_test::ScreenIs(kWidth, kHeight, expected);
    }
};

TEST_F(DrawPixels, ARoomShowingItsColourClearsTheScreenToIt) {
    FillScreen(kBlue);
    m_room.m_colour = 0x3366CC;  // red 0xCC, green 0x66, blue 0x33
    m_room.m_showColour = true;
    struct Case {
        bool version2;
        bool layers;
    };
    for (const Case& c : {Case{true, true}, Case{true, false}, Case{false, false}}) {
        g_GameData.header.version2 = c.version2;
        if (c.layers) AddLayer(0);
        FillScreen(kBlue);
        Graphics_Draw(&m_room);
        EXPECT_TRUE(ScreenIs(0xFF3366CCu))
            << "version 2: " << c.version2 << ", layers: " << c.layers;
        Layer_RemoveAll(&m_room);
    }
}

TEST_F(DrawPixels, ARoomNotShowingItsColourKeepsWhatWasOnTheScreen) {
    // Drawn straight into the screen texture: no application surface is put over it.
    AppSurface_Switches().enabled = false;
    m_room.m_colour = 0x3366CC;
    m_room.m_showColour = false;
    AddLayer(0);
    FillScreen(kBlue);
    Graphics_Draw(&m_room);
    EXPECT_TRUE(ScreenIs(kBlue));
}

TEST_F(DrawPixels, VisibleViewPortsAreScaledOntoTheWholeScreen) {
    m_room.m_colour = 0x00FF00;
    m_room.m_enableViews = true;
    RoomView& view = *m_room.m_views[1];
    view.visible = true;
    view.portX = view.portY = 0;
    view.portWidth = kWidth / 2;
    view.portHeight = kHeight / 2;
    view.viewWidth = float(kWidth);
    view.viewHeight = float(kHeight);
    view.camera = Camera_Manager().NewCamera()->GetId();
    FillScreen(kBlue);
    Graphics_Draw(&m_room);
    EXPECT_TRUE(ScreenIs(0xFF00FF00u));
}

CLayerBackground* AddBackground(CRoom* room, CLayer* layer, int32_t blend, float alpha,
                                bool visible) {
    auto* element =
        static_cast<CLayerBackgroundElement*>(Layer_NewElement(LAYER_ELEMENT_BACKGROUND));
    element->m_background = new CLayerBackground();
    element->m_background->visible = visible;
    element->m_background->sprite = -1;
    element->m_background->blend = blend;
    element->m_background->alpha = alpha;
    Layer_AddElement(room, layer, element, false);
    return element->m_background;
}

TEST_F(DrawPixels, ABackgroundWithoutASpriteFillsTheViewWithItsColour) {
    m_room.m_showColour = false;
    AddBackground(&m_room, AddLayer(100), 0x0000FF, 1.0f, true);  // red, behind
    AddBackground(&m_room, AddLayer(0), 0x00FF00, 1.0f, false);   // green, hidden
    FillScreen(kBlue);
    Graphics_Draw(&m_room);
    EXPECT_TRUE(ScreenIs(0xFF0000FFu));
}

TEST_F(DrawPixels, ThePreDrawClearRequestClearsWithTheWindowColourBeforeTheFirstHandler) {
    AddDrawObject(0, {DRAW_EVENT_PRE});
    PrepareObjects();
    AddOnLayer(0, AddLayer(0));
    Window_SetColour(0x00FFFF);  // yellow
    std::vector<uint32_t> seen;
    objtest::Behaviours()[1] = [&](CInstance*, CInstance*) {
        GR_Batch_Flush();
        seen.push_back(graphics_test::ReadScreen(kWidth, kHeight).at(0));
    };
    FillScreen(kBlue);
    EXPECT_FALSE(Draw_PerformPreDraw(&m_room, drawtest::DrawWorld::kRect, EVENT_DRAW,
                                     DRAW_EVENT_PRE, false));
    EXPECT_TRUE(
        Draw_PerformPreDraw(&m_room, drawtest::DrawWorld::kRect, EVENT_DRAW, DRAW_EVENT_PRE, true));
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_TRUE(NearColour(seen[0], kBlue)) << Hex(seen[0]);
    EXPECT_TRUE(NearColour(seen[1], 0xFF00FFFFu)) << Hex(seen[1]);
    Window_SetColour(0xFFFFFF);
}

TEST_F(DrawPixels, ADrawEventDrawsInRoomCoordinatesThroughItsView) {
    m_room.m_colour = 0x0000FF;  // red
    m_room.m_enableViews = true;
    RoomView& view = *m_room.m_views[0];
    view.visible = true;
    view.portWidth = kWidth;
    view.portHeight = kHeight;
    // The view shows the room's quarter from (16, 0) at twice its size.
    view.viewX = 16.0f;
    view.viewY = 0.0f;
    view.viewWidth = kWidth / 2;
    view.viewHeight = kHeight / 2;
    DrawGreenRectIn(DRAW_EVENT_DRAW, 16.0f, 0.0f, 24.0f, 6.0f);
    for (bool version2 : {false, true}) {
        g_GameData.header.version2 = version2;
        if (version2) {
            CCamera* camera = Camera_Manager().NewCamera();
            View_SetCamera(view.viewX, view.viewY, view.viewWidth, view.viewHeight, 0.0f, camera);
            view.camera = camera->GetId();
        }
        Graphics_Draw(&m_room);
        EXPECT_TRUE(NearColour(PixelAt(2, 2), kGreen))
            << Hex(PixelAt(2, 2)) << " version 2: " << version2;
        EXPECT_TRUE(NearColour(PixelAt(14, 10), kGreen))
            << Hex(PixelAt(14, 10)) << " version 2: " << version2;
        EXPECT_TRUE(NearColour(PixelAt(17, 10), kRed))
            << Hex(PixelAt(17, 10)) << " version 2: " << version2;
        EXPECT_TRUE(NearColour(PixelAt(10, 13), kRed))
            << Hex(PixelAt(10, 13)) << " version 2: " << version2;
    }
}

TEST_F(DrawPixels, GUIEventsDrawInGUICoordinatesOverTheWholeScreen) {
    m_room.m_colour = 0x0000FF;
    DrawGreenRectIn(DRAW_EVENT_GUI, 0.0f, 0.0f, 8.0f, 6.0f);
    Graphics_Draw(&m_room);
    EXPECT_TRUE(NearColour(PixelAt(7, 5), kGreen)) << Hex(PixelAt(7, 5));
    EXPECT_TRUE(NearColour(PixelAt(9, 7), kRed)) << Hex(PixelAt(9, 7));
    // A GUI a quarter of the screen's size is drawn four times as large.
    View_GUISettings().width = kWidth / 4;
    View_GUISettings().height = kHeight / 4;
    Graphics_Draw(&m_room);
    View_GUISettings() = GUISettings{};
    EXPECT_TRUE(ScreenIs(kGreen));
}

}  // namespace

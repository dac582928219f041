// Which instances the frame's draw events reach, and in what order.
#include "Graphics_DrawTestSupport.h"

namespace {

using drawtest::DrawWorld;
using drawtest::kFrameEvents;
using drawtest::Runs;

std::string RunOf(int32_t number, const CInstance* instance) {
    return std::to_string(number) + ":" + std::to_string(instance->m_id);
}

// Every event of a frame, each over the instances in the given order.
std::vector<std::string> FrameRuns(const std::vector<const CInstance*>& order) {
    std::vector<std::string> runs;
    for (int32_t number : kFrameEvents) {
        for (const CInstance* instance : order) runs.push_back(RunOf(number, instance));
    }
    return runs;
}

TEST_F(DrawWorld, AFrameRunsEachDrawEventInTurnLayerByLayerDeepestFirst) {
    AddDrawObject(0, kFrameEvents);
    PrepareObjects();
    CLayer* near = AddLayer(-50);
    CLayer* deep = AddLayer(100);
    CInstance* a = AddOnLayer(0, deep);
    CInstance* b = AddOnLayer(0, near);
    CInstance* c = AddOnLayer(0, deep);  // linked after a: first on its layer
    Graphics_Draw(&m_room);
    EXPECT_EQ(Runs(), FrameRuns({c, a, b}));
}

TEST_F(DrawWorld, OfTwoLayersOfEqualDepthTheOneAddedLaterIsDrawnFirst) {
    AddDrawObject(0, {DRAW_EVENT_DRAW, DRAW_EVENT_BEGIN});
    PrepareObjects();
    CInstance* first = AddOnLayer(0, AddLayer(10));
    CInstance* second = AddOnLayer(0, AddLayer(10));
    Draw_Layers(&m_room, kRect);
    Draw_PerformEvent(&m_room, kRect, EVENT_DRAW, DRAW_EVENT_BEGIN);
    EXPECT_EQ(Runs(), (std::vector<std::string>{RunOf(0, second), RunOf(0, first),
                                                RunOf(72, second), RunOf(72, first)}));
}

TEST_F(DrawWorld, OnlyDrawableInstancesWithAHandlerRunDrawEvents) {
    AddDrawObject(0, kFrameEvents);
    AddObject(1, "oSilent");
    PrepareObjects();
    CLayer* layer = AddLayer(0);
    CInstance* drawn = AddOnLayer(0, layer);
    AddOnLayer(0, layer)->m_instanceFlags |= INSTANCE_FLAG_DESTROYED;
    AddOnLayer(0, layer)->m_instanceFlags &= ~INSTANCE_FLAG_VISIBLE;
    AddOnLayer(1, layer);
    // A deactivated instance's element sits at the end of its layer.
    CInstance* deactivated = AddOnLayer(0, AddLayer(5));
    deactivated->m_instanceFlags |= INSTANCE_FLAG_DEACTIVATED;
    Graphics_Draw(&m_room);
    EXPECT_EQ(Runs(), FrameRuns({drawn}));
}

TEST_F(DrawWorld, ADeactivatedInstanceElementIsSteppedOverAndTheRestOfItsLayerStillRuns) {
    AddDrawObject(0, kFrameEvents);
    PrepareObjects();
    CLayer* layer = AddLayer(10);
    CInstance* behind = AddOnLayer(0, layer);  // behind the deactivated one
    CInstance* deactivated = AddOnLayer(0, layer);
    CInstance* front = AddOnLayer(0, layer);
    CInstance* other = AddOnLayer(0, AddLayer(0));
    // Deactivated during the frame: its element keeps its place until activation is processed.
    deactivated->m_instanceFlags |= INSTANCE_FLAG_DEACTIVATED;
    Graphics_Draw(&m_room);
    EXPECT_EQ(Runs(), FrameRuns({front, behind, other}));
}

TEST_F(DrawWorld, LayerScriptsRunAroundTheLayerAsItsEventAndOnTheLayer) {
    AddDrawObject(0, {DRAW_EVENT_DRAW, DRAW_EVENT_BEGIN});
    PrepareObjects();
    const int32_t script = Script_Add("tsl_Script_layer", 2);
    Script_GetByIndex(script)->Prepare();
    CLayer* layer = AddLayer(10);
    RValue scriptValue;
    RValue_InitUndefined(&scriptValue);
    scriptValue.kind = KIND_NUMBER;
    scriptValue.real = script;
    Layer_SetBeginScript(layer, &scriptValue);
    Layer_SetEndScript(layer, &scriptValue);
    AddOnLayer(0, layer)->m_instanceFlags |= INSTANCE_FLAG_DEACTIVATED;  // stepped over
    CInstance* front = AddOnLayer(0, layer);
    std::vector<std::string> seen;
    objtest::Behaviours()[2] = [&](CInstance* self, CInstance*) {
        seen.push_back(std::to_string(self->m_layer) +
                       ((self->m_instanceFlags & INSTANCE_FLAG_ON_LAYER) ? " on" : " off") + " " +
                       std::to_string(Draw_GetState().currentLayer));
    };
    Draw_Layers(&m_room, kRect);
    Draw_PerformEvent(&m_room, kRect, EVENT_DRAW, DRAW_EVENT_BEGIN);
    const std::string script2 = ":" + std::to_string(g_LayerScriptSelf->m_id);
    EXPECT_EQ(Runs(), (std::vector<std::string>{"0" + script2, RunOf(0, front), "0" + script2,
                                                "72" + script2, RunOf(72, front), "72" + script2}));
    const std::string onLayer = std::to_string(layer->m_id) + " on " + std::to_string(layer->m_id);
    EXPECT_EQ(seen, std::vector<std::string>(4, onLayer));
    EXPECT_EQ(g_LayerScriptSelf->m_layer, -1);
    EXPECT_EQ(Draw_GetState().currentLayer, -1);
}

TEST_F(DrawWorld, AnInstanceASequenceCreatedIsNotDrawnByItsLayer) {
    AddDrawObject(0, {DRAW_EVENT_DRAW, DRAW_EVENT_BEGIN});
    PrepareObjects();
    CInstance* instance = AddOnLayer(0, AddLayer(0));
    instance->m_instanceFlags |= INSTANCE_FLAG_SEQUENCE_CREATED;
    Graphics_Draw(&m_room);
    EXPECT_EQ(Runs(), std::vector<std::string>{RunOf(72, instance)});
}

TEST_F(DrawWorld, ALoneInstanceOnAnInvisibleLayerRunsNoDrawEvent) {
    AddDrawObject(0, kFrameEvents);
    PrepareObjects();
    CLayer* hidden = AddLayer(0);
    AddOnLayer(0, hidden);
    hidden->m_visible = false;
    Graphics_Draw(&m_room);
    EXPECT_TRUE(Runs().empty());
}

TEST_F(DrawWorld, ForcedLayerDepthIsTheDrawDepthOfTheLayersInstances) {
    AddDrawObject(0, {DRAW_EVENT_DRAW});
    PrepareObjects();
    AddOnLayer(0, AddLayer(300));
    std::vector<float> depths;
    objtest::Behaviours()[1] = [&](CInstance*, CInstance*) { depths.push_back(GR_GetDrawDepth()); };
    Draw_Layers(&m_room, kRect);
    Layer_ForceDrawDepth(true, -40);
    Draw_Layers(&m_room, kRect);
    Layer_ForceDrawDepth(false, 0);
    EXPECT_EQ(depths, (std::vector<float>{300.0f, -40.0f}));
}

TEST_F(DrawWorld, RoomsWithoutLayersRunDrawEventsOverTheInstanceListDeepestFirst) {
    g_GameData.header.version2 = false;
    AddDrawObject(0, kFrameEvents);
    PrepareObjects();
    CInstance* middle = AddAtDepth(0, 0.0f);
    CInstance* deepest = AddAtDepth(0, 100.0f);
    CInstance* nearest = AddAtDepth(0, -5.0f);
    AddAtDepth(0, 50.0f)->m_instanceFlags |= INSTANCE_FLAG_DEACTIVATED;
    Graphics_Draw(&m_room);
    EXPECT_EQ(Runs(), FrameRuns({deepest, middle, nearest}));
}

// A room without layers in a layer-format game, so that the draw depth is kept.
TEST_F(DrawWorld, LegacyTilesShareTheDepthOrderWithInstances) {
    AddDrawObject(0, {DRAW_EVENT_DRAW});
    PrepareObjects();
    AddAtDepth(0, 20000.0f);
    AddAtDepth(0, -3.0f);
    RoomTile tile{};
    tile.visible = true;
    tile.depth = 500.0f;
    m_room.AddTile(tile);
    std::vector<float> depths;
    objtest::Behaviours()[1] = [&](CInstance*, CInstance*) { depths.push_back(GR_GetDrawDepth()); };
    Draw_InstancesTilesParticles(&m_room, kRect);
    // Interleaved with tiles, instances are drawn no deeper than 11000.
    EXPECT_EQ(depths, (std::vector<float>{11000.0f, -3.0f}));
}

TEST_F(DrawWorld, TheCurrentViewReadsSevenFromThePostDrawEventsWhenViewsAreOn) {
    AddDrawObject(0, kFrameEvents);
    PrepareObjects();
    AddOnLayer(0, AddLayer(0));
    std::vector<int32_t> views;
    objtest::Behaviours()[1] = [&](CInstance*, CInstance*) {
        views.push_back(Variable_GlobalValues().viewCurrent);
    };

    Graphics_Draw(&m_room);
    EXPECT_EQ(views, std::vector<int32_t>(kFrameEvents.size(), 0));

    views.clear();
    m_room.m_enableViews = true;
    m_room.m_views[2]->visible = true;
    Graphics_Draw(&m_room);
    EXPECT_EQ(views, (std::vector<int32_t>{0, 2, 2, 2, 7, 7, 7, 7}));
    EXPECT_EQ(Variable_GlobalValues().viewCurrent, 0);
}

TEST_F(DrawWorld, EachVisibleViewRunsTheViewEventsOnce) {
    AddDrawObject(0, kFrameEvents);
    PrepareObjects();
    CInstance* instance = AddOnLayer(0, AddLayer(0));
    m_room.m_enableViews = true;
    m_room.m_views[0]->visible = true;
    m_room.m_views[3]->visible = true;
    Graphics_Draw(&m_room);
    std::vector<std::string> expected = {RunOf(76, instance)};
    for (int view = 0; view < 2; ++view) {
        for (int32_t number : {72, 0, 73}) expected.push_back(RunOf(number, instance));
    }
    for (int32_t number : {77, 74, 64, 75}) expected.push_back(RunOf(number, instance));
    EXPECT_EQ(Runs(), expected);
}

TEST_F(DrawWorld, APreDrawWithoutHandlersInTheRoomDoesNotClear) {
    AddDrawObject(0, {DRAW_EVENT_GUI});
    PrepareObjects();
    AddOnLayer(0, AddLayer(0));
    EXPECT_FALSE(Draw_PerformPreDraw(&m_room, kRect, EVENT_DRAW, DRAW_EVENT_PRE, true));
    EXPECT_TRUE(Runs().empty());
}

TEST_F(DrawWorld, ViewsOfOlderGamesFollowTheirInstanceWithinBordersAndSpeed) {
    g_GameData.header.version2 = false;
    AddObject(0, "oPlayer");
    PrepareObjects();
    CInstance* player = AddAtDepth(0, 0.0f);
    player->m_y = 40.0f;
    m_room.m_width = 1000;
    m_room.m_height = 480;
    m_room.m_enableViews = true;
    struct Case {
        float targetX;  // its whole part counts
        float width;
        int32_t border;
        int32_t speed;
        float startX;
        float expectedX;
    } cases[] = {
        {500.4f, 300, 200, -1, 0, 350},   // a border this wide centres the target
        {500.4f, 300, 32, -1, 0, 232},    // just inside the right border
        {500.4f, 300, 32, 10, 0, 10},     // no faster than the speed
        {500.4f, 300, 32, 0, 0, 0},       // speed 0 freezes the view
        {500.4f, 300, 32, -1, 600, 468},  // just inside the left border
        {990.0f, 300, 32, -1, 0, 700},    // never past the room's right edge
        {10.0f, 300, 32, -1, 300, 0},     // nor its left edge
        {500.4f, 1200, 32, -1, 0, -200},  // a room narrower than the view
    };
    RoomView& view = *m_room.m_views[0];
    view.visible = true;
    view.object = player->m_id;
    for (const Case& c : cases) {
        player->m_x = c.targetX;
        view.viewWidth = c.width;
        view.hborder = c.border;
        view.hspeed = c.speed;
        view.viewX = c.startX;
        Graphics_Draw(&m_room);
        EXPECT_EQ(view.viewX, c.expectedX)
            << c.targetX << " " << c.width << " " << c.border << " " << c.speed << " " << c.startX;
    }
    // Followed by object, a deactivated instance does not count.
    view.object = 0;
    view.viewX = 0;
    view.hspeed = -1;
    player->m_instanceFlags |= INSTANCE_FLAG_DEACTIVATED;
    Graphics_Draw(&m_room);
    EXPECT_EQ(view.viewX, 0.0f);
}

}  // namespace

// Collision queries over the spatial index and walks, and the frame's collision events.
#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <set>
#include <vector>

#include "Files/Code/Code_GC.h"
#include "Files/Run/Run_Collision.h"
#include "Files/Run/Run_SpatialIndex.h"
#include "Files/Run/Run_Step.h"
#include "Files/Sprite/Sprite_Class.h"
#include "Files/Sprite/Sprite_Main.h"
#include "engine/Files/Object/Object_TestSupport.h"
#include "engine/Instance/Instance_TestSupport.h"

namespace {

constexpr int32_t kHitCode = 1;
constexpr int32_t kHitBackCode = 2;

class CollisionWorld : public objtest::World {
protected:
    void SetUp() override {
        World::SetUp();
        GC_SetEnabled(false);
        SpatialIndex_SetTreeFactory(nullptr);
        SpatialIndex_Reset();
        g_SpatialIndexAllInstances = false;
        m_box = MakeSprite(10, 10, 0, 0)->m_index;
    }
    void TearDown() override {
        SpatialIndex_Reset();
        World::TearDown();
        Sprite_Free();
        g_SpatialIndexAllInstances = false;
        GC_SetEnabled(true);
    }

    // An instance of the object with the 10 x 10 box at (x, y), entered as the engine enters it.
    CInstance* Put(int32_t object, float x, float y, bool solid = false) {
        CInstance* instance = AddInstance(object);
        instance->m_spriteIndex = m_box;
        if (solid) instance->m_instanceFlags |= INSTANCE_FLAG_SOLID;
        instance->m_x = x + 1;  // SetPosition below always counts as a move
        instance->SetPosition(x, y);
        instance->m_xPrevious = x;
        instance->m_yPrevious = y;
        instance->ComputeBoundingBox(true);
        return instance;
    }

    static std::vector<int32_t> Ids(const CollisionList& list) {
        std::vector<int32_t> ids;
        for (const CInstance* instance : list) ids.push_back(instance->m_id);
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    int32_t m_box = -1;
};

}  // namespace

TEST_F(CollisionWorld, ShapeQueriesFindTheirTargetsThroughIndexAndWalk) {
    AddObject(0, "oParent");
    AddObject(1, "oChild", 0);
    AddObject(2, "oOther");
    Object_BuildEventLists();
    CInstance* a = Put(0, 0, 0);
    CInstance* b = Put(1, 20, 0);
    CInstance* c = Put(2, 40, 0);
    const int32_t all = -3;
    struct QueryCase {
        const char* what;
        int32_t target;
        bool notMe;
        std::vector<int32_t> expected;
        CInstance* (*query)(CInstance* self, int32_t target, bool notMe, CollisionList* list);
    };
    const QueryCase cases[] = {
        {"rectangle over all", all, false, {a->m_id, b->m_id},
         [](CInstance* s, int32_t t, bool n, CollisionList* l) {
             return Collision_RectangleQuery(s, 5, 5, 25, 6, t, true, n, l);
         }},
        {"rectangle not me", all, true, {b->m_id},
         [](CInstance* s, int32_t t, bool n, CollisionList* l) {
             return Collision_RectangleQuery(s, 5, 5, 25, 6, t, true, n, l);
         }},
        {"object and descendants", 0, false, {a->m_id, b->m_id},
         [](CInstance* s, int32_t t, bool n, CollisionList* l) {
             return Collision_LineQuery(s, 0, 5, 60, 5, t, true, n, l);
         }},
        {"line backwards", all, false, {a->m_id, b->m_id, c->m_id},
         [](CInstance* s, int32_t t, bool n, CollisionList* l) {
             return Collision_LineQuery(s, 60, 5, 0, 5, t, true, n, l);
         }},
        {"one id", c->m_id, false, {c->m_id},
         [](CInstance* s, int32_t t, bool n, CollisionList* l) {
             return Collision_RectangleQuery(s, 0, 0, 100, 100, t, true, n, l);
         }},
        {"own id, not me", a->m_id, true, {},
         [](CInstance* s, int32_t t, bool n, CollisionList* l) {
             return Collision_PointQuery(s, 5, 5, t, true, n, l);
         }},
        {"point", all, false, {b->m_id},
         [](CInstance* s, int32_t t, bool n, CollisionList* l) {
             return Collision_PointQuery(s, 29, 9, t, true, n, l);
         }},
        {"circle misses the corner", all, false, {},
         [](CInstance* s, int32_t t, bool n, CollisionList* l) {
             return Collision_EllipseQuery(s, 8, 8, 20, 20, t, true, n, l);
         }},
        {"no such object", 7, false, {},
         [](CInstance* s, int32_t t, bool n, CollisionList* l) {
             return Collision_RectangleQuery(s, 0, 0, 100, 100, t, true, n, l);
         }},
    };
    for (const QueryCase& test : cases) {
        CollisionList found;
        EXPECT_EQ(test.query(a, test.target, test.notMe, &found), nullptr) << test.what;
        EXPECT_EQ(Ids(found), test.expected) << test.what;
        CInstance* first = test.query(a, test.target, test.notMe, nullptr);
        EXPECT_EQ(first != nullptr, !test.expected.empty()) << test.what;
    }
}

TEST_F(CollisionWorld, QueriesOverTheIndexMatchAPlainScanAfterMoves) {
    AddObject(0, "oThing");
    Object_BuildEventLists();
    std::mt19937 random(7);
    std::uniform_real_distribution<float> coordinate(0.0f, 500.0f);
    std::vector<CInstance*> things;
    for (int32_t i = 0; i < 200; ++i) things.push_back(Put(0, coordinate(random), coordinate(random)));
    for (int32_t round = 0; round < 5; ++round) {
        for (CInstance* thing : things) {
            if (random() % 2) thing->SetPosition(coordinate(random), coordinate(random));
        }
        for (int32_t query = 0; query < 30; ++query) {
            const float x = coordinate(random);
            const float y = coordinate(random);
            CollisionList found;
            Collision_RectangleQuery(nullptr, x, y, x + 40, y + 25, -3, true, false, &found);
            std::vector<int32_t> expected;
            for (CInstance* thing : things) {
                if (thing->CollideRectangle(x, y, x + 40, y + 25, true)) expected.push_back(thing->m_id);
            }
            std::sort(expected.begin(), expected.end());
            ASSERT_EQ(Ids(found), expected);
        }
    }
}

TEST_F(CollisionWorld, PlacementTestsTellSolidsFromOthers) {
    AddObject(0, "oMover");
    AddObject(1, "oWall");
    AddObject(2, "oDecal");
    Object_BuildEventLists();
    CInstance* mover = Put(0, 0, 0);
    CInstance* wall = Put(1, 30, 0, true);
    Put(2, 60, 0);
    EXPECT_FALSE(Place_Free(mover, 25, 0));
    EXPECT_TRUE(Place_Free(mover, 55, 0));  // only the decal there
    EXPECT_FALSE(Place_Empty(mover, 55, 0, -3));
    EXPECT_TRUE(Place_Empty(mover, 55, 0, 1));
    EXPECT_TRUE(Place_Meeting(mover, 1, 25, 5));
    EXPECT_FALSE(Place_Meeting(mover, 1, 10, 5));
    EXPECT_EQ(Instance_PlaceQuery(mover, 25, 0, -3, nullptr), wall);
    // The trial placements leave the mover where it was, with its box.
    EXPECT_EQ(mover->m_x, 0.0f);
    EXPECT_EQ(mover->m_bboxRight, 9);
    EXPECT_TRUE(Position_Meeting(35, 5, -3));
    EXPECT_FALSE(Position_Meeting(15, 5, -3));
    EXPECT_FALSE(Position_Empty(65, 5));

    // A solid self keeps its own index entry at home through its trial placements.
    CInstance* block = Put(1, 200, 200, true);
    bool (*const trials[])(CInstance*) = {
        [](CInstance* self) { return Place_Free(self, 300, 300); },
        [](CInstance* self) { return Place_Empty(self, 300, 300, -3); },
        [](CInstance* self) { return Place_Empty(self, 300, 300, 0); },
        [](CInstance* self) { return Place_Meeting(self, 0, 300, 300); },
    };
    for (auto trial : trials) {
        trial(block);
        SpatialIndex_Flush();
        CollisionList home;
        Collision_RectangleQuery(nullptr, 201, 201, 202, 202, -3, true, false, &home);
        EXPECT_EQ(Ids(home), std::vector<int32_t>{block->m_id});
        EXPECT_EQ(Collision_RectangleQuery(nullptr, 301, 301, 302, 302, -3, true, false, nullptr),
                  nullptr);
    }
}

TEST_F(CollisionWorld, OrderedListResultsRunNearestFirst) {
    AddObject(0, "oThing");
    Object_BuildEventLists();
    CInstance* far = Put(0, 0, 0);
    CInstance* near = Put(0, 40, 40);
    CInstance* middle = Put(0, 20, 20);
    CollisionList found;
    Collision_RectangleQuery(nullptr, 0, 0, 100, 100, -3, true, false, &found);
    std::vector<double> ids;
    const int32_t count = Collision_ListResults(
        found, [&ids](double id) { ids.push_back(id); }, 50, 50, true);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(ids, (std::vector<double>{static_cast<double>(near->m_id), static_cast<double>(middle->m_id),
                                        static_cast<double>(far->m_id)}));
}

TEST_F(CollisionWorld, StillOverlappingInstancesCollideEveryFrame) {
    CObjectTS* player = AddObject(0, "oPlayer");
    AddObject(1, "oCoin");
    AddHandler(player, EVENT_COLLISION, 1, kHitCode);
    Object_BuildEventLists();
    CInstance* p = Put(0, 0, 0);
    CInstance* coin = Put(1, 5, 5);
    for (int32_t frame = 0; frame < 3; ++frame) {
        objtest::Calls().clear();
        Collision_EventPass();
        ASSERT_EQ(objtest::Calls().size(), 1u) << "frame " << frame;
        EXPECT_EQ(objtest::Calls()[0].self, p->m_id);
        EXPECT_EQ(objtest::Calls()[0].other, coin->m_id);
        EXPECT_EQ(Collision_LastCollisionCount(), 1);
    }
    coin->SetPosition(100, 100);
    objtest::Calls().clear();
    Collision_EventPass();
    EXPECT_TRUE(objtest::Calls().empty());
}

TEST_F(CollisionWorld, TheFrameStepRunsTheCollisionEvents) {
    CObjectTS* player = AddObject(0, "oPlayer");
    AddObject(1, "oCoin");
    AddHandler(player, EVENT_COLLISION, 1, kHitCode);
    Object_BuildEventLists();
    Put(0, 0, 0);
    Put(1, 5, 5);
    Run_ClearStepHooks();
    Collision_InstallEventPass();
    Run_Step();
    Run_Step();
    Run_ClearStepHooks();
    EXPECT_EQ(objtest::CalledCodes(), (std::vector<int32_t>{kHitCode, kHitCode}));
}

TEST_F(CollisionWorld, SolidPairsStandAtTheirPreviousPlacesDuringTheirEvents) {
    CObjectTS* ball = AddObject(0, "oBall");
    CObjectTS* wall = AddObject(1, "oWall");
    AddHandler(ball, EVENT_COLLISION, 1, kHitCode);
    AddHandler(wall, EVENT_COLLISION, 0, kHitBackCode);
    Object_BuildEventLists();
    CInstance* b = Put(0, 0, 0);
    CInstance* w = Put(1, 30, 0, true);
    b->m_xPrevious = 0;
    b->SetPosition(25, 0);  // moved into the wall this frame
    b->m_hspeed = 25;
    std::vector<float> seen;
    objtest::Behaviours()[kHitCode] = [&seen](CInstance* self, CInstance*) { seen.push_back(self->m_x); };
    objtest::Behaviours()[kHitBackCode] = [&seen](CInstance*, CInstance* other) {
        seen.push_back(other->m_x);
    };
    Collision_EventPass();
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.0f}));
    EXPECT_EQ(objtest::CalledCodes(), (std::vector<int32_t>{kHitCode, kHitBackCode}));
    // Moving on would still overlap the wall: both end at their previous places.
    EXPECT_EQ(b->m_x, 0.0f);
    EXPECT_EQ(w->m_x, 30.0f);
}

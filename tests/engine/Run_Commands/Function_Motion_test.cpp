// The collision, motion and geometry builtins called by name on instances of a running room.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "Motion_TestSupport.h"
#include "Files/Support/Support_Random.h"

using MotionBuiltins = motiontest::MotionBuiltins;

TEST_F(MotionBuiltins, ContactAndOutsideMovesStopAtTheRightPixel) {
    CInstance* mover = Create(0, 0, 0);
    Create(1, 30, 0);
    Call(mover, "move_contact_solid", {0, -1});
    EXPECT_EQ(mover->m_x, 20.0f);  // box 20..29 touches the wall's 30..39
    Call(mover, "move_contact_solid", {0, -1});
    EXPECT_EQ(mover->m_x, 20.0f);

    CInstance* stuck = Create(0, 25, 0);  // inside the wall: no move
    Call(stuck, "move_contact_solid", {180, 3});
    EXPECT_EQ(stuck->m_x, 25.0f);

    CInstance* overlapping = Create(0, 0, 100);
    Create(2, 0, 105);
    Call(overlapping, "move_outside_all", {90, 10});
    EXPECT_EQ(overlapping->m_y, 95.0f);  // up until the boxes part, at most 10 pixels
    CInstance* deep = Create(0, 0, 200);
    Create(2, 0, 200);
    Call(deep, "move_outside_all", {90, 4});
    EXPECT_EQ(deep->m_y, 196.0f);
}

TEST_F(MotionBuiltins, BouncesTurnAwayFromWalls) {
    Create(1, 20, 0);
    Create(1, 20, 10);
    Create(1, 20, 20);
    CInstance* plain = Create(0, 5, 5);
    plain->SetHSpeed(6);
    plain->SetVSpeed(4);
    Call(plain, "move_bounce_solid", {0});
    EXPECT_EQ(plain->m_hspeed, -6.0f);
    EXPECT_EQ(plain->m_vspeed, 4.0f);

    CInstance* advanced = Create(0, 5, 10);
    advanced->SetSpeed(8);
    advanced->SetDirection(0);
    Call(advanced, "move_bounce_solid", {1});
    EXPECT_EQ(advanced->m_direction, 180.0f);

    CInstance* open = Create(0, 200, 200);
    open->SetSpeed(3);
    open->SetDirection(45);
    Call(open, "move_bounce_solid", {1});
    EXPECT_EQ(open->m_direction, 45.0f);
}

TEST_F(MotionBuiltins, WrapSnapAndRandomPlacement) {
    struct WrapCase {
        float x;
        float expected;
    };
    for (const WrapCase& test : {WrapCase{-1, 639}, WrapCase{641, 1}, WrapCase{320, 320}}) {
        CInstance* instance = Create(0, test.x, 50);
        Call(instance, "move_wrap", {1, 0, 0});
        EXPECT_EQ(instance->m_x, test.expected) << test.x;
        EXPECT_EQ(instance->m_y, 50.0f);
    }

    CInstance* snapped = Create(0, 32.0005f, 7);
    EXPECT_EQ(Real(snapped, "place_snapped", {16, 0}), 1);
    snapped->SetPosition(32.002f, 7);
    EXPECT_EQ(Real(snapped, "place_snapped", {16, 0}), 0);
    Call(snapped, "move_snap", {16, 5});
    EXPECT_EQ(snapped->m_x, 32.0f);
    EXPECT_EQ(snapped->m_y, 5.0f);

    // A box wider than the room leaves that axis no range: it takes its low end, and the other
    // axis alone draws.
    const int32_t wideIndex = Sprite_AddEmpty();
    CSprite* wide = Sprite_Get(wideIndex);
    wide->m_width = 700;
    wide->m_height = 10;
    wide->m_frameCount = 1;
    wide->m_bboxRight = 699;
    wide->m_bboxBottom = 9;
    CInstance* big = Create(2, 5, 5);
    big->SetSpriteIndex(wideIndex);
    Random_SetSeed(42);
    const int32_t expectedY = Random_Below(m_running->m_height - 9);
    Random_SetSeed(42);
    Call(big, "move_random", {0, 0});
    EXPECT_EQ(big->m_x, 0.0f);
    EXPECT_EQ(big->m_y, static_cast<float>(expectedY));
}

TEST_F(MotionBuiltins, DistancesBetweenBoxes) {
    CInstance* a = Create(0, 0, 0);
    EXPECT_EQ(Real(a, "distance_to_object", {2}), 1000000);
    Create(2, 13, 14);  // gaps 4 and 5 past a's box 0..9
    EXPECT_FLOAT_EQ(Real(a, "distance_to_object", {2}), std::sqrt(16.0f + 25.0f));
    Create(2, 5, 5);
    EXPECT_EQ(Real(a, "distance_to_object", {2}), 0);
    EXPECT_EQ(Real(a, "distance_to_point", {12, 5}), 3);
    EXPECT_EQ(Real(a, "distance_to_point", {4, 4}), 0);
}

TEST_F(MotionBuiltins, PathEndLeavesTheInstanceOnNoPath) {
    CInstance* a = Create(0, 0, 0);
    a->PathRecord()->pathIndex = 3;
    Call(a, "path_end", {});
    EXPECT_EQ(a->m_pathAndTimeline->pathIndex, -1);
}

TEST_F(MotionBuiltins, CollisionBuiltinsAnswerWithIdsAndBooleans) {
    CInstance* mover = Create(0, 0, 0);
    CInstance* wall = Create(1, 30, 0);
    EXPECT_EQ(Real(mover, "instance_place", {25, 0, 1}), wall->m_id);
    EXPECT_EQ(Real(mover, "instance_place", {0, 0, 1}), TARGET_NOONE);
    EXPECT_EQ(Real(mover, "place_meeting", {25, 0, TARGET_NOONE}), 0);
    EXPECT_EQ(Real(mover, "place_meeting", {25, 0, 1}), 1);
    EXPECT_EQ(Real(mover, "place_free", {25, 0}), 0);
    EXPECT_EQ(Real(mover, "collision_rectangle", {0, 0, 50, 5, -3, 1, 1}), wall->m_id);
    EXPECT_EQ(Real(mover, "collision_circle", {35, 5, 2, 1, 1, 0}), wall->m_id);
    const RValue& meeting = Call(mover, "position_meeting", {35, 5, -3});
    EXPECT_EQ(RValue_KindOf(&meeting), KIND_BOOL);
    EXPECT_EQ(meeting.real, 1.0);
}

TEST(GeometryBuiltins, PointAndRectangleTests) {
    struct GeometryCase {
        const char* name;
        std::vector<double> args;
        double expected;
    };
    const GeometryCase cases[] = {
        {"point_in_rectangle", {5, 5, 10, 10, 0, 0}, 0},  // corners not sorted
        {"point_in_rectangle", {5, 5, 0, 0, 10, 10}, 1},
        {"point_in_rectangle", {10, 0, 0, 0, 10, 10}, 1},
        {"point_in_triangle", {1, 1, 0, 0, 10, 0, 0, 10}, 1},
        {"point_in_triangle", {5, 5, 0, 0, 10, 0, 0, 10}, 0},  // the far edge is open
        {"point_in_triangle", {0, 0, 0, 0, 10, 0, 0, 10}, 1},
        {"point_in_circle", {3, 4, 0, 0, 5}, 1},
        {"point_in_circle", {3, 4.01, 0, 0, 5}, 0},
        {"rectangle_in_rectangle", {0, 0, 10, 10, 10, 0, 20, 10}, 2},
        {"rectangle_in_rectangle", {2, 2, 4, 4, 0, 0, 10, 10}, 1},
        {"rectangle_in_rectangle", {4, 4, 2, 2, 10, 10, 0, 0}, 1},
        {"rectangle_in_rectangle", {0, 0, 5, 5, 6, 6, 9, 9}, 0},
        {"rectangle_in_circle", {-1, -1, 1, 1, 0, 0, 5}, 1},
        {"rectangle_in_circle", {0, 0, 10, 10, 0, 0, 5}, 2},
        {"rectangle_in_circle", {6, 6, 10, 10, 0, 0, 5}, 0},
        {"rectangle_in_triangle", {1, 1, 2, 2, 0, 0, 10, 0, 0, 10}, 1},
        {"rectangle_in_triangle", {4, 4, 8, 8, 0, 0, 10, 0, 0, 10}, 2},
        {"rectangle_in_triangle", {-5, -5, 20, 20, 0, 0, 10, 0, 0, 10}, 2},  // holds the triangle
        {"rectangle_in_triangle", {6, 6, 9, 9, 0, 0, 10, 0, 0, 10}, 0},
        {"rectangle_in_triangle", {10, 0, 12, 2, 0, 0, 10, 0, 0, 10}, 0},  // touching a corner
    };
    Function_Game_Init();
    for (const GeometryCase& test : cases) {
        std::vector<RValue> values;
        for (double number : test.args) values.push_back(Number(number));
        std::vector<RValue*> pointers;
        for (RValue& value : values) pointers.push_back(&value);
        ScopedRValue result;
        Builtin_Call(nullptr, nullptr, &result.value, static_cast<int32_t>(pointers.size()),
                     Function_FindBuiltin(test.name), pointers.data());
        EXPECT_EQ(result.value.real, test.expected) << test.name << " " << test.args[0];
    }
    Function_FreeTable();
}

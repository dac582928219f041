// The debug renderer's colour conversion and the mapping of the engine's debug flags onto the
// library's draw flags.
#include <gtest/gtest.h>

#include "Files/Physics/Physics_DebugRender.h"
#include "Files/Physics/Physics_World.h"

TEST(PhysicsDebugRender, ColoursAreComponentTimes256CappedAt255) {
    EXPECT_EQ(PhysicsDebug_Colour(b2Color(1.0f, 0.5f, 0.0f)), 0x0080FFu);
    EXPECT_EQ(PhysicsDebug_Colour(b2Color(0.0f, 0.9f, 0.25f)), 0x40E600u);
}

TEST(PhysicsDebugRender, EngineFlagsMapOntoTheLibrarysDrawFlags) {
    const std::pair<uint32_t, uint32_t> rows[] = {
        {1, b2Draw::e_shapeBit},
        {2, b2Draw::e_jointBit},
        {4, b2Draw::e_centerOfMassBit},
        {8, b2Draw::e_aabbBit},
        {16, 0},
        {32, 0},
        {64, b2Draw::e_pairBit},
        {1 | 64, b2Draw::e_shapeBit | b2Draw::e_pairBit},
    };
    for (const auto& [engine, library] : rows)
        EXPECT_EQ(Physics_DebugDrawFlags(engine), library) << engine;
}

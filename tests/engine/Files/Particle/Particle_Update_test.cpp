// One update step: motion with gravity and the wiggles, colour and alpha over the life, death
// and step particles, and the streams.
#include <cmath>

#include "Files/Code/Code_Error.h"
#include "Particle_TestSupport.h"
#include "engine/Files/Code/Code_TestSupport.h"

namespace {

class ParticleUpdate : public ParticleWorld {
protected:
    void SetUp() override {
        ParticleWorld::SetUp();
        type = ParticleType_Create();
        system = ParticleSystem_Create(-1, true);
    }
    Particle& Make() {
        ParticleSystem_CreateParticles(system, 0, 0, type, 1);
        return At(system, ParticleSystem_Count(system) - 1);
    }
    int32_t type = -1;
    int32_t system = -1;
};

TEST_F(ParticleUpdate, GravityPullsTowardsItsDirection) {
    struct Case {
        float speed, direction, gravity, gravityDirection;
        float expectX, expectY, expectSpeed, expectDirection;
    };
    const Case cases[] = {
        {0, 0, 0.5f, 270, 0, 0.5f, 0.5f, 270},       // from rest, straight down
        {0, 0, 0.5f, 90, 0, -0.5f, 0.5f, 90},        // straight up
        {1, 0, 1, 90, 1, -1, std::sqrt(2.0f), 45},   // right plus up
        {2, 0, 1, 180, 1, 0, 1, 0},                  // slowed down against the motion
    };
    for (const Case& c : cases) {
        ParticleType_SetSpeed(type, c.speed, c.speed, 0, 0);
        ParticleType_SetDirection(type, c.direction, c.direction, 0, 0);
        ParticleType_SetGravity(type, c.gravity, c.gravityDirection);
        ParticleSystem_ClearParticles(system);
        Make();
        ParticleSystem_Update(system);
        const Particle& p = At(system, 0);
        SCOPED_TRACE(c.gravityDirection);
        EXPECT_NEAR(p.x, c.expectX, 1e-4);
        EXPECT_NEAR(p.y, c.expectY, 1e-4);
        EXPECT_NEAR(p.speed, c.expectSpeed, 1e-4);
        EXPECT_NEAR(p.direction, c.expectDirection, 1e-3);
    }
    // Steps keep accelerating: after three, 0.5 + 1 + 1.5 pixels down.
    ParticleType_SetSpeed(type, 0, 0, 0, 0);
    ParticleType_SetGravity(type, 0.5f, 270);
    ParticleSystem_ClearParticles(system);
    Make();
    for (int32_t i = 0; i < 3; ++i) ParticleSystem_Update(system);
    EXPECT_NEAR(At(system, 0).y, 3.0f, 1e-4);
}

TEST_F(ParticleUpdate, DirectionWiggleSwingsTwentyDegreesEveryTwentyFourSteps) {
    ParticleType_SetSpeed(type, 1, 1, 0, 0);
    ParticleType_SetDirection(type, 0, 0, 0, 20);
    Particle& p = Make();
    p.wigglePhase = 0;
    float lowest = 90, highest = -90;
    std::vector<float> headings;
    for (int32_t step = 0; step < 48; ++step) {
        const float x = At(system, 0).x, y = At(system, 0).y;
        ParticleSystem_Update(system);
        const float heading = std::atan2(-(At(system, 0).y - y), At(system, 0).x - x) * 180.0f / 3.14159265f;
        headings.push_back(heading);
        lowest = std::min(lowest, heading);
        highest = std::max(highest, heading);
        EXPECT_EQ(At(system, 0).direction, 0) << "the stored direction stays";
    }
    EXPECT_NEAR(lowest, -20, 0.01);
    EXPECT_NEAR(highest, 20, 0.01);
    for (size_t i = 0; i + 24 < headings.size(); ++i) EXPECT_NEAR(headings[i], headings[i + 24], 1e-3) << i;
}

TEST_F(ParticleUpdate, ColourAndAlphaFollowTheLife) {
    struct Case {
        const char* name;
        int32_t mode;
        int32_t age;
        uint32_t colour;
        float alpha;
    };
    // Red, green, blue; alphas 1, 0.5, 0 over a life of 100.
    const Case cases[] = {
        {"two colours, midway", PARTICLE_COLOUR_TWO, 50, 0x008080, 0.5f},
        {"two colours, start", PARTICLE_COLOUR_TWO, 1, 0x0003FC, 0.99f},
        {"three colours, midway", PARTICLE_COLOUR_THREE, 50, 0x00FF00, 0.5f},
        {"three colours, late", PARTICLE_COLOUR_THREE, 75, 0x808000, 0.25f},
    };
    ParticleType_SetLife(type, 100, 100);
    ParticleType_SetAlpha3(type, 1, 0.5f, 0);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.mode == PARTICLE_COLOUR_TWO) {
            ParticleType_SetColour2(type, 0x0000FF, 0x00FF00);
        } else {
            ParticleType_SetColour3(type, 0x0000FF, 0x00FF00, 0xFF0000);
        }
        ParticleSystem_ClearParticles(system);
        Make().age = c.age - 1;
        ParticleSystem_Update(system);
        EXPECT_EQ(At(system, 0).colour, c.colour);
        EXPECT_NEAR(At(system, 0).alpha, c.alpha, 1e-5);
    }
}

TEST_F(ParticleUpdate, AParticleOfLifeOneDiesAtTheNextUpdateAndSpawnsItsDeathParticles) {
    const int32_t spark = ParticleType_Create();
    ParticleType_SetLife(type, 1, 1);
    ParticleType_SetDeath(type, 3, spark);
    Make();
    EXPECT_EQ(ParticleSystem_Count(system), 1);
    ParticleSystem_Update(system);
    ASSERT_EQ(ParticleSystem_Count(system), 3);
    for (int32_t i = 0; i < 3; ++i) EXPECT_EQ(At(system, i).type, spark);
}

// A type that makes one of itself on death, with life 1, used to keep the age pass running for
// ever: each update now ends one generation and starts the next.
TEST_F(ParticleUpdate, ADeathChainOfItsOwnTypeAdvancesOneGenerationPerUpdate) {
    ParticleType_SetLife(type, 1, 1);
    ParticleType_SetDeath(type, 1, type);
    Make();
    for (int32_t step = 0; step < 5; ++step) {
        ParticleSystem_Update(system);
        ASSERT_EQ(ParticleSystem_Count(system), 1);
        EXPECT_EQ(At(system, 0).age, 1);
    }
}

TEST_F(ParticleUpdate, AStepTypeOfItsOwnTypeRaisesAnError) {
    ParticleType_SetStep(type, 1, type);
    Make();
    EXPECT_EQ(ErrorOf([&] { ParticleSystem_Update(system); }),
              "Error: a particle cannot spawn another of the same type");
    ErrorSuppressScope quiet;
    Make();
    ParticleSystem_Update(system);
    EXPECT_EQ(ParticleSystem_Count(system), 2);
}

TEST_F(ParticleUpdate, StreamsAddParticlesAfterTheMotion) {
    ParticleType_SetSpeed(type, 1, 1, 0, 0);
    const int32_t emitter = ParticleEmitter_Create(system);
    ParticleEmitter_SetRegion(system, emitter, 10, 10, 20, 20, PS_SHAPE_RECTANGLE, PS_DISTR_LINEAR);
    ParticleEmitter_SetStream(system, emitter, type, 2);
    ParticleSystem_Update(system);
    ASSERT_EQ(ParticleSystem_Count(system), 2);
    EXPECT_EQ(At(system, 0).x, 10) << "not moved in the update that made it";
    ParticleSystem_Update(system);
    EXPECT_EQ(ParticleSystem_Count(system), 4);
    EXPECT_EQ(At(system, 0).x, 11);
}

}  // namespace

// The ready-made effects: the frame-rate factor, the two systems and their depths, the
// explosion's core particle and effect_clear; and the builtins' registration.
#include <string>
#include <vector>

#include "Files/Code/Code_Function.h"
#include "Files/Particle/Particle_Builtins.h"
#include "Files/Particle/Particle_Effects.h"
#include "Files/Run/Run_Frame.h"
#include "Files/Support/Support_FrameTimer.h"
#include "Particle_TestSupport.h"

namespace {

class ParticleEffects : public ParticleWorld {
protected:
    void TearDown() override {
        FrameTimer_Game().SetFPS(0);
        Run_FrameLoopState().measuredFps = 0;
        Layer_RemoveAll(room);
        ParticleWorld::TearDown();
    }
    // Older games take the room speed, layer-format games the game speed.
    static void Rates(bool layers, int32_t speed, int32_t measured) {
        g_GameData.header.version2 = layers;
        g_RunRoom->m_speed = speed;
        FrameTimer_Game().SetFPS(speed);
        Run_FrameLoopState().measuredFps = measured;
    }
};

TEST_F(ParticleEffects, TheFactorScalesToThirtyFramesPerSecond) {
    struct Case {
        bool layers;
        int32_t speed, measured;
        float factor;
    };
    const Case cases[] = {{false, 30, 30, 1},  {false, 60, 60, 0.5f}, {true, 60, 60, 0.5f}, {true, 60, 55, 0.5f},
                          {true, 60, 40, 0.75f}, {true, 60, 25, 1},   {false, 20, 60, 1}};
    for (const Case& c : cases) {
        Rates(c.layers, c.speed, c.measured);
        EXPECT_FLOAT_EQ(Effect_SizeFactor(), c.factor) << c.speed << " " << c.measured;
    }
    // At 60 frames per second a medium ring lives twice as long: 13-15 steps become 26-30.
    Rates(false, 60, 60);
    Effect_Create(false, EF_RING, 0, 0, 1, 0xFFFFFF);
    const Particle& ring = *ParticleSystem_Get(Effect_AboveSystem())->particles[0];
    EXPECT_GE(ring.lifetime, 26);
    EXPECT_LT(ring.lifetime, 30);
}

TEST_F(ParticleEffects, AnExplosionEndsWithOneBlackCoreAndEffectClearKeepsTheSystems) {
    Effect_Create(true, EF_EXPLOSION, 10, 20, 2, 0x00FF00);
    const int32_t below = Effect_BelowSystem();
    ASSERT_EQ(ParticleSystem_Count(below), 21);
    const ParticleSystem& system = *ParticleSystem_Get(below);
    for (int32_t i = 0; i < 20; ++i) EXPECT_EQ(system.particles[size_t(i)]->colour, 0x00FF00u);
    EXPECT_EQ(system.particles[20]->colour, 0u);
    EXPECT_EQ(system.depth, 100000);
    EXPECT_EQ(ParticleSystem_Get(Effect_AboveSystem())->depth, -100000);

    const int32_t types = ParticleType_CountLive();
    Effect_Clear();
    EXPECT_EQ(ParticleSystem_Count(below), 0);
    EXPECT_TRUE(ParticleSystem_Exists(below));
    Effect_Create(true, EF_SMOKE, 0, 0, 0, 0);
    EXPECT_EQ(ParticleSystem_Count(below), 6);
    EXPECT_EQ(ParticleType_CountLive(), types) << "the types are made once";

    Effect_Create(true, 12, 0, 0, 0, 0);
    EXPECT_EQ(ParticleSystem_Count(below), 6);
}

TEST_F(ParticleEffects, InLayerGamesEffectsSitOnAutomaticLayersAtTheirDepths) {
    g_GameData.header.version2 = true;
    Effect_Create(true, EF_STAR, 0, 0, 0, 0);
    Pending_ProcessParticleDepthChanges();
    for (const auto& [system, depth] : {std::pair{Effect_BelowSystem(), 50}, std::pair{Effect_AboveSystem(), -15000}}) {
        CLayer* layer = nullptr;
        ASSERT_NE(Layer_GetElement(room, ParticleSystem_Get(system)->elementId, &layer), nullptr);
        EXPECT_TRUE(layer->m_automatic);
        EXPECT_EQ(layer->m_depth, depth);
    }
}

TEST_F(ParticleEffects, RainNeedsARoomAndFallsFromAboveIt) {
    room->m_width = 100;
    room->m_height = 50;
    Effect_Create(false, EF_RAIN, 500, 500, 2, 0xFFFFFF);
    const ParticleSystem& system = *ParticleSystem_Get(Effect_AboveSystem());
    ASSERT_EQ(system.count, 9);
    for (int32_t i = 0; i < system.count; ++i) {
        EXPECT_LT(system.particles[size_t(i)]->x, 120.0f);
        EXPECT_LT(system.particles[size_t(i)]->y, -10.0f);
        EXPECT_EQ(system.particles[size_t(i)]->lifetime, 10);
    }
    g_RunRoom = nullptr;
    Effect_Create(false, EF_SNOW, 0, 0, 2, 0xFFFFFF);
    g_RunRoom = room;
    EXPECT_EQ(system.count, 9);
}

// The names in registration order with their argument counts.
std::vector<std::string> ParticleBuiltinRows() {
    std::vector<std::string> rows;
    for (int32_t i = 0; i < Function_Count(); ++i) {
        QKBuiltinEntry* entry = nullptr;
        QKBuiltinRoutine routine = nullptr;
        int32_t count = 0;
        if (Function_GetEntry(i, &entry, &routine, &count)) rows.push_back(std::string(entry->name) + "/" + std::to_string(count));
    }
    return rows;
}

TEST(ParticleBuiltins, RegisteredInTableOrderWithTheLayerThreeOnlyInLayerGames) {
    for (bool layers : {false, true}) {
        g_GameData.header.version2 = layers;
        Particle_RegisterBuiltins();
        const std::vector<std::string> rows = ParticleBuiltinRows();
        Function_FreeTable();
        g_GameData.header.version2 = false;
        ASSERT_EQ(rows.size(), layers ? 61u : 58u);
        EXPECT_EQ(rows.front(), "part_type_create/0");
        EXPECT_EQ(rows[13], "part_type_orientation/6");
        EXPECT_EQ(rows[21], "part_type_colour_mix/3");
        EXPECT_EQ(rows[41], "part_system_drawit/1");
        EXPECT_EQ(rows[42], layers ? "part_system_create_layer/2" : "part_particles_create/5");
        EXPECT_EQ(rows.back(), "effect_clear/0");
        EXPECT_EQ(rows[rows.size() - 11], "part_emitter_create/1");
    }
}

}  // namespace

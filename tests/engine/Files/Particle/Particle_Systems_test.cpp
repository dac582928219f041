// Types, systems and emitters: slot reuse, clearing, particle creation, bursts over the region
// shapes, and the systems' places on layers across a room change.
#include <cmath>

#include "Particle_TestSupport.h"

namespace {

using ParticleTables = ParticleWorld;

TEST_F(ParticleTables, DestroyedSlotsAreReusedAndClearKeepsBlendAndLastColourParameters) {
    const int32_t first = ParticleType_Create();
    ParticleType_Create();
    ParticleType_Destroy(first);
    EXPECT_EQ(ParticleType_Create(), first);
    EXPECT_EQ(ParticleType_CountLive(), 2);

    ParticleType_SetBlend(first, true);
    ParticleType_SetColourRGB(first, 1, 2, 3, 4, 5, 6);
    ParticleType_SetLife(first, 7, 8);
    ParticleType_Clear(first);
    const ParticleType& type = *ParticleType_Get(first);
    EXPECT_TRUE(type.additive);
    EXPECT_EQ(type.colourMode, 0);
    EXPECT_EQ(type.colour[0], 0xFFFFFF);
    EXPECT_EQ(type.colour[3], 4);
    EXPECT_EQ(type.colour[5], 6);
    EXPECT_EQ(type.lifeMin, 100);

    const int32_t system = ParticleSystem_Create(-1, true);
    ParticleSystem_Destroy(system);
    EXPECT_FALSE(ParticleSystem_Exists(system));
    EXPECT_EQ(ParticleSystem_Create(-1, true), system);
}

TEST_F(ParticleTables, ParticlesTakeTheirStartValuesFromTheType) {
    const int32_t type = ParticleType_Create();
    ParticleType_SetSpeed(type, 2, 2, 0, 0);
    ParticleType_SetLife(type, 10, 20);
    ParticleType_SetAlpha3(type, 0.25f, 0.5f, 1);
    ParticleType_SetColourMix(type, 0x0000FF, 0xFF0000);
    const int32_t system = ParticleSystem_Create(-1, true);
    ParticleSystem_CreateParticles(system, 5, 6, type, 50);
    ASSERT_EQ(ParticleSystem_Count(system), 50);
    for (int32_t i = 0; i < 50; ++i) {
        const Particle& p = At(system, i);
        EXPECT_EQ(p.x, 5);
        EXPECT_EQ(p.speed, 2);
        EXPECT_GE(p.lifetime, 10);
        EXPECT_LT(p.lifetime, 20);
        EXPECT_EQ(p.alpha, 0.25f);
        // A mix of pure red and pure blue has no green.
        EXPECT_EQ(p.colour & 0x00FF00u, 0u);
    }
    ParticleSystem_CreateParticlesColour(system, 0, 0, type, 0x123456, 1);
    EXPECT_EQ(At(system, 50).colour, 0x123456u);
}

TEST_F(ParticleTables, MissingSystemsAndTypesCreateNothing) {
    const int32_t type = ParticleType_Create();
    const int32_t system = ParticleSystem_Create(-1, true);
    ParticleSystem_CreateParticles(99, 0, 0, type, 5);
    ParticleSystem_CreateParticles(system, 0, 0, 99, 5);
    // Far more than one system may hold: nothing, not a failed allocation.
    ParticleSystem_CreateParticles(system, 0, 0, type, 0x7FFFFFFF);
    EXPECT_EQ(ParticleSystem_Count(system), 0);
    EXPECT_EQ(ParticleSystem_Count(99), 0);
    EXPECT_EQ(ParticleEmitter_Create(99), -1);
}

struct BurstCase {
    const char* name;
    int32_t shape;
    int32_t distribution;
};

TEST_F(ParticleTables, BurstsStayInsideTheirRegionShape) {
    const BurstCase cases[] = {{"rectangle", PS_SHAPE_RECTANGLE, PS_DISTR_LINEAR},
                               {"ellipse", PS_SHAPE_ELLIPSE, PS_DISTR_LINEAR},
                               {"ellipse gaussian", PS_SHAPE_ELLIPSE, PS_DISTR_GAUSSIAN},
                               {"diamond", PS_SHAPE_DIAMOND, PS_DISTR_INVGAUSSIAN},
                               {"line", PS_SHAPE_LINE, PS_DISTR_INVGAUSSIAN}};
    const int32_t type = ParticleType_Create();
    for (const BurstCase& c : cases) {
        SCOPED_TRACE(c.name);
        const int32_t system = ParticleSystem_Create(-1, true);
        const int32_t emitter = ParticleEmitter_Create(system);
        ParticleEmitter_SetRegion(system, emitter, 100, 200, 10, 30, c.shape, c.distribution);
        ParticleEmitter_Burst(system, emitter, type, 500);
        ASSERT_EQ(ParticleSystem_Count(system), 500);
        for (int32_t i = 0; i < 500; ++i) {
            const float u = (At(system, i).x - 100) / 100, v = (At(system, i).y - 10) / 20;
            ASSERT_GE(u, 0);
            ASSERT_LE(u, 1);
            ASSERT_GE(v, 0);
            ASSERT_LE(v, 1);
            if (c.shape == PS_SHAPE_ELLIPSE) {
                ASSERT_LE((u - 0.5f) * (u - 0.5f) + (v - 0.5f) * (v - 0.5f), 0.2501f);
            } else if (c.shape == PS_SHAPE_DIAMOND) {
                ASSERT_LE(std::fabs(u - 0.5f) + std::fabs(v - 0.5f), 0.5001f);
            } else if (c.shape == PS_SHAPE_LINE) {
                ASSERT_NEAR(u, v, 1e-4f);
            }
        }
        ParticleSystem_Destroy(system);
    }
}

TEST_F(ParticleTables, ANegativeBurstMakesOneParticleOneTimeInN) {
    const int32_t type = ParticleType_Create();
    const int32_t system = ParticleSystem_Create(-1, true);
    const int32_t emitter = ParticleEmitter_Create(system);
    for (int32_t i = 0; i < 4000; ++i) ParticleEmitter_Burst(system, emitter, type, -4);
    EXPECT_NEAR(ParticleSystem_Count(system), 1000, 120);
    // A destroyed emitter makes nothing, and its slot is taken again.
    ParticleEmitter_Destroy(system, emitter);
    ParticleEmitter_Burst(system, emitter, type, 10);
    EXPECT_NEAR(ParticleSystem_Count(system), 1000, 120);
    EXPECT_EQ(ParticleEmitter_Create(system), emitter);
}

// Layer-format games: systems live on layers of the current room.
class ParticleLayers : public ParticleWorld {
protected:
    void SetUp() override {
        ParticleWorld::SetUp();
        g_GameData.header.version2 = true;
    }
    void TearDown() override {
        Particles_FreeAll();
        Layer_RemoveAll(room);
        ParticleWorld::TearDown();
    }
    CLayer* LayerOf(int32_t system) {
        CLayer* layer = nullptr;
        Layer_GetElement(g_RunRoom, ParticleSystem_Get(system)->elementId, &layer);
        return layer;
    }
    // The room is left and the next one (with a layer named "Fx" at depth 200 when asked) is entered.
    void ChangeRoom(bool nextHasFx) {
        ParticleSystem_RoomEnd();
        Layer_RemoveAll(room);
        delete room;
        room = new CRoom();
        g_RunRoom = room;
        if (nextHasFx) Layer_Create(room, 200, "Fx");
        ParticleSystem_RoomStart();
    }
};

TEST_F(ParticleLayers, SystemsSitOnLayersAndMoveWithTheirDepth) {
    const int32_t system = ParticleSystem_Create(-1, true);
    ASSERT_NE(LayerOf(system), nullptr);
    EXPECT_TRUE(LayerOf(system)->m_automatic);
    EXPECT_EQ(LayerOf(system)->m_depth, 0);

    // A depth change waits for the pending list.
    ParticleSystem_SetDepth(system, 300);
    EXPECT_EQ(LayerOf(system)->m_depth, 0);
    Pending_ProcessParticleDepthChanges();
    EXPECT_EQ(LayerOf(system)->m_depth, 300);

    // Clearing a system on a layer of non-zero depth brings it back to depth 0.
    CLayer* named = Layer_Create(room, 400, "Named");
    ParticleSystem_SetLayer(system, named->m_id);
    EXPECT_EQ(LayerOf(system), named);
    EXPECT_EQ(ParticleSystem_GetLayer(system), named->m_id);
    ParticleSystem_Reset(system, true);
    EXPECT_EQ(LayerOf(system)->m_depth, 0);
    EXPECT_TRUE(LayerOf(system)->m_automatic);

    EXPECT_EQ(ParticleSystem_Create(987654, true), -1);  // no such layer
    EXPECT_EQ(ParticleSystem_CountLive(), 1);
}

TEST_F(ParticleLayers, RoomChangesKeepOrDestroySystems) {
    CLayer* fx = Layer_Create(room, 200, "Fx");
    const int32_t kept = ParticleSystem_Create(-1, true);
    ParticleSystem_SetDepth(kept, 75);
    Pending_ProcessParticleDepthChanges();
    const int32_t onFxKept = ParticleSystem_Create(fx->m_id, true);
    const int32_t onFxDropped = ParticleSystem_Create(fx->m_id, false);
    EXPECT_EQ(ParticleSystem_Get(onFxKept)->depth, 200);

    ChangeRoom(false);
    EXPECT_FALSE(ParticleSystem_Exists(onFxDropped));
    ASSERT_TRUE(ParticleSystem_Exists(kept));
    EXPECT_TRUE(LayerOf(kept)->m_automatic);
    EXPECT_EQ(LayerOf(kept)->m_depth, 75);
    // The named layer is made again in the new room, at the system's depth.
    ASSERT_NE(LayerOf(onFxKept), nullptr);
    EXPECT_STREQ(LayerOf(onFxKept)->m_name, "Fx");
    EXPECT_EQ(LayerOf(onFxKept)->m_depth, 200);

    ChangeRoom(true);
    EXPECT_EQ(LayerOf(onFxKept), Layer_GetByName(room, "Fx"));
    EXPECT_EQ(ParticleSystem_CountLive(), 2);
}

}  // namespace

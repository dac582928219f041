// A particle world for the tests: an older-format game (or a layer-format one) with a current
// room, a fixed random seed, and every type and system freed afterwards.
#pragma once

#include <gtest/gtest.h>

#include "Files/IO/IO_GameData.h"
#include "Files/Particle/Particle_Main.h"
#include "Files/Room/Room_LayerOps.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_PendingLists.h"
#include "Files/Support/Support_Random.h"

class ParticleWorld : public testing::Test {
protected:
    void SetUp() override {
        Random_SetSeed(12345);
        room = new CRoom();
        g_RunRoom = room;
    }
    void TearDown() override {
        Particles_FreeAll();
        g_PendingInstanceLists.particleDepthChanges.Free();
        delete room;
        g_RunRoom = nullptr;
        g_GameData.header.version2 = false;
    }

    Particle& At(int32_t system, int32_t i) { return *ParticleSystem_Get(system)->particles[size_t(i)]; }

    CRoom* room = nullptr;
};

#include "Files/Particle/Particle_Effects.h"

#include <cmath>

#include "Files/Graphics/Graphics_RenderState.h"
#include "Files/Particle/Particle_Main.h"
#include "Files/Room/Room_Main.h"
#include "Files/Run/Run_Frame.h"
#include "Files/Support/Support_FrameTimer.h"
#include "Files/Support/Support_Random.h"

namespace {

constexpr int32_t kEffectSizes = 3;

struct EffectState {
    int32_t below = -1;
    int32_t above = -1;
    bool typesMade = false;
    int32_t explosionBurst[kEffectSizes] = {};
    int32_t explosionCore[kEffectSizes] = {};
    int32_t ring[kEffectSizes] = {};
    int32_t ellipse[kEffectSizes] = {};
    int32_t firework = 0;
    int32_t smoke[kEffectSizes] = {};
    int32_t smokeup[kEffectSizes] = {};
    int32_t star[kEffectSizes] = {};
    int32_t spark[kEffectSizes] = {};
    int32_t flare[kEffectSizes] = {};
    int32_t cloud[kEffectSizes] = {};
    int32_t rain = 0;
    int32_t snow = 0;
};
EffectState g_effects;

void Effect_MakeTypes(int32_t (&types)[kEffectSizes]) {
    for (int32_t& type : types) type = ParticleType_Create();
}

// A life in steps: the value rounded to the nearest integer, halves to even.
int32_t Effect_Life(double steps) { return int32_t(std::nearbyint(steps)); }

int32_t Effect_SizeIndex(int32_t size) { return size == 0 ? 0 : (size == 2 ? 2 : 1); }

// The small, medium and large values of one setting.
struct EffectSizes {
    float small, medium, large;
    float At(int32_t index) const { return index == 0 ? small : (index == 1 ? medium : large); }
};

void Effect_Explosion(int32_t system, int32_t s, float x, float y, int32_t colour, float d) {
    const int32_t burst = g_effects.explosionBurst[s];
    ParticleType_SetShape(burst, PT_SHAPE_EXPLOSION);
    const EffectSizes size{0.1f, 0.3f, 0.4f}, growth{0.05f, 0.1f, 0.2f};
    const EffectSizes speed{2, 4, 7}, slowing{-0.1f, -0.18f, -0.2f};
    const EffectSizes lifeMin{10, 12, 15}, lifeMax{15, 17, 20};
    ParticleType_SetSize(burst, size.At(s), size.At(s), growth.At(s) * d, 0);
    ParticleType_SetSpeed(burst, speed.At(s) * d, speed.At(s) * d, slowing.At(s) * d, 0);
    ParticleType_SetLife(burst, Effect_Life(lifeMin.At(s) / d), Effect_Life(lifeMax.At(s) / d));
    ParticleType_SetOrientation(burst, 0, 360, 0, 0, false);
    ParticleType_SetDirection(burst, 0, 360, 0, 0);
    ParticleType_SetAlpha2(burst, 0.6f, 0);
    ParticleSystem_CreateParticlesColour(system, x, y, burst, colour, 20);

    const int32_t core = g_effects.explosionCore[s];
    ParticleType_SetShape(core, PT_SHAPE_EXPLOSION);
    const EffectSizes coreGrowth{0.1f, 0.2f, 0.4f}, coreLife{15, 17, 20};
    ParticleType_SetSize(core, size.At(s), size.At(s), coreGrowth.At(s) * d, 0);
    ParticleType_SetLife(core, Effect_Life(coreLife.At(s) / d), Effect_Life(coreLife.At(s) / d));
    ParticleType_SetOrientation(core, 0, 360, 0, 0, false);
    ParticleType_SetAlpha2(core, 0.8f, 0);
    ParticleSystem_CreateParticlesColour(system, x, y, core, 0, 1);
}

void Effect_Ring(int32_t system, int32_t s, float x, float y, int32_t colour, float d, bool ellipse) {
    const int32_t type = ellipse ? g_effects.ellipse[s] : g_effects.ring[s];
    const EffectSizes growth = ellipse ? EffectSizes{0.2f, 0.35f, 0.6f} : EffectSizes{0.15f, 0.25f, 0.4f};
    const EffectSizes lifeMin{10, 13, 18}, lifeMax{12, 15, 20};
    ParticleType_SetShape(type, PT_SHAPE_RING);
    ParticleType_SetSize(type, 0, 0, growth.At(s) * d, 0);
    ParticleType_SetLife(type, Effect_Life(lifeMin.At(s) / d), Effect_Life(lifeMax.At(s) / d));
    ParticleType_SetAlpha2(type, 1, 0);
    if (ellipse) ParticleType_SetScale(type, 1, 0.5f);
    ParticleSystem_CreateParticlesColour(system, x, y, type, colour, 1);
}

void Effect_Firework(int32_t system, int32_t s, float x, float y, int32_t colour, float d) {
    const int32_t type = g_effects.firework;
    const EffectSizes speedMax{3, 6, 8}, lifeMin{15, 20, 30}, lifeMax{25, 30, 40}, gravity{0.1f, 0.15f, 0.17f};
    const int32_t counts[kEffectSizes] = {75, 150, 250};
    ParticleType_SetShape(type, PT_SHAPE_FLARE);
    ParticleType_SetSize(type, 0.1f, 0.2f, 0, 0);
    ParticleType_SetSpeed(type, 0.5f * d, speedMax.At(s) * d, 0, 0);
    ParticleType_SetDirection(type, 0, 360, 0, 0);
    ParticleType_SetAlpha2(type, 1, 0.4f);
    ParticleType_SetLife(type, Effect_Life(lifeMin.At(s) / d), Effect_Life(lifeMax.At(s) / d));
    ParticleType_SetGravity(type, gravity.At(s) * d, 270);
    ParticleSystem_CreateParticlesColour(system, x, y, type, colour, counts[s]);
}

void Effect_Smoke(int32_t system, int32_t s, float x, float y, int32_t colour, float d, bool rising) {
    const int32_t type = rising ? g_effects.smokeup[s] : g_effects.smoke[s];
    const EffectSizes sizeMin{0.2f, 0.4f, 0.4f}, sizeMax{0.4f, 0.7f, 1}, life{25, 30, 50};
    ParticleType_SetShape(type, PT_SHAPE_EXPLOSION);
    ParticleType_SetSize(type, sizeMin.At(s), sizeMax.At(s), -0.01f * d, 0);
    ParticleType_SetAlpha2(type, 0.4f, 0);
    ParticleType_SetLife(type, Effect_Life(life.At(s) / d), Effect_Life(life.At(s) / d));
    if (rising) {
        const EffectSizes speedMin{3, 5, 6}, speedMax{4, 6, 7};
        ParticleType_SetSpeed(type, speedMin.At(s) * d, speedMax.At(s) * d, 0, 0);
        ParticleType_SetDirection(type, 90, 90, 0, 0);
    }
    const int32_t counts[kEffectSizes] = {6, 11, 16};
    const int32_t spread[kEffectSizes] = {5, 15, 30};
    const int32_t h = spread[s];
    for (int32_t n = 0; n < counts[s]; ++n) {
        const int32_t j = Random_Below(2 * h);
        const int32_t i = Random_Below(2 * h);
        ParticleSystem_CreateParticlesColour(system, x - float(h) + float(i), y - float(h) + float(j), type, colour, 1);
    }
}

// Star, spark and flare: one shrinking, turning particle. (The small star's maximum lies below
// its minimum: such a size range gives the minimum.)
void Effect_Glint(int32_t system, int32_t type, int32_t shape, int32_t s, float x, float y, int32_t colour, float d,
                  const EffectSizes& sizeMax) {
    const EffectSizes sizeMin{0.4f, 0.75f, 1.2f}, shrink{-0.02f, -0.03f, -0.04f}, life{20, 25, 30};
    ParticleType_SetShape(type, shape);
    ParticleType_SetSize(type, sizeMin.At(s), sizeMax.At(s), shrink.At(s) * d, 0);
    ParticleType_SetOrientation(type, 0, 360, 0, 0, false);
    ParticleType_SetLife(type, Effect_Life(life.At(s) / d), Effect_Life(life.At(s) / d));
    ParticleSystem_CreateParticlesColour(system, x, y, type, colour, 1);
}

void Effect_Cloud(int32_t system, int32_t s, float x, float y, int32_t colour, float d) {
    const int32_t type = g_effects.cloud[s];
    const EffectSizes size{2, 4, 8};
    ParticleType_SetShape(type, PT_SHAPE_CLOUD);
    ParticleType_SetSize(type, size.At(s), size.At(s), 0, 0);
    ParticleType_SetScale(type, 1, 0.5f);
    ParticleType_SetAlpha3(type, 0, 0.3f, 0);
    ParticleType_SetLife(type, Effect_Life(100 / d), Effect_Life(100 / d));
    ParticleSystem_CreateParticlesColour(system, x, y, type, colour, 1);
}

// Rain and snow fall over the whole room from just above its top; the point is not used.
void Effect_Weather(int32_t system, int32_t s, int32_t colour, float d, bool snow) {
    if (g_RunRoom == nullptr) return;
    const float width = float(g_RunRoom->m_width), height = float(g_RunRoom->m_height);
    int32_t type;
    int32_t count;
    float xshift;
    if (snow) {
        type = g_effects.snow;
        ParticleType_SetShape(type, PT_SHAPE_SNOW);
        ParticleType_SetSize(type, 0.1f, 0.25f, 0, 0);
        ParticleType_SetAlpha1(type, 0.6f);
        ParticleType_SetOrientation(type, 0, 360, 0, 0, false);
        ParticleType_SetSpeed(type, 2.5f * d, 3 * d, 0, 0);
        ParticleType_SetDirection(type, 240, 300, 0, 20);
        ParticleType_SetLife(type, Effect_Life(height * 0.5 / d), Effect_Life(height * 0.5 / d));
        const int32_t counts[kEffectSizes] = {1, 3, 7};
        count = counts[s];
        xshift = -60;
    } else {
        type = g_effects.rain;
        ParticleType_SetShape(type, PT_SHAPE_LINE);
        ParticleType_SetSize(type, 0.2f, 0.3f, 0, 0);
        ParticleType_SetOrientation(type, 0, 0, 0, 0, true);
        ParticleType_SetSpeed(type, 7 * d, 7 * d, 0, 0);
        ParticleType_SetDirection(type, 260, 260, 0, 0);
        ParticleType_SetAlpha1(type, 0.4f);
        ParticleType_SetLife(type, Effect_Life(height * 0.2 / d), Effect_Life(height * 0.2 / d));
        const int32_t counts[kEffectSizes] = {2, 5, 9};
        count = counts[s];
        xshift = 0;
    }
    for (int32_t n = 0; n < count; ++n) {
        const float v = float(Random_Real(20.0));
        const float u = float(Random_Real(1.0));
        ParticleSystem_CreateParticlesColour(system, u * 1.2f * width + xshift, v - 30, type, colour, 1);
    }
}

}  // namespace

void Effect_EnsureSystems() {
    const bool layers = GR_IsVersion2Game();
    if (!ParticleSystem_Exists(g_effects.below)) {
        g_effects.below = ParticleSystem_Create(-1, true);
        ParticleSystem_SetDepth(g_effects.below, layers ? 50.0f : 100000.0f);
    }
    if (!ParticleSystem_Exists(g_effects.above)) {
        g_effects.above = ParticleSystem_Create(-1, true);
        ParticleSystem_SetDepth(g_effects.above, layers ? -15000.0f : -100000.0f);
    }
    if (g_effects.typesMade) return;
    g_effects.typesMade = true;
    Effect_MakeTypes(g_effects.explosionBurst);
    Effect_MakeTypes(g_effects.explosionCore);
    Effect_MakeTypes(g_effects.ring);
    Effect_MakeTypes(g_effects.ellipse);
    g_effects.firework = ParticleType_Create();
    Effect_MakeTypes(g_effects.smoke);
    Effect_MakeTypes(g_effects.smokeup);
    Effect_MakeTypes(g_effects.star);
    Effect_MakeTypes(g_effects.spark);
    Effect_MakeTypes(g_effects.flare);
    Effect_MakeTypes(g_effects.cloud);
    g_effects.rain = ParticleType_Create();
    g_effects.snow = ParticleType_Create();
}

float Effect_SizeFactor() {
    double speed;
    if (GR_IsVersion2Game()) {
        speed = FrameTimer_Game().GetFPS();
    } else {
        speed = g_RunRoom != nullptr ? double(g_RunRoom->m_speed) : 1.0;
    }
    if (speed <= 30) return 1;
    const double measured = Run_FrameLoopState().measuredFps;
    if (measured <= 30) return 1;
    return float(30.0 / (speed / measured < 1.2 ? speed : measured));
}

void Effect_Create(bool below, int32_t kind, float x, float y, int32_t size, int32_t colour) {
    if (kind < EF_EXPLOSION || kind > EF_SNOW) return;
    Effect_EnsureSystems();
    const int32_t system = below ? g_effects.below : g_effects.above;
    const float d = Effect_SizeFactor();
    const int32_t s = Effect_SizeIndex(size);
    switch (kind) {
        case EF_EXPLOSION: Effect_Explosion(system, s, x, y, colour, d); break;
        case EF_RING: Effect_Ring(system, s, x, y, colour, d, false); break;
        case EF_ELLIPSE: Effect_Ring(system, s, x, y, colour, d, true); break;
        case EF_FIREWORK: Effect_Firework(system, s, x, y, colour, d); break;
        case EF_SMOKE: Effect_Smoke(system, s, x, y, colour, d, false); break;
        case EF_SMOKEUP: Effect_Smoke(system, s, x, y, colour, d, true); break;
        case EF_STAR:
            Effect_Glint(system, g_effects.star[s], PT_SHAPE_STAR, s, x, y, colour, d, EffectSizes{0.3f, 0.75f, 1.2f});
            break;
        case EF_SPARK:
            Effect_Glint(system, g_effects.spark[s], PT_SHAPE_SPARK, s, x, y, colour, d, EffectSizes{0.4f, 0.75f, 1.2f});
            break;
        case EF_FLARE:
            Effect_Glint(system, g_effects.flare[s], PT_SHAPE_FLARE, s, x, y, colour, d, EffectSizes{0.4f, 0.75f, 1.2f});
            break;
        case EF_CLOUD: Effect_Cloud(system, s, x, y, colour, d); break;
        case EF_RAIN: Effect_Weather(system, s, colour, d, false); break;
        default: Effect_Weather(system, s, colour, d, true); break;
    }
}

void Effect_Clear() {
    ParticleSystem_ClearParticles(g_effects.below);
    ParticleSystem_ClearParticles(g_effects.above);
}

int32_t Effect_BelowSystem() { return g_effects.below; }
int32_t Effect_AboveSystem() { return g_effects.above; }
void Effect_Forget() { g_effects = EffectState{}; }

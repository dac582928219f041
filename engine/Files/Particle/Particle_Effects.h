// The ready-made effects of effect_create_above and effect_create_below: twelve kinds in three
// sizes, made with particle types of their own in two particle systems of their own (one drawn
// behind the instances, one in front). Speeds and lives are scaled so that an effect lasts
// about as long in seconds at any frame rate above 30.
#pragma once

#include <cstdint>

constexpr int32_t EF_EXPLOSION = 0;
constexpr int32_t EF_RING = 1;
constexpr int32_t EF_ELLIPSE = 2;
constexpr int32_t EF_FIREWORK = 3;
constexpr int32_t EF_SMOKE = 4;
constexpr int32_t EF_SMOKEUP = 5;
constexpr int32_t EF_STAR = 6;
constexpr int32_t EF_SPARK = 7;
constexpr int32_t EF_FLARE = 8;
constexpr int32_t EF_CLOUD = 9;
constexpr int32_t EF_RAIN = 10;
constexpr int32_t EF_SNOW = 11;

// Size 0 small, 2 large, anything else medium; kinds outside 0-11 do nothing.
void Effect_Create(bool below, int32_t kind, float x, float y, int32_t size, int32_t colour);
// Every particle of both effect systems goes; the systems and types stay.
void Effect_Clear();
void Effect_EnsureSystems();
// 1 at 30 frames per second or less, else 30 over the game speed (or over the measured rate
// when the game runs 1.2 times slower than its speed or more).
float Effect_SizeFactor();
// The effect systems' indices (-1 before the first effect).
int32_t Effect_BelowSystem();
int32_t Effect_AboveSystem();
// Forgets the systems and types (after every particle system and type was freed).
void Effect_Forget();

// Asset indices of the game-data file that game code names, by role. Which asset plays a role
// belongs to the data file; what binds is which roles share one asset.
#pragma once

#include <cstdint>

namespace spr {

// The stand-in sprite: the portraits of types defined without any, the default mini sprite.
inline constexpr int32_t placeholder = 317;
// The blessing sprite, shown for every blessing; unit types 0 and 4 use it as their sprite.
inline constexpr int32_t blessing = 1000;

// A unit type's own sprite, portraits and mini sprite; types that share art pass the type whose
// art they share.
constexpr int32_t unit(int32_t type) { return 1001 + type; }
constexpr int32_t idle(int32_t type) { return 1200 + type; }
constexpr int32_t hurt(int32_t type) { return 1400 + type; }
constexpr int32_t win(int32_t type) { return 1600 + type; }
constexpr int32_t mini(int32_t type) { return 1800 + type; }

// The eight gib sprites: every unit type has one of them.
inline constexpr int32_t gib_a = 1990;
inline constexpr int32_t gib_b = 1991;
inline constexpr int32_t gib_c = 1992;
inline constexpr int32_t gib_d = 1993;
inline constexpr int32_t gib_e = 1994;
inline constexpr int32_t gib_f = 1995;
inline constexpr int32_t gib_g = 1996;
inline constexpr int32_t gib_h = 1997;

}  // namespace spr

namespace snd {

// The hurt and death sound of every unit type that has none of its own.
inline constexpr int32_t unit_default = 78;
// A unit type's own hurt and death sounds.
constexpr int32_t hurt(int32_t type) { return 2000 + type; }
constexpr int32_t death(int32_t type) { return 2200 + type; }
// Hurt and death sounds shared by several unit types; boss_death ends every knight boss.
inline constexpr int32_t shrine_keeper = 2400;  // A: types 10 and 11
inline constexpr int32_t block_hit = 2401;      // B
inline constexpr int32_t block_break = 2402;    // C
inline constexpr int32_t gem_hit = 2403;        // D
inline constexpr int32_t gem_break = 2404;      // E
inline constexpr int32_t miskin_bomb = 2405;    // F
inline constexpr int32_t blorb = 2406;          // G
inline constexpr int32_t bones_hit = 2407;      // H
inline constexpr int32_t bones_break = 2408;    // I
inline constexpr int32_t critter_hit = 2409;    // J
inline constexpr int32_t critter_death = 2410;  // K
inline constexpr int32_t armour_hit = 2411;     // L
inline constexpr int32_t beast_hit = 2412;      // M
inline constexpr int32_t vizizorivi_hit = 2413;    // N
inline constexpr int32_t vizizorivi_death = 2414;  // O
inline constexpr int32_t vevuzo_death = 2415;   // P
inline constexpr int32_t giant_hit = 2416;      // Q
inline constexpr int32_t boss_death = 2417;     // R
inline constexpr int32_t metal_hit = 2418;      // S
inline constexpr int32_t dirt = 2419;           // T
inline constexpr int32_t sand = 2420;           // U
inline constexpr int32_t stone_hit = 2421;      // V
inline constexpr int32_t stone_break = 2422;    // W

// The music of each level 0-11: twelve different sounds.
constexpr int32_t level_music(int32_t level) { return 2500 + level; }

}  // namespace snd

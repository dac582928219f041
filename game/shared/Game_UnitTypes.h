// Unit types are plain integers; the ones the game's code names are these 64-bit constants.
// The one list of types with their records is init_units.
#pragma once

#include <cstdint>

namespace unit {

inline constexpr int64_t key = 0;
inline constexpr int64_t corpse = 4;
inline constexpr int64_t zadiver = 9;
inline constexpr int64_t blessing = 15;
inline constexpr int64_t secret_portal = 24;
inline constexpr int64_t secret_portal_sideroom = 25;
inline constexpr int64_t garbage = 29;
inline constexpr int64_t growth_gem = 30;
inline constexpr int64_t hidden_wall = 45;
inline constexpr int64_t tree = 48;
inline constexpr int64_t apple = 50;
inline constexpr int64_t turkey = 51;
inline constexpr int64_t flare_wand = 53;
inline constexpr int64_t phase_locket = 54;
inline constexpr int64_t war_horn = 55;
inline constexpr int64_t ichor_chalice = 56;
inline constexpr int64_t wildcard = 58;
inline constexpr int64_t chrono_coin = 59;
inline constexpr int64_t bomb = 60;
inline constexpr int64_t bomb_fire = 61;
inline constexpr int64_t bomb_ice = 62;
inline constexpr int64_t bomb_ultimate = 63;
inline constexpr int64_t bomb_miskin_davira = 64;
inline constexpr int64_t reserved_space = 65;
inline constexpr int64_t vs_geyser = 66;
inline constexpr int64_t vs_shuffle = 67;
inline constexpr int64_t vs_bomber = 68;
inline constexpr int64_t vs_transmogrify = 69;
inline constexpr int64_t spear = 70;
inline constexpr int64_t axe_ice = 71;
inline constexpr int64_t axe_fire = 72;
inline constexpr int64_t shield = 73;
inline constexpr int64_t whip = 74;
inline constexpr int64_t sword1 = 75;
inline constexpr int64_t sword2 = 76;
inline constexpr int64_t sword3 = 77;
inline constexpr int64_t slime = 93;
inline constexpr int64_t yeti = 131;
inline constexpr int64_t dirt_block = 150;
inline constexpr int64_t stone_block = 152;
inline constexpr int64_t steel_block = 154;
inline constexpr int64_t bombable_block = 155;

}  // namespace unit

// The slots of a unit record (`unit_definition`, an array of 34 values in global.unit_map).
#pragma once

namespace unit_slot {

inline constexpr int name = 0;
inline constexpr int hp = 1;
inline constexpr int atk = 2;
inline constexpr int desc = 3;
inline constexpr int sprite = 4;
inline constexpr int gib_sprite = 5;
inline constexpr int portrait_idle = 6;
inline constexpr int portrait_hurt = 7;
inline constexpr int portrait_win = 8;
inline constexpr int dialogue = 9;
inline constexpr int dunter_davira_first = 10;
inline constexpr int dunter_davira_second = 11;
inline constexpr int item_attack_boost = 12;
inline constexpr int item_attack_boost_amount = 13;
inline constexpr int durability_loss = 14;
inline constexpr int effect_offset_x = 15;
inline constexpr int effect_offset_y = 16;
inline constexpr int show_damage_numbers = 17;
inline constexpr int spawn_healing = 18;
inline constexpr int electric = 19;
inline constexpr int bomb = 20;
inline constexpr int block = 21;
inline constexpr int undead = 22;
inline constexpr int enemies_cant_destroy = 23;
inline constexpr int bombproof = 24;
inline constexpr int healing_item = 25;
inline constexpr int doesnt_chain = 26;
inline constexpr int mini_sprite = 27;
inline constexpr int davovo_davira_copyable = 28;
inline constexpr int sfx_hurt = 29;
inline constexpr int sfx_death = 30;
inline constexpr int sfx_hurt_pitch = 31;
inline constexpr int sfx_death_pitch = 32;
inline constexpr int debug_label = 33;

inline constexpr int count = 34;

}  // namespace unit_slot

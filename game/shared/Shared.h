// Game definitions and common helpers: the scripts of game/shared, the globals they create and
// the constants of the records they build.
#pragma once

#include "game/shared/Game_Assets.h"
#include "game/shared/Game_Builtins.h"
#include "game/shared/Game_Objects.h"
#include "game/shared/Game_UnitSlots.h"
#include "game/shared/Game_UnitTypes.h"

// Unit records and their definers.
TSL_USES_SCRIPT(define_unit_with_portrait);
TSL_USES_SCRIPT(define_unit);
TSL_USES_SCRIPT(define_unit_dialogue);
TSL_USES_SCRIPT(define_unit_dunter_davira_properties);
TSL_USES_SCRIPT(define_unit_item_attack_boost);
TSL_USES_SCRIPT(define_unit_durability_loss);
TSL_USES_SCRIPT(define_unit_effect_offset);
TSL_USES_SCRIPT(define_unit_show_damage_numbers);
TSL_USES_SCRIPT(define_unit_spawn_healing);
TSL_USES_SCRIPT(define_unit_electric);
TSL_USES_SCRIPT(define_unit_bomb);
TSL_USES_SCRIPT(define_unit_block);
TSL_USES_SCRIPT(define_unit_undead);
TSL_USES_SCRIPT(define_unit_enemies_cant_destroy);
TSL_USES_SCRIPT(define_unit_bombproof);
TSL_USES_SCRIPT(define_unit_healing_item);
TSL_USES_SCRIPT(define_unit_doesnt_chain);
TSL_USES_SCRIPT(define_unit_mini_sprite);
TSL_USES_SCRIPT(define_unit_davovo_davira_copyable);
TSL_USES_SCRIPT(init_units);

// Blessing, level, versus and unlock tables.
TSL_USES_SCRIPT(init_blessings);
TSL_USES_SCRIPT(init_levels);
TSL_USES_SCRIPT(define_level);
TSL_USES_SCRIPT(init_dsl_vs);
TSL_USES_SCRIPT(init_unlocks);
TSL_USES_SCRIPT(color_macros);

// String formatting.
TSL_USES_SCRIPT(sfmt);
TSL_USES_SCRIPT(string_format_auto);
TSL_USES_SCRIPT(concat);
TSL_USES_SCRIPT(string_left_pad_zero);
TSL_USES_SCRIPT(array_join);
TSL_USES_SCRIPT(string_split1);

// Array and instance helpers.
TSL_USES_SCRIPT(array_contains);
TSL_USES_SCRIPT(choose_from_array);
TSL_USES_SCRIPT(instance_is_valid);
TSL_USES_SCRIPT(loop_number);

// Logging and tracing.
TSL_USES_SCRIPT(trace);
TSL_USES_SCRIPT(trace_callstack);
TSL_USES_SCRIPT(trace_error);
TSL_USES_SCRIPT(debug_get_callstack_safe);
TSL_USES_SCRIPT(show_debug_message_track);
TSL_USES_SCRIPT(room_goto_track);
TSL_USES_SCRIPT_NAMED(assert_, "assert");
TSL_USES_SCRIPT_NAMED(mirel, "__mirel");

// Buffer, list and colour helpers.
TSL_USES_SCRIPT(buffer_from_string);
TSL_USES_SCRIPT(buffer_read_safe);
TSL_USES_SCRIPT(ds_list_add_map);
TSL_USES_SCRIPT(ds_list_add_list);
TSL_USES_SCRIPT(color_to_bgr_hex);

// The tables built at start-up.
TSL_GLOBAL(unit_map);
TSL_GLOBAL(grid_width);
TSL_GLOBAL(grid_height);
TSL_GLOBAL(blessing_map);
TSL_GLOBAL(available_blessings);
TSL_GLOBAL(owned_blessings_1P);
TSL_GLOBAL(owned_blessings_2P);
TSL_GLOBAL(locked_blessings);
TSL_GLOBAL(level_map);
TSL_GLOBAL(dsl_vs);
TSL_GLOBAL(unlocks);
TSL_GLOBAL(skin_unlocks);

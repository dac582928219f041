// The builtins of the layer area: layers, their elements, tiles, tilemaps and the instances on
// layers. Each routine checks its own argument count and works on the target room.
#pragma once

#include "Files/Function/Function_Args.h"

// Registers every layer-area builtin with its registered argument count.
void Layer_RegisterBuiltins();

// ---- routines ----
QK_BUILTIN(F_layer_create);
QK_BUILTIN(F_layer_depth);
QK_BUILTIN(F_layer_destroy);
QK_BUILTIN(F_layer_element_move);
QK_BUILTIN(F_layer_exists);
QK_BUILTIN(F_layer_force_draw_depth);
QK_BUILTIN(F_layer_get_all);
QK_BUILTIN(F_layer_get_all_elements);
QK_BUILTIN(F_layer_get_depth);
QK_BUILTIN(F_layer_get_element_layer);
QK_BUILTIN(F_layer_get_element_type);
QK_BUILTIN(F_layer_get_forced_depth);
QK_BUILTIN(F_layer_get_hspeed);
QK_BUILTIN(F_layer_get_id);
QK_BUILTIN(F_layer_get_id_at_depth);
QK_BUILTIN(F_layer_get_name);
QK_BUILTIN(F_layer_get_script_begin);
QK_BUILTIN(F_layer_get_script_end);
QK_BUILTIN(F_layer_get_shader);
QK_BUILTIN(F_layer_get_target_room);
QK_BUILTIN(F_layer_get_visible);
QK_BUILTIN(F_layer_get_vspeed);
QK_BUILTIN(F_layer_get_x);
QK_BUILTIN(F_layer_get_y);
QK_BUILTIN(F_layer_hspeed);
QK_BUILTIN(F_layer_is_draw_depth_forced);
QK_BUILTIN(F_layer_reset_target_room);
QK_BUILTIN(F_layer_script_begin);
QK_BUILTIN(F_layer_script_end);
QK_BUILTIN(F_layer_set_target_room);
QK_BUILTIN(F_layer_set_visible);
QK_BUILTIN(F_layer_shader);
QK_BUILTIN(F_layer_tilemap_create);
QK_BUILTIN(F_layer_tilemap_destroy);
QK_BUILTIN(F_layer_tilemap_exists);
QK_BUILTIN(F_layer_tilemap_get_id);
QK_BUILTIN(F_layer_vspeed);
QK_BUILTIN(F_layer_x);
QK_BUILTIN(F_layer_y);
QK_BUILTIN(F_tile_get_empty);
QK_BUILTIN(F_tile_get_flip);
QK_BUILTIN(F_tile_get_index);
QK_BUILTIN(F_tile_get_mirror);
QK_BUILTIN(F_tile_get_rotate);
QK_BUILTIN(F_tile_set_empty);
QK_BUILTIN(F_tile_set_flip);
QK_BUILTIN(F_tile_set_index);
QK_BUILTIN(F_tile_set_mirror);
QK_BUILTIN(F_tile_set_rotate);
QK_BUILTIN(F_tilemap_clear);
QK_BUILTIN(F_tilemap_get);
QK_BUILTIN(F_tilemap_get_at_pixel);
QK_BUILTIN(F_tilemap_get_cell_x_at_pixel);
QK_BUILTIN(F_tilemap_get_cell_y_at_pixel);
QK_BUILTIN(F_tilemap_get_frame);
QK_BUILTIN(F_tilemap_get_global_mask);
QK_BUILTIN(F_tilemap_get_height);
QK_BUILTIN(F_tilemap_get_mask);
QK_BUILTIN(F_tilemap_get_tile_height);
QK_BUILTIN(F_tilemap_get_tile_width);
QK_BUILTIN(F_tilemap_get_tileset);
QK_BUILTIN(F_tilemap_get_width);
QK_BUILTIN(F_tilemap_get_x);
QK_BUILTIN(F_tilemap_get_y);
QK_BUILTIN(F_tilemap_set);
QK_BUILTIN(F_tilemap_set_at_pixel);
QK_BUILTIN(F_tilemap_set_global_mask);
QK_BUILTIN(F_tilemap_set_height);
QK_BUILTIN(F_tilemap_set_mask);
QK_BUILTIN(F_tilemap_set_width);
QK_BUILTIN(F_tilemap_tileset);
QK_BUILTIN(F_tilemap_x);
QK_BUILTIN(F_tilemap_y);

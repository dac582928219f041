// The resource builtins: sprites and textures here, then fonts, scripts, paths, timelines,
// objects, rooms, assets, sequences and tags, registered together in one fixed order.
#pragma once

#include <vector>

#include "Files/Function/Function_Args.h"

// Registers every resource builtin in its order; the newer ones only for version-2 games. Rows
// whose areas have no routines yet are registered as not available, so their indices hold.
void Resource_RegisterFunctions();

QK_BUILTIN(F_sprite_exists);
QK_BUILTIN(F_sprite_get_name);
QK_BUILTIN(F_sprite_get_number);
QK_BUILTIN(F_sprite_get_width);
QK_BUILTIN(F_sprite_get_height);
QK_BUILTIN(F_sprite_get_xoffset);
QK_BUILTIN(F_sprite_get_yoffset);
QK_BUILTIN(F_sprite_get_bbox_mode);
QK_BUILTIN(F_sprite_get_bbox_left);
QK_BUILTIN(F_sprite_get_bbox_right);
QK_BUILTIN(F_sprite_get_bbox_top);
QK_BUILTIN(F_sprite_get_bbox_bottom);
QK_BUILTIN(F_sprite_collision_mask);
QK_BUILTIN(F_sprite_set_offset);
QK_BUILTIN(F_sprite_set_bbox_mode);
QK_BUILTIN(F_sprite_set_bbox);
QK_BUILTIN(F_sprite_set_alpha_from_sprite);
QK_BUILTIN(F_sprite_delete);
QK_BUILTIN(F_sprite_duplicate);
QK_BUILTIN(F_sprite_assign);
QK_BUILTIN(F_sprite_merge);
QK_BUILTIN(F_sprite_set_speed);
QK_BUILTIN(F_sprite_get_speed);
QK_BUILTIN(F_sprite_get_speed_type);
QK_BUILTIN(F_sprite_get_nineslice);
QK_BUILTIN(F_sprite_set_nineslice);
QK_BUILTIN(F_sprite_nineslice_create);

// Files and textures (Function_ResourceFiles.cpp).
QK_BUILTIN(F_sprite_add);
QK_BUILTIN(F_sprite_replace);
QK_BUILTIN(F_sprite_save);
QK_BUILTIN(F_sprite_save_strip);
QK_BUILTIN(F_sprite_prefetch);
QK_BUILTIN(F_sprite_flush);
QK_BUILTIN(F_sprite_prefetch_multi);
QK_BUILTIN(F_sprite_flush_multi);
QK_BUILTIN(F_texture_is_ready);
QK_BUILTIN(F_texture_prefetch);
QK_BUILTIN(F_texture_flush);
QK_BUILTIN(F_texturegroup_get_textures);
QK_BUILTIN(F_texturegroup_get_sprites);
QK_BUILTIN(F_texturegroup_get_fonts);
QK_BUILTIN(F_texturegroup_get_tilesets);
QK_BUILTIN(F_texture_debug_messages);

// Asset tags (Function_ResourceTags.cpp).
// The tag names of argument `argument`: a string gives one, an array its string elements in
// order. Anything else prints "%s: parameter %d should be string or array of strings\n" (an
// array without element storage "%s: array parameter %d invalid\n") and gives false. The names
// are the argument's own texts.
bool Tags_ReadNames(const RValue* args, int32_t argument, const char* builtin, std::vector<const char*>& names);
QK_BUILTIN(F_asset_add_tags);
QK_BUILTIN(F_asset_remove_tags);
QK_BUILTIN(F_asset_has_tags);
QK_BUILTIN(F_asset_has_any_tag);
QK_BUILTIN(F_asset_clear_tags);
QK_BUILTIN(F_asset_get_tags);
QK_BUILTIN(F_tag_get_asset_ids);
QK_BUILTIN(F_tag_get_assets);

// Scripts (Function_ResourceScripts.cpp).
QK_BUILTIN(F_script_exists);
QK_BUILTIN(F_script_get_name);
QK_BUILTIN(F_script_execute);
QK_BUILTIN(F_script_execute_ext);

// Paths (Function_ResourcePaths.cpp).
QK_BUILTIN(F_path_exists);
QK_BUILTIN(F_path_get_name);
QK_BUILTIN(F_path_get_length);
QK_BUILTIN(F_path_get_kind);
QK_BUILTIN(F_path_get_closed);
QK_BUILTIN(F_path_get_precision);
QK_BUILTIN(F_path_get_number);
QK_BUILTIN(F_path_get_point_x);
QK_BUILTIN(F_path_get_point_y);
QK_BUILTIN(F_path_get_point_speed);
QK_BUILTIN(F_path_get_x);
QK_BUILTIN(F_path_get_y);
QK_BUILTIN(F_path_get_speed);
QK_BUILTIN(F_path_set_kind);
QK_BUILTIN(F_path_set_closed);
QK_BUILTIN(F_path_set_precision);
QK_BUILTIN(F_path_add);
QK_BUILTIN(F_path_duplicate);
QK_BUILTIN(F_path_assign);
QK_BUILTIN(F_path_append);
QK_BUILTIN(F_path_delete);
QK_BUILTIN(F_path_add_point);
QK_BUILTIN(F_path_insert_point);
QK_BUILTIN(F_path_change_point);
QK_BUILTIN(F_path_delete_point);
QK_BUILTIN(F_path_clear_points);
QK_BUILTIN(F_path_reverse);
QK_BUILTIN(F_path_mirror);
QK_BUILTIN(F_path_flip);
QK_BUILTIN(F_path_rotate);
QK_BUILTIN(F_path_rescale);
QK_BUILTIN(F_path_shift);

// Objects, rooms and timelines (Function_ResourceObjects.cpp).
QK_BUILTIN(F_object_exists);
QK_BUILTIN(F_object_get_name);
QK_BUILTIN(F_object_get_sprite);
QK_BUILTIN(F_object_get_mask);
QK_BUILTIN(F_object_get_parent);
QK_BUILTIN(F_object_get_solid);
QK_BUILTIN(F_object_get_visible);
QK_BUILTIN(F_object_get_persistent);
QK_BUILTIN(F_object_get_physics);
QK_BUILTIN(F_object_is_ancestor);
QK_BUILTIN(F_object_set_sprite);
QK_BUILTIN(F_object_set_mask);
QK_BUILTIN(F_object_set_solid);
QK_BUILTIN(F_object_set_visible);
QK_BUILTIN(F_object_set_persistent);
QK_BUILTIN(F_object_set_parent);
QK_BUILTIN(F_object_add);
QK_BUILTIN(F_object_delete);
QK_BUILTIN(F_object_event_add);
QK_BUILTIN(F_object_event_clear);
QK_BUILTIN(F_room_exists);
QK_BUILTIN(F_room_get_name);
QK_BUILTIN(F_room_set_width);
QK_BUILTIN(F_room_set_height);
QK_BUILTIN(F_room_set_caption);
QK_BUILTIN(F_room_set_persistent);
QK_BUILTIN(F_room_set_background_colour);
QK_BUILTIN(F_room_set_view_enabled);
QK_BUILTIN(F_room_set_viewport);
QK_BUILTIN(F_room_get_viewport);
QK_BUILTIN(F_room_set_camera);
QK_BUILTIN(F_room_get_camera);
QK_BUILTIN(F_room_add);
QK_BUILTIN(F_room_duplicate);
QK_BUILTIN(F_room_assign);
QK_BUILTIN(F_room_instance_add);
QK_BUILTIN(F_room_instance_clear);
QK_BUILTIN(F_timeline_exists);
QK_BUILTIN(F_timeline_get_name);
QK_BUILTIN(F_timeline_add);
QK_BUILTIN(F_timeline_delete);
QK_BUILTIN(F_timeline_clear);
QK_BUILTIN(F_timeline_size);
QK_BUILTIN(F_timeline_max_moment);
QK_BUILTIN(F_timeline_moment_add);
QK_BUILTIN(F_timeline_moment_add_script);
QK_BUILTIN(F_timeline_moment_clear);

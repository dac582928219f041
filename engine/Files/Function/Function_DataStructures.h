// The data-structure builtins: maps, lists, grids, stacks, queues and priority queues, their
// text form, the ds precision and ds_exists. Registered as one block in a fixed order.
#pragma once

#include <cstdint>

#include "Files/Function/Function_Args.h"

// Registers the block (the "DS.." group of the builtin registration).
void DS_RegisterBuiltins();
// Puts the checking (release mode off) or unchecked (on) routines under ds_grid_set and
// ds_grid_get; the release-mode switch calls it after setting g_DSReleaseMode.
void DS_RegisterGridAccessors(bool releaseMode);

// Engine code filling a map through the ds_map_add / ds_map_add_list / ds_map_clear builtins
// (with their checks and errors): the handle as a number, the key as a string.
void DS_MapAddRealByBuiltin(int32_t handle, const char* key, double value);
void DS_MapAddIntByBuiltin(int32_t handle, const char* key, int32_t value);
void DS_MapAddInt64ByBuiltin(int32_t handle, const char* key, int64_t value);
void DS_MapAddStringByBuiltin(int32_t handle, const char* key, const char* text);
void DS_MapAddListByBuiltin(int32_t handle, const char* key, int32_t list);
void DS_MapClearByBuiltin(int32_t handle);

// The unchecked accessors of release mode: an invalid handle or cell still reads undefined and
// writes nothing, only silently.
QK_BUILTIN(F_ds_grid_set_unchecked);
QK_BUILTIN(F_ds_grid_get_unchecked);

QK_BUILTIN(F_ds_set_precision);
QK_BUILTIN(F_ds_exists);
QK_BUILTIN(F_ds_stack_create);
QK_BUILTIN(F_ds_stack_destroy);
QK_BUILTIN(F_ds_stack_clear);
QK_BUILTIN(F_ds_stack_copy);
QK_BUILTIN(F_ds_stack_size);
QK_BUILTIN(F_ds_stack_empty);
QK_BUILTIN(F_ds_stack_push);
QK_BUILTIN(F_ds_stack_pop);
QK_BUILTIN(F_ds_stack_top);
QK_BUILTIN(F_ds_stack_write);
QK_BUILTIN(F_ds_stack_read);
QK_BUILTIN(F_ds_queue_create);
QK_BUILTIN(F_ds_queue_destroy);
QK_BUILTIN(F_ds_queue_clear);
QK_BUILTIN(F_ds_queue_copy);
QK_BUILTIN(F_ds_queue_size);
QK_BUILTIN(F_ds_queue_empty);
QK_BUILTIN(F_ds_queue_enqueue);
QK_BUILTIN(F_ds_queue_dequeue);
QK_BUILTIN(F_ds_queue_head);
QK_BUILTIN(F_ds_queue_tail);
QK_BUILTIN(F_ds_queue_write);
QK_BUILTIN(F_ds_queue_read);
QK_BUILTIN(F_ds_list_create);
QK_BUILTIN(F_ds_list_destroy);
QK_BUILTIN(F_ds_list_clear);
QK_BUILTIN(F_ds_list_copy);
QK_BUILTIN(F_ds_list_size);
QK_BUILTIN(F_ds_list_empty);
QK_BUILTIN(F_ds_list_add);
QK_BUILTIN(F_ds_list_insert);
QK_BUILTIN(F_ds_list_replace);
QK_BUILTIN(F_ds_list_delete);
QK_BUILTIN(F_ds_list_find_index);
QK_BUILTIN(F_ds_list_find_value);
QK_BUILTIN(F_ds_list_is_map);
QK_BUILTIN(F_ds_list_is_list);
QK_BUILTIN(F_ds_list_mark_as_list);
QK_BUILTIN(F_ds_list_mark_as_map);
QK_BUILTIN(F_ds_list_sort);
QK_BUILTIN(F_ds_list_shuffle);
QK_BUILTIN(F_ds_list_write);
QK_BUILTIN(F_ds_list_read);
QK_BUILTIN(F_ds_list_set);
QK_BUILTIN(F_ds_list_set_post);
QK_BUILTIN(F_ds_list_set_pre);
QK_BUILTIN(F_ds_map_create);
QK_BUILTIN(F_ds_map_destroy);
QK_BUILTIN(F_ds_map_clear);
QK_BUILTIN(F_ds_map_copy);
QK_BUILTIN(F_ds_map_size);
QK_BUILTIN(F_ds_map_empty);
QK_BUILTIN(F_ds_map_add);
QK_BUILTIN(F_ds_map_set);
QK_BUILTIN(F_ds_map_set_pre);
QK_BUILTIN(F_ds_map_set_post);
QK_BUILTIN(F_ds_map_add_list);
QK_BUILTIN(F_ds_map_add_map);
QK_BUILTIN(F_ds_map_replace);
QK_BUILTIN(F_ds_map_replace_list);
QK_BUILTIN(F_ds_map_replace_map);
QK_BUILTIN(F_ds_map_delete);
QK_BUILTIN(F_ds_map_exists);
QK_BUILTIN(F_ds_map_keys_to_array);
QK_BUILTIN(F_ds_map_values_to_array);
QK_BUILTIN(F_ds_map_find_value);
QK_BUILTIN(F_ds_map_is_map);
QK_BUILTIN(F_ds_map_is_list);
QK_BUILTIN(F_ds_map_find_previous);
QK_BUILTIN(F_ds_map_find_next);
QK_BUILTIN(F_ds_map_find_first);
QK_BUILTIN(F_ds_map_find_last);
QK_BUILTIN(F_ds_map_write);
QK_BUILTIN(F_ds_map_read);
QK_BUILTIN(F_ds_priority_create);
QK_BUILTIN(F_ds_priority_destroy);
QK_BUILTIN(F_ds_priority_clear);
QK_BUILTIN(F_ds_priority_copy);
QK_BUILTIN(F_ds_priority_size);
QK_BUILTIN(F_ds_priority_empty);
QK_BUILTIN(F_ds_priority_add);
QK_BUILTIN(F_ds_priority_change_priority);
QK_BUILTIN(F_ds_priority_find_priority);
QK_BUILTIN(F_ds_priority_delete_value);
QK_BUILTIN(F_ds_priority_delete_min);
QK_BUILTIN(F_ds_priority_find_min);
QK_BUILTIN(F_ds_priority_delete_max);
QK_BUILTIN(F_ds_priority_find_max);
QK_BUILTIN(F_ds_priority_write);
QK_BUILTIN(F_ds_priority_read);
QK_BUILTIN(F_ds_grid_create);
QK_BUILTIN(F_ds_grid_destroy);
QK_BUILTIN(F_ds_grid_copy);
QK_BUILTIN(F_ds_grid_resize);
QK_BUILTIN(F_ds_grid_width);
QK_BUILTIN(F_ds_grid_height);
QK_BUILTIN(F_ds_grid_clear);
QK_BUILTIN(F_ds_grid_set);
QK_BUILTIN(F_ds_grid_set_pre);
QK_BUILTIN(F_ds_grid_set_post);
QK_BUILTIN(F_ds_grid_add);
QK_BUILTIN(F_ds_grid_multiply);
QK_BUILTIN(F_ds_grid_set_region);
QK_BUILTIN(F_ds_grid_add_region);
QK_BUILTIN(F_ds_grid_multiply_region);
QK_BUILTIN(F_ds_grid_set_disk);
QK_BUILTIN(F_ds_grid_add_disk);
QK_BUILTIN(F_ds_grid_multiply_disk);
QK_BUILTIN(F_ds_grid_set_grid_region);
QK_BUILTIN(F_ds_grid_add_grid_region);
QK_BUILTIN(F_ds_grid_multiply_grid_region);
QK_BUILTIN(F_ds_grid_get);
QK_BUILTIN(F_ds_grid_get_sum);
QK_BUILTIN(F_ds_grid_get_max);
QK_BUILTIN(F_ds_grid_get_min);
QK_BUILTIN(F_ds_grid_get_mean);
QK_BUILTIN(F_ds_grid_get_disk_sum);
QK_BUILTIN(F_ds_grid_get_disk_max);
QK_BUILTIN(F_ds_grid_get_disk_min);
QK_BUILTIN(F_ds_grid_get_disk_mean);
QK_BUILTIN(F_ds_grid_value_exists);
QK_BUILTIN(F_ds_grid_value_x);
QK_BUILTIN(F_ds_grid_value_y);
QK_BUILTIN(F_ds_grid_value_disk_exists);
QK_BUILTIN(F_ds_grid_value_disk_x);
QK_BUILTIN(F_ds_grid_value_disk_y);
QK_BUILTIN(F_ds_grid_shuffle);
QK_BUILTIN(F_ds_grid_write);
QK_BUILTIN(F_ds_grid_read);
QK_BUILTIN(F_ds_grid_sort);

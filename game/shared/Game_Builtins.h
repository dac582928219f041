// The engine builtins, builtin variables and builtin constants that game code uses, each
// declared once here: fn::name calls the builtin, global[g::name] reads a builtin global
// variable, k::name is a builtin constant.
#pragma once

#include "Files/Code/Code_Facade.h"

// Values, arrays and strings.
TSL_FUNC(array_create);
TSL_FUNC(array_length);
TSL_FUNC(array_set);
TSL_FUNC(is_array);
TSL_FUNC(is_real);
TSL_FUNC(is_string);
TSL_FUNC(is_undefined);
TSL_FUNC(string);
TSL_FUNC(string_format);
TSL_FUNC(string_length);
TSL_FUNC(string_byte_length);
TSL_FUNC(string_byte_at);
TSL_FUNC(string_char_at);
TSL_FUNC(string_pos);
TSL_FUNC(string_copy);
TSL_FUNC(string_delete);
TSL_FUNC(real);
TSL_FUNC(int64);
TSL_FUNC(irandom_range);

// Instances, rooms and errors.
TSL_FUNC(instance_exists);
TSL_FUNC(instance_create_depth);
TSL_FUNC(room_goto);
TSL_FUNC(game_end);
TSL_FUNC(show_debug_message);
TSL_FUNC(show_error);

// Data structures.
TSL_FUNC(ds_map_create);
TSL_FUNC(ds_map_set);
TSL_FUNC(ds_map_find_value);
TSL_FUNC(ds_map_size);
TSL_FUNC(ds_list_create);
TSL_FUNC(ds_list_add);
TSL_FUNC(ds_list_size);
TSL_FUNC(ds_list_clear);
TSL_FUNC(ds_list_find_value);
TSL_FUNC(ds_list_mark_as_map);
TSL_FUNC(ds_list_mark_as_list);
TSL_FUNC(ds_list_is_map);
TSL_FUNC(ds_list_is_list);

// Buffers and files.
TSL_FUNC(buffer_create);
TSL_FUNC(buffer_seek);
TSL_FUNC(buffer_write);
TSL_FUNC(buffer_read);
TSL_FUNC(buffer_tell);
TSL_FUNC(buffer_get_size);
TSL_FUNC(buffer_sizeof);
TSL_FUNC(file_exists);
TSL_FUNC(file_text_open_append);
TSL_FUNC(file_text_open_write);
TSL_FUNC(file_text_write_string);
TSL_FUNC(file_text_close);

// Colours.
TSL_FUNC(color_get_red);
TSL_FUNC(color_get_green);
TSL_FUNC(color_get_blue);

// Builtin global variables.
TSL_GLOBAL(current_time);

namespace k {

inline constexpr int noone = -4;

inline constexpr int buffer_grow = 1;
inline constexpr int buffer_seek_start = 0;
inline constexpr int buffer_u8 = 1;
inline constexpr int buffer_string = 11;
inline constexpr int buffer_text = 13;

}  // namespace k

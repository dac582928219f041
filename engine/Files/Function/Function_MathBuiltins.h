// The builtin routines of the math area, for its registration table. Each routine is named
// F_ followed by its script name.
#pragma once

#include "Files/Function/Function_Args.h"

// Numeric builtins.
QK_BUILTIN(F_abs);
QK_BUILTIN(F_round);
QK_BUILTIN(F_floor);
QK_BUILTIN(F_ceil);
QK_BUILTIN(F_sign);
QK_BUILTIN(F_frac);
QK_BUILTIN(F_sqrt);
QK_BUILTIN(F_sqr);
QK_BUILTIN(F_exp);
QK_BUILTIN(F_ln);
QK_BUILTIN(F_log2);
QK_BUILTIN(F_log10);
QK_BUILTIN(F_power);
QK_BUILTIN(F_logn);
QK_BUILTIN(F_min);
QK_BUILTIN(F_max);
QK_BUILTIN(F_mean);
QK_BUILTIN(F_median);
QK_BUILTIN(F_choose);
QK_BUILTIN(F_clamp);
QK_BUILTIN(F_lerp);
QK_BUILTIN(F_is_nan);
QK_BUILTIN(F_is_infinity);
QK_BUILTIN(F_math_set_epsilon);
QK_BUILTIN(F_math_get_epsilon);

// Trigonometric builtins.
QK_BUILTIN(F_sin);
QK_BUILTIN(F_cos);
QK_BUILTIN(F_tan);
QK_BUILTIN(F_arcsin);
QK_BUILTIN(F_arccos);
QK_BUILTIN(F_arctan);
QK_BUILTIN(F_arctan2);
QK_BUILTIN(F_dsin);
QK_BUILTIN(F_dcos);
QK_BUILTIN(F_dtan);
QK_BUILTIN(F_darcsin);
QK_BUILTIN(F_darccos);
QK_BUILTIN(F_darctan);
QK_BUILTIN(F_darctan2);
QK_BUILTIN(F_degtorad);
QK_BUILTIN(F_radtodeg);

// Geometry builtins.
QK_BUILTIN(F_point_distance);
QK_BUILTIN(F_point_distance_3d);
QK_BUILTIN(F_point_direction);
QK_BUILTIN(F_lengthdir_x);
QK_BUILTIN(F_lengthdir_y);
QK_BUILTIN(F_dot_product);
QK_BUILTIN(F_dot_product_3d);
QK_BUILTIN(F_dot_product_normalised);
QK_BUILTIN(F_dot_product_3d_normalised);
QK_BUILTIN(F_angle_difference);

// Random builtins.
QK_BUILTIN(F_random);
QK_BUILTIN(F_random_range);
QK_BUILTIN(F_irandom);
QK_BUILTIN(F_irandom_range);
QK_BUILTIN(F_random_set_seed);
QK_BUILTIN(F_random_get_seed);
QK_BUILTIN(F_randomize);

// String builtins.
QK_BUILTIN(F_string);
QK_BUILTIN(F_string_format);
QK_BUILTIN(F_chr);
QK_BUILTIN(F_ansi_char);
QK_BUILTIN(F_ord);
QK_BUILTIN(F_string_length);
QK_BUILTIN(F_string_pos);
QK_BUILTIN(F_string_pos_ext);
QK_BUILTIN(F_string_last_pos);
QK_BUILTIN(F_string_last_pos_ext);
QK_BUILTIN(F_string_copy);
QK_BUILTIN(F_string_char_at);
QK_BUILTIN(F_string_ord_at);
QK_BUILTIN(F_string_byte_length);
QK_BUILTIN(F_string_byte_at);
QK_BUILTIN(F_string_set_byte_at);
QK_BUILTIN(F_string_delete);
QK_BUILTIN(F_string_insert);
QK_BUILTIN(F_string_lower);
QK_BUILTIN(F_string_upper);
QK_BUILTIN(F_string_repeat);
QK_BUILTIN(F_string_letters);
QK_BUILTIN(F_string_digits);
QK_BUILTIN(F_string_lettersdigits);
QK_BUILTIN(F_string_replace);
QK_BUILTIN(F_string_replace_all);
QK_BUILTIN(F_string_count);
QK_BUILTIN(F_string_hash_to_newline);

// The math area's registration: one block of builtins in a fixed order, which fixes their
// indices in the builtin table.

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Function.h"
#include "Files/Function/Function_Array.h"
#include "Files/Function/Function_Math.h"
#include "Files/Function/Function_MathBuiltins.h"

namespace {

// The routine of the type, method and weak-reference builtins while the runtime has
// no routines for them: their names, counts and indices are fixed here already, and calling
// one reports the builtin instead of doing something else.
QK_BUILTIN(F_NotAvailable) {
    Code_Error("%s() - not available in this build", Function_CurrentBuiltinName());
}

struct MathBuiltin {
    const char* name;
    QKBuiltinRoutine routine;
    int32_t argCount;  // -1: any number
};

constexpr MathBuiltin kMathBuiltins[] = {
    {"is_bool", F_NotAvailable, 1},
    {"is_real", F_NotAvailable, 1},
    {"is_numeric", F_NotAvailable, 1},
    {"is_string", F_NotAvailable, 1},
    {"is_array", F_NotAvailable, 1},
    {"is_undefined", F_NotAvailable, 1},
    {"is_int32", F_NotAvailable, 1},
    {"is_int64", F_NotAvailable, 1},
    {"is_ptr", F_NotAvailable, 1},
    {"is_vec3", F_NotAvailable, 1},
    {"is_vec4", F_NotAvailable, 1},
    {"is_matrix", F_NotAvailable, 1},
    {"is_struct", F_NotAvailable, 1},
    {"qkAsm", F_NotAvailable, 1},
    {"method", F_NotAvailable, 2},
    {"method_get_index", F_NotAvailable, 1},
    {"method_get_self", F_NotAvailable, 1},
    {"is_method", F_NotAvailable, 1},
    {"is_nan", F_is_nan, 1},
    {"is_infinity", F_is_infinity, 1},
    {"typeof", F_NotAvailable, 1},
    {"instanceof", F_NotAvailable, 1},
    {"array_length", F_array_length, 1},
    {"array_length_1d", F_array_length, 1},
    {"array_length_2d", F_array_length_2d, 2},
    {"array_height_2d", F_array_height_2d, 1},
    {"array_get", F_array_get, 2},
    {"array_set", F_array_set, 3},
    {"array_set_pre", F_array_set_pre, 3},
    {"array_set_post", F_array_set_post, 3},
    {"array_get_2D", F_array_get_2D, 2},
    {"array_set_2D", F_array_set_2D, 3},
    {"array_set_2D_pre", F_array_set_2D_pre, 3},
    {"array_set_2D_post", F_array_set_2D_post, 3},
    {"array_equals", F_array_equals, 2},
    {"array_create", F_array_create, -1},
    {"array_copy", F_array_copy, 5},
    {"array_resize", F_array_resize, 2},
    {"array_push", F_array_push, -1},
    {"array_pop", F_array_pop, 1},
    {"array_insert", F_array_insert, -1},
    {"array_delete", F_array_delete, 3},
    {"array_sort", F_array_sort, 2},
    {"@@array_set_owner@@", F_array_set_owner, 1},
    {"random", F_random, 1},
    {"random_range", F_random_range, 2},
    {"irandom", F_irandom, 1},
    {"irandom_range", F_irandom_range, 2},
    {"random_set_seed", F_random_set_seed, 1},
    {"random_get_seed", F_random_get_seed, 0},
    {"randomize", F_randomize, 0},
    {"randomise", F_randomize, 0},
    {"abs", F_abs, 1},
    {"round", F_round, 1},
    {"floor", F_floor, 1},
    {"ceil", F_ceil, 1},
    {"sign", F_sign, 1},
    {"frac", F_frac, 1},
    {"sqrt", F_sqrt, 1},
    {"sqr", F_sqr, 1},
    {"exp", F_exp, 1},
    {"ln", F_ln, 1},
    {"log2", F_log2, 1},
    {"log10", F_log10, 1},
    {"sin", F_sin, 1},
    {"cos", F_cos, 1},
    {"tan", F_tan, 1},
    {"arcsin", F_arcsin, 1},
    {"arccos", F_arccos, 1},
    {"arctan", F_arctan, 1},
    {"arctan2", F_arctan2, 2},
    {"dsin", F_dsin, 1},
    {"dcos", F_dcos, 1},
    {"dtan", F_dtan, 1},
    {"darcsin", F_darcsin, 1},
    {"darccos", F_darccos, 1},
    {"darctan", F_darctan, 1},
    {"darctan2", F_darctan2, 2},
    {"degtorad", F_degtorad, 1},
    {"radtodeg", F_radtodeg, 1},
    {"power", F_power, 2},
    {"logn", F_logn, 2},
    {"min", F_min, -1},
    {"max", F_max, -1},
    {"mean", F_mean, -1},
    {"median", F_median, -1},
    {"choose", F_choose, -1},
    {"clamp", F_clamp, 3},
    {"lerp", F_lerp, 3},
    {"real", F_NotAvailable, 1},
    {"bool", F_NotAvailable, 1},
    {"string", F_string, 1},
    {"int64", F_NotAvailable, 1},
    {"ptr", F_NotAvailable, 1},
    {"string_format", F_string_format, 3},
    {"chr", F_chr, 1},
    {"ansi_char", F_ansi_char, 1},
    {"ord", F_ord, 1},
    {"string_length", F_string_length, 1},
    {"string_pos", F_string_pos, 2},
    {"string_pos_ext", F_string_pos_ext, 3},
    {"string_last_pos", F_string_last_pos, 2},
    {"string_last_pos_ext", F_string_last_pos_ext, 3},
    {"string_copy", F_string_copy, 3},
    {"string_char_at", F_string_char_at, 2},
    {"string_ord_at", F_string_ord_at, 2},
    {"string_byte_length", F_string_byte_length, 1},
    {"string_byte_at", F_string_byte_at, 2},
    {"string_set_byte_at", F_string_set_byte_at, 3},
    {"string_delete", F_string_delete, 3},
    {"string_insert", F_string_insert, 3},
    {"string_lower", F_string_lower, 1},
    {"string_upper", F_string_upper, 1},
    {"string_repeat", F_string_repeat, 2},
    {"string_letters", F_string_letters, 1},
    {"string_digits", F_string_digits, 1},
    {"string_lettersdigits", F_string_lettersdigits, 1},
    {"string_replace", F_string_replace, 3},
    {"string_replace_all", F_string_replace_all, 3},
    {"string_count", F_string_count, 2},
    {"string_hash_to_newline", F_string_hash_to_newline, 1},
    {"point_distance", F_point_distance, 4},
    {"point_direction", F_point_direction, 4},
    {"lengthdir_x", F_lengthdir_x, 2},
    {"lengthdir_y", F_lengthdir_y, 2},
    {"point_distance_3d", F_point_distance_3d, 6},
    {"dot_product", F_dot_product, 4},
    {"dot_product_normalised", F_dot_product_normalised, 4},
    {"dot_product_normalized", F_dot_product_normalised, 4},
    {"dot_product_3d", F_dot_product_3d, 6},
    {"dot_product_3d_normalised", F_dot_product_3d_normalised, 6},
    {"dot_product_3d_normalized", F_dot_product_3d_normalised, 6},
    {"math_set_epsilon", F_math_set_epsilon, 1},
    {"math_get_epsilon", F_math_get_epsilon, 0},
    // Registered with one argument; the routine reads two.
    {"angle_difference", F_angle_difference, 1},
    {"weak_ref_create", F_NotAvailable, 1},
    {"weak_ref_alive", F_NotAvailable, 1},
    {"weak_ref_any_alive", F_NotAvailable, -1},
};

}  // namespace

void Function_Math_Init() {
    for (const MathBuiltin& builtin : kMathBuiltins) {
        Function_Add(builtin.name, builtin.routine, builtin.argCount);
    }
}

#include "Files/Function/Function_Colour.h"

#include "Files/Code/Code_Convert.h"
#include "Files/Function/Function_Args.h"

namespace {

// The byte of the colour (taken as a 64-bit integer) that starts at the shift.
void ColourComponentBuiltin(RValue* result, int32_t argc, RValue* args, int shift) {
    CBuiltinArgs<1> a(argc, args);
    const int64_t colour = QKGetInt64(a.Values(), 0);
    Builtin_ReturnReal(result, static_cast<double>((colour >> shift) & 0xFF));
}

QK_BUILTIN(F_colour_get_red) { ColourComponentBuiltin(result, argc, args, 0); }
QK_BUILTIN(F_colour_get_green) { ColourComponentBuiltin(result, argc, args, 8); }
QK_BUILTIN(F_colour_get_blue) { ColourComponentBuiltin(result, argc, args, 16); }

const BuiltinTableEntry kColourBuiltins[] = {
    {"color_get_red", F_colour_get_red, 1},     {"colour_get_red", F_colour_get_red, 1},
    {"color_get_green", F_colour_get_green, 1}, {"colour_get_green", F_colour_get_green, 1},
    {"color_get_blue", F_colour_get_blue, 1},   {"colour_get_blue", F_colour_get_blue, 1},
};

}  // namespace

void Function_Colour_Init() { Function_AddTable(kColourBuiltins); }

// The colour builtins: packing, unpacking, HSV conversion and blending of 24-bit colours (red in
// the low byte), each under both spellings, and the direct forms compiled code calls.
#include "Files/Function/Function_Colour.h"

#include "Files/Code/Code_Convert.h"
#include "Files/Graphics/Graphics_Window.h"

namespace {

// The byte of the colour (taken as a 64-bit integer) that starts at the shift.
void ColourComponentBuiltin(RValue* result, int32_t argc, RValue* args, int shift) {
    CBuiltinArgs<1> a(argc, args);
    const int64_t colour = QKGetInt64(a.Values(), 0);
    Builtin_ReturnReal(result, static_cast<double>((colour >> shift) & 0xFF));
}

HSVColour ColourHSVOfArgument(int32_t argc, RValue* args) {
    CBuiltinArgs<1> a(argc, args);
    return Colour_ToHSV(static_cast<uint32_t>(QKGetInt32(a.Values(), 0)));
}

QK_BUILTIN(F_colour_get_red) { ColourComponentBuiltin(result, argc, args, 0); }
QK_BUILTIN(F_colour_get_green) { ColourComponentBuiltin(result, argc, args, 8); }
QK_BUILTIN(F_colour_get_blue) { ColourComponentBuiltin(result, argc, args, 16); }
QK_BUILTIN(F_colour_get_hue) { Builtin_ReturnReal(result, ColourHSVOfArgument(argc, args).h); }
QK_BUILTIN(F_colour_get_saturation) { Builtin_ReturnReal(result, ColourHSVOfArgument(argc, args).s); }
QK_BUILTIN(F_colour_get_value) { Builtin_ReturnReal(result, ColourHSVOfArgument(argc, args).v); }

// No masking: a part above 255 carries into the next byte.
QK_BUILTIN(F_make_colour_rgb) {
    CBuiltinArgs<3> a(argc, args);
    const RValue* v = a.Values();
    Builtin_ReturnReal(result, double(QKGetInt32(v, 0)) + double(QKGetInt32(v, 1)) * 256.0 +
                                   double(QKGetInt32(v, 2)) * 65536.0);
}

QK_BUILTIN(F_make_colour_hsv) {
    CBuiltinArgs<3> a(argc, args);
    const RValue* v = a.Values();
    Builtin_ReturnReal(result, Colour_FromHSV(HSV_Make(QKGetFloat(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2))));
}

QK_BUILTIN(F_merge_colour) {
    CBuiltinArgs<3> a(argc, args);
    const RValue* v = a.Values();
    Builtin_ReturnReal(result, Colour_Blend(static_cast<uint32_t>(QKGetInt32(v, 0)),
                                            static_cast<uint32_t>(QKGetInt32(v, 1)), QKGetFloat(v, 2)));
}

const BuiltinTableEntry kColourBuiltins[] = {
    {"make_color_rgb", F_make_colour_rgb, 3},
    {"make_colour_rgb", F_make_colour_rgb, 3},
    {"make_color_hsv", F_make_colour_hsv, 3},
    {"make_colour_hsv", F_make_colour_hsv, 3},
    {"color_get_red", F_colour_get_red, 1},
    {"colour_get_red", F_colour_get_red, 1},
    {"color_get_green", F_colour_get_green, 1},
    {"colour_get_green", F_colour_get_green, 1},
    {"color_get_blue", F_colour_get_blue, 1},
    {"colour_get_blue", F_colour_get_blue, 1},
    {"color_get_hue", F_colour_get_hue, 1},
    {"colour_get_hue", F_colour_get_hue, 1},
    {"color_get_saturation", F_colour_get_saturation, 1},
    {"colour_get_saturation", F_colour_get_saturation, 1},
    {"color_get_value", F_colour_get_value, 1},
    {"colour_get_value", F_colour_get_value, 1},
    {"merge_color", F_merge_colour, 3},
    {"merge_colour", F_merge_colour, 3},
};

}  // namespace

std::span<const BuiltinTableEntry> Colour_BuiltinRows() { return kColourBuiltins; }

int32_t Colour_MakeRGBDirect(int32_t red, int32_t green, int32_t blue) {
    return int32_t((uint32_t(blue) << 16) + (uint32_t(green) << 8) + uint32_t(red));
}
int32_t Colour_GetRedDirect(int64_t colour) { return int32_t(colour & 0xFF); }
int32_t Colour_GetGreenDirect(int64_t colour) { return int32_t((colour >> 8) & 0xFF); }
int32_t Colour_GetBlueDirect(int64_t colour) { return int32_t((colour >> 16) & 0xFF); }

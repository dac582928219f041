// Text drawing and font builtins: argument reading and forwarding to the text layout and the
// font table.
#include "Files/Function/Function_Text.h"

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Code/Code_Text.h"
#include "Files/Font/Font_Class.h"
#include "Files/Font/Font_Main.h"
#include "Files/Graphics/Graphics_Text.h"
#include "Files/Sprite/Sprite_Main.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr int32_t kTextRenderCapacity = 1024;

// The value argument of the drawing builtins as text.
std::string TextArgument(const RValue* args, int32_t index) {
    return RValue_ToNewText(&args[index], kTextRenderCapacity);
}

// The string argument of the measuring builtins, copied out of the scratch area.
std::string TextStringArgument(const RValue* args, int32_t index) {
    const char* text = QKGetString(args, index);
    return text != nullptr ? text : "";
}

uint32_t TextColourArgument(const RValue* args, int32_t index) {
    return static_cast<uint32_t>(QKGetInt32(args, index));
}

}  // namespace

std::string RValue_ToNewText(const RValue* value, int32_t capacity) {
    // Freed on every way out, a raised error included.
    struct TextRenderBlock {
        ~TextRenderBlock() { QK_FREE(start); }
        char* start = nullptr;
    } block;
    block.start = static_cast<char*>(QK_ALLOC(static_cast<size_t>(capacity)));
    if (block.start == nullptr) return std::string();
    block.start[0] = '\0';
    char* cursor = block.start;
    RValue_AppendText(&cursor, &block.start, &capacity, value);
    return std::string(block.start, static_cast<size_t>(cursor - block.start));
}

void Draw_SetFontDirect(int32_t font) { GR_Text_SetFont(font); }
void Draw_SetHAlignDirect(int32_t align) { GR_Text_SetHAlign(align); }
void Draw_SetVAlignDirect(int32_t align) { GR_Text_SetVAlign(align); }

QK_BUILTIN(F_draw_text) {
    CBuiltinArgs<3> a(argc, args);
    const std::string text = TextArgument(a.Values(), 2);
    GR_Text_Draw(QKGetFloat(a.Values(), 0), QKGetFloat(a.Values(), 1), text.c_str(), -1, -1);
}

QK_BUILTIN(F_draw_text_ext) {
    CBuiltinArgs<5> a(argc, args);
    RValue* v = a.Values();
    const std::string text = TextArgument(v, 2);
    GR_Text_Draw(QKGetFloat(v, 0), QKGetFloat(v, 1), text.c_str(), QKGetInt32(v, 3), QKGetInt32(v, 4));
}

QK_BUILTIN(F_draw_text_transformed) {
    CBuiltinArgs<6> a(argc, args);
    RValue* v = a.Values();
    const std::string text = TextArgument(v, 2);
    GR_Text_DrawTransformed(QKGetFloat(v, 0), QKGetFloat(v, 1), text.c_str(), -1, -1, QKGetFloat(v, 3),
                            QKGetFloat(v, 4), QKGetFloat(v, 5));
}

QK_BUILTIN(F_draw_text_ext_transformed) {
    CBuiltinArgs<8> a(argc, args);
    RValue* v = a.Values();
    const std::string text = TextArgument(v, 2);
    GR_Text_DrawTransformed(QKGetFloat(v, 0), QKGetFloat(v, 1), text.c_str(), QKGetInt32(v, 3), QKGetInt32(v, 4),
                            QKGetFloat(v, 5), QKGetFloat(v, 6), QKGetFloat(v, 7));
}

QK_BUILTIN(F_draw_text_colour) {
    CBuiltinArgs<8> a(argc, args);
    RValue* v = a.Values();
    const std::string text = TextArgument(v, 2);
    GR_Text_DrawColour(QKGetFloat(v, 0), QKGetFloat(v, 1), text.c_str(), -1, -1, TextColourArgument(v, 3),
                       TextColourArgument(v, 4), TextColourArgument(v, 5), TextColourArgument(v, 6),
                       QKGetFloat(v, 7));
}

QK_BUILTIN(F_draw_text_ext_colour) {
    CBuiltinArgs<10> a(argc, args);
    RValue* v = a.Values();
    const std::string text = TextArgument(v, 2);
    GR_Text_DrawColour(QKGetFloat(v, 0), QKGetFloat(v, 1), text.c_str(), QKGetInt32(v, 3), QKGetInt32(v, 4),
                       TextColourArgument(v, 5), TextColourArgument(v, 6), TextColourArgument(v, 7),
                       TextColourArgument(v, 8), QKGetFloat(v, 9));
}

QK_BUILTIN(F_draw_text_transformed_colour) {
    CBuiltinArgs<11> a(argc, args);
    RValue* v = a.Values();
    const std::string text = TextArgument(v, 2);
    GR_Text_DrawTransformedColour(QKGetFloat(v, 0), QKGetFloat(v, 1), text.c_str(), -1, -1, QKGetFloat(v, 3),
                                  QKGetFloat(v, 4), QKGetFloat(v, 5), TextColourArgument(v, 6),
                                  TextColourArgument(v, 7), TextColourArgument(v, 8), TextColourArgument(v, 9),
                                  QKGetFloat(v, 10));
}

QK_BUILTIN(F_draw_text_ext_transformed_colour) {
    CBuiltinArgs<13> a(argc, args);
    RValue* v = a.Values();
    const std::string text = TextArgument(v, 2);
    GR_Text_DrawTransformedColour(QKGetFloat(v, 0), QKGetFloat(v, 1), text.c_str(), QKGetInt32(v, 3),
                                  QKGetInt32(v, 4), QKGetFloat(v, 5), QKGetFloat(v, 6), QKGetFloat(v, 7),
                                  TextColourArgument(v, 8), TextColourArgument(v, 9), TextColourArgument(v, 10),
                                  TextColourArgument(v, 11), QKGetFloat(v, 12));
}

QK_BUILTIN(F_string_width) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, GR_Text_Width(TextStringArgument(a.Values(), 0).c_str(), -1));
}

QK_BUILTIN(F_string_height) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, GR_Text_Height(TextStringArgument(a.Values(), 0).c_str(), -1, -1));
}

QK_BUILTIN(F_string_width_ext) {
    CBuiltinArgs<3> a(argc, args);
    RValue* v = a.Values();
    Builtin_ReturnReal(result, GR_Text_Width(TextStringArgument(v, 0).c_str(), QKGetInt32(v, 2)));
}

QK_BUILTIN(F_string_height_ext) {
    CBuiltinArgs<3> a(argc, args);
    RValue* v = a.Values();
    Builtin_ReturnReal(result, GR_Text_Height(TextStringArgument(v, 0).c_str(), QKGetInt32(v, 1), QKGetInt32(v, 2)));
}

QK_BUILTIN(F_draw_set_font) {
    CBuiltinArgs<1> a(argc, args);
    Draw_SetFontDirect(QKGetInt32(a.Values(), 0));
}
QK_BUILTIN(F_draw_get_font) { Builtin_ReturnReal(result, GR_Text_GetFont()); }
QK_BUILTIN(F_draw_set_halign) {
    CBuiltinArgs<1> a(argc, args);
    Draw_SetHAlignDirect(QKGetInt32(a.Values(), 0));
}
QK_BUILTIN(F_draw_set_valign) {
    CBuiltinArgs<1> a(argc, args);
    Draw_SetVAlignDirect(QKGetInt32(a.Values(), 0));
}
QK_BUILTIN(F_draw_get_halign) { Builtin_ReturnReal(result, GR_Text_GetHAlign()); }
QK_BUILTIN(F_draw_get_valign) { Builtin_ReturnReal(result, GR_Text_GetVAlign()); }

// ---- Fonts ----

QK_BUILTIN(F_font_exists) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnBool(result, Font_Exists(QKGetInt32(a.Values(), 0)));
}

QK_BUILTIN(F_font_get_name) {
    CBuiltinArgs<1> a(argc, args);
    RValue_SetString(result, Font_GetName(QKGetInt32(a.Values(), 0)));
}

QK_BUILTIN(F_font_get_fontname) {
    CBuiltinArgs<1> a(argc, args);
    const CFontTS* font = Font_Get(QKGetInt32(a.Values(), 0));
    RValue_SetString(result, font != nullptr ? font->GetFaceName().c_str() : "");
}

QK_BUILTIN(F_font_get_size) {
    CBuiltinArgs<1> a(argc, args);
    const CFontTS* font = Font_Get(QKGetInt32(a.Values(), 0));
    Builtin_ReturnReal(result, font != nullptr ? font->GetSize() : 0.0);
}

QK_BUILTIN(F_font_get_bold) {
    CBuiltinArgs<1> a(argc, args);
    const CFontTS* font = Font_Get(QKGetInt32(a.Values(), 0));
    Builtin_ReturnBool(result, font != nullptr && font->GetBold());
}

QK_BUILTIN(F_font_get_italic) {
    CBuiltinArgs<1> a(argc, args);
    const CFontTS* font = Font_Get(QKGetInt32(a.Values(), 0));
    Builtin_ReturnBool(result, font != nullptr && font->GetItalic());
}

QK_BUILTIN(F_font_get_first) {
    CBuiltinArgs<1> a(argc, args);
    const CFontTS* font = Font_Get(QKGetInt32(a.Values(), 0));
    Builtin_ReturnReal(result, font != nullptr ? font->GetFirst() : -1);
}

QK_BUILTIN(F_font_get_last) {
    CBuiltinArgs<1> a(argc, args);
    const CFontTS* font = Font_Get(QKGetInt32(a.Values(), 0));
    Builtin_ReturnReal(result, font != nullptr ? font->GetLast() : -1);
}

QK_BUILTIN(F_font_add) {
    CBuiltinArgs<6> a(argc, args);
    RValue* v = a.Values();
    Builtin_ReturnReal(result, Font_Add(QKGetString(v, 0), QKGetFloat(v, 1), QKGetBool(v, 2), QKGetBool(v, 3),
                                        QKGetInt32(v, 4), QKGetInt32(v, 5)));
}

// The result is left as it is.
QK_BUILTIN(F_font_add_enable_aa) {
    CBuiltinArgs<1> a(argc, args);
    Font_SetAddAntialias(QKGetBool(a.Values(), 0));
}

QK_BUILTIN(F_font_add_get_enable_aa) { Builtin_ReturnReal(result, Font_GetAddAntialias() ? 1.0 : 0.0); }

QK_BUILTIN(F_font_add_sprite) {
    CBuiltinArgs<4> a(argc, args);
    RValue* v = a.Values();
    Builtin_ReturnReal(result, -1);
    const int32_t sprite = QKGetInt32(v, 0);
    if (!Sprite_Exists(sprite)) {
        Code_Error("Trying to create font from non-existing sprite.");
        return;
    }
    Builtin_ReturnReal(result, Font_AddSprite(sprite, QKGetInt32(v, 1), QKGetBool(v, 2), QKGetInt32(v, 3)));
}

QK_BUILTIN(F_font_add_sprite_ext) {
    CBuiltinArgs<4> a(argc, args);
    RValue* v = a.Values();
    Builtin_ReturnReal(result, -1);
    const int32_t sprite = QKGetInt32(v, 0);
    if (!Sprite_Exists(sprite)) {
        Code_Error("Trying to create font from non-existing sprite.");
        return;
    }
    const std::string map = TextStringArgument(v, 1);
    Builtin_ReturnReal(result, Font_AddSpriteExt(sprite, map.c_str(), QKGetBool(v, 2), QKGetInt32(v, 3)));
}

namespace {

// The checks of the replacing builtins; false (result 0) after raising the error.
bool FontReplaceChecks(RValue* result, int32_t font, int32_t sprite) {
    Builtin_ReturnReal(result, 0);
    if (!Font_Exists(font)) {
        Code_Error("Trying to replace non-existing font.");
        return false;
    }
    if (!Sprite_Exists(sprite)) {
        Code_Error("Trying to replace font from non-existing sprite.");
        return false;
    }
    return true;
}

}  // namespace

QK_BUILTIN(F_font_replace_sprite) {
    CBuiltinArgs<5> a(argc, args);
    RValue* v = a.Values();
    const int32_t font = QKGetInt32(v, 0), sprite = QKGetInt32(v, 1);
    if (!FontReplaceChecks(result, font, sprite)) return;
    Builtin_ReturnReal(result, Font_ReplaceSprite(font, sprite, QKGetInt32(v, 2), QKGetBool(v, 3), QKGetInt32(v, 4)));
}

QK_BUILTIN(F_font_replace_sprite_ext) {
    CBuiltinArgs<5> a(argc, args);
    RValue* v = a.Values();
    const int32_t font = QKGetInt32(v, 0), sprite = QKGetInt32(v, 1);
    if (!FontReplaceChecks(result, font, sprite)) return;
    const std::string map = TextStringArgument(v, 2);
    Builtin_ReturnReal(result, Font_ReplaceSpriteExt(font, sprite, map.c_str(), QKGetBool(v, 3), QKGetInt32(v, 4)));
}

QK_BUILTIN(F_font_delete) {
    CBuiltinArgs<1> a(argc, args);
    Builtin_ReturnReal(result, 0);
    const int32_t font = QKGetInt32(a.Values(), 0);
    if (!Font_Exists(font)) {
        Code_Error("Trying to delete non-existing font.");
        return;
    }
    Builtin_ReturnReal(result, Font_Delete(font));
}

QK_BUILTIN(F_font_set_cache_size) { Builtin_ReturnReal(result, 0); }

namespace {

const BuiltinTableEntry kTextBuiltins[] = {
    {"draw_text", F_draw_text, 3},
    {"draw_text_ext", F_draw_text_ext, 5},
    {"draw_text_transformed", F_draw_text_transformed, 6},
    {"draw_text_ext_transformed", F_draw_text_ext_transformed, 8},
    {"draw_text_color", F_draw_text_colour, 8},
    {"draw_text_colour", F_draw_text_colour, 8},
    {"draw_text_ext_color", F_draw_text_ext_colour, 10},
    {"draw_text_ext_colour", F_draw_text_ext_colour, 10},
    {"draw_text_transformed_color", F_draw_text_transformed_colour, 11},
    {"draw_text_transformed_colour", F_draw_text_transformed_colour, 11},
    {"draw_text_ext_transformed_color", F_draw_text_ext_transformed_colour, 13},
    {"draw_text_ext_transformed_colour", F_draw_text_ext_transformed_colour, 13},
    {"string_width", F_string_width, 1},
    {"string_height", F_string_height, 1},
    {"string_width_ext", F_string_width_ext, 3},
    {"string_height_ext", F_string_height_ext, 3},
    {"draw_set_font", F_draw_set_font, 1},
    {"draw_get_font", F_draw_get_font, 0},
    {"draw_set_halign", F_draw_set_halign, 1},
    {"draw_set_valign", F_draw_set_valign, 1},
    {"draw_get_halign", F_draw_get_halign, 0},
    {"draw_get_valign", F_draw_get_valign, 0},
};

struct FontBuiltinRoutine {
    const char* name;
    QKBuiltinRoutine routine;
};

const FontBuiltinRoutine kFontBuiltins[] = {
    {"font_set_cache_size", F_font_set_cache_size},
    {"font_name", F_font_get_name},
    {"font_exists", F_font_exists},
    {"font_get_name", F_font_get_name},
    {"font_get_fontname", F_font_get_fontname},
    {"font_get_size", F_font_get_size},
    {"font_get_bold", F_font_get_bold},
    {"font_get_italic", F_font_get_italic},
    {"font_get_first", F_font_get_first},
    {"font_get_last", F_font_get_last},
    {"font_add_enable_aa", F_font_add_enable_aa},
    {"font_add_get_enable_aa", F_font_add_get_enable_aa},
    {"font_add", F_font_add},
    {"font_add_sprite", F_font_add_sprite},
    {"font_add_sprite_ext", F_font_add_sprite_ext},
    {"font_replace_sprite", F_font_replace_sprite},
    {"font_replace_sprite_ext", F_font_replace_sprite_ext},
    {"font_delete", F_font_delete},
};

}  // namespace

std::span<const BuiltinTableEntry> Text_DrawingBuiltinRows() { return kTextBuiltins; }

void Font_InstallBuiltins() {
    for (const FontBuiltinRoutine& row : kFontBuiltins) Function_Replace(row.name, row.routine);
}

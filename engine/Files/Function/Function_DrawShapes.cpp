// Primitive-drawing and draw-state builtins: argument reading and forwarding to the primitive
// routines, the draw colour and alpha and the frame loop's draw switch.
#include "Files/Function/Function_DrawShapes.h"

#include <algorithm>

#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_Error.h"
#include "Files/Graphics/Graphics_Clear.h"
#include "Files/Graphics/Graphics_Colour.h"
#include "Files/Graphics/Graphics_Primitive.h"
#include "Files/Graphics/Graphics_Window.h"
#include "Files/Graphics_API/Graphics_SceneM.h"
#include "Files/Path/Path_Main.h"
#include "Files/Run/Run_Main.h"
#include "Files/Variable/Variable_GlobalState.h"
#include "Platform/MemoryManager.h"

namespace {

constexpr float kDrawShapeRoundRadius = 10.0f;

uint32_t DrawShape_Colour(const RValue* v, int32_t index) { return uint32_t(QKGetInt32(v, index)); }
// Outline arguments read as numbers count when above 0 (a bool needs more than 0.5).
bool DrawShape_PositiveOutline(const RValue* v, int32_t index) { return QKGetReal(v, index) > 0.0; }

QK_BUILTIN(F_draw_clear) {
    CBuiltinArgs<1> a(argc, args);
    GR_Draw_Clear(DrawShape_Colour(a.Values(), 0) | 0xFF000000u);
}
QK_BUILTIN(F_draw_clear_alpha) {
    CBuiltinArgs<2> a(argc, args);
    GR_Draw_ClearAlpha(DrawShape_Colour(a.Values(), 0), QKGetFloat(a.Values(), 1));
}
QK_BUILTIN(F_draw_point) {
    CBuiltinArgs<2> a(argc, args);
    GR_Draw_Point(QKGetFloat(a.Values(), 0), QKGetFloat(a.Values(), 1));
}
QK_BUILTIN(F_draw_point_colour) {
    CBuiltinArgs<3> a(argc, args);
    const RValue* v = a.Values();
    GR_Draw_PointColour(QKGetFloat(v, 0), QKGetFloat(v, 1), DrawShape_Colour(v, 2));
}
QK_BUILTIN(F_draw_line) {
    CBuiltinArgs<4> a(argc, args);
    const RValue* v = a.Values();
    GR_Draw_Line(QKGetFloat(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3));
}
QK_BUILTIN(F_draw_line_colour) {
    CBuiltinArgs<6> a(argc, args);
    const RValue* v = a.Values();
    GR_Draw_LineColour(QKGetFloat(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3), DrawShape_Colour(v, 4),
                       DrawShape_Colour(v, 5));
}
QK_BUILTIN(F_draw_line_width) {
    CBuiltinArgs<5> a(argc, args);
    const RValue* v = a.Values();
    GR_Draw_LineWidth(QKGetFloat(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3), QKGetFloat(v, 4));
}
QK_BUILTIN(F_draw_line_width_colour) {
    CBuiltinArgs<7> a(argc, args);
    const RValue* v = a.Values();
    GR_Draw_LineWidthColour(QKGetFloat(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3), QKGetFloat(v, 4),
                            DrawShape_Colour(v, 5), DrawShape_Colour(v, 6));
}
QK_BUILTIN(F_draw_rectangle) {
    CBuiltinArgs<5> a(argc, args);
    const RValue* v = a.Values();
    Draw_RectangleColoured(QKGetFloat(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3), QKGetBool(v, 4));
}
QK_BUILTIN(F_draw_rectangle_colour) {
    CBuiltinArgs<9> a(argc, args);
    const RValue* v = a.Values();
    GR_Draw_RectangleColours(QKGetFloat(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3),
                             DrawShape_Colour(v, 4), DrawShape_Colour(v, 5), DrawShape_Colour(v, 6),
                             DrawShape_Colour(v, 7), QKGetBool(v, 8));
}
QK_BUILTIN(F_draw_roundrect) {
    CBuiltinArgs<5> a(argc, args);
    const RValue* v = a.Values();
    GR_Draw_RoundRect(QKGetFloat(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3), kDrawShapeRoundRadius,
                      kDrawShapeRoundRadius, QKGetBool(v, 4));
}
// Registered with 5 arguments but reads 7: missing ones read as undefined through the padded view.
QK_BUILTIN(F_draw_roundrect_ext) {
    CBuiltinArgs<7> a(argc, args);
    const RValue* v = a.Values();
    GR_Draw_RoundRect(QKGetFloat(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3), QKGetFloat(v, 4),
                      QKGetFloat(v, 5), DrawShape_PositiveOutline(v, 6));
}
QK_BUILTIN(F_draw_roundrect_colour) {
    CBuiltinArgs<7> a(argc, args);
    const RValue* v = a.Values();
    GR_Draw_RoundRectColour(QKGetFloat(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3),
                            kDrawShapeRoundRadius, kDrawShapeRoundRadius, DrawShape_Colour(v, 4),
                            DrawShape_Colour(v, 5), QKGetBool(v, 6));
}
// Registered with 7 arguments but reads 9.
QK_BUILTIN(F_draw_roundrect_colour_ext) {
    CBuiltinArgs<9> a(argc, args);
    const RValue* v = a.Values();
    GR_Draw_RoundRectColour(QKGetFloat(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3), QKGetFloat(v, 4),
                            QKGetFloat(v, 5), DrawShape_Colour(v, 6), DrawShape_Colour(v, 7), QKGetBool(v, 8));
}
QK_BUILTIN(F_draw_triangle) {
    CBuiltinArgs<7> a(argc, args);
    const RValue* v = a.Values();
    GR_Draw_Triangle(QKGetFloat(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3), QKGetFloat(v, 4),
                     QKGetFloat(v, 5), DrawShape_PositiveOutline(v, 6));
}
QK_BUILTIN(F_draw_triangle_colour) {
    CBuiltinArgs<10> a(argc, args);
    const RValue* v = a.Values();
    GR_Draw_TriangleColour(QKGetFloat(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3), QKGetFloat(v, 4),
                           QKGetFloat(v, 5), DrawShape_Colour(v, 6), DrawShape_Colour(v, 7), DrawShape_Colour(v, 8),
                           QKGetBool(v, 9));
}
QK_BUILTIN(F_draw_circle) {
    CBuiltinArgs<4> a(argc, args);
    const RValue* v = a.Values();
    GR_Draw_Circle(QKGetFloat(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetBool(v, 3));
}
QK_BUILTIN(F_draw_circle_colour) {
    CBuiltinArgs<6> a(argc, args);
    const RValue* v = a.Values();
    GR_Draw_CircleColour(QKGetFloat(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), DrawShape_Colour(v, 3),
                         DrawShape_Colour(v, 4), QKGetBool(v, 5));
}
QK_BUILTIN(F_draw_ellipse) {
    CBuiltinArgs<5> a(argc, args);
    const RValue* v = a.Values();
    GR_Draw_Ellipse(QKGetFloat(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3), QKGetBool(v, 4));
}
QK_BUILTIN(F_draw_ellipse_colour) {
    CBuiltinArgs<7> a(argc, args);
    const RValue* v = a.Values();
    GR_Draw_EllipseColour(QKGetFloat(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3),
                          DrawShape_Colour(v, 4), DrawShape_Colour(v, 5), QKGetBool(v, 6));
}
QK_BUILTIN(F_draw_arrow) {
    CBuiltinArgs<5> a(argc, args);
    const RValue* v = a.Values();
    GR_Draw_Arrow(QKGetFloat(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3), QKGetFloat(v, 4));
}
QK_BUILTIN(F_draw_button) {
    CBuiltinArgs<5> a(argc, args);
    const RValue* v = a.Values();
    GR_Draw_Button(QKGetFloat(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3), QKGetBool(v, 4));
}
QK_BUILTIN(F_draw_healthbar) {
    CBuiltinArgs<11> a(argc, args);
    const RValue* v = a.Values();
    const uint32_t minColour = DrawShape_Colour(v, 6), maxColour = DrawShape_Colour(v, 7);
    GR_Draw_Healthbar(QKGetFloat(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3), QKGetFloat(v, 4),
                      DrawShape_Colour(v, 5), minColour, Colour_Blend(minColour, maxColour, 0.5f), maxColour,
                      QKGetInt32(v, 8), QKGetBool(v, 9), QKGetBool(v, 10));
}
QK_BUILTIN(F_draw_path) {
    CBuiltinArgs<4> a(argc, args);
    const RValue* v = a.Values();
    const CPath* path = Path_Get(QKGetInt32(v, 0));
    if (path == nullptr) {
        Code_Error("Trying to drawn non-existing path.");
        return;
    }
    path->Draw(QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetBool(v, 3));
}
QK_BUILTIN(F_draw_primitive_begin) {
    CBuiltinArgs<1> a(argc, args);
    GR_Primitive_Begin(QKGetInt32(a.Values(), 0), -1);
}
QK_BUILTIN(F_draw_primitive_begin_texture) {
    CBuiltinArgs<2> a(argc, args);
    GR_Primitive_Begin(QKGetInt32(a.Values(), 0), QKGetPtrOrInt(a.Values(), 1));
}
QK_BUILTIN(F_draw_primitive_end) { GR_Primitive_End(); }
QK_BUILTIN(F_draw_vertex) {
    CBuiltinArgs<2> a(argc, args);
    GR_Primitive_Vertex(QKGetFloat(a.Values(), 0), QKGetFloat(a.Values(), 1));
}
QK_BUILTIN(F_draw_vertex_colour) {
    CBuiltinArgs<4> a(argc, args);
    const RValue* v = a.Values();
    GR_Primitive_VertexColour(QKGetFloat(v, 0), QKGetFloat(v, 1), DrawShape_Colour(v, 2), QKGetFloat(v, 3));
}
QK_BUILTIN(F_draw_vertex_texture) {
    CBuiltinArgs<4> a(argc, args);
    const RValue* v = a.Values();
    GR_Primitive_VertexTexture(QKGetFloat(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3));
}
QK_BUILTIN(F_draw_vertex_texture_colour) {
    CBuiltinArgs<6> a(argc, args);
    const RValue* v = a.Values();
    GR_Primitive_VertexTextureColour(QKGetFloat(v, 0), QKGetFloat(v, 1), QKGetFloat(v, 2), QKGetFloat(v, 3),
                                     DrawShape_Colour(v, 4), QKGetFloat(v, 5));
}

const BuiltinTableEntry kDrawShapeBuiltins[] = {
    {"draw_clear", F_draw_clear, 1},
    {"draw_clear_alpha", F_draw_clear_alpha, 2},
    {"draw_point", F_draw_point, 2},
    {"draw_point_color", F_draw_point_colour, 3},
    {"draw_point_colour", F_draw_point_colour, 3},
    {"draw_line", F_draw_line, 4},
    {"draw_line_color", F_draw_line_colour, 6},
    {"draw_line_colour", F_draw_line_colour, 6},
    {"draw_line_width", F_draw_line_width, 5},
    {"draw_line_width_color", F_draw_line_width_colour, 7},
    {"draw_line_width_colour", F_draw_line_width_colour, 7},
    {"draw_rectangle", F_draw_rectangle, 5},
    {"draw_rectangle_color", F_draw_rectangle_colour, 9},
    {"draw_rectangle_colour", F_draw_rectangle_colour, 9},
    {"draw_roundrect", F_draw_roundrect, 5},
    {"draw_roundrect_ext", F_draw_roundrect_ext, 5},
    {"draw_roundrect_color", F_draw_roundrect_colour, 7},
    {"draw_roundrect_colour", F_draw_roundrect_colour, 7},
    {"draw_roundrect_color_ext", F_draw_roundrect_colour_ext, 7},
    {"draw_roundrect_colour_ext", F_draw_roundrect_colour_ext, 7},
    {"draw_triangle", F_draw_triangle, 7},
    {"draw_triangle_color", F_draw_triangle_colour, 10},
    {"draw_triangle_colour", F_draw_triangle_colour, 10},
    {"draw_circle", F_draw_circle, 4},
    {"draw_circle_color", F_draw_circle_colour, 6},
    {"draw_circle_colour", F_draw_circle_colour, 6},
    {"draw_ellipse", F_draw_ellipse, 5},
    {"draw_ellipse_color", F_draw_ellipse_colour, 7},
    {"draw_ellipse_colour", F_draw_ellipse_colour, 7},
    {"draw_arrow", F_draw_arrow, 5},
    {"draw_button", F_draw_button, 5},
    {"draw_healthbar", F_draw_healthbar, 11},
    {"draw_path", F_draw_path, 4},
    {"draw_primitive_begin", F_draw_primitive_begin, 1},
    {"draw_primitive_begin_texture", F_draw_primitive_begin_texture, 2},
    {"draw_primitive_end", F_draw_primitive_end, 0},
    {"draw_vertex", F_draw_vertex, 2},
    {"draw_vertex_color", F_draw_vertex_colour, 4},
    {"draw_vertex_colour", F_draw_vertex_colour, 4},
    {"draw_vertex_texture", F_draw_vertex_texture, 4},
    {"draw_vertex_texture_color", F_draw_vertex_texture_colour, 6},
    {"draw_vertex_texture_colour", F_draw_vertex_texture_colour, 6},
};

// ------------------------------------------------------------------------------------------------
// Draw state.

QK_BUILTIN(F_draw_set_colour) {
    CBuiltinArgs<1> a(argc, args);
    Draw_SetColourDirect(DrawShape_Colour(a.Values(), 0));
}
QK_BUILTIN(F_draw_get_colour) { Builtin_ReturnReal(result, GR_Draw_GetColour() & 0xFFFFFFu); }
QK_BUILTIN(F_draw_set_alpha) {
    CBuiltinArgs<1> a(argc, args);
    Draw_SetAlphaDirect(QKGetReal(a.Values(), 0));
}
QK_BUILTIN(F_draw_get_alpha) { Builtin_ReturnReal(result, GR_Draw_GetAlpha()); }
QK_BUILTIN(F_draw_set_circle_precision) {
    CBuiltinArgs<1> a(argc, args);
    GR_SetCirclePrecision(QKGetInt32(a.Values(), 0));
}
QK_BUILTIN(F_draw_get_circle_precision) { Builtin_ReturnReal(result, GR_GetCirclePrecision()); }

// The screen pixel under a room position seen through the view being drawn, 0xAABBGGRR.
uint32_t DrawState_PixelAt(int32_t argc, RValue* args) {
    CBuiltinArgs<2> a(argc, args);
    const RoomPoint point =
        Window_RoomToScreenInView(Variable_GlobalValues().viewCurrent, QKGetFloat(a.Values(), 0), QKGetFloat(a.Values(), 1));
    uint32_t* pixels = GR_ReadScreenPixels(int32_t(point.x), int32_t(point.y), 1, 1);
    if (pixels == nullptr) return 0;
    const uint32_t pixel = pixels[0];
    QK_FREE(pixels);
    return pixel;
}
QK_BUILTIN(F_draw_getpixel_ext) { Builtin_ReturnReal(result, DrawState_PixelAt(argc, args)); }
QK_BUILTIN(F_draw_getpixel) { Builtin_ReturnReal(result, DrawState_PixelAt(argc, args) & 0xFFFFFFu); }

QK_BUILTIN(F_draw_enable_drawevent) {
    CBuiltinArgs<1> a(argc, args);
    Run_SetDrawEnabled(QKGetBool(a.Values(), 0));
}
QK_BUILTIN(F_shader_enable_corner_id) {
    CBuiltinArgs<1> a(argc, args);
    GR_SetCornerIdEnabled(QKGetBool(a.Values(), 0));
}
QK_BUILTIN(F_draw_enable_swf_aa) {
    CBuiltinArgs<1> a(argc, args);
    Draw_Switches().vectorAntialias = QKGetBool(a.Values(), 0);
}
QK_BUILTIN(F_draw_set_swf_aa_level) {
    CBuiltinArgs<1> a(argc, args);
    Draw_Switches().vectorAntialiasLevel = std::clamp(QKGetFloat(a.Values(), 0), 0.0f, 1.0f);
}
QK_BUILTIN(F_draw_get_swf_aa_level) { Builtin_ReturnReal(result, Draw_Switches().vectorAntialiasLevel); }
QK_BUILTIN(F_draw_enable_skeleton_blendmodes) {
    CBuiltinArgs<1> a(argc, args);
    Draw_Switches().skeletonBlendModes = QKGetBool(a.Values(), 0);
    Builtin_ReturnReal(result, -1);
}
QK_BUILTIN(F_draw_get_enable_skeleton_blendmodes) {
    Builtin_ReturnReal(result, Draw_Switches().skeletonBlendModes ? 1 : 0);
}

const BuiltinTableEntry kDrawStateBuiltins[] = {
    {"draw_set_color", F_draw_set_colour, 1},
    {"draw_set_colour", F_draw_set_colour, 1},
    {"draw_get_color", F_draw_get_colour, 0},
    {"draw_get_colour", F_draw_get_colour, 0},
    {"draw_set_alpha", F_draw_set_alpha, 1},
    {"draw_get_alpha", F_draw_get_alpha, 0},
    {"draw_set_circle_precision", F_draw_set_circle_precision, 1},
    {"draw_get_circle_precision", F_draw_get_circle_precision, 0},
    {"draw_getpixel", F_draw_getpixel, 2},
    {"draw_getpixel_ext", F_draw_getpixel_ext, 2},
    {"draw_enable_drawevent", F_draw_enable_drawevent, 1},
    {"shader_enable_corner_id", F_shader_enable_corner_id, 1},
    {"draw_enable_swf_aa", F_draw_enable_swf_aa, 1},
    {"draw_set_swf_aa_level", F_draw_set_swf_aa_level, 1},
    {"draw_get_swf_aa_level", F_draw_get_swf_aa_level, 0},
    {"draw_enable_skeleton_blendmodes", F_draw_enable_skeleton_blendmodes, 1},
    {"draw_get_enable_skeleton_blendmodes", F_draw_get_enable_skeleton_blendmodes, 0},
};

}  // namespace

DrawSwitches& Draw_Switches() {
    static DrawSwitches switches;
    return switches;
}

std::span<const BuiltinTableEntry> DrawShape_BuiltinRows() { return kDrawShapeBuiltins; }

std::span<const BuiltinTableEntry> DrawState_BuiltinRows() { return kDrawStateBuiltins; }

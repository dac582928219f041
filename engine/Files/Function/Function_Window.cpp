// The window builtins: the main window's place, size, full-screen flag, cursor, caption, colour
// and limits, the mouse in window and room coordinates and the monitors a rectangle touches.
// The builtins of window features this platform lacks answer with fixed values.
#include "Files/Function/Function_Window.h"

#include "Files/Code/Code_Array.h"
#include "Files/Code/Code_Convert.h"
#include "Files/Code/Code_String.h"
#include "Files/Function/Function_Args.h"
#include "Files/Graphics/Graphics_WindowM.h"
#include "Win32/Win32_Window.h"

namespace {

int32_t WindowIntArgument(int32_t argc, RValue* args, int32_t index) {
    CBuiltinArgs<4> a(argc, args);
    return QKGetInt32(a.Values(), index);
}

void ReturnWindowNumber(RValue* result, double value) { Builtin_ReturnReal(result, value); }

QK_BUILTIN(F_window_set_fullscreen) {
    CBuiltinArgs<1> a(argc, args);
    Window_SetFullscreen(QKGetBool(a.Values(), 0));
}
QK_BUILTIN(F_window_get_fullscreen) { ReturnWindowNumber(result, Window_GetFullscreen() ? 1.0 : 0.0); }

QK_BUILTIN(F_window_set_caption) {
    CBuiltinArgs<1> a(argc, args);
    Window_SetCaption(QKGetString(a.Values(), 0));
}
QK_BUILTIN(F_window_get_caption) { RValue_SetString(result, Window_GetCaption().c_str()); }

QK_BUILTIN(F_window_set_cursor) { Window_SetCursor(WindowIntArgument(argc, args, 0)); }
QK_BUILTIN(F_window_get_cursor) { ReturnWindowNumber(result, Window_GetCursor()); }

QK_BUILTIN(F_window_set_color) {
    CBuiltinArgs<1> a(argc, args);
    Window_SetColour(static_cast<uint32_t>(QKGetReal(a.Values(), 0)));
}
QK_BUILTIN(F_window_get_color) { ReturnWindowNumber(result, Window_GetColour()); }

QK_BUILTIN(F_window_set_min_width) { Window_SetMinWidth(WindowIntArgument(argc, args, 0)); }
QK_BUILTIN(F_window_set_max_width) { Window_SetMaxWidth(WindowIntArgument(argc, args, 0)); }
QK_BUILTIN(F_window_set_min_height) { Window_SetMinHeight(WindowIntArgument(argc, args, 0)); }
QK_BUILTIN(F_window_set_max_height) { Window_SetMaxHeight(WindowIntArgument(argc, args, 0)); }

QK_BUILTIN(F_window_set_position) {
    Window_SetPosition(WindowIntArgument(argc, args, 0), WindowIntArgument(argc, args, 1));
}
QK_BUILTIN(F_window_set_size) { Window_SetSize(WindowIntArgument(argc, args, 0), WindowIntArgument(argc, args, 1)); }
QK_BUILTIN(F_window_set_rectangle) {
    Window_SetRectangle(WindowIntArgument(argc, args, 0), WindowIntArgument(argc, args, 1),
                        WindowIntArgument(argc, args, 2), WindowIntArgument(argc, args, 3));
}
QK_BUILTIN(F_window_center) { Window_Center(); }

QK_BUILTIN(F_window_get_x) { ReturnWindowNumber(result, Window_GetX()); }
QK_BUILTIN(F_window_get_y) { ReturnWindowNumber(result, Window_GetY()); }
QK_BUILTIN(F_window_get_width) { ReturnWindowNumber(result, Window_GetClientWidth()); }
QK_BUILTIN(F_window_get_height) { ReturnWindowNumber(result, Window_GetClientHeight()); }

QK_BUILTIN(F_window_get_visible_rects) {
    CBuiltinArgs<4> a(argc, args);
    const std::vector<double> rects = Display_GetVisibleRects(QKGetReal(a.Values(), 0), QKGetReal(a.Values(), 1),
                                                              QKGetReal(a.Values(), 2), QKGetReal(a.Values(), 3));
    RefDynamicArrayOfRValue* array = Array_New();
    Array_ClaimOwner(array);
    Array_Resize(array, static_cast<int32_t>(rects.size()));
    for (size_t i = 0; i < rects.size(); ++i) RValue_SetReal(Array_ElementAt(array, static_cast<int32_t>(i)), rects[i]);
    RValue_Free(result);
    result->array = array;
    result->flags = 0;
    result->kind = KIND_ARRAY;
}

QK_BUILTIN(F_window_mouse_get_x) { ReturnWindowNumber(result, Window_GetMouseX()); }
QK_BUILTIN(F_window_mouse_get_y) { ReturnWindowNumber(result, Window_GetMouseY()); }
QK_BUILTIN(F_window_mouse_set) {
    Window_SetMousePos(WindowIntArgument(argc, args, 0), WindowIntArgument(argc, args, 1));
}
QK_BUILTIN(F_window_view_mouse_get_x) { ReturnWindowNumber(result, Window_GetViewMouseX(WindowIntArgument(argc, args, 0))); }
QK_BUILTIN(F_window_view_mouse_get_y) { ReturnWindowNumber(result, Window_GetViewMouseY(WindowIntArgument(argc, args, 0))); }
QK_BUILTIN(F_window_views_mouse_get_x) { ReturnWindowNumber(result, Window_GetMouseRoomX(0)); }
QK_BUILTIN(F_window_views_mouse_get_y) { ReturnWindowNumber(result, Window_GetMouseRoomY(0)); }

// Window features of other systems: the window is always visible, the rest is off.
QK_BUILTIN(F_window_answer_one) { ReturnWindowNumber(result, 1.0); }
QK_BUILTIN(F_window_answer_zero) { ReturnWindowNumber(result, 0.0); }
QK_BUILTIN(F_window_no_effect) {}

const BuiltinTableEntry kWindowBuiltins[] = {
    {"window_set_fullscreen", F_window_set_fullscreen, 1},
    {"window_get_fullscreen", F_window_get_fullscreen, 0},
    {"window_set_caption", F_window_set_caption, 1},
    {"window_get_caption", F_window_get_caption, 0},
    {"window_set_cursor", F_window_set_cursor, 1},
    {"window_get_cursor", F_window_get_cursor, 0},
    {"window_set_color", F_window_set_color, 1},
    {"window_set_colour", F_window_set_color, 1},
    {"window_get_color", F_window_get_color, 0},
    {"window_get_colour", F_window_get_color, 0},
    {"window_set_min_width", F_window_set_min_width, 1},
    {"window_set_max_width", F_window_set_max_width, 1},
    {"window_set_min_height", F_window_set_min_height, 1},
    {"window_set_max_height", F_window_set_max_height, 1},
    {"window_set_position", F_window_set_position, 2},
    {"window_set_size", F_window_set_size, 2},
    {"window_set_rectangle", F_window_set_rectangle, 4},
    {"window_center", F_window_center, 0},
    {"window_get_x", F_window_get_x, 0},
    {"window_get_y", F_window_get_y, 0},
    {"window_get_width", F_window_get_width, 0},
    {"window_get_height", F_window_get_height, 0},
    {"window_get_visible_rects", F_window_get_visible_rects, 4},
    {"window_mouse_get_x", F_window_mouse_get_x, 0},
    {"window_mouse_get_y", F_window_mouse_get_y, 0},
    {"window_mouse_set", F_window_mouse_set, 2},
    {"window_view_mouse_get_x", F_window_view_mouse_get_x, 1},
    {"window_view_mouse_get_y", F_window_view_mouse_get_y, 1},
    {"window_views_mouse_get_x", F_window_views_mouse_get_x, 0},
    {"window_views_mouse_get_y", F_window_views_mouse_get_y, 0},
    {"window_get_visible", F_window_answer_one, 0},
    {"window_get_showborder", F_window_answer_zero, 0},
    {"window_get_showicons", F_window_answer_zero, 0},
    {"window_get_stayontop", F_window_answer_zero, 0},
    {"window_get_sizeable", F_window_answer_zero, 0},
    {"window_set_visible", F_window_no_effect, 1},
    {"window_set_showborder", F_window_no_effect, 1},
    {"window_set_showicons", F_window_no_effect, 1},
    {"window_set_stayontop", F_window_no_effect, 1},
    {"window_set_sizeable", F_window_no_effect, 1},
    {"window_default", F_window_no_effect, 0},
    {"window_view_mouse_set", F_window_no_effect, 3},
    {"window_views_mouse_set", F_window_no_effect, 2},
};

}  // namespace

std::span<const BuiltinTableEntry> Window_BuiltinRows() { return kWindowBuiltins; }

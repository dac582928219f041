#include "Files/Function/Function_Graphics.h"

#include "Files/Function/Function_Args.h"
#include "Files/Function/Function_Colour.h"
#include "Files/Function/Function_Display.h"
#include "Files/Function/Function_DrawShapes.h"
#include "Files/Function/Function_DrawSprite.h"
#include "Files/Function/Function_GraphicsInfo.h"
#include "Files/Function/Function_Surface.h"
#include "Files/Function/Function_Text.h"
#include "Files/Function/Function_Window.h"

namespace {

// The skeleton builtins keep their names, counts and places; the skeletal-sprite runtime is not
// part of this build, so each reports itself as not available.
const BuiltinTableEntry kGraphicsSkeletonRows[] = {
    {"skeleton_animation_set", F_NotAvailable, 1},
    {"skeleton_animation_set_ext", F_NotAvailable, 2},
    {"skeleton_animation_get", F_NotAvailable, 0},
    {"skeleton_animation_get_ext", F_NotAvailable, 1},
    {"skeleton_animation_mix", F_NotAvailable, 3},
    {"skeleton_animation_clear", F_NotAvailable, 1},
    {"skeleton_animation_get_duration", F_NotAvailable, 1},
    {"skeleton_animation_get_frames", F_NotAvailable, 1},
    {"skeleton_animation_get_frame", F_NotAvailable, 1},
    {"skeleton_animation_set_frame", F_NotAvailable, 2},
    {"skeleton_animation_get_event_frames", F_NotAvailable, 2},
    {"skeleton_skin_set", F_NotAvailable, 2},
    {"skeleton_skin_get", F_NotAvailable, 2},
    {"skeleton_attachment_get", F_NotAvailable, 2},
    {"skeleton_attachment_set", F_NotAvailable, 2},
    {"skeleton_attachment_create", F_NotAvailable, 8},
    {"skeleton_attachment_create_colour", F_NotAvailable, 10},
    {"skeleton_attachment_create_color", F_NotAvailable, 10},
    {"skeleton_collision_draw_set", F_NotAvailable, 1},
    {"skeleton_bone_data_get", F_NotAvailable, 2},
    {"skeleton_bone_data_set", F_NotAvailable, 2},
    {"skeleton_bone_state_get", F_NotAvailable, 2},
    {"skeleton_bone_state_set", F_NotAvailable, 2},
    {"skeleton_slot_colour_get", F_NotAvailable, 1},
    {"skeleton_slot_color_get", F_NotAvailable, 1},
    {"skeleton_slot_colour_set", F_NotAvailable, 3},
    {"skeleton_slot_color_set", F_NotAvailable, 3},
    {"skeleton_slot_alpha_get", F_NotAvailable, 1},
    {"skeleton_slot_data_instance", F_NotAvailable, 1},
    {"skeleton_get_num_bounds", F_NotAvailable, 0},
    {"skeleton_get_minmax", F_NotAvailable, 0},
    {"skeleton_get_bounds", F_NotAvailable, 1},
    {"skeleton_find_slot", F_NotAvailable, 3},
    {"skeleton_animation_list", F_NotAvailable, 2},
    {"skeleton_skin_list", F_NotAvailable, 2},
    {"skeleton_bone_list", F_NotAvailable, 2},
    {"skeleton_slot_list", F_NotAvailable, 2},
    {"skeleton_slot_data", F_NotAvailable, 2},
    {"draw_skeleton", F_NotAvailable, 11},
    {"draw_skeleton_time", F_NotAvailable, 11},
    {"draw_skeleton_instance", F_NotAvailable, 4},
    {"draw_skeleton_collision", F_NotAvailable, 9},
};

}  // namespace

void Graphics_RegisterBuiltins() {
    Function_AddRows(DrawSprite_BuiltinRows());
    Function_AddRows(Text_DrawingBuiltinRows());
    Function_AddRows(DrawShape_BuiltinRows());
    Function_AddRows(DrawState_BuiltinRows());
    Surface_RegisterBuiltins();
    Function_AddRows(Display_BuiltinRows());
    Function_AddRows(Window_BuiltinRows());
    Function_AddRows(Screen_BuiltinRows());
    Function_AddRows(GraphicsInfo_BuiltinRows());
    Function_AddRows(Colour_BuiltinRows());
    Function_AddRows(kGraphicsSkeletonRows);
}

// The primitive-drawing builtins (draw_clear ... draw_vertex_texture_colour) and the draw-state
// builtins (colour, alpha, circle precision, read-back, switches).
#pragma once

#include <span>

#include "Files/Function/Function_Args.h"

// Switches the drawing builtins set for other areas to read.
struct DrawSwitches {
    bool vectorAntialias = false;      // vector sprites drawn antialiased
    float vectorAntialiasLevel = 1.0f;  // 0..1
    bool skeletonBlendModes = false;   // skeletal sprites use their slots' blend modes
};
DrawSwitches& Draw_Switches();

std::span<const BuiltinTableEntry> DrawShape_BuiltinRows();
std::span<const BuiltinTableEntry> DrawState_BuiltinRows();

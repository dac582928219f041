// The surface builtins: creating, sizing, freeing and targeting surfaces, reading their pixels,
// copying between them and drawing them, and the sprites made from surface areas.
#pragma once

#include "Files/Function/Function_Args.h"

// Registers the surface builtins with their argument counts, in the graphics group's place.
void Surface_RegisterBuiltins();

QK_BUILTIN(F_sprite_create_from_surface);
QK_BUILTIN(F_sprite_add_from_surface);

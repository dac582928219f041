// The GPU state builtins (gpu_get_* / gpu_set_*, the state stack and the state maps), the flush
// builtins, and their registration together with the matrix and light builtins.
#pragma once

// Registers, in order: the matrix builtins, draw_texture_flush and draw_flush, the matrix stack,
// the gpu_set_* and gpu_get_* builtins, the state stack and maps, and the light builtins.
void GPUState_RegisterBuiltins();

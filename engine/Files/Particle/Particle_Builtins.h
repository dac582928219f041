// The particle and effect builtins.
#pragma once

// Registers them in table order; the three layer builtins only in layer-format games.
void Particle_RegisterBuiltins();

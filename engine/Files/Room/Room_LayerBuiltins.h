// The builtins of the layer area: layers, their elements, tiles, tilemaps and the instances on
// layers. Each routine checks its own argument count and works on the target room.
#pragma once

// Registers every layer-area builtin with its registered argument count.
void Layer_RegisterBuiltins();

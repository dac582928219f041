// Surfaces: off-screen render targets game code draws into. What the device layer needs of the
// surface table: freeing every surface when the display or the device is reset.
#pragma once

// Frees every surface with its texture; their ids become invalid.
void GR_Surface_FreeAll();

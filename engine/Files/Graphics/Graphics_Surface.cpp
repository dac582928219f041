#include "Files/Graphics/Graphics_Surface.h"

// The surface table is built on the texture table; until surface_create exists no surface can
// be made, so there is nothing to free.
void GR_Surface_FreeAll() {}

// The room renderer.
#include "Files/Graphics/Graphics_Draw.h"

// Rooms are not drawn yet: the frame keeps the clear of its start.
void Graphics_Draw(CRoom*) {}

// Drawing a room once per frame: the frame step's draw pass calls Graphics_Draw with the
// current room after the update passes.
#pragma once

class CRoom;

// Draws the room with its views, layers and GUI passes into the frame begun by the frame loop.
void Graphics_Draw(CRoom* room);

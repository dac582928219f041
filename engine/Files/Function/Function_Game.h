// The game group of builtins: instances, collisions, rooms and the game itself, with the motion
// builtins.
#pragma once

// Registers the group's builtins in their fixed order (their indices follow from it).
void Function_Game_Init();

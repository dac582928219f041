// The miscellaneous area: events and alarms, external calls, the window and clipboard, debug
// output, variables by name, the collector, GIF recording, dates and the game speed.
#pragma once

// Registers the area's builtins in their fixed order (their indices follow from it); the date
// block is registered at its place in the list.
void Function_Misc_Init();

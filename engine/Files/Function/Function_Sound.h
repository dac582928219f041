// The audio builtins (group "Sound..").
#pragma once

// Registers the 96 audio builtins in their fixed order.
void Sound_RegisterBuiltins();

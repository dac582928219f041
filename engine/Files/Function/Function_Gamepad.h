// The gamepad builtins over the slots of IO_Gamepad.h.
#pragma once

// Registers the 29 builtins, then loads the mapping database: the built-in text,
// "gamecontrollerdb.txt" (save folder, else program folder) and SDL_GAMECONTROLLERCONFIG; then
// starts the controller back-end.
void Gamepad_Register();
// Whether the controller back-end started (gamepad_is_supported).
bool Gamepad_Supported();
// Lets the "not found" warning be written again (tests).
void Gamepad_ResetWarning();

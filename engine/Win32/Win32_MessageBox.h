// The engine's message box: a modal box with one OK button over every window, titled with the
// game window's caption. Headless it is written to the console.
#pragma once

// Shows the UTF-8 text; returns the button chosen (0, the only one).
int Win32_MessageBoxUtf8(const char* text);

// Called before every message box and modal dialog of the engine; nothing to do on this
// platform.
inline void Platform_BeforeDialog() {}

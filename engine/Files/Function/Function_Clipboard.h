// The clipboard's text and the native handles of the game window and the graphics device.
#pragma once

#include "Files/Function/Function_Args.h"

QK_BUILTIN(F_clipboard_has_text);
QK_BUILTIN(F_clipboard_get_text);
// An empty text empties the clipboard.
QK_BUILTIN(F_clipboard_set_text);
// Pointer values that stay the same while the window and the device live.
QK_BUILTIN(F_window_handle);
QK_BUILTIN(F_window_device);
// 1 while the game window has the keyboard focus.
QK_BUILTIN(F_window_has_focus);

// The ini_ builtins: one open INI file at a time, read through the save-then-program-folder
// lookup and written back into the save folder when closed (or flushed) after a change.
#pragma once

#include "Files/Function/Function_Args.h"

// Frees the open INI without writing it (the builtins are registered anew).
void Ini_Reset();

QK_BUILTIN(F_ini_open_from_string);
QK_BUILTIN(F_ini_open);
QK_BUILTIN(F_ini_close);
QK_BUILTIN(F_ini_read_string);
QK_BUILTIN(F_ini_read_real);
QK_BUILTIN(F_ini_write_string);
QK_BUILTIN(F_ini_write_real);
QK_BUILTIN(F_ini_key_exists);
QK_BUILTIN(F_ini_section_exists);
QK_BUILTIN(F_ini_key_delete);
QK_BUILTIN(F_ini_section_delete);

// The text and binary file handle builtins (handles 1-31 of each kind).
#pragma once

#include "Files/Function/Function_Args.h"

void FileHandles_Reset();
void FileHandles_CloseAll();

QK_BUILTIN(F_file_bin_open);
QK_BUILTIN(F_file_bin_rewrite);
QK_BUILTIN(F_file_bin_close);
QK_BUILTIN(F_file_bin_position);
QK_BUILTIN(F_file_bin_size);
QK_BUILTIN(F_file_bin_seek);
QK_BUILTIN(F_file_bin_read_byte);
QK_BUILTIN(F_file_bin_write_byte);
QK_BUILTIN(F_file_text_open_from_string);
QK_BUILTIN(F_file_text_open_read);
QK_BUILTIN(F_file_text_open_write);
QK_BUILTIN(F_file_text_open_append);
QK_BUILTIN(F_file_text_close);
QK_BUILTIN(F_file_text_read_string);
QK_BUILTIN(F_file_text_read_real);
QK_BUILTIN(F_file_text_readln);
QK_BUILTIN(F_file_text_eof);
QK_BUILTIN(F_file_text_eoln);
QK_BUILTIN(F_file_text_write_string);
QK_BUILTIN(F_file_text_write_real);
QK_BUILTIN(F_file_text_writeln);

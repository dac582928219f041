// The file system, path-text, environment and command-line builtins. Look-ups try the save
// folder, then the program folder; everything that changes the disk acts in the save folder.
#pragma once

#include "Files/Function/Function_Args.h"

// Ends the file search (the builtins are registered anew).
void FileFind_Reset();

QK_BUILTIN(F_file_exists);
QK_BUILTIN(F_file_delete);
QK_BUILTIN(F_file_rename);
QK_BUILTIN(F_file_copy);
QK_BUILTIN(F_directory_exists);
QK_BUILTIN(F_directory_create);
QK_BUILTIN(F_directory_destroy);
QK_BUILTIN(F_file_find_first);
QK_BUILTIN(F_file_find_next);
QK_BUILTIN(F_file_find_close);
QK_BUILTIN(F_file_attributes);
QK_BUILTIN(F_filename_name);
QK_BUILTIN(F_filename_path);
QK_BUILTIN(F_filename_dir);
QK_BUILTIN(F_filename_drive);
QK_BUILTIN(F_filename_ext);
QK_BUILTIN(F_filename_change_ext);
QK_BUILTIN(F_parameter_count);
QK_BUILTIN(F_parameter_string);
QK_BUILTIN(F_environment_get_variable);

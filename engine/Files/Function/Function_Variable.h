// Variable builtins: reading and writing variables of the global object, of instances and of
// structs by name.
//
// A name is first looked up among the builtin variables, else among the game's variable names
// (readers never add a name, writers do). A target is an object value (a struct or an instance
// reference, taken directly) or a number resolved as a `with` target (-1 self, -2 other, an
// instance id, an object index); the first instance it yields is used. An unknown target or
// name gives undefined, false, -1 or no effect; these builtins raise no error of their own.
#pragma once

#include "Files/Function/Function_Args.h"

QK_BUILTIN(F_variable_global_exists);
QK_BUILTIN(F_variable_global_get);
QK_BUILTIN(F_variable_global_set);
// Shared by the variable_instance_* and variable_struct_* names.
QK_BUILTIN(F_variable_instance_exists);
QK_BUILTIN(F_variable_instance_get);
QK_BUILTIN(F_variable_instance_set);
QK_BUILTIN(F_variable_instance_get_names);
QK_BUILTIN(F_variable_instance_names_count);
QK_BUILTIN(F_variable_struct_set_pre);
QK_BUILTIN(F_variable_struct_set_post);
QK_BUILTIN(F_variable_struct_remove);

// variable_instance_set and variable_struct_set for compiled code.
void Variable_SetByNameDirect(CInstance* self, CInstance* other, const RValue* target,
                              const char* name, const RValue* value);

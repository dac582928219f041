// Buffers made from and filled with the bytes of a finished vertex buffer: whole vertices, each
// the size of the vertex buffer's format.
#pragma once

#include "Files/Function/Function_Args.h"

QK_BUILTIN(F_buffer_create_from_vertex_buffer);
QK_BUILTIN(F_buffer_create_from_vertex_buffer_ext);
QK_BUILTIN(F_buffer_copy_from_vertex_buffer);

// The shader builtins and the uniform setters compiled game code calls directly.
#pragma once

#include <cstdint>

struct RValue;

// Registers shader_set ... texture_get_texel_height.
void Shader_RegisterBuiltins();
// shader_set_uniform_f / shader_set_uniform_i with their whole argument list, values converted
// without argument type errors.
void Shader_SetUniformFDirect(int32_t argc, RValue* args);
void Shader_SetUniformIDirect(int32_t argc, RValue* args);

// The shader state that drawing reads: the shader game code asked for and the one applied to
// the device. The shader table itself (the SHDR chunk and the shader builtins) fills entries.
#pragma once

#include <cstdint>

struct ShaderEntry {
    int32_t index = -1;
    const char* name = "";
    int32_t type = 1;
    int32_t deviceShader = -1;         // index in the device-shader table, -1 when none
    int32_t baseTextureRegister = -1;  // the sampler "ts_BaseTexture"
};

ShaderEntry* Shader_GetRequested();
ShaderEntry* Shader_GetApplied();
// requested := entry, due for applying when it differs from the applied one; applies nothing.
void Shader_SetRequested(ShaderEntry* entry);
bool Shader_IsApplyDue();
// The shader draws use: the applied shader while it is also the requested one, else none.
ShaderEntry* Shader_GetDrawShader();
// The base-texture sampler register of the applied shader, -1 when none.
int32_t Shader_GetBaseTextureRegister();

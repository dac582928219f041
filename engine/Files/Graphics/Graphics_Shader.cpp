#include "Files/Graphics/Graphics_Shader.h"

namespace {

ShaderEntry* g_requested = nullptr;
ShaderEntry* g_applied = nullptr;
bool g_dirty = false;

}  // namespace

ShaderEntry* Shader_GetRequested() { return g_requested; }

ShaderEntry* Shader_GetApplied() { return g_applied; }

void Shader_SetRequested(ShaderEntry* entry) {
    g_requested = entry;
    g_dirty = entry != g_applied;
}

bool Shader_IsApplyDue() { return g_dirty; }

ShaderEntry* Shader_GetDrawShader() { return g_requested == g_applied ? g_applied : nullptr; }

int32_t Shader_GetBaseTextureRegister() { return g_applied != nullptr ? g_applied->baseTextureRegister : -1; }

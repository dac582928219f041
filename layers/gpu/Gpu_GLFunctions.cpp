// Loader of the GL entry points listed in Gpu_GLFunctions.h.
#include "layers/gpu/Gpu_GLFunctions.h"

#include <SDL2/SDL.h>

namespace gpu::gl {

#define QKGPU_GL_DEFINE(type, name) type name = nullptr;
QKGPU_GL_FUNCTIONS(QKGPU_GL_DEFINE)
#undef QKGPU_GL_DEFINE

bool GL_LoadFunctions(const char** missing) {
#define QKGPU_GL_LOAD(type, name)                                         \
  name = reinterpret_cast<type>(SDL_GL_GetProcAddress(#name));            \
  if (!name) {                                                            \
    if (missing) *missing = #name;                                        \
    return false;                                                         \
  }
  QKGPU_GL_FUNCTIONS(QKGPU_GL_LOAD)
#undef QKGPU_GL_LOAD
  return true;
}

}  // namespace gpu::gl

// Odds and ends of the engine's support code.
#pragma once

#include <cstdint>

// The smallest power of two >= n; 0 for 0 (and for n above 2^31, which has none in 32 bits).
uint32_t NextPowerOfTwo(uint32_t n);
// A new UTF-8 copy of the environment variable's value, or null when it is not set
// (`environment_get_variable`). The caller frees it.
char* Platform_GetEnv(const char* name);

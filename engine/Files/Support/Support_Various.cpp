#include "Files/Support/Support_Various.h"

#include <cstdlib>
#include <cstring>

#include "Platform/MemoryManager.h"

uint32_t NextPowerOfTwo(uint32_t n) {
    if (n == 0) return 0;
    --n;
    n |= n >> 1;
    n |= n >> 2;
    n |= n >> 4;
    n |= n >> 8;
    n |= n >> 16;
    return n + 1;
}

char* Platform_GetEnv(const char* name) {
    if (!name) return nullptr;
    const char* value = std::getenv(name);
    if (!value) return nullptr;
    size_t length = std::strlen(value);
    auto* copy = static_cast<char*>(QK_ALLOC(length + 1));
    std::memcpy(copy, value, length + 1);
    return copy;
}

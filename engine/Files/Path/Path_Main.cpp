// The path table.
#include <cstdio>
#include <cstring>

#include "Files/Path/Path_Main.h"
#include "Platform/MemoryManager.h"

namespace {

CPath** g_paths = nullptr;
char** g_names = nullptr;
int32_t g_count = 0;
int32_t g_capacity = 0;

}  // namespace

CPath* Path_Get(int32_t index) {
    if (index < 0 || index >= g_count) return nullptr;
    return g_paths[index];
}

bool Path_Exists(int32_t index) { return Path_Get(index) != nullptr; }

int32_t Path_Count() { return g_count; }

const char* Path_GetName(int32_t index) {
    if (Path_Get(index) == nullptr || g_names[index] == nullptr) return "<undefined>";
    return g_names[index];
}

int32_t Path_Add() {
    if (g_count + 1 > g_capacity) {
        int32_t grown = g_capacity * 3 / 2;
        if (grown < g_count + 1) grown = g_count + 11;
        g_paths = static_cast<CPath**>(QK_REALLOC(g_paths, sizeof(CPath*) * grown));
        g_names = static_cast<char**>(QK_REALLOC(g_names, sizeof(char*) * grown));
        g_capacity = grown;
    }
    const int32_t index = g_count++;
    char name[64];
    std::snprintf(name, sizeof(name), "__newpath%d", index);
    const size_t length = std::strlen(name);
    g_names[index] = static_cast<char*>(QK_ALLOC(length + 1));
    std::memcpy(g_names[index], name, length + 1);
    g_paths[index] = new CPath();
    return index;
}

void Path_FreeAll() {
    for (int32_t i = 0; i < g_count; ++i) {
        delete g_paths[i];
        QK_FREE(g_names[i]);
    }
    QK_FREE(g_paths);
    QK_FREE(g_names);
    g_paths = nullptr;
    g_names = nullptr;
    g_count = g_capacity = 0;
}

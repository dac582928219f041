// The path table and the PATH chunk.
#include <cstdio>
#include <cstring>

#include "Files/Code/Code_Constants_Assets.h"
#include "Files/Code/Code_Error.h"
#include "Files/IO/IO_Chunks.h"
#include "Files/IO/IO_GameData.h"
#include "Files/Path/Path_Main.h"
#include "Platform/MemoryManager.h"

namespace {

CPath** g_paths = nullptr;
char** g_names = nullptr;
int32_t g_count = 0;
int32_t g_capacity = 0;

char* PathCopyName(const char* name) {
    if (name == nullptr) return nullptr;
    const size_t length = std::strlen(name);
    auto* copy = static_cast<char*>(QK_ALLOC(length + 1));
    std::memcpy(copy, name, length + 1);
    return copy;
}

void PathSetCapacity(int32_t capacity) {
    g_paths = static_cast<CPath**>(QK_REALLOC(g_paths, sizeof(CPath*) * capacity));
    g_names = static_cast<char**>(QK_REALLOC(g_names, sizeof(char*) * capacity));
    for (int32_t i = g_capacity; i < capacity; ++i) {
        g_paths[i] = nullptr;
        g_names[i] = nullptr;
    }
    g_capacity = capacity;
}

// A new slot at the end holding an empty path named after its index.
int32_t PathAppendSlot() {
    const int32_t index = g_count++;
    char name[64];
    std::snprintf(name, sizeof(name), "__newpath%d", index);
    g_names[index] = PathCopyName(name);
    g_paths[index] = new CPath();
    return index;
}

bool PathLoadFailed(const GameChunk& chunk, uint32_t index, const char* problem);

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
        PathSetCapacity(grown);
    }
    return PathAppendSlot();
}

int32_t Path_Duplicate(int32_t index) {
    const CPath* source = Path_Get(index);
    if (source == nullptr) return -1;
    PathSetCapacity(g_count + 1);
    const int32_t copy = PathAppendSlot();
    g_paths[copy]->Assign(*source);
    return copy;
}

bool Path_Assign(int32_t target, int32_t source) {
    const CPath* from = Path_Get(source);
    if (from == nullptr || target < 0 || target >= g_count) return false;
    if (target == source) {
        Code_Error("ERROR: Can not assign a path to itself!");
        return false;
    }
    if (g_paths[target] == nullptr) g_paths[target] = new CPath();
    g_paths[target]->Assign(*from);
    return true;
}

bool Path_Delete(int32_t index) {
    if (Path_Get(index) == nullptr) return false;
    delete g_paths[index];
    QK_FREE(g_names[index]);
    g_paths[index] = nullptr;
    g_names[index] = nullptr;
    return true;
}

int32_t Path_Find(const char* name) {
    if (name == nullptr) return -1;
    for (int32_t i = 0; i < g_count; ++i) {
        if (g_paths[i] != nullptr && g_names[i] != nullptr && std::strcmp(g_names[i], name) == 0) {
            return i;
        }
    }
    return -1;
}

int32_t Path_CountExisting() {
    int32_t filled = 0;
    for (int32_t i = 0; i < g_count; ++i) filled += g_paths[i] != nullptr ? 1 : 0;
    return filled;
}

int32_t Path_Capacity() { return g_capacity; }

bool Path_Load(const GameFileImage& file, const GameChunk& chunk) {
    ChunkReader reader(file, chunk);
    uint32_t count = 0;
    if (!reader.CountedList(0, count)) {
        GameData_ReportDamage(chunk, "the path count runs past the chunk");
        return false;
    }
    Path_FreeAll();
    if (count == 0) return true;
    PathSetCapacity(static_cast<int32_t>(count));
    g_count = static_cast<int32_t>(count);
    for (uint32_t i = 0; i < count; ++i) {
        const uint32_t record = file.U32(reader.At(4 + i * 4));
        if (record == 0) continue;
        uint32_t nameOffset = 0;
        const char* name = nullptr;
        if (!file.ReadU32(record, nameOffset) ||
            (nameOffset != 0 && !file.ReadText(nameOffset, name))) {
            return PathLoadFailed(chunk, i, "has a record or name outside the file");
        }
        auto* path = new CPath();
        const char* problem = nullptr;
        if (!path->LoadFromRecord(file, record, problem)) {
            delete path;
            return PathLoadFailed(chunk, i, problem);
        }
        g_paths[i] = path;
        g_names[i] = PathCopyName(name);
    }
    return true;
}

namespace {

// A damaged chunk leaves no half-loaded table behind.
bool PathLoadFailed(const GameChunk& chunk, uint32_t index, const char* problem) {
    Path_FreeAll();
    GameData_ReportDamage(chunk, "path %u %s", index, problem);
    return false;
}

}  // namespace

void Path_RegisterLoader() {
    Chunks_SetLoader(GameFile_Tag("PATH"), Path_Load);
    Chunks_SetReset(GameFile_Tag("PATH"), Path_FreeAll);
    Asset_SetNameFinder(ASSET_PATH, Path_Find);
    Asset_SetNameSource(ASSET_PATH, Path_Exists, Path_GetName);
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

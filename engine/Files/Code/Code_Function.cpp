// The builtin being run: one process-wide entry pointer, used on the main thread only.
#include "Files/Code/Code_Function.h"

#include <cstring>
#include <vector>

#include "Files/Code/Code_Error.h"
#include "Files/Debug/Debug_Profiler.h"
#include "Platform/MemoryManager.h"

namespace {

QKBuiltinEntry* g_CurrentBuiltin = nullptr;

// The table grows by this many entries whenever it is full.
constexpr int32_t kBuiltinTableGrowth = 500;

QKBuiltinEntry* g_BuiltinTable = nullptr;
int32_t g_BuiltinCount = 0;
int32_t g_BuiltinCapacity = 0;
uint32_t g_TableGeneration = 0;

// Restores the previous current builtin on every way out of a call, errors included.
class CurrentBuiltinScope {
public:
    explicit CurrentBuiltinScope(QKBuiltinEntry* entry)
        : m_previous(Function_SetCurrentBuiltin(entry)) {}
    ~CurrentBuiltinScope() { Function_SetCurrentBuiltin(m_previous); }
    CurrentBuiltinScope(const CurrentBuiltinScope&) = delete;
    CurrentBuiltinScope& operator=(const CurrentBuiltinScope&) = delete;

private:
    QKBuiltinEntry* m_previous;
};

// Builtins take few arguments; calls with more spill into a heap array.
constexpr int32_t kInlineArguments = 16;

// Field by field: callers have often just written an argument's number and kind with separate
// stores, which a whole-value load would have to wait for.
inline void BuiltinCall_CopyArguments(RValue* values, RValue* const* args, int32_t argc) {
    for (int32_t i = 0; i < argc; ++i) {
        const RValue* from = args[i];
        values[i].i64 = from->i64;
        values[i].flags = from->flags;
        values[i].kind = from->kind;
    }
}

// Clears the result and runs the routine as the current builtin, under the profiler's marker.
inline void BuiltinCall_Run(QKBuiltinEntry* entry, int32_t index, CInstance* self, CInstance* other,
                            RValue* result, int32_t argc, RValue* values) {
    RValue_Free(result);
    RValue_InitUndefined(result);
    CurrentBuiltinScope current(entry);
    const ProfilerMarkerScope marker(kProfilerKindBuiltin, index);
    entry->routine(result, self, other, argc, values);
}

}  // namespace

QKBuiltinEntry* Function_GetCurrentBuiltin() { return g_CurrentBuiltin; }

QKBuiltinEntry* Function_SetCurrentBuiltin(QKBuiltinEntry* entry) {
    QKBuiltinEntry* previous = g_CurrentBuiltin;
    g_CurrentBuiltin = entry;
    return previous;
}

const char* Function_CurrentBuiltinName() {
    return g_CurrentBuiltin != nullptr ? g_CurrentBuiltin->name : "<unknown>";
}

void Function_Add(const char* name, QKBuiltinRoutine routine, int32_t argCount) {
    if (g_BuiltinCount == g_BuiltinCapacity) {
        int32_t capacity = g_BuiltinCapacity + kBuiltinTableGrowth;
        g_BuiltinTable = static_cast<QKBuiltinEntry*>(
            QK_REALLOC(g_BuiltinTable, sizeof(QKBuiltinEntry) * static_cast<size_t>(capacity)));
        g_BuiltinCapacity = capacity;
    }
    QKBuiltinEntry& entry = g_BuiltinTable[g_BuiltinCount];
    std::memset(entry.name, 0, sizeof entry.name);
    if (name) std::strncpy(entry.name, name, sizeof entry.name - 1);
    entry.routine = routine;
    entry.argCount = argCount;
    entry.reserved = -1;
    ++g_BuiltinCount;
}

void Function_Replace(const char* name, QKBuiltinRoutine routine) {
    int32_t index = Function_FindBuiltin(name);
    if (index >= 0) g_BuiltinTable[index].routine = routine;
}

bool Function_GetEntry(int32_t index, QKBuiltinEntry** entry, QKBuiltinRoutine* routine,
                       int32_t* argCount) {
    if (index < 0 || index >= g_BuiltinCount) return false;
    if (entry) *entry = &g_BuiltinTable[index];
    if (routine) *routine = g_BuiltinTable[index].routine;
    if (argCount) *argCount = g_BuiltinTable[index].argCount;
    return true;
}

int32_t Function_FindBuiltin(const char* name) {
    if (!name || !*name) return -1;
    for (int32_t i = 0; i < g_BuiltinCount; ++i) {
        if (std::strcmp(g_BuiltinTable[i].name, name) == 0) return i;
    }
    return -1;
}

int32_t Function_Count() { return g_BuiltinCount; }
int32_t Function_Capacity() { return g_BuiltinCapacity; }

void Function_FreeTable() {
    QK_FREE(g_BuiltinTable);
    g_BuiltinTable = nullptr;
    g_BuiltinCount = 0;
    g_BuiltinCapacity = 0;
    ++g_TableGeneration;
}

uint32_t Function_TableGeneration() { return g_TableGeneration; }

RValue* Builtin_Call(CInstance* self, CInstance* other, RValue* result, int32_t argc,
                     int32_t index, RValue** args) {
    if (index < 0 || index >= g_BuiltinCount) {
        Code_Error("unable to call builtin function with index %d: no such function", index);
        return result;
    }
    QKBuiltinEntry* entry = &g_BuiltinTable[index];
    if (argc < 0) argc = 0;

    // Copies without references: the routine must not keep its arguments beyond the call.
    // Calls with more arguments than fit inline take the slower path with a heap array, so the
    // common call carries no vector to build and tear down.
    if (argc > kInlineArguments) {
        std::vector<RValue> spilled(static_cast<size_t>(argc));
        BuiltinCall_CopyArguments(spilled.data(), args, argc);
        BuiltinCall_Run(entry, index, self, other, result, argc, spilled.data());
        return result;
    }
    RValue inlineArgs[kInlineArguments];
    BuiltinCall_CopyArguments(inlineArgs, args, argc);
    BuiltinCall_Run(entry, index, self, other, result, argc, inlineArgs);
    return result;
}

// The builtin being run: one process-wide entry pointer, used on the main thread only.
#include "Files/Code/Code_Function.h"

namespace {

QKBuiltinEntry* g_CurrentBuiltin = nullptr;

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

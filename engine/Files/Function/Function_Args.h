// Helpers shared by the builtin routines of the function areas.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "Files/Code/Code_Error.h"
#include "Files/Code/Code_Function.h"
#include "Files/Code/Code_Value.h"

// Declares a builtin routine under its script name with the builtin signature.
#define QK_BUILTIN(name) \
    void name(RValue* result, CInstance* self, CInstance* other, int32_t argc, RValue* args)

// The routine of the builtins whose areas have no routines for them yet: their names, counts
// and indices are fixed already, and calling one reports the builtin instead of doing
// something else.
inline QK_BUILTIN(F_NotAvailable) {
    Code_Error("%s() - not available in this build", Function_CurrentBuiltinName());
}

// A row of an area's registration table.
struct BuiltinTableEntry {
    const char* name;
    QKBuiltinRoutine routine;
    int32_t argCount;  // -1: any number
};

// Registers the rows in table order, which fixes their indices.
template <size_t N>
void Function_AddTable(const BuiltinTableEntry (&table)[N]) {
    for (const BuiltinTableEntry& row : table) Function_Add(row.name, row.routine, row.argCount);
}

// Registers a section of a larger table, in order.
inline void Function_AddRows(std::span<const BuiltinTableEntry> rows) {
    for (const BuiltinTableEntry& row : rows) Function_Add(row.name, row.routine, row.argCount);
}

// The arguments of a builtin as an array of at least N values. The dispatcher passes exactly
// the arguments the caller gave; a routine that reads a fixed number of them reads the missing
// ones as undefined through this view (so the argument reader raises its usual message) instead
// of reading past the caller's values.
template <int32_t N>
class CBuiltinArgs {
public:
    CBuiltinArgs(int32_t argc, RValue* args) : m_values(args) {
        if (argc >= N) return;
        for (int32_t i = 0; i < N; ++i) m_padded[i] = i < argc ? args[i] : g_UndefinedValue;
        m_values = m_padded;
    }
    CBuiltinArgs(const CBuiltinArgs&) = delete;
    CBuiltinArgs& operator=(const CBuiltinArgs&) = delete;

    RValue* Values() const { return m_values; }
    const RValue& operator[](int32_t i) const { return m_values[i]; }

private:
    RValue m_padded[N];
    RValue* m_values;
};

// The result of a numeric builtin.
inline void Builtin_ReturnReal(RValue* result, double real) { RValue_SetReal(result, real); }

// The result of a builtin that answers true or false as a boolean value.
inline void Builtin_ReturnBool(RValue* result, bool value) { RValue_SetBool(result, value); }

// The result of a builtin that hands out a collected object (a struct view, a method).
inline void Builtin_ReturnObject(RValue* result, QKObjectBase* object) {
    RValue_Free(result);
    result->object = object;
    result->flags = 0;
    result->kind = KIND_OBJECT;
}

// The values of a direct entry point laid out like builtin arguments: plain copies without
// references of their own, valid while the caller's values are.
inline std::vector<RValue> Builtin_ContiguousCopies(int32_t count, RValue** values) {
    std::vector<RValue> copies(count > 0 ? static_cast<size_t>(count) : 0);
    for (int32_t i = 0; i < count; ++i) copies[static_cast<size_t>(i)] = *values[i];
    return copies;
}
